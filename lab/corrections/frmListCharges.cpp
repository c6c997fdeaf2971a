/*
 * Builds and runs the charges picker: two read-only grids that select whole rows, one for charge
 * slips and one for a slip's items, each filled from a stored procedure. Form_Load runs on every
 * show and reads the in fields the caller set just before. In mode "1" it lists the slips for
 * IdNum and SectionID and loads the first slip's items; in any other mode it lists only RefNum's
 * items. Clicks and Up/Down reload the items and the slip labels. A double click or Enter writes
 * the out fields, clears Cancel and closes; any other close leaves Cancel true.
 */
#include "lab/corrections/frmListCharges.h"
#include "platform/dialogs.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// Widths in twips by column index. A 0 hides the column, and so does any column past the end of
// the vector. Only the slip number in column 0 is shown; columns 1 and 2 are read into the date
// and "Prepared By" labels.
const QVector<int> kSlipWidths = {2000, 0, 0};
// Items show columns 2 to 5, which grdDetails_Choose reads as code, description, quantity and
// amount. Column 6 stays hidden but is still read to set RevenueID.
const QVector<int> kItemWidths = {0, 0, 1000, 3500, 1000, 1500, 0, 0, 0, 0, 0};

// Loops over the columns the grid has, so it must run after the fill that sets them. Each width is
// converted from twips to pixels.
void SetWidths(QTableWidget* grid, const QVector<int>& twips) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        const int w = c < twips.size() ? twips[c] : 0;
        grid->setColumnHidden(c, w == 0);
        if (w > 0) grid->setColumnWidth(c, modGlobal::TwipsToPixels(w));
    }
}

