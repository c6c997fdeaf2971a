/*
 * Builds and runs the request picker: a header band, an upper-case search box, a read-only grid
 * and Select / Close buttons. On first showing, Form_Load asks the shared gobjSearchRequests
 * object for the requests of m_formType and m_idNum, fills the grid and sizes its columns with
 * ArrangeGrid. Each change of the search text runs FindRequestRow and then ShowCurrentRow. Select
 * writes column 0 of the current row to gstrHistopathRequestNum before accepting. The form type
 * and id must be set before the picker is shown, because the load reads them only once.
 */
#include "lab/results/histopath/frmSearchRequests.h"
#include "platform/dialogs.h"

#include "lab/results/histopath/clsSearchRequests.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {

frmSearchRequests::frmSearchRequests(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearchRequests"));
    setWindowTitle(QStringLiteral("Histopath Request"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* root = new QVBoxLayout(this);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    modGlobal::FillBackground(band, QColor(4, 134, 183));
    auto* bl = new QHBoxLayout(band);
    auto* icon = new QLabel(band);
    icon->setObjectName(QStringLiteral("imgHeader"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto* header = new QLabel(QStringLiteral("Search Requests"), band);
    header->setObjectName(QStringLiteral("lblHeader(0)"));
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    QPalette navy = header->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    header->setPalette(navy);
    bl->addWidget(icon);
    bl->addWidget(header, 1);
    root->addWidget(band);

    auto* searchFrame = new QFrame(this);
    searchFrame->setFrameShape(QFrame::StyledPanel);
    auto* sl = new QVBoxLayout(searchFrame);
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    modGlobal::InstallUpperCaseTyping(txtSearch);
    modGlobal::InstallSelectAllOnFocus(txtSearch);
    // The filter lets Enter and Down in the box move the keyboard to the grid instead of reaching
    // the line edit.
    txtSearch->installEventFilter(this);
    sl->addWidget(txtSearch);
    root->addWidget(searchFrame);

    auto* gridFrame = new QFrame(this);
    gridFrame->setFrameShape(QFrame::StyledPanel);
    auto* gl = new QVBoxLayout(gridFrame);
    grdTable = new QTableWidget(gridFrame);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grdTable->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grdTable->verticalHeader()->hide();
    grdTable->setWordWrap(false);
    // The filter turns Enter in the grid into Select.
    grdTable->installEventFilter(this);
    gl->addWidget(grdTable);
    root->addWidget(gridFrame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close Window"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdSelect, cmdClose}) {
        b->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 9, false));
        // No button becomes the default when it takes focus, so Enter is left to the event filter
        // and does not press a button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(txtSearch, &QLineEdit::textChanged, this, platform::inSession([this] { txtSearch_Change(); }));
    connect(cmdSelect, &QPushButton::clicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    // A double-click on any cell selects that cell's row, since cmdSelect_Click reads the current
    // row.
    connect(grdTable, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdSelect_Click(); }));
    modGlobal::DrawHeaderShadow(this);
    // The size is given in twips and converted to pixels, so the dialog keeps the same proportions
    // on screens of any resolution.
    resize(modGlobal::TwipsToPixels(5145), modGlobal::TwipsToPixels(6210));
}

void frmSearchRequests::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_loaded is set inside Form_Load, so showing the dialog again after a hide does not run the
    // search a second time.
    if (!m_loaded) platform::runInSession([this] { Form_Load(); });
}

void frmSearchRequests::Form_Load() {
    m_loaded = true;
    clsSearchRequests& search = gobjSearchRequests();
    search.setFormType(m_formType);
    platform::Recordset requests;
    // Rows and columns are both reset, so a dialog that is loaded again starts empty. If
    // Get_Requests fails, the grid stays with zero columns and ArrangeGrid's loop does nothing.
    grdTable->clear();
    grdTable->setRowCount(0);
    grdTable->setColumnCount(0);
    if (search.Get_Requests(requests, m_idNum)) modGlobal::FillGridFromRecordset(grdTable, requests);
    ArrangeGrid();
    // With a first cell made current, Select works even before the user clicks or types.
    if (grdTable->rowCount() > 0) grdTable->setCurrentCell(0, 0);
}

void frmSearchRequests::ArrangeGrid() {
    // The number and what the form is; the visit and hospital number stay hidden. A search that found
    // nothing leaves fewer columns: those there are still get their width.
    // A shown column is never narrower than its text, so that a whole number can be read.
    const int widths[] = {1000, 2500, 0, 0};
    // The widths are in twips. Column 0 gets at least TwipsToPixels(1000), or the width of its
    // contents if that is wider. A zero entry hides columns 2 and 3.
    for (int c = 0; c < 4 && c < grdTable->columnCount(); ++c) {
        grdTable->setColumnHidden(c, widths[c] == 0);
        if (widths[c] == 0) continue;
        grdTable->resizeColumnToContents(c);
        grdTable->setColumnWidth(c, std::max(grdTable->columnWidth(c), modGlobal::TwipsToPixels(widths[c])));
    }
}

void frmSearchRequests::txtSearch_Change() {
    FindRequestRow();
    ShowCurrentRow();
}

void frmSearchRequests::FindRequestRow() {
    const QString text = txtSearch->text();
    for (int r = 0; r < grdTable->rowCount(); ++r) {
        const QTableWidgetItem* item = grdTable->item(r, 0);
        const QString number = item ? item->text() : QString();
        // Text "H1" matches a number "h1203" but not "0H1". An empty box matches the first row
        // whose number is not blank.
        const bool match = text.isEmpty() ? !number.isEmpty() : number.startsWith(text, Qt::CaseInsensitive);
        if (match) {
            // NoUpdate moves only the current cell and leaves the selection alone, because
            // ShowCurrentRow sets the selection itself.
            grdTable->setCurrentCell(r, 0, QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

bool frmSearchRequests::rowVisible(int tableRow) const {
    const QRect viewport = grdTable->viewport()->rect();
    const int top = grdTable->rowViewportPosition(tableRow);
    // A row counts as visible only when it lies wholly inside the viewport. A negative top means
    // the row lies above the view.
    return top >= 0 && top + grdTable->rowHeight(tableRow) <= viewport.height();
}

void frmSearchRequests::ShowCurrentRow() {
    const int row = grdTable->currentRow();
    if (row < 0) return;
    if (!rowVisible(row)) {
        // A row above the view is brought to the top.
        if (grdTable->rowViewportPosition(row) < 0) {
            grdTable->scrollToItem(grdTable->item(row, 0), QAbstractItemView::PositionAtTop);
        } else {
            QScrollBar* bar = grdTable->verticalScrollBar();
            // A row below the view is first tried one step down, and ScrollPerItem makes one step
            // equal one row. If the row is still hidden, it is put at the top.
            bar->setValue(bar->value() + 1);
            if (!rowVisible(row)) grdTable->scrollToItem(grdTable->item(row, 0), QAbstractItemView::PositionAtTop);
        }
    }
    // The current row, across every column when the list has more than one row.
    grdTable->clearSelection();
    // With one row, only the current cell is selected. currentColumn() can be -1, and the
    // lastColumn check then skips the selection.
    const int lastColumn = grdTable->rowCount() > 1 ? grdTable->columnCount() - 1 : grdTable->currentColumn();
    const int firstColumn = grdTable->rowCount() > 1 ? 0 : grdTable->currentColumn();
    if (lastColumn >= 0) grdTable->setRangeSelected(QTableWidgetSelectionRange(row, std::max(firstColumn, 0), row, lastColumn), true);
}

void frmSearchRequests::cmdSelect_Click() {
    const int row = grdTable->currentRow();
    if (row >= 0) {
        const QTableWidgetItem* item = grdTable->item(row, 0);
        // A missing item gives an empty number. With no current row, the global is left as it was,
        // but the dialog is still accepted.
        gstrHistopathRequestNum() = item ? item->text() : QString();
    }
    accept();
}

void frmSearchRequests::cmdClose_Click() { reject(); }

bool frmSearchRequests::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The Enter or Down key is used up here and never reaches the box.
        if (watched == txtSearch && (enter || key == Qt::Key_Down)) {
            grdTable->setFocus();
            return true;
        }
        if (watched == grdTable && enter) {
            // Enter on the grid is used up so it cannot also reach the dialog's own Enter
            // handling.
            platform::runInSession([this] { cmdSelect_Click(); });
            return true;
        }
    }
    // Every other event, and keys other than these, go on as normal.
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
