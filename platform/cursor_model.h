// A list's model over a forward-only cursor: rows are read a batch at a time, when the view asks for
// more (as the user scrolls) or the window does (to find a row), so that a long list opens at once
// and never reads more than it was asked to show.
//
// Its read may wait on the failure's box (setFailureHandler), under which whatever ends the window's
// work may let go of the model: it outlives that read (OutlivesItsCalls), and an ended model reads
// nothing more.
#pragma once

#include "platform/database.h"
#include "platform/lifetime.h"
#include "platform/record.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class CursorModel : public QAbstractTableModel, public OutlivesItsCalls<CursorModel> {
public:
    static constexpr int kBatch = 200;
    // One column per field named in `fields` (a name the cursor lacks shows empty), under `headings`.
    CursorModel(std::unique_ptr<Cursor> rows, QStringList fields, QStringList headings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Reads up to `count` more rows; the number read. A failing read ends the list where it is (the
    // view asks while the user scrolls, where no error may escape): the error is kept, and handed to
    // the failure handler, which tells the user; without one it is only logged.
    int fetch(int count);
    // Whether a read failed, and the database's description of the failure.
    bool failed() const { return m_failed; }
    QString errorDescription() const { return m_error; }
    // Told once, with the description, when a read fails.
    void setFailureHandler(std::function<void(const QString& description)> handler) { m_onFailure = std::move(handler); }
    // The message a user is shown for a list whose read failed after `rowsShown` rows.
    static QString failureMessage(const QString& description, int rowsShown);
    int fieldIndex(const QString& name) const { return m_rows->fieldIndex(name); }
    const QVector<QVariant>& row(int index) const { return m_read.at(index); }
    // Every field of a row read, by its name.
    Record record(int index) const;
    // How many rows were read through the cursor so far (what the list cost the database).
    qint64 rowsRead() const { return m_rows->rowsRead(); }

private:
    std::unique_ptr<Cursor> m_rows;
    QStringList m_headings;
    QVector<int> m_fieldOfColumn;
    QVector<QVector<QVariant>> m_read;
    bool m_failed = false;
    bool m_reported = false;
    QString m_error;
    std::function<void(const QString&)> m_onFailure;
};

}  // namespace platform
