/*
 * Builds the SQL text of search lists and runs a modal pick list over a cursor read in batches.
 * SearchList joins select, from, conditions and order into query text, and findList picks a list
 * by kind. SearchWindow puts a CursorModel under a case-insensitive filter proxy over all columns;
 * filtering and selectWhere read further batches only when the rows read so far are not enough. OK
 * copies the current row's record into m_chosen, which choose() returns after the modal loop ends,
 * or an empty record otherwise.
 */
#include "backends/components/search_window.h"

#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace components {

namespace {

// No conditions gives no clause; ["A = ?", "B = ?"] gives " WHERE A = ? AND B = ?".
QString whereOf(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}
}  // namespace

// The list is taken by value so the caller's conditions stay unchanged; the code condition is
// appended last, so its ? is the last parameter to bind.
QString SearchList::codeQuery(QStringList conditions) const {
    conditions << codeColumn + QStringLiteral(" = ?");
    return select + QLatin1Char(' ') + from + whereOf(conditions);
}

// ORDER BY is appended whatever the conditions, so the list's order text must not be empty.
QString SearchList::listQuery(const QStringList& conditions) const {
    return select + QLatin1Char(' ') + from + whereOf(conditions) + QStringLiteral(" ORDER BY ") + order;
}

// Returns the first list of that kind, or nullptr; the pointer points into `lists` and lasts only
// while that vector is unchanged.
const SearchList* findList(const QVector<SearchList>& lists, long kind) {
    for (const SearchList& l : lists)
        if (l.kind == kind) return &l;
    return nullptr;
}

// Copies each field of one row by its name, in field order.
platform::Record recordOf(const platform::Recordset& rows, int row) {
    platform::Record record;
    const auto& values = rows.row(row);
    for (int i = 0; i < rows.fieldCount(); ++i) record.set(rows.fieldName(i), values.value(i));
    return record;
}

// ---------------------------------------------------------------------------------------------

SearchWindow::SearchWindow(const QString& title, const QVector<SearchColumn>& columns, const platform::Recordset& rows,
                           QWidget* parent)
    : SearchWindow(title, columns, std::make_unique<platform::RecordsetCursor>(rows), parent) {}

// Fields and headings are split from the columns in the same order, so column c of the view is
// columns[c].
SearchWindow::SearchWindow(const QString& title, const QVector<SearchColumn>& columns,
                           std::unique_ptr<platform::Cursor> rows, QWidget* parent)
    : QDialog(parent), m_shown(new QSortFilterProxyModel(this)) {
    QStringList fields, headings;
    for (const SearchColumn& c : columns) {
        fields << c.field;
        headings << c.heading;
    }
    m_model = new platform::CursorModel(std::move(rows), fields, headings, this);
    // A list whose read fails part-way keeps the rows read and says so, once: an empty filter result
    // must not read as "nothing matches" when the rows after the failure were never seen.
    m_model->setFailureHandler([this](const QString& description) {
        // The message includes how many rows had been read when the read failed.
        platform::msgBox(platform::CursorModel::failureMessage(description, m_model->rowCount()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
    });
    setWindowTitle(title);
    setModal(true);
    resize(560, 400);

    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    m_shown->setSourceModel(m_model);
    // Column -1 makes the filter match text in any column.
    m_shown->setFilterKeyColumn(-1);
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    lstResults = new QTreeView(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setModel(m_shown);
    lstResults->setRootIsDecorated(false);
    lstResults->setUniformRowHeights(true);
    lstResults->setSelectionMode(QAbstractItemView::SingleSelection);
    lstResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstResults->setAllColumnsShowFocus(true);
    lstResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // The first batch is read before sizing the columns, so widths fit real data; later batches do
    // not resize them.
    m_model->fetch(platform::CursorModel::kBatch);
    for (int c = 0; c < columns.size(); ++c) lstResults->resizeColumnToContents(c);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Search:"), this));
    filterRow->addWidget(txtFilter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(lstResults);
    layout->addLayout(buttons);

    // Reading on while filtering may stop on a failure said in a box: each is a user action.
    connect(txtFilter, &QLineEdit::textChanged, this, platform::inSession([this](const QString& text) { applyFilter(text); }));
    connect(txtFilter, &QLineEdit::returnPressed, this, platform::inSession([this] { cmdOK_Click(); }));
    connect(lstResults, &QTreeView::doubleClicked, this, platform::inSession([this] { cmdOK_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, platform::inSession([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    // Runs the empty filter once so the first row is current when the window opens.
    applyFilter(QString());
    txtFilter->setFocus();
}

// The filter is trimmed, so " abc" and "abc" match alike. Afterwards row 0 is made current, or no
// row when nothing matches.
void SearchWindow::applyFilter(const QString& text) {
    m_shown->setFilterFixedString(text.trimmed());
    // Rows not read yet may match: read on until one does or none are left.
    while (m_shown->rowCount() == 0 && m_model->canFetchMore()) m_model->fetch(platform::CursorModel::kBatch);
    setCurrentRow(0);
}

// Returns false for an unknown field name. Walks the visible rows in filtered order, reading
// another batch whenever the index passes the rows read so far, and gives up when no more can be
// read or a fetch adds nothing. Values are compared trimmed and without case, so " abc " matches
// "ABC"; the first match becomes current.
bool SearchWindow::selectWhere(const QString& field, const QString& value) {
    const int f = m_model->fieldIndex(field);
    if (f < 0) return false;
    for (int i = 0;; ++i) {
        while (i >= m_shown->rowCount())
            if (!m_model->canFetchMore() || m_model->fetch(platform::CursorModel::kBatch) == 0) return false;
        const int r = m_shown->mapToSource(m_shown->index(i, 0)).row();
        if (m_model->row(r).value(f).toString().trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
            setCurrentRow(i);
            return true;
        }
    }
}

// Counts only rows already read that pass the filter.
int SearchWindow::visibleCount() const { return m_shown->rowCount(); }

// Reads the display text of rows already read and shown, in filtered order.
QStringList SearchWindow::visibleColumn(int column) const {
    QStringList out;
    for (int i = 0; i < m_shown->rowCount(); ++i) out << m_shown->index(i, column).data().toString();
    return out;
}

// Clears and selects the whole row only when the index is valid.
void SearchWindow::setCurrentRow(int row) {
    const QModelIndex index = m_shown->index(row, 0);
    lstResults->setCurrentIndex(index);  // an invalid index (no such row) leaves none current
    if (index.isValid()) lstResults->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Empty when no row is current.
QString SearchWindow::currentText(int column) const {
    const QModelIndex current = lstResults->currentIndex();
    return current.isValid() ? current.siblingAtColumn(column).data().toString() : QString();
}

// The proxy row is mapped back to the model row before its record is copied.
void SearchWindow::cmdOK_Click() {
    const QModelIndex current = lstResults->currentIndex();
    if (!current.isValid()) return;  // nothing to choose: the window stays open
    m_chosen = m_model->record(m_shown->mapToSource(current).row());
    accept();
}

// Any ending other than accept, such as closing the window, returns an empty record, even if
// m_chosen was set before.
platform::Record SearchWindow::choose() {
    platform::showModal(this);
    return result() == QDialog::Accepted ? m_chosen : platform::Record();
}

// Clearing m_chosen makes sure no record from an earlier OK survives a cancel.
void SearchWindow::cmdCancel_Click() {
    m_chosen.clear();
    reject();
}

}  // namespace components
