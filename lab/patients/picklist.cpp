/*
 * Builds a modal pick list: a banner, a search-by list with a search box, a read-only
 * single-row-select table, and Select and Close buttons. A caller fills the table through
 * showRows, either from a cursor that a GridFeed reads in batches or from rows already in hand.
 * Each listing records the current search in m_searchEnter, so Enter in an unchanged search box
 * takes the lit row, while Enter after a change calls searchEntered. Select copies the text of the
 * m_selectColumn cell of the current row into m_resultCode, sets m_valid and accepts; Close and
 * Escape clear m_valid and reject.
 */
#include "lab/patients/picklist.h"

#include "lab/shared/columnwidths.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/gridfeed.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab::patients {

PatientPickList::PatientPickList(const QString& objectName, const QStringList& searchItems, int selectColumn)
    : m_selectColumn(selectColumn) {
    setObjectName(objectName);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    lblBanner = new QLabel(this);
    lblBanner->setObjectName(QStringLiteral("lblLabel(0)"));
    lblBanner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBanner->setFont(modGlobal::ReportFont(QStringLiteral("Tahoma"), 14, true));
    lblBanner->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-style: italic; padding: 6px; }"));
    root->addWidget(lblBanner);

    fraSearch = new QGroupBox(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    searchLayout = new QVBoxLayout(fraSearch);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Search"), fraSearch));
    cmbSearch = new QComboBox(fraSearch);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    cmbSearch->addItems(searchItems);
    line->addWidget(cmbSearch);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    modGlobal::InstallUpperCaseTyping(txtSearch);
    // Keys typed in the search box go through eventFilter, which decides what Enter and Down do.
    txtSearch->installEventFilter(this);
    line->addWidget(txtSearch, 1);
    searchLayout->addLayout(line);
    root->addWidget(fraSearch);

    fraList = new QGroupBox(QStringLiteral("Patient List"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    listLayout = new QVBoxLayout(fraList);
    grdTable = new QTableWidget(fraList);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTable->verticalHeader()->hide();
    grdTable->setMinimumSize(modGlobal::TwipsToPixels(9000), modGlobal::TwipsToPixels(3500));
    // Enter in the table is routed through eventFilter as well.
    grdTable->installEventFilter(this);
    connect(grdTable, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] {
        // Select is enabled only while the list holds real rows, so double-clicking the blank row
        // of an empty list does nothing.
        if (cmdSelect->isEnabled()) cmdSelect_Click();
    }));
    listLayout->addWidget(grdTable);
    root->addWidget(fraList);

    buttonsLayout = new QHBoxLayout;
    buttonsLayout->addStretch(1);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // With auto-default off on both buttons, Enter does not press a button by itself; eventFilter
    // decides what it does.
    cmdSelect->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttonsLayout->addWidget(cmdSelect);
    buttonsLayout->addWidget(cmdClose);
    root->addLayout(buttonsLayout);
    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
}

PatientPickList::~PatientPickList() = default;

int PatientPickList::Show() {
    // The result is cleared before loading, so a pick from an earlier showing does not survive a
    // close.
    m_resultCode.clear();
    m_valid = false;
    // A list that cannot be read says why; the window still opens, for another search. (Another
    // user's unlock under that message opens nothing: it ends the caller's action.)
    try {
        Form_Load();
    } catch (const std::exception& e) {
        platform::showError(platform::failureDescription(e));
    }
    txtSearch->setFocus();
    return platform::showModal(this);
}

void PatientPickList::setBanner(const QString& text) { lblBanner->setText(text); }

void PatientPickList::showRows(const RowsToShow& shape, std::unique_ptr<platform::Cursor> rows, const RowTexts& texts,
                               const std::function<void(int row, const QStringList& texts)>& decorate) {
    // The old feed is dropped before the grid it writes into is cleared, so it cannot add rows to
    // the new listing.
    m_feed.reset();
    grdTable->setUpdatesEnabled(false);
    // However the first batch ends (its failure's message closed by another user's unlock), the
    // list paints again.
    const auto paint = qScopeGuard([this] { grdTable->setUpdatesEnabled(true); });
    grdTable->clear();
    grdTable->setRowCount(0);
    const int columns = int(shape.widths.size());
    grdTable->setColumnCount(columns);
    grdTable->setHorizontalHeaderLabels(shape.headings);
    for (int c = 0; c < columns; ++c) {
        grdTable->setColumnWidth(c, modGlobal::TwipsToPixels(shape.widths[c]));
        // A width of 0 hides the column while keeping its cell, so a hidden key column can still
        // be the one Select reads.
        grdTable->setColumnHidden(c, shape.widths[c] == 0);
    }
    m_feed = std::make_unique<modGlobal::GridFeed>(grdTable, std::move(rows), [this, texts, decorate, columns](int r, const QVector<QVariant>& values) {
        const QStringList cells = texts(values);
        // Rows arrive one at a time: row r raises the row count to r + 1 before its cells are set,
        // and cells beyond the column count are dropped.
        grdTable->setRowCount(r + 1);
        for (int c = 0; c < cells.size() && c < columns; ++c) grdTable->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (decorate) decorate(r, cells);
    });
    // The search is recorded before the first batch is read, so Enter on unchanged text can pick
    // from this listing.
    m_searchEnter.listed(searchKey());
    const bool any = m_feed->fetch() > 0;
    if (!any) grdTable->setRowCount(1);  // an empty list shows one empty row
    else grdTable->setCurrentCell(0, std::min(1, columns - 1));
    modGlobal::KeepColumnsWhole(grdTable);
    cmdSelect->setEnabled(any);
}

