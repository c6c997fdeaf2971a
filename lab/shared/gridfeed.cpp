#include "lab/shared/gridfeed.h"

#include "platform/dialogs.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>

namespace modGlobal {

GridFeed::GridFeed(QAbstractItemView* grid, std::unique_ptr<platform::Cursor> rows, AddRow add)
    : m_grid(grid), m_add(std::move(add)) {
    m_fields = rows->fieldNames();
    // Every field is a column of the model; the grid shows what the window's AddRow puts in it.
    m_model = std::make_unique<platform::CursorModel>(std::move(rows), m_fields, m_fields);
    m_model->setFailureHandler([this](const QString& description) {
        platform::msgBox(platform::CursorModel::failureMessage(description, m_model->rowCount()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    });
    // The end of what was read comes into view, or the current row reaches the last row read: the
    // next batch follows, as a list view asks its model for more.
    // A batch whose reading fails says so in a box: each is a user action of its own.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, platform::inSession([this](int value) {
        if (value >= m_grid->verticalScrollBar()->maximum() && canFetchMore()) fetch();
    }));
    if (QItemSelectionModel* selection = grid->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, platform::inSession([this](const QModelIndex& current) {
            if (current.isValid() && current.row() >= rowCount() - 1 && canFetchMore()) fetch();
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
    if (current) current->setPaused(true);
    if (next->fetch() == 0) {
        // A search that failed said so; the grid keeps its list, as after a search that found nothing.
        if (current) current->setPaused(false);
        return false;
    }
    current = std::move(next);
    return true;
}

QStringList GridFeed::fieldNames() const { return m_fields; }

int GridFeed::fetch(int count) {
    if (m_fetching || m_paused) return 0;  // adding rows may move the scroll bar, which asks again
    int read = 0;
    {
        // Whatever ends the batch (its failure's box closed by another user's unlock), the list
        // reads on at the next scroll.
        const QScopedValueRollback fetching(m_fetching, true);
        const int from = m_model->rowCount();
        read = m_model->fetch(count);
        for (int i = from; i < from + read; ++i) m_add(i, m_model->row(i));
    }
    if (m_after) m_after();
    return read;
}

int GridFeed::find(const std::function<bool(const QVector<QVariant>&)>& match) {
    for (int i = 0;; ++i) {
        while (i >= rowCount())
            if (!canFetchMore() || fetch() == 0) return -1;
        if (match(row(i))) return i;
    }
}

}  // namespace modGlobal
