// A window's own grid control filled from a cursor a batch at a time: the rows come through the
// lazy list model (platform::CursorModel), one batch when the list opens and another whenever the
// user scrolls to the end of what is shown or moves the current row onto its last row, so that a
// long list opens at once. The grid keeps its type and its items (the window's keys and picking stay
// as they are); the feed only appends rows.
//
// The feed holds no read of the database between its batches, nor once its window has closed: a
// search read a statement a page at a time (PagedSearch) is read as it is shown, and any other
// cursor (a procedure's result: the pending list, the searches, the pick lists) is read whole as the
// list opens, by the model, and shown from memory.
//
// A window lets go of its feed when its listing ends (its close, another user's unlock), which may
// come while the feed's own read waits under its failure's box: the feed outlives that read
// (platform::OutlivesItsCalls), which then adds nothing to the list the window emptied.
#pragma once

#include "platform/cursor_model.h"

#include <QObject>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class QAbstractItemView;
class QTableWidget;

namespace modGlobal {

class GridFeed : public QObject, public platform::OutlivesItsCalls<GridFeed> {
public:
    // Adds row `index` (its values in the cursor's field order) to the grid.
    using AddRow = std::function<void(int index, const QVector<QVariant>& values)>;

    GridFeed(QAbstractItemView* grid, std::unique_ptr<platform::Cursor> rows, AddRow add);
    // The plain AddRow of a table grid: row `index` is added with each value as its text (a null
    // one empty), one to a column, as many as the grid has columns.
    static AddRow tableRows(QTableWidget* grid);
    // A new search into a grid that already lists something: `next` reads its first batch while
    // `current` is paused; when it found rows it takes `current`'s place, else `current` goes on as
    // it was (the grid keeps its list). Whether `next` found rows and took `current`'s place: not when
    // the window let go of `current` while `next` read (its listing ended under the read's box).
    static bool replaceIfAny(std::unique_ptr<GridFeed>& current, std::unique_ptr<GridFeed> next);
    ~GridFeed() override;

    // Reads up to `count` more rows into the grid; the number read. A read that fails ends the list
    // where it is (it also runs while the user scrolls, where no error may escape) and tells the user,
    // once, with the database's description, once the rows read so far are in the list: they stay,
    // never taken for the whole list. A feed ended under that box gives nothing (0), and calls
    // nothing after.
    int fetch(int count = platform::CursorModel::kBatch);
    // Whether a read of this list failed (a window then says nothing of "nothing found").
    bool failed() const { return m_model->failed(); }
    bool canFetchMore() const { return !ended() && m_model->canFetchMore(); }
    int rowCount() const { return m_model->rowCount(); }
    const QVector<QVariant>& row(int index) const { return m_model->row(index); }
    int fieldIndex(const QString& name) const { return m_model->fieldIndex(name); }
    QStringList fieldNames() const;
    // Reads on, a batch at a time, until a row satisfies `match`; its index, or -1 when none does.
    int find(const std::function<bool(const QVector<QVariant>&)>& match);
    // Rows read through the cursor so far.
    qint64 rowsRead() const { return m_model->rowsRead(); }
    // While paused the feed reads nothing (a window filling its grid from another feed meanwhile).
    void setPaused(bool paused) { m_paused = paused; }
    // Called after each batch is added (a window's row count caption).
    void setAfterFetch(std::function<void()> after) { m_after = std::move(after); }

private:
    // At once (a box, in the caller's action), or once the list's own handling of a key or a scroll is
    // over (a box of its own).
    enum class Telling { AtOnce, Later };
    int read(int count, Telling telling);
    void tellFailure();

    QAbstractItemView* m_grid;
    std::unique_ptr<platform::CursorModel> m_model;
    AddRow m_add;
    std::function<void()> m_after;
    QStringList m_fields;
    bool m_fetching = false;
    bool m_paused = false;
    bool m_told = false;  // the user was told that the list could not be read to its end
};

}  // namespace modGlobal