QTableWidget* ListGrid(QWidget* parent, const QString& name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// Gives an empty string for a negative row or a cell with no item. With no selection, callers read
// blanks instead of reaching a null item.
QString CellOf(const QTableWidget* g, int row, int column) {
    const QTableWidgetItem* item = row >= 0 ? g->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

}  // namespace

frmListCharges& frmListCharges::instance() {
    return runWindow<frmListCharges>([] { return new frmListCharges(); });
}

frmListCharges::frmListCharges() {
    setObjectName(QStringLiteral("frmListCharges"));
    setWindowTitle(QStringLiteral("List of Charges"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    lblHeader0 = new QLabel(QStringLiteral("List of Patient's Charges"), this);
    lblHeader0->setObjectName(QStringLiteral("lblHeader(0)"));
    QFont f = lblHeader0->font();
    f.setPointSize(14);
    f.setBold(true);
    lblHeader0->setFont(f);
    root->addWidget(lblHeader0);

    auto* lists = new QHBoxLayout;
    fraSlips = new QGroupBox(QStringLiteral("&1. List of Charges Slips"), this);
    fraSlips->setObjectName(QStringLiteral("fraSlips"));
    auto* slips = new QVBoxLayout(fraSlips);
    txtInvSearch = new QLineEdit(fraSlips);
    txtInvSearch->setObjectName(QStringLiteral("txtInvSearch"));
    auto* slipLabel = new QLabel(QStringLiteral("C&harge Slip List"), fraSlips);
    grdCSList = ListGrid(fraSlips, QStringLiteral("grdCSList"));
    slipLabel->setBuddy(grdCSList);
    slips->addWidget(txtInvSearch);
    slips->addWidget(slipLabel);
    slips->addWidget(grdCSList, 1);
    fraSlips->setMinimumWidth(modGlobal::TwipsToPixels(2600));
    lists->addWidget(fraSlips);

    fraDetails = new QGroupBox(QStringLiteral("&2. Details"), this);
    fraDetails->setObjectName(QStringLiteral("fraDetails"));
    auto* details = new QVBoxLayout(fraDetails);
    grdDetails = ListGrid(fraDetails, QStringLiteral("grdDetails"));
    grdDetails->setMinimumSize(modGlobal::TwipsToPixels(7400), modGlobal::TwipsToPixels(3600));
    details->addWidget(grdDetails);
    lists->addWidget(fraDetails, 1);
    root->addLayout(lists, 1);

    auto* info = new QGroupBox(QStringLiteral("&3. Chargeslip Info"), this);
    auto* infoGrid = new QGridLayout(info);
    auto addInfo = [&](int row, const QString& caption, QLabel*& label, const QString& name) {
        infoGrid->addWidget(new QLabel(caption, info), row, 0);
        label = new QLabel(info);
        label->setObjectName(name);
        label->setFrameShape(QFrame::StyledPanel);
        infoGrid->addWidget(label, row, 1);
    };
    addInfo(0, QStringLiteral("Patient Name"), lblPatientName, QStringLiteral("lblPatientName"));
    addInfo(1, QStringLiteral("Prepared By"), lblPreparedBy, QStringLiteral("lblPreparedBy"));
    addInfo(2, QStringLiteral("Transaction Date"), lblTransDate, QStringLiteral("lblTransDate"));
    infoGrid->setColumnStretch(1, 1);
    root->addWidget(info);

    auto* buttons = new QHBoxLayout;
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    // With autoDefault off, no button becomes the default that Enter would press. Enter in a grid
    // is handled only by eventFilter.
    for (QPushButton* b : {cmdSelect, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // Choosing is by double click or Enter in a list; "&Select" carries no action.
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    connect(grdCSList, &QTableWidget::cellClicked, this,
            platform::inSession([this] { grdCSList_Click(); }));
    connect(grdCSList, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { grdCSList_Choose(); }));
    connect(grdDetails, &QTableWidget::cellClicked, this,
            platform::inSession([this] { grdDetails_Click(); }));
    connect(grdDetails, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { grdDetails_Choose(); }));
    // Sends key presses in both grids through eventFilter, so Enter chooses and Up/Down reload as
    // a click would.
    grdCSList->installEventFilter(this);
    grdDetails->installEventFilter(this);
    modGlobal::DrawHeaderShadow(this);
}

// Loads on every show, not once in the constructor. Callers reuse the same instance and set
// SearchID, IdNum, SectionID and RefNum before each modal show.
void frmListCharges::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::runInSession([this] { Form_Load(); });
}

void frmListCharges::keyPressEvent(QKeyEvent* event) {
    // Esc presses "&Select", which does nothing: the window stays open.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

bool frmListCharges::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed by returning true, so the grid never moves its row before the choice
        // is read.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == grdCSList) grdCSList_Choose();
            if (watched == grdDetails) grdDetails_Choose();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // As a click, for the row selected when the key goes down.
            if (watched == grdCSList) platform::runInSession([this] { grdCSList_Click(); });
            if (watched == grdDetails) platform::runInSession([this] { grdDetails_Click(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmListCharges::Form_Load() {
    // A window closed without a choice is a cancel; a choice clears it.
    Cancel = true;
    // lblPatientName is not cleared here, because the caller fills it before the show.
    lblPreparedBy->clear();
    lblTransDate->clear();
    grdCSList->setRowCount(0);
    grdDetails->setRowCount(0);
    // Mode "1" shows the slip list and loads the first slip's items through a click. Any other
    // mode hides the slip list and focuses the item grid for RefNum.
    if (SearchID == QLatin1String("1")) {
        fraSlips->show();
        ListChargeSlips(IdNum, SectionID);
        grdCSList_Click();
    } else {
        fraSlips->hide();
        grdDetails->setFocus();
        ListChargeItems(RefNum);
    }
}

void frmListCharges::ListChargeSlips(const QString& idNum, const QString& sectionID) {
    const platform::Recordset rs = db().call(QStringLiteral("Lab_Cancel_GetRefNum"), {idNum, sectionID});
    // With no rows the grid stays empty, as Form_Load left it, and grdCSList_Click then stops on
    // its row count of 0.
    if (rs.eof()) return;
    modGlobal::FillGridFromRecordset(grdCSList, rs);
    SetWidths(grdCSList, kSlipWidths);
    for (int r = 0; r < grdCSList->rowCount(); ++r)
        if (QTableWidgetItem* item = grdCSList->item(r, 0)) item->setTextAlignment(Qt::AlignCenter);
    // Selects the first slip, so that slipCell can read it at once.
    grdCSList->setCurrentCell(0, 0);
}

void frmListCharges::ListChargeItems(const QString& chargeSlip) {
    // Keeps the item row across a reload. Row 3 stays row 3 if the new list has at least 4 rows;
    // otherwise the cursor falls back to row 0. Column 2 is the first visible item column.
    const int keep = grdDetails->currentRow();
    const platform::Recordset rs = db().call(QStringLiteral("Lab_Cancel_CreditMemoGetCharges"), {chargeSlip});
    // With no rows the grid keeps whatever it held before.
    if (rs.eof()) return;
    modGlobal::FillGridFromRecordset(grdDetails, rs);
    SetWidths(grdDetails, kItemWidths);
    grdDetails->setCurrentCell(keep >= 0 && keep < grdDetails->rowCount() ? keep : 0, 2);
}

// Reads one column of the current slip row, or an empty string when no row is current.
QString frmListCharges::slipCell(int column) const { return CellOf(grdCSList, grdCSList->currentRow(), column); }

void frmListCharges::grdCSList_Click() {
    if (grdCSList->rowCount() == 0) return;
    ListChargeItems(slipCell(0));
    lblTransDate->setText(slipCell(1));
    lblPreparedBy->setText(slipCell(2));
}

// Choosing a slip alone clears the item out fields. The caller sees an empty Code and knows that
// only the slip was chosen.
void frmListCharges::grdCSList_Choose() {
    if (grdCSList->currentRow() < 0) return;
    CSNumber = slipCell(0);
    Code.clear();
    Description.clear();
    Amount = 0;
    Quantity = 0;
    Cancel = false;
    close();
}

void frmListCharges::grdDetails_Click() {
    // Reloads the same slip's items. ListChargeItems keeps the current row.
    ListChargeItems(SearchID == QLatin1String("1") ? slipCell(0) : RefNum);
}

void frmListCharges::grdDetails_Choose() {
    const int row = grdDetails->currentRow();
    if (row < 0) return;
    // A blank column 6 gives "LB" and any text there gives "MD".
    RevenueID = CellOf(grdDetails, row, 6).isEmpty() ? QStringLiteral("LB") : QStringLiteral("MD");
    Code = CellOf(grdDetails, row, 2);
    CSNumber = SearchID == QLatin1String("1") ? slipCell(0) : RefNum;
    Amount = vb::Val(CellOf(grdDetails, row, 5));
    Description = CellOf(grdDetails, row, 3);
    // std::lround rounds to the nearest whole number with halves away from zero, so "2.5" becomes
    // 3.
    Quantity = int(std::lround(vb::Val(CellOf(grdDetails, row, 4))));
    Cancel = false;
    close();
}

void frmListCharges::cmdClose_Click() {
    // Set here as well, so an explicit close reads as a cancel whatever happened since the load.
    Cancel = true;
    close();
}

}  // namespace lab
