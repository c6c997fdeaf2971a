// A list's model over a forward-only cursor: rows are shown a batch at a time, when the view asks for
// more (as the user scrolls) or the window does (to find a row), so that a long list opens at once.
//
// A list holds no read of the database while it waits on its user. Rows read a statement at a time
// (a paged search) are read as they are shown; a cursor that would keep its read open until its last
// row (a streamed procedure or statement: a search's result, a pick list, a catalogue) is read to
// its end at the first batch, and its rows are shown from memory as they are asked for. A read held
// open for as long as the window is up would hold the database where it stood: the log of every
// other workstation's saves then grows, and is not folded back, until the read ends. A failure met
// while reading it whole is said where the list reaches it, after the rows read before it.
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

// The rest of `rows` read now, to its end, so that its read of the database ends here: a cursor over
// the rows read, which keeps no read open. A failure that ended the read short is raised where those
// rows end, as `rows` would have raised it there. `read`, when given, is set to the rows `rows` read.
std::unique_ptr<Cursor> readWhole(std::unique_ptr<Cursor> rows, qint64* read = nullptr);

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
    qint64 rowsRead() const { return m_readWhole >= 0 ? m_readWhole : m_rows->rowsRead(); }

private:
    std::unique_ptr<Cursor> m_rows;
    qint64 m_readWhole = -1;  // the rows of a cursor read whole; -1: read as shown
    QStringList m_headings;
    QVector<int> m_fieldOfColumn;
    QVector<QVector<QVariant>> m_read;
    bool m_failed = false;
    bool m_reported = false;
    QString m_error;
    std::function<void(const QString&)> m_onFailure;
};

}  // namespace platform
