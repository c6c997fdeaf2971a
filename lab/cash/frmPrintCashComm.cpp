/*
 * Builds the Assessment Communication window and drives its one list of paid cash-assessment
 * lines. The constructor lays out the widgets and wires each signal through platform::inSession.
 * Showing the window, ticking the exclude box or pressing Enter in the search box reads the lines
 * through the Lab_CashCommunication procedure into grdList. Rows whose Printed flag is Y are
 * painted PrintedColour, and LoadFiltered then hides painted rows by testing the first column's
 * colour, so painting must come before hiding. Both print buttons take the current row's reference
 * number, produce the slip or form, mark the assessment through MarkAssessmentPrinted, and reload
 * through RefreshAfterPrint.
 */
#include "lab/cash/frmPrintCashComm.h"

#include "lab/cash/listgrid.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCheckBox>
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

// Column 0 has an empty heading and holds only a blank item. Headings 1 to 12 are also the field
// names LoadPaidList reads from each record, so renaming one changes which field fills that
// column. The 13 entries match kColumns.
const QStringList kPaidListHeaders = {QString(),           QStringLiteral("TransDate"), QStringLiteral("HospNum"),
                              QStringLiteral("PatientName"), QStringLiteral("ItemID"), QStringLiteral("ExamName"),
                              QStringLiteral("Quantity"),    QStringLiteral("Amount"), QStringLiteral("RefNum"),
                              QStringLiteral("ChargeSlip"),  QStringLiteral("OrNumber"), QStringLiteral("Initial"),
                              QStringLiteral("Printed")};
// One width per heading, in the same order, 13 in all; index 0 is the narrow marker column.
const QVector<int> kPaidListWidths = {100, 2200, 1000, 3000, 800, 3500, 500, 1000, 1000, 1000, 1000, 1000, 50};
// Row height in twips, converted to pixels for each row as it is filled.
constexpr int kPaidListRowHeight = 300;

}  // namespace

frmPrintCashComm& frmPrintCashComm::instance() {
    return runWindow<frmPrintCashComm>([] { return new frmPrintCashComm(); });
}

