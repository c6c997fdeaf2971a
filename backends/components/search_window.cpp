#include "backends/components/search_window.h"

#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace components {

namespace {
constexpr int kRowRole = Qt::UserRole + 1;

QString whereOf(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}
}  // namespace

QString SearchList::codeQuery(QStringList conditions) const {
    conditions << codeColumn + QStringLiteral(" = ?");
    return select + QLatin1Char(' ') + from + whereOf(conditions);
}

QString SearchList::listQuery(const QStringList& conditions) const {
    return select + QLatin1Char(' ') + from + whereOf(conditions) + QStringLiteral(" ORDER BY ") + order;
}

const SearchList* findList(const QVector<SearchList>& lists, long kind) {
    for (const SearchList& l : lists)
        if (l.kind == kind) return &l;
    return nullptr;
}

platform::Record recordOf(const platform::Recordset& rows, int row) {
    platform::Record record;
    const auto& values = rows.row(row);
    for (int i = 0; i < rows.fieldCount(); ++i) record.set(rows.fieldName(i), values.value(i));
    return record;
}

SearchWindow::SearchWindow(const QString& title, const QVector<SearchColumn>& columns, const platform::Recordset& rows,
                           QWidget* parent)
    : QDialog(parent), m_rows(rows) {
    setWindowTitle(title);
    setModal(true);
    resize(560, 400);

    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    lstResults = new QTreeWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setRootIsDecorated(false);
    lstResults->setUniformRowHeights(true);
    lstResults->setSelectionMode(QAbstractItemView::SingleSelection);
    lstResults->setAllColumnsShowFocus(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    QStringList headings;
    QVector<int> fieldIndex;
    for (const SearchColumn& c : columns) {
        headings << c.heading;
        fieldIndex << m_rows.fieldIndex(c.field);
    }
    lstResults->setHeaderLabels(headings);
    QList<QTreeWidgetItem*> items;
    for (int r = 0; r < m_rows.recordCount(); ++r) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < fieldIndex.size(); ++c)
            if (fieldIndex[c] >= 0) item->setText(c, m_rows.row(r).value(fieldIndex[c]).toString());
        item->setData(0, kRowRole, r);
        items << item;
    }
    lstResults->addTopLevelItems(items);
    for (int c = 0; c < headings.size(); ++c) lstResults->resizeColumnToContents(c);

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

    connect(txtFilter, &QLineEdit::textChanged, this, &SearchWindow::applyFilter);
    connect(txtFilter, &QLineEdit::returnPressed, this, &SearchWindow::cmdOK_Click);
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &SearchWindow::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SearchWindow::cmdCancel_Click);
    applyFilter(QString());
    txtFilter->setFocus();
}

void SearchWindow::applyFilter(const QString& text) {
    const QString needle = text.trimmed();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < lstResults->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstResults->topLevelItem(i);
        bool match = needle.isEmpty();
        for (int c = 0; !match && c < lstResults->columnCount(); ++c)
            match = item->text(c).contains(needle, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !first) first = item;
    }
    lstResults->setCurrentItem(first);
    if (first) first->setSelected(true);
}

bool SearchWindow::selectWhere(const QString& field, const QString& value) {
    const int f = m_rows.fieldIndex(field);
    if (f < 0) return false;
    for (int i = 0; i < lstResults->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstResults->topLevelItem(i);
        if (item->isHidden()) continue;
        const int r = item->data(0, kRowRole).toInt();
        if (m_rows.row(r).value(f).toString().trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
            lstResults->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

int SearchWindow::visibleCount() const {
    int n = 0;
    for (int i = 0; i < lstResults->topLevelItemCount(); ++i)
        if (!lstResults->topLevelItem(i)->isHidden()) ++n;
    return n;
}

void SearchWindow::cmdOK_Click() {
    QTreeWidgetItem* item = lstResults->currentItem();
    if (!item || item->isHidden()) return;  // nothing to choose: the window stays open
    m_chosen = recordOf(m_rows, item->data(0, kRowRole).toInt());
    accept();
}

platform::Record SearchWindow::choose() {
    platform::showModal(this);
    return result() == QDialog::Accepted ? m_chosen : platform::Record();
}

void SearchWindow::cmdCancel_Click() {
    m_chosen.clear();
    reject();
}

}  // namespace components
