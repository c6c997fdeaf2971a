// A list command that one window opens and another shows: the main window runs a listing procedure
// to learn whether anything is pending, and the list window it opens shows the rows a batch at a
// time through its grid feed, then runs the same command again when it needs the list afresh.
//
// The opener reads the procedure's rows whole (a pending list is what waits now, not a history), so
// that no read of the database stays open while the listing waits for the list window, or when the
// window never takes it; the list window shows those rows without running the command twice.
#pragma once

#include "platform/database.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <memory>

namespace modGlobal {

class PendingListing {
public:
    PendingListing() = default;

    // Runs the procedure and reads its first row. Without one, an empty listing (`isEmpty`).
    // Raises platform::DatabaseError when the command fails.
    static PendingListing open(const QString& procedure, const QVariantList& params);

    // Whether the command listed nothing when it was last run (a listing never run lists nothing).
    bool isEmpty() const { return m_empty; }
    const QString& procedure() const { return m_procedure; }
    const QVariantList& params() const { return m_params; }

    // The rows, from the first: the opener's cursor the first time (one taker only), then the command
    // run again. Raises platform::DatabaseError when it fails.
    std::unique_ptr<platform::Cursor> take() const;
    // Runs the command again and says whether it lists anything now.
    bool requery();

private:
    QString m_procedure;
    QVariantList m_params;
    bool m_empty = true;
    // Shared between the copies a QVariant makes: the first to take it has it.
    std::shared_ptr<std::unique_ptr<platform::Cursor>> m_opened;
};

}  // namespace modGlobal

Q_DECLARE_METATYPE(modGlobal::PendingListing)