frmPrintCashComm::frmPrintCashComm() {
    setObjectName(QStringLiteral("frmPrintCashComm"));
    setWindowTitle(QStringLiteral("Paid Cash Patients"));
    // With only the title hint customised there is no close button, so the window is left through
    // Exit or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    lblHeader = new QLabel(QStringLiteral("Assessment Communication"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    root->addWidget(lblHeader);
    lblTip = new QLabel(QStringLiteral("By clicking \"Print Request Form\" or \"Print Charge Slip\" button means you have "
                                       "acknowledged the request(s) in your department and shall be removed in the list."),
                        this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    root->addWidget(lblTip);

    auto* search = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Search Text :"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    caption->setBuddy(txtSearch);
    search->addWidget(caption);
    search->addWidget(txtSearch, 1);
    root->addLayout(search);

    grdList = new QTableWidget(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->verticalHeader()->hide();
    grdList->setMinimumSize(modGlobal::TwipsToPixels(12000), modGlobal::TwipsToPixels(4500));
    root->addWidget(grdList, 1);

    auto* bottom = new QHBoxLayout;
    chkExclude = new QCheckBox(QStringLiteral("Exclude printed requests"), this);
    chkExclude->setObjectName(QStringLiteral("chkExclude"));
    // Ticked before the toggled connection below exists, so building the window reads nothing; the
    // first read comes from showEvent.
    chkExclude->setChecked(true);
    bottom->addWidget(chkExclude);
    lblLegend = new QLabel(this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    lblLegend->setFixedSize(modGlobal::TwipsToPixels(300), modGlobal::TwipsToPixels(200));
    lblLegend->setAutoFillBackground(true);
    // The legend swatch takes the same colour as printed rows, so both change together through
    // PrintedColour.
    lblLegend->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid gray; }").arg(PrintedColour().name()));
    bottom->addWidget(lblLegend);
    bottom->addWidget(new QLabel(QStringLiteral("- Printed"), this));
    bottom->addStretch();
    cmdPrintRequest = new QPushButton(QStringLiteral("Print Request Form"), this);
    cmdPrintRequest->setObjectName(QStringLiteral("cmdPrintRequest"));
    cmdPrintChargeSlip = new QPushButton(QStringLiteral("&Print Charge Slip"), this);
    cmdPrintChargeSlip->setObjectName(QStringLiteral("cmdPrintChargeSlip"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdPrintRequest, cmdPrintChargeSlip, cmdExit}) {
        // None of the three becomes a default button, so Enter in the search box only searches and
        // never presses a print button.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    root->addLayout(bottom);
    // The list starts empty with its headings, and both print buttons start off.
    FormatPaidList();

    connect(txtSearch, &QLineEdit::textEdited, this, platform::inSession([this](const QString& text) {
        // An apostrophe typed or pasted becomes a backquote and the cursor stays where it was.
        // setText does not emit textEdited, so the replacement does not re-enter this handler.
        if (!text.contains(u'\'')) return;
        const int at = txtSearch->cursorPosition();
        txtSearch->setText(QString(text).replace(u'\'', u'`'));
        txtSearch->setCursorPosition(at);
    }));
    connect(txtSearch, &QLineEdit::returnPressed, this, platform::inSession([this] { txtSearch_Enter(); }));
    // Setting the box from code refreshes as a click does.
    connect(chkExclude, &QCheckBox::toggled, this, platform::inSession([this] { RefreshWithFilter(); }));
    // A click and a keyboard move both re-check whether the current row may be printed.
    connect(grdList, &QTableWidget::cellClicked, this, platform::inSession([this] { UpdatePrintButtons(); }));
    connect(grdList, &QTableWidget::currentCellChanged, this, platform::inSession([this] { UpdatePrintButtons(); }));
    connect(cmdPrintChargeSlip, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrintChargeSlip_Click(); }));
    connect(cmdPrintRequest, &QPushButton::clicked, this, platform::inSession([this] { cmdPrintRequest_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

// Resets grdList to no rows with the 13 headings and widths, and disables both print buttons until
// a printable row is current. LoadPaidList calls it before filling.
void frmPrintCashComm::FormatPaidList() {
    grdList->clear();
    grdList->setRowCount(0);
    grdList->setColumnCount(kColumns);
    grdList->setHorizontalHeaderLabels(kPaidListHeaders);
    cashlists::SetColumnWidths(grdList, kPaidListWidths);
    cmdPrintRequest->setEnabled(false);
    cmdPrintChargeSlip->setEnabled(false);
}

void frmPrintCashComm::LoadPaidList(const QString& searchText) {
    // The procedure is called before the list is reset, so a failing call raises with the old rows
    // still shown; the caller decides what to do with them.
    platform::Recordset rs = db().call(QStringLiteral("Lab_CashCommunication"), {QStringLiteral("LB"), vb::Trim(searchText)});
    FormatPaidList();
    // No record leaves the list empty with both print buttons off.
    if (rs.eof()) return;
    grdList->setRowCount(rs.recordCount());
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        grdList->setItem(row, 0, new QTableWidgetItem);
        // Each column from TransDate on takes the record's field named by its heading. Column 0
        // gets an empty item only so that it can carry the printed colour LoadFiltered tests.
        for (int c = kTransDate; c < kColumns; ++c) grdList->setItem(row, c, new QTableWidgetItem(rs.text(kPaidListHeaders[c])));
        grdList->setRowHeight(row, modGlobal::TwipsToPixels(kPaidListRowHeight));
    }
    // Every heading and value shows whole (the printed flag's column cannot be drawn as narrow as
    // asked, so it shows its heading rather than a cut one).
    cashlists::WidenToContents(grdList, {kTransDate, kHospNum, kPatientName, kItemID, kExamName, kQuantity, kAmount,
                                         kRefNum, kChargeSlip, kOrNumber, kInitial, kPrinted});
    // Painting comes last so that it reaches every item just created.
    ColourPrintedRows();
}

// Paints every cell of each row whose Printed text trims to Y, column 0 included. For example, a
// Printed of " Y " paints the row, while "y" or "N" does not.
void frmPrintCashComm::ColourPrintedRows() {
    for (int row = 0; row < grdList->rowCount(); ++row) {
        const QTableWidgetItem* printed = grdList->item(row, kPrinted);
        if (!printed || vb::Trim(printed->text()) != QLatin1String("Y")) continue;
        for (int c = 0; c < kColumns; ++c)
            if (QTableWidgetItem* item = grdList->item(row, c)) item->setBackground(PrintedColour());
    }
}

// Hides a row only when its column-0 item carries PrintedColour and the box is ticked, so
// unticking shows every row again. The buttons are re-checked afterwards because the current row
// may now be hidden.
void frmPrintCashComm::LoadFiltered() {
    LoadPaidList(txtSearch->text());
    for (int row = 0; row < grdList->rowCount(); ++row) {
        const QTableWidgetItem* marker = grdList->item(row, 0);
        const bool painted = marker && marker->background().color() == PrintedColour();
        grdList->setRowHidden(row, painted && chkExclude->isChecked());
    }
    UpdatePrintButtons();
}

void frmPrintCashComm::RefreshWithFilter() {
    platform::runInSession([this] { LoadFiltered(); });
}

// Text of the given column in the current row; empty when there is no current row or no item
// there.
QString frmPrintCashComm::cell(int column) const {
    const int row = grdList->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdList->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void frmPrintCashComm::UpdatePrintButtons() {
    const int row = grdList->currentRow();
    // A hidden current row, or one whose reference number is blank after trimming, enables neither
    // print button.
    const bool printable = row >= 0 && !grdList->isRowHidden(row) && !vb::Trim(cell(kRefNum)).isEmpty();
    cmdPrintRequest->setEnabled(printable);
    cmdPrintChargeSlip->setEnabled(printable);
}

cashlists::Acknowledged frmPrintCashComm::MarkAssessmentPrinted(const QString& referenceNumber, const QString& auditPrefix) {
    // A row the list showed printed is a print-out asked for again; one it showed unprinted may have
    // been printed meanwhile, which the user is told.
    const QTableWidgetItem* printed = grdList->currentRow() >= 0 ? grdList->item(grdList->currentRow(), kPrinted) : nullptr;
    const bool shownAsPrinted = printed && vb::Trim(printed->text()) == QLatin1String("Y");
    // The flag tells AcknowledgePrint whether the row already showed printed, which decides
    // whether an update that changes nothing is said to the user.
    return cashlists::AcknowledgePrint(
        referenceNumber,
        [&] {
            // Only the lines still unmarked: an assessment marked meanwhile is not acknowledged twice.
            return db().execute(QStringLiteral("UPDATE BILLING..TBCASHASSESSMENT SET PRINTED = 'Y' WHERE Refnum = ? "
                                               "AND ISNULL(PRINTED, 'N') <> 'Y'"),
                                {referenceNumber});
        },
        auditPrefix + referenceNumber, shownAsPrinted);
}

void frmPrintCashComm::txtSearch_Enter() {
    platform::runInSession([this] { LoadPaidList(txtSearch->text()); });
}

void frmPrintCashComm::RefreshAfterPrint(const QString& saved) {
    // LoadFiltered uses the search box's current text and the box's current tick.
    try {
        LoadFiltered();
    } catch (const std::exception& e) {
        // Rows shown as they stood before would offer an assessment again as unprinted.
        cashlists::ClearNotRefreshed(grdList, saved, QStringLiteral("press Enter in the search box to read it again."), e);
        // With the list cleared there is no current row, so this turns both print buttons off.
        UpdatePrintButtons();
    }
}

void frmPrintCashComm::cmdPrintChargeSlip_Click() {
    const QString hospital = vb::Trim(cell(kHospNum)), reference = vb::Trim(cell(kRefNum));
    // A blank reference does nothing, not even a refresh.
    if (reference.isEmpty()) return;
    // Starts as Failed, and only MarkAssessmentPrinted changes it. Its value picks the text
    // RefreshAfterPrint shows first.
    cashlists::Acknowledged done = cashlists::Acknowledged::Failed;
    try {
        // A slip whose report cannot be opened (it says why) is not acknowledged: the assessment
        // stays in the list to be printed.
        if (!modGlobal::OpenCrystalReport(QStringLiteral("\\LabChargeslip_NewFormat.rpt"), QStringLiteral("Laboratory"),
                                          {G().gstrAddress, QStringLiteral("Original Copy"), hospital, reference}))
            return;
        // Nor is one whose first page cannot be read, or whose reading the user cancelled (it says
        // so): the user has seen nothing of it.
        modGlobal::ReadCurrentReport();
        // Nor is one whose mark cannot be stored with its audit line (it says why): it is not shown,
        // and stays in the list.
        done = MarkAssessmentPrinted(reference, QStringLiteral("ACK CASH-CS "));
        // Any result but Failed shows the report.
        if (done != cashlists::Acknowledged::Failed)
            modGlobal::ShowCrystalReport(false, QStringLiteral("List of Laboratory Exams"), false);
    } catch (const std::exception& e) {
        // A raise from opening, reading or marking is reported here, and the list is still
        // refreshed below.
        platform::msgBox(cashlists::Describe(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    // Runs after a raise too, but not after the early return when the report cannot be opened,
    // which leaves the list as it was.
    RefreshAfterPrint(cashlists::AcknowledgedText(reference, done));
}

void frmPrintCashComm::cmdPrintRequest_Click() {
    const QString reference = vb::Trim(cell(kRefNum));
    if (reference.isEmpty()) return;
    cashlists::Acknowledged done = cashlists::Acknowledged::Failed;
    try {
        frmSearchRequestForm& search = frmSearchRequestForm::instance();
        // Only the charge slip box is filled before searching.
        search.txtORNum->clear();
        search.txtCSNum->setText(reference);
        // Acknowledged whether or not its form was found: the user has seen the assessment. Not when
        // a read failed (the search or the form said why): the user has seen nothing of it.
        // A read that failed is said once, with what it means here: nothing is marked.
        QString failure;
        // cmdSearch_Click returns false for a failed read and fills failure with the reason.
        if (search.cmdSearch_Click(&failure)) done = MarkAssessmentPrinted(reference, QStringLiteral("ACK CASH-RF "));
        else cashlists::SayFormNotRead(reference, failure);
    } catch (const std::exception& e) {
        platform::msgBox(cashlists::Describe(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    RefreshAfterPrint(cashlists::AcknowledgedText(reference, done));
}

void frmPrintCashComm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show requested by the program reloads; a show from the window system keeps the list
    // and its hidden rows.
    if (!event->spontaneous()) RefreshWithFilter();
}

void frmPrintCashComm::keyPressEvent(QKeyEvent* event) {
    // Escape goes through cmdExit_Click, closing the window as the Exit button does.
    if (event->key() == Qt::Key_Escape) {
        cmdExit_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lab
