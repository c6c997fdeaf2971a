#include "lab/shared/gridfeed.h"

#include "platform/dialogs.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace modGlobal {

GridFeed::GridFeed(QAbstractItemView* grid, std::unique_ptr<platform::Cursor> rows, AddRow add)
    : m_grid(grid), m_add(std::move(add)) {
    m_fields = rows->fieldNames();
    // Every field is a column of the model; the grid shows what the window's AddRow puts in it.
    m_model = std::make_unique<platform::CursorModel>(std::move(rows), m_fields, m_fields);
    // The end of what was read comes into view, or the current row reaches the last row read: the
    // next batch follows at once, as a list view asks its model for more. It is read inside the
    // list's own handling of the key or the scroll, which holds the list's rows until it returns: a
    // box there would let the window take them from under it (another user's unlock under the box
    // empties User Logs' list). A failure is said once that handling is over, as a user action of
    // its own.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, platform::inSession([this](int value) {
        if (value >= m_grid->verticalScrollBar()->maximum() && canFetchMore())
            read(platform::CursorModel::kBatch, Telling::Later);
    }));
    if (QItemSelectionModel* selection = grid->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, platform::inSession([this](const QModelIndex& current) {
            if (current.isValid() && current.row() >= rowCount() - 1 && canFetchMore())
                read(platform::CursorModel::kBatch, Telling::Later);
        }));
}

GridFeed::~GridFeed() = default;

GridFeed::AddRow GridFeed::tableRows(QTableWidget* grid) {
    return [grid](int r, const QVector<QVariant>& values) {
        grid->setRowCount(r + 1);
        for (int c = 0; c < values.size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(values[c].isNull() ? QString() : values[c].toString()));
    };
}

bool GridFeed::replaceIfAny(std::unique_ptr<GridFeed>& current, std::unique_ptr<GridFeed> next) {
    GridFeed* const listed = current.get();
    // The list the window shows is held while the search reads: a window that lets go of it meanwhile
    // (its listing ended under the read's box) ends it, and it is freed once the search is done with it.
    std::optional<Call> held;
    if (listed) {
        held.emplace(*listed);
        listed->setPaused(true);
    }
    // However the read ends (its box closed by another user's unlock), the list reads on as before.
    const auto resume = qScopeGuard([listed] {
        if (listed) listed->setPaused(false);
    });
    // A search that failed said so; the grid keeps its list, as after a search that found nothing.
    if (next->fetch() == 0) return false;
    if (listed && listed->ended()) return false;
    current = std::move(next);
    return true;
}

QStringList GridFeed::fieldNames() const { return m_fields; }

int GridFeed::fetch(int count) { return read(count, Telling::AtOnce); }

int GridFeed::read(int count, Telling telling) {
    // Adding rows may move the scroll bar, which asks again; an ended feed reads nothing.
    if (m_fetching || m_paused || ended()) return 0;
    const Call call(*this);
    int read = 0;
    {
        // Whatever ends the batch (its failure's box closed by another user's unlock), the list
        // reads on at the next scroll.
        const QScopedValueRollback fetching(m_fetching, true);
        const int from = m_model->rowCount();
        read = m_model->fetch(count);
        for (int i = from; i < from + read; ++i) m_add(i, m_model->row(i));
        // The rows read before a failure are in the list when the box says where it stops: nothing
        // is added once the box is closed, when the window may have emptied the list.
        if (m_model->failed() && !std::exchange(m_told, true)) {
            if (telling == Telling::Later) {
                QMetaObject::invokeMethod(
                    this, [this] { platform::runInSession([this] { tellFailure(); }); }, Qt::QueuedConnection);
            } else {
                tellFailure();
                if (ended()) return 0;
            }
        }
    }
    if (m_after) m_after();
    return read;
}

void GridFeed::tellFailure() {
    if (ended()) return;
    const Call call(*this);
    platform::msgBox(platform::CursorModel::failureMessage(m_model->errorDescription(), m_model->rowCount()),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

int GridFeed::find(const std::function<bool(const QVector<QVariant>&)>& match) {
    const Call call(*this);
    for (int i = 0;; ++i) {
        while (i >= rowCount())
            if (!canFetchMore() || fetch() == 0) return -1;
        if (match(row(i))) return i;
    }
}

}  // namespace modGlobal
