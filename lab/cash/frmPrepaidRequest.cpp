/*
 * One window lists either prepaid laboratory requests or package requests, chosen by m_kind; each
 * static opener reads its list first and shows the window modally only when rows came back.
 * readList fills the grid and the detail labels, which follow the current row from then on.
 * Printing a request form or a charge slip acknowledges the row's reference by stamping its nurse
 * logbook lines. After either print, reloadShownList reads the same kind of list again: it closes
 * the window when nothing is left, and empties the grid when the read fails.
 */
#include "lab/cash/frmPrepaidRequest.h"

#include "lab/cash/listgrid.h"
#include "lab/requests/frmRequestForm.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

// Column widths in grid order, handed to cashlists::SetColumnWidths after every fill.
const QVector<int> kRequestWidths = {1000, 1000, 2500, 2500, 2000, 800, 4000, 1500, 0, 1500, 800, 800, 1500};
// One message for every empty list, whichever kind or opener read it.
const QString kNothingPendingMessage = QStringLiteral("All requests have been processed.");

}  // namespace

frmPrepaidRequest& frmPrepaidRequest::instance() {
    return runWindow<frmPrepaidRequest>([] { return new frmPrepaidRequest(); });
}

frmPrepaidRequest::frmPrepaidRequest() {
    setObjectName(QStringLiteral("frmPrepaidRequest"));
    setWindowTitle(QStringLiteral("Prepaid Requests"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    lblHeader = new QLabel(QStringLiteral("Prepaid Requests"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    root->addWidget(lblHeader);
    lblTip = new QLabel(QStringLiteral("By clicking \"Print Request Form\" or \"Print Charge Slip\" button means you have "
                                       "acknowledged the request(s) in your department and shall be removed in the list."),
                        this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    root->addWidget(lblTip);

    fraSearch = new QGroupBox(QStringLiteral("&Search Patient"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto* sl = new QHBoxLayout(fraSearch);
    auto* lastName = new QLabel(QStringLiteral("&Last Name :"), fraSearch);
    txtLastName = new QLineEdit(fraSearch);
    txtLastName->setObjectName(QStringLiteral("txtLastName"));
    lastName->setBuddy(txtLastName);
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    sl->addWidget(lastName);
    sl->addWidget(txtLastName, 1);
    sl->addWidget(cmdSearch);
    root->addWidget(fraSearch);

    auto* middle = new QHBoxLayout;
    grdPendingList = new QTableWidget(this);
    grdPendingList->setObjectName(QStringLiteral("grdPendingList"));
    grdPendingList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPendingList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPendingList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPendingList->verticalHeader()->hide();
    grdPendingList->setMinimumSize(modGlobal::TwipsToPixels(9000), modGlobal::TwipsToPixels(4500));
    middle->addWidget(grdPendingList, 1);
    auto* details = new QGridLayout;
    // Captions and object names are paired by index through row, so both arrays must keep the same
    // order and count: eight entries each.
    const std::pair<QLabel**, const char*> fields[] = {
        {&lblHospNum, "Hospital # "}, {&lblAdmNum, "Admission # "}, {&lblPatientName, "Patient Name"},
        {&lblRoom, "Room"},           {&lblAge, "Age"},             {&lblBirthdate, "Birthdate"},
        {&lblChargeSlip, "Charge Slip #"}, {&lblPackage, "Package"}};
    const char* names[] = {"lblHospNum", "lblAdmNum", "lblPatientName", "lblRoom",
                           "lblAge",     "lblBirthdate", "lblChargeSlip", "lblPackage"};
    int row = 0;
    for (const auto& [label, caption] : fields) {
        details->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        *label = new QLabel(this);
        (*label)->setObjectName(QString::fromLatin1(names[row]));
        (*label)->setFrameShape(QFrame::Panel);
        (*label)->setFrameShadow(QFrame::Sunken);
        (*label)->setMinimumWidth(modGlobal::TwipsToPixels(2800));
        details->addWidget(*label, row, 1);
        ++row;
    }
    // The stretch below the last field keeps the detail labels packed at the top.
    details->setRowStretch(row, 1);
    middle->addLayout(details);
    root->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    cmdPrintRequest = new QPushButton(QStringLiteral("Print R&equest Form"), this);
    cmdPrintRequest->setObjectName(QStringLiteral("cmdPrintRequest"));
    cmdPrintChargeSlip = new QPushButton(QStringLiteral("&Print Charge Slip"), this);
    cmdPrintChargeSlip->setObjectName(QStringLiteral("cmdPrintChargeSlip"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintRequest, cmdPrintChargeSlip, cmdExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(cmdPrintRequest, &QPushButton::clicked, this, platform::inSession([this] { cmdPrintRequest_Click(); }));
    connect(cmdPrintChargeSlip, &QPushButton::clicked, this,
            platform::inSession([this] { cmdPrintChargeSlip_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    // A double click prints the request form and so acknowledges the row. A click and a change of
    // current cell both refresh the detail labels.
    connect(grdPendingList, &QTableWidget::cellDoubleClicked, this,
            platform::inSession([this] { cmdPrintRequest_Click(); }));
    connect(grdPendingList, &QTableWidget::currentCellChanged, this,
            platform::inSession([this] { grdPendingList_RowColChange(); }));
    connect(grdPendingList, &QTableWidget::cellClicked, this,
            platform::inSession([this] { grdPendingList_RowColChange(); }));
}

// The prepaid command always gets "LB" and ignores searchText; the package command gets the text.
// No rows returns false without touching the grid, so callers empty it themselves. On rows, the
// first cell is selected and the details are refreshed.
bool frmPrepaidRequest::readList(Kind kind, const QString& searchText) {
    platform::Recordset rs = kind == Kind::Prepaid
                                 ? db().call(QStringLiteral("laboratory..Lab_Prepaid_SearchRequest"), {QStringLiteral("LB")})
                                 : db().call(QStringLiteral("laboratory..Lab_Package_SearchRequest"), {searchText});
    if (rs.eof()) return false;
    modGlobal::FillGridFromRecordset(grdPendingList, rs);
    cashlists::SetColumnWidths(grdPendingList, kRequestWidths);
    grdPendingList->setCurrentCell(0, 0);
    grdPendingList_RowColChange();
    return true;
}

// Static: reads the prepaid list into the single instance before showing it. An empty list or a
// read error gives a message, and the window is not opened. m_kind and the titles change only
// after a successful read.
void frmPrepaidRequest::LoadPrepaidRequests() {
    frmPrepaidRequest& w = instance();
    try {
        if (!w.readList(Kind::Prepaid, {})) {
            platform::msgBox(kNothingPendingMessage, platform::MsgButtons::OK, platform::MsgIcon::Information,
                             QStringLiteral("Prepaid Requests"));
            return;
        }
    } catch (const std::exception& e) {
        platform::msgBox(cashlists::Describe(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    w.m_kind = Kind::Prepaid;
    w.lblHeader->setText(QStringLiteral("Prepaid Requests"));
    w.setWindowTitle(QStringLiteral("Prepaid Requests"));
    platform::showModal(&w);
}

// An empty result empties the grid, tells the user and closes the window. An error keeps the grid
// as it was and only reports. Both leave m_packageRowsFound false, and its value is returned.
bool frmPrepaidRequest::LoadPackageList(const QString& searchText) {
    try {
        m_packageRowsFound = readList(Kind::Package, searchText);
        if (!m_packageRowsFound) {
            grdPendingList->setRowCount(0);
            platform::msgBox(kNothingPendingMessage, platform::MsgButtons::OK, platform::MsgIcon::Information);
            close();
        }
    } catch (const std::exception& e) {
        m_packageRowsFound = false;
        platform::msgBox(cashlists::Describe(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    return m_packageRowsFound;
}

// The package list is read with an empty search text; m_kind and the titles are set only when rows
// were found.
void frmPrepaidRequest::LoadPackageRequests() {
    frmPrepaidRequest& w = instance();
    if (!w.LoadPackageList(QString())) return;
    w.m_kind = Kind::Package;
    w.lblHeader->setText(QStringLiteral("Package Requests"));
    w.setWindowTitle(QStringLiteral("Package Requests"));
    platform::showModal(&w);
}

// Reads the list of the current kind again. When it is empty, the grid and details are blanked and
// the window closes. When the read fails, saved (what was acknowledged) is passed to
// cashlists::ClearNotRefreshed with the error.
void frmPrepaidRequest::reloadShownList(const QString& saved) {
    try {
        if (!readList(m_kind, QString())) {
            grdPendingList->setRowCount(0);
            grdPendingList_RowColChange();
            platform::msgBox(kNothingPendingMessage, platform::MsgButtons::OK, platform::MsgIcon::Information,
                             m_kind == Kind::Prepaid ? QStringLiteral("Prepaid Requests") : QString());
            close();
        }
    } catch (const std::exception& e) {
        // The rows shown before would offer a request again as pending that may be acknowledged now.
        cashlists::ClearNotRefreshed(grdPendingList, saved,
                                     QStringLiteral("close the window and open the list again to see the requests "
                                                    "still pending."),
                                     e);
        grdPendingList_RowColChange();
    }
}

QString frmPrepaidRequest::cell(int column) const {
    const int row = grdPendingList->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grdPendingList->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// cell gives empty text without a current row, so every label blanks once the grid is empty.
void frmPrepaidRequest::grdPendingList_RowColChange() {
    // Each field on its own: a row that lacks one leaves the others filled.
    lblHospNum->setText(cell(0));
    lblAdmNum->setText(cell(1));
    // No row left (the last one printed): no patient, not a lone comma.
    lblPatientName->setText(grdPendingList->currentRow() < 0
                                ? QString()
                                : cell(2) + QStringLiteral(", ") + cell(3) + QStringLiteral(" ") + cell(4));
    lblRoom->setText(cell(10));
    lblAge->setText(cell(11));
    // Only the first 19 characters are parsed. Example: "1980-03-05 00:00:00.000" becomes
    // "03/05/1980"; any other form leaves the birthdate blank.
    const QDateTime birth = QDateTime::fromString(cell(12).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    lblBirthdate->setText(birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    lblChargeSlip->setText(cell(7));
    // Column 14 trimmed; when blank, column 6 is shown instead.
    const QString package = vb::Trim(cell(14));
    lblPackage->setText(package.isEmpty() ? cell(6) : package);
}

// An empty reference fails without touching the database. The update stamps only 'LB' lines of
// that reference that have no print date. The audit text is the prefix followed by the reference.
cashlists::Acknowledged frmPrepaidRequest::Acknowledge(const QString& referenceNumber, const QString& auditPrefix) {
    if (referenceNumber.isEmpty()) return cashlists::Acknowledged::Failed;
    return cashlists::AcknowledgePrint(
        referenceNumber,
        [&] {
            // Only the lines still unstamped: a line acknowledged meanwhile keeps its first stamp.
            return db().execute(QStringLiteral("UPDATE Station..tbNurseLogbook SET RequestPrintDate = getdate(), "
                                               " RequestPrintedBy = ? WHERE RevenueId = 'LB' and ReferenceNum = ? "
                                               "and RequestPrintDate IS NULL"),
                                {currentUser().Employeecode(), referenceNumber});
        },
        auditPrefix + referenceNumber);
}

// Returns true, after telling the user, only when the reference is empty, e.g. when no row is
// current.
bool frmPrepaidRequest::refuseWithoutReference(const QString& reference) {
    if (!reference.isEmpty()) return false;
    platform::msgBox(QStringLiteral("Request not valid for printing."), platform::MsgButtons::OK, platform::MsgIcon::None,
                     QStringLiteral("Message"));
    return true;
}

// kept is filled only when the form showed its request rows; otherwise nothing is acknowledged.
// The acknowledged reference is the RefNum returned by Lab_Get_PatientInfo_RequestForm, not the
// grid cell. The list is read again in every case.
void frmPrepaidRequest::cmdPrintRequest_Click() {
    const QString reference = vb::Trim(cell(7));
    if (refuseWithoutReference(reference)) return;
    QString kept;
    try {
        platform::Recordset rs = db().call(QStringLiteral("Lab_Get_PatientInfo_RequestForm"), {reference, QString()});
        if (rs.eof()) {
            platform::msgBox(QStringLiteral("Request Form not found!"), platform::MsgButtons::OK, platform::MsgIcon::None,
                             QStringLiteral("No Request Form"));
        } else {
            auto field = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
            // Dates come as MM/dd/yyyy; any other form gives an invalid QDate.
            auto date = [&](const char* name) { return QDate::fromString(field(name), QStringLiteral("MM/dd/yyyy")); };
            frmRequestForm& form = frmRequestForm::instance();
            form.setIdnumber(field("IdNum"));
            form.setCSNumber(field("RefNum"));
            form.txtRefNum->setText(field("ORNum"));
            form.txtHospNum->setText(field("HospNum"));
            form.txtPatientName->setText(field("PatientName"));
            form.txtAge->setText(field("Age"));
            form.txtSex->setText(field("Sex"));
            form.txtRoomNum->setText(field("RoomID"));
            form.txtRoomClass->setText(field("RoomClass"));
            form.txtAdmNum->setText(field("IdNum"));
            form.txtHouse->setText(field("HouseStreet"));
            form.txtBarangay->setText(field("Barangay"));
            form.txtZipCode->setText(field("ZipCode"));
            form.txtTown->setText(field("Province"));
            form.txtPhysician->setText(field("Physician"));
            form.setBirthDate(date("BirthDate"));
            form.setAdmDate(date("AdmDate"));
            // A form whose request rows could not be read showed the user nothing to acknowledge:
            // that is said here, once, with the database's words.
            form.setCallerSaysUnread(true);
            // The guard resets the flag when the block ends, including through an exception, so
            // later openers of the form do not inherit it.
            const auto told = qScopeGuard([&form] { form.setCallerSaysUnread(false); });
            platform::showModal(&form);
            if (!form.RequestRowsUnread()) kept = field("RefNum");
            else cashlists::SayFormNotRead(reference, form.RequestRowsUnreadReason());
        }
    } catch (const std::exception& e) {
        cashlists::SayFormNotRead(reference, cashlists::Describe(e));
    }
    const cashlists::Acknowledged done =
        kept.isEmpty() ? cashlists::Acknowledged::Failed : Acknowledge(kept, QStringLiteral("ACK PACKAGE-RF "));
    reloadShownList(cashlists::AcknowledgedText(kept, done));
}

// The charge slip report gets the address, "Original Copy", the admission number from column 1 and
// the reference from column 7, in that order. Its reference is acknowledged only when the report
// was shown. The list is read again whatever happened.
void frmPrepaidRequest::cmdPrintChargeSlip_Click() {
    const QString reference = vb::Trim(cell(7));
    const QString admission = vb::Trim(cell(1));
    // No row (a list emptied after a failed reading): no slip of nothing.
    if (refuseWithoutReference(reference)) return;
    cashlists::Acknowledged done = cashlists::Acknowledged::Failed;
    try {
        bool shown = false;
        if (modGlobal::OpenCrystalReport(QStringLiteral("\\LabChargeslip_NewFormat.rpt"), QStringLiteral("Laboratory"),
                                         {G().gstrAddress, QStringLiteral("Original Copy"), admission, reference}))
            shown = modGlobal::ShowCrystalReport(false, QStringLiteral("Outpatient Chargeslip"), false);
        // A slip that could not be shown acknowledges nothing.
        if (shown) done = Acknowledge(reference, QStringLiteral("ACK PACKAGE-CS "));
    } catch (const std::exception& e) {
        platform::msgBox(cashlists::Describe(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    reloadShownList(cashlists::AcknowledgedText(reference, done));
}

}  // namespace lab