// Gives 0 when no feed exists, for example after a listing of rows already in hand.
qint64 PatientPickList::rowsRead() const { return m_feed ? m_feed->rowsRead() : 0; }

void PatientPickList::showRows(const RowsToShow& rows) {
    m_feed.reset();
    m_searchEnter.listed(searchKey());
    grdTable->setUpdatesEnabled(false);
    grdTable->clear();
    grdTable->setColumnCount(int(rows.widths.size()));
    grdTable->setHorizontalHeaderLabels(rows.headings);
    // An empty listing still shows one blank row, as the cursor form does.
    grdTable->setRowCount(rows.rows.isEmpty() ? 1 : int(rows.rows.size()));
    for (int r = 0; r < rows.rows.size(); ++r)
        for (int c = 0; c < rows.rows[r].size() && c < rows.widths.size(); ++c)
            grdTable->setItem(r, c, new QTableWidgetItem(rows.rows[r][c]));
    for (int c = 0; c < rows.widths.size(); ++c) {
        grdTable->setColumnWidth(c, modGlobal::TwipsToPixels(rows.widths[c]));
        grdTable->setColumnHidden(c, rows.widths[c] == 0);
    }
    if (!rows.rows.isEmpty()) grdTable->setCurrentCell(0, std::min(1, int(rows.widths.size()) - 1));
    modGlobal::KeepColumnsWhole(grdTable);
    grdTable->setUpdatesEnabled(true);
    cmdSelect->setEnabled(!rows.rows.isEmpty());
}

QString PatientPickList::searchKey() const {
    // Joins the search-by index and the trimmed text with a newline: index 0 with " SMITH " gives
    // "0\nSMITH", so blanks around the text do not count as a new search.
    return QString::number(cmbSearch->currentIndex()) + QLatin1Char('\n') + txtSearch->text().trimmed();
}

void PatientPickList::cmdSelect_Click() {
    const int row = grdTable->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : grdTable->item(row, m_selectColumn);
    // Both an empty list and a missing current row or cell return without closing, leaving m_valid
    // false.
    if (!cmdSelect->isEnabled() || !item) return;  // an empty list has nothing to choose
    m_valid = true;
    m_resultCode = item->text();
    accept();
}

void PatientPickList::cmdClose_Click() {
    m_valid = false;
    QDialog::reject();
}

// Escape and the title bar's close go through Close, so m_valid is false on every way out except
// Select.
void PatientPickList::reject() { cmdClose_Click(); }

bool PatientPickList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtSearch && enter) {
            // The list shows this search already, its row lit: Enter takes that row, as Select does.
            if (m_searchEnter.picksLitRow(searchKey(), cmdSelect->isEnabled() && grdTable->currentRow() >= 0)) {
                cmdSelect_Click();
                return true;
            }
            // A search that is new or changed is run through runInSession rather than directly;
            // the key is consumed either way.
            platform::runInSession([this] { searchEntered(); });
            return true;
        }
        if (watched == txtSearch && key->key() == Qt::Key_Down) {
            if (cmdSelect->isEnabled()) {
                // Down moves to the first row, keeping the current column, or column 1 if none is
                // current; on an empty list it is still consumed and does nothing.
                grdTable->setCurrentCell(0, grdTable->currentColumn() < 0 ? 1 : grdTable->currentColumn());
                grdTable->setFocus();
            }
            return true;
        }
        if (watched == grdTable && enter) {
            // Enter in the table picks only when there are real rows; the key never reaches the
            // dialog, so it cannot close it.
            if (cmdSelect->isEnabled()) cmdSelect_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab::patients
