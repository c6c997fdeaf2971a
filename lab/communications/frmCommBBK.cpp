/*
 * Runs the blood bank communication window: it loads the patient header and the nurse's pending
 * blood bank requests into a grid, lets the user confirm each row's issued quantity, and charges
 * the confirmed rows. Showing the window runs Form_Load, which fills the header through
 * LoadPatient and the grid through LoadNurseRequest, pricing each row with PriceRow. Enter in the
 * Issued column runs AcceptIssued, which requires the issued quantity to equal the requested one
 * and then writes the row's Amount and the total. Save and Print re-checks every typed row, posts
 * the rows postedRows picks through the posting engine's blood bank variant in SaveRequests, then
 * stages and prints the request form in PrintChargeDocuments. Delay marks a row so it is left out,
 * and Revoke cancels the current row's request and reloads the table.
 */
#include "lab/communications/frmCommBBK.h"

#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/charging/StagedChargeSlip.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/entrygrid.h"
#include "platform/vb.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lab {
namespace {

using platform::Money;

// The marker-column text that holds a row back: cmdDelay toggles it on the current row and
// postedRows skips any row that carries it.
const QString kDelayed = QStringLiteral(">>>");
const QString kTitle = QStringLiteral("Blood Bank Communication");

// Shows the busy cursor while it lives; the destructor restores it on every way out of the scope,
// early returns and exceptions included.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// A number as the commands write it: 2, 87.5.
QString plain(double n) { return vb::Format(n); }

}  // namespace

frmCommBBK& frmCommBBK::instance() {
    return runWindow<frmCommBBK>([] { return new frmCommBBK(); });
}

frmCommBBK::~frmCommBBK() = default;

frmCommBBK::frmCommBBK() {
    setObjectName(QStringLiteral("frmCommBBK"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Blood Bank Communication Request Entry"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    root->addWidget(heading);

    auto* header = new QGridLayout;
    // Adds a caption at grid column col * 2 and a sunken value label beside it at col * 2 + 1, so
    // col counts caption/value pairs; the value label is returned to be kept in its member.
    auto field = [&](const char* caption, const char* name, int row, int col) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(modGlobal::TwipsToPixels(1500));
        header->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col * 2);
        header->addWidget(value, row, col * 2 + 1);
        return value;
    };
    lblAdmNo = field("Adm. No.", "lblAdmNo", 0, 0);
    lblHospNo = field("Hosp. No.", "lblHospNo", 0, 1);
    lblName = field("Name", "lblName", 1, 0);
    lblAge = field("Age", "lblAge", 1, 1);
    lblSex = field("Sex", "lblSex", 1, 2);
    lblRoom = field("Room", "lblRoom", 2, 0);
    // The room class has no caption of its own; LoadNurseRequest writes the room description here
    // beside the room.
    lblRoomClass = field("", "lblRoomClass", 2, 1);
    lblAccount = field("Account", "lblAccount", 2, 2);
    lblDoctor = field("Doctor", "lblDoctor", 3, 0);
    lblStation = field("Station", "lblStation", 3, 1);
    lblRequestedBy = field("Requested By", "lblRequestedBy", 4, 0);
    lblRequestDate = field("Request Date", "lblRequestDate", 4, 1);
    lblLabNo = field("Lab No.", "lblLabNo", 4, 2);
    cboDialysis = new QComboBox(this);
    cboDialysis->setObjectName(QStringLiteral("cboDialysis"));
    // The combos are set from the Dialysis and Transplant values in LoadPatient, and their shown
    // texts go onto the printed request form.
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    cboTransplant = new QComboBox(this);
    cboTransplant->setObjectName(QStringLiteral("cboTransplant"));
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    header->addWidget(new QLabel(QStringLiteral("Dialysis"), this), 3, 4);
    header->addWidget(cboDialysis, 3, 5);
    header->addWidget(new QLabel(QStringLiteral("Transplant"), this), 0, 4);
    header->addWidget(cboTransplant, 0, 5);
    root->addLayout(header);

    auto* frame = new QGroupBox(QStringLiteral("Quantity"), this);
    frame->setObjectName(QStringLiteral("fraTable"));
    auto* fl = new QVBoxLayout(frame);
    grdInput = platform::createEntryGrid(frame);
    grdInput->widget()->setObjectName(QStringLiteral("grdInput"));
    KeepTypedCells(grdInput->widget());
    grdInput->widget()->setMinimumSize(modGlobal::TwipsToPixels(11000), modGlobal::TwipsToPixels(3500));
    fl->addWidget(grdInput->widget());
    root->addWidget(frame, 1);

    auto* bottom = new QHBoxLayout;
    cmdDelay = new QPushButton(QStringLiteral("&Delay"), this);
    cmdDelay->setObjectName(QStringLiteral("cmdDelay"));
    cmdRevoke = new QPushButton(QStringLiteral("&Revoke"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdSave = new QPushButton(QStringLiteral("Save and &Print"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // No button is auto-default, so Enter, which the grid takes to accept an Issued quantity,
    // never presses one of them.
    for (QPushButton* b : {cmdDelay, cmdRevoke, cmdExit, cmdSave}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Charges"), this));
    lblTotal = new QLabel(QStringLiteral("0.00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(modGlobal::TwipsToPixels(1800));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(lblTotal);
    root->addLayout(bottom);

    // Each action traps its own failures.
    connect(cmdDelay, &QPushButton::clicked, this, platform::inSession([this] { cmdDelay_Click(); }));
    connect(cmdRevoke, &QPushButton::clicked, this, platform::inSession([this] { cmdRevoke_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    // The grid runs each of its events as a user action of its own: an error is said there.
    platform::EntryGrid::Events events;
    events.CellEntered = [this] { grdInput_CellEntered(); };
    events.CellChanged = [this] { grdInput_CellChanged(); };
    events.CellKeyPress = [this](int& key) { grdInput_KeyPress(key); };
    grdInput->setEvents(events);
    modGlobal::DrawHeaderShadow(this);
    // The grid has its headings and one empty entry row before the first load.
    Initialize_TableInput();
}

void frmCommBBK::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Load runs on every show, so a window shown again reloads its patient and its request.
    platform::runInSession([this] { Form_Load(); });
}

void frmCommBBK::Form_Load() {
    // The nurse's request is read even when the patient could not be (each says its own failure),
    // but nothing more after another user's unlock under the first one's message.
    const quint64 session = platform::sessionNumber();
    platform::runInSession([this] { LoadPatient(); });
    if (platform::sessionNumber() == session) platform::runInSession([this] { LoadNurseRequest(); });
}

void frmCommBBK::LoadPatient() {
    // mblnSaved and m_roomClassID restart with each load, so a new patient's close asks again and
    // no fee follows a previous room class.
    mblnSaved = false;
    m_roomClassID.clear();
    // A Dialysis or Transplant value outside the list falls back to the first item, None or
    // Non-Transplant.
    cboDialysis->setCurrentIndex(Dialysis >= 0 && Dialysis < cboDialysis->count() ? Dialysis : 0);
    cboTransplant->setCurrentIndex(Transplant >= 0 && Transplant < cboTransplant->count() ? Transplant : 0);
    // Nothing of the previous patient stays in the header.
    for (QLabel* l : {lblAdmNo, lblHospNo, lblName, lblAge, lblSex, lblRoom, lblRoomClass, lblAccount, lblDoctor,
                      lblStation})
        l->clear();
    lblRequestedBy->setText(RequestingNurse);

    auto& g = G();
    // The admission search is looked up once and kept: the shared global one, else one built by
    // the components; with neither the load fails with its error.
    if (!m_search) {
        m_search = g.gobjPatientSearch;
        if (!m_search && g.components) m_search = std::shared_ptr<platform::AdmissionSearch>(g.components->createAdmissionSearch());
        if (!m_search) throw std::runtime_error("The admission search is not available.");
    }
    // Names read "LAST, FIRST MIDDLE".
    const auto name = [](const QString& last, const QString& first, const QString& middle) {
        return last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle;
    };
    // An id with a numeric suffix is opened as an admission, anything else is looked up as an
    // out-patient visit; when neither is found the header stays empty, which cmdSave_Click then
    // refuses to charge.
    if (modGlobal::HasNumericSuffix(IdNum)) {
        platform::AdmissionRecord& a = m_search->Admission();
        if (a.openadmission(IdNum)) {
            lblAdmNo->setText(a.Idnumber);
            lblHospNo->setText(a.HospitalNumber);
            lblSex->setText(a.Patient.Sex);
            lblAge->setText(modGlobal::ComputeAge(vb::Format(a.Patient.BirthDate, QStringLiteral("mm/dd/yyyy"))));
            lblRoom->setText(a.Room.Name);
            lblName->setText(name(a.Patient.LastName, a.Patient.FirstName, a.Patient.MiddleName));
            lblAccount->setText(a.Account.Name);
            // The reader's fee follows this admission's own room class.
            m_roomClassID = a.Room.RoomClassID;
        }
    } else {
        platform::Recordset rs =
            db().query(QStringLiteral("select * from Patient_Data..tbOutPatient where idnum = ?"), {IdNum});
        if (!rs.eof()) {
            lblAdmNo->setText(rs.text(QStringLiteral("IdNum")));
            lblHospNo->setText(rs.text(QStringLiteral("HospNum")));
            // An out-patient gets no room class, so m_roomClassID stays empty and SaveRequests
            // gives its rows no reader's fee.
            lblRoom->setText(QStringLiteral("OPD"));
            lblStation->clear();
            lblAccount->setText(rs.text(QStringLiteral("AccountNum")));
            platform::PatientMasterRecord& p = m_search->PatientMaster();
            if (p.LoadPatient(lblHospNo->text())) {
                lblName->setText(name(p.LastName, p.FirstName, p.MiddleName));
                lblAge->setText(modGlobal::ComputeAge(vb::Format(p.BirthDate, QStringLiteral("mm/dd/yyyy"))));
                lblSex->setText(p.Sex);
            }
        }
    }
    // The doctor's name is filled only when a doctor code was given, the code search exists and it
    // finds the doctor; otherwise the field stays empty.
    if (!DoctorID.isEmpty() && g.gobjCodeSearch) {
        g.gobjCodeSearch->setSearchMode(true);
        if (g.gobjCodeSearch->SearchListing(DoctorID, platform::CodeSearch::Doctor))
            lblDoctor->setText(g.gobjCodeSearch->DoctorRecord().text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                               g.gobjCodeSearch->DoctorRecord().text(QStringLiteral("FirstName")));
    }
}

// Resets the grid to its headings in row 0 and one empty entry row: shrinking to one row drops
// every data row before the second, blank row is added.
void frmCommBBK::Initialize_TableInput() {
    grdInput->setCols(ColCount);
    grdInput->setRows(1);
    grdInput->setRows(2);
    // A width of 10 keeps a column out of sight; by heading these are Sp.Id, Price, Remarks and
    // the two untitled last ones, whose values are still read when posting and printing.
    grdInput->setColWidths({500, 600, 3400, 1000, 10, 1500, 1000, 1000, 1000, 10, 1000, 10, 10, 10});
    const char* headings[ColCount] = {"", "Code", "Exam Description", "Stat", "Sp.Id", "Specimen", "Requested",
                                      "Issued", "Item Price", "Price", "Amount", "Remarks", "", ""};
    for (int c = 1; c < ColCount; ++c) grdInput->setCellText(0, c, QString::fromLatin1(headings[c]));
    grdInput->setCellEditor(1, ColCode, platform::EntryGrid::Editor::Lookup);
    for (int c = 0; c < ColCount; ++c) {
        // Only the marker and Issued columns take typing; cmdDelay later locks the marker column
        // as well.
        if (c == ColMarker || c == ColIssued) grdInput->UnlockColumn(c);
        else grdInput->LockColumn(c);
    }
    for (int c = 0; c < ColCount; ++c) grdInput->setCellText(1, c, QString());
    grdInput->setRowTag(1, QVariant());
}

// Chooses a row's charged price and shown type from its requested Stat flag and the item's stat
// setting t. A Stat "Y" request on an item with t "Y" keeps its amount as STAT; with t "N" it is
// surcharged by the window's PatientType yet shown ROUTINE; otherwise surcharged as STAT. Without
// "Y", an item with t "Y" still keeps its amount as STAT, and any other is surcharged by the row's
// own patient type unless it is a morning pick-up, shown ROUTINE for "N" and STAT otherwise.
frmCommBBK::Priced frmCommBBK::PriceRow(const QString& itemID, const QString& stat, bool amPickup, Money amount,
                                        const QString& rowPatientType) {
    const QString t = gobjDateSettings().IsStat(itemID);
    const QString ownType = vb::Trim(PatientType);
    if (stat == QLatin1String("Y")) {
        if (t == QLatin1String("Y")) return {amount.rounded(2), QStringLiteral("STAT")};
        if (t == QLatin1String("N"))
            return {modGlobal::ComputeSurchargedPrice(itemID, amount, ownType), QStringLiteral("ROUTINE")};
        return {modGlobal::ComputeSurchargedPrice(itemID, amount, ownType), QStringLiteral("STAT")};
    }
    const QString shown = stat == QLatin1String("N") ? QStringLiteral("ROUTINE") : QStringLiteral("STAT");
    if (t == QLatin1String("Y")) return {amount.rounded(2), QStringLiteral("STAT")};
    // The surcharge is worked out (and its flag set) for a morning pick-up too, which keeps its amount.
    const Money surcharged = modGlobal::ComputeSurchargedPrice(itemID, amount, vb::Trim(rowPatientType));
    return {amPickup ? amount.rounded(2) : surcharged, shown};
}

// Reloads the grid from the nurse's pending blood bank requests for IdNum: n records fill rows 1
// .. n and leave the empty entry row at n + 1, so Rows() is n + 2. Each row's request number is
// kept as its row tag, which Revoke and the postings read.
void frmCommBBK::LoadNurseRequest() {
    Initialize_TableInput();
    lblTotal->setText(QStringLiteral("0.00"));
    platform::Recordset rs =
        db().call(QStringLiteral("laboratory..lab_GetNurseRequest"), {IdNum, QStringLiteral("BBK"), QString()});
    if (!rs.eof()) {
        const int n = rs.recordCount();
        lblRoom->setText(rs.text(QStringLiteral("RoomID")));
        lblRoomClass->setText(rs.text(QStringLiteral("RoomDescription")));
        grdInput->setRows(n + 2);
        for (int i = 1; !rs.eof() && i <= n; rs.moveNext(), ++i) {
            const QString item = rs.text(QStringLiteral("ItemID"));
            const Money amount = Money::fromVariant(rs.value(QStringLiteral("Amount")));
            const Priced p = PriceRow(item, rs.text(QStringLiteral("Stat")), vb::CBool(rs.value(QStringLiteral("AmPickup"))),
                                      amount, rs.text(QStringLiteral("PatientType")));
            grdInput->setRowTag(i, rs.text(QStringLiteral("RequestNum")));
            grdInput->setCellText(i, ColCode, item);
            grdInput->setCellText(i, ColExam, rs.text(QStringLiteral("LabExam")));
            grdInput->setCellText(i, ColStat, p.type);
            grdInput->setCellText(i, ColSpecimenId, rs.text(QStringLiteral("SpecimenID")));
            grdInput->setCellText(i, ColSpecimen, rs.text(QStringLiteral("Specimen")));
            grdInput->setCellText(i, ColRequested, rs.text(QStringLiteral("Quantity")));
            grdInput->setCellText(i, ColSection, rs.text(QStringLiteral("labsectionid")));
            // Item Price shows the request's amount and Price what PriceRow chose; Amount is not
            // written here, only by AcceptIssued, so the total sums whatever Amount holds.
            grdInput->setCellText(i, ColItemPrice, vb::Format(amount, QStringLiteral("#####.00")));
            grdInput->setCellText(i, ColPrice, vb::Format(p.price, QStringLiteral("#####.00")));
            grdInput->setCellText(i, ColRemarks, rs.text(QStringLiteral("Remarks")));
        }
        lblTotal->setText(vb::Format(grdInput->ColumnTotal(ColAmount, 1, grdInput->Rows() - 1), QStringLiteral("#,##0.00")));
    }
    grdInput->setRow(1);
    grdInput->setCol(ColIssued);
    // The keyboard starts in the first row's Issued cell, where the user types first.
    if (isVisible()) grdInput->SetFocus();
}

// Keeps the cursor in the two typable columns: entering any other cell moves it to Issued on the
// same row.
void frmCommBBK::grdInput_CellEntered() {
    const int c = grdInput->Col();
    if (c != ColMarker && c != ColIssued) grdInput->setCol(ColIssued);
}

void frmCommBBK::grdInput_CellChanged() { showTotal(); }

// Sums Amount over every row below the headings, the entry row included; 300.00 and 150.00 show as
// "P 450.00".
void frmCommBBK::showTotal() {
    lblTotal->setText(QStringLiteral("P ") +
                      vb::Format(grdInput->ColumnTotal(ColAmount, 1, grdInput->Rows() - 1), QStringLiteral("#,##0.00")));
}

// A blank or non-numeric Issued cell counts as 0, which postedRows treats as not issued.
double frmCommBBK::issued(int row) const {
    const QString t = vb::Trim(grdInput->Get_CellText(row, ColIssued));
    return vb::IsNumeric(t) ? vb::CDbl(t) : 0;
}

// Validates the row's Issued cell and on success writes Amount as Price times the quantity:
// requested 2, issued 2 and Price 150.00 give 300.00. Non-numeric text is first replaced by 0, so
// against a request of 2 it is refused like any other mismatch, with the message and both Issued
// and Amount cleared.
bool frmCommBBK::AcceptIssued(int row) {
    QString text = vb::Trim(grdInput->Get_CellText(row, ColIssued));
    if (!vb::IsNumeric(text)) {
        text = QStringLiteral("0");
        grdInput->setCellText(row, ColIssued, text);
    }
    const double quantity = vb::CDbl(text);
    if (quantity != vb::Val(grdInput->Get_CellText(row, ColRequested))) {
        platform::msgBox(QStringLiteral("You cannot issue quantity greater than or less than the requested quantity."),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Invalid Entry"));
        grdInput->setCellText(row, ColIssued, QString());
        grdInput->setCellText(row, ColAmount, QString());
        showTotal();
        return false;
    }
    // The last row is the empty entry row; only 0 can match its blank Requested, and even that is
    // cleared and not accepted.
    if (row >= grdInput->Rows() - 1) {
        grdInput->setCellText(row, ColIssued, QString());
        return false;
    }
    const Money price = Money::fromVariant(vb::Trim(grdInput->Get_CellText(row, ColPrice)));
    grdInput->setCellText(row, ColAmount, vb::Format(price * Money::fromDouble(quantity), QStringLiteral("0.00")));
    showTotal();
    return true;
}

// Enter (13) in the Issued column accepts the quantity and, when accepted, moves down to the next
// row's Issued cell; any other key or column is left to the grid.
void frmCommBBK::grdInput_KeyPress(int& keyAscii) {
    if (keyAscii != 13 || grdInput->Col() != ColIssued) return;
    const int row = grdInput->Row();
    keyAscii = 0;  // the window moves the cursor itself
    if (AcceptIssued(row)) {
        grdInput->setRow(row + 1);
        grdInput->setCol(ColIssued);
    }
}

// Toggles the delay marker on the current row, but never on the header or the last entry row; the
// cursor is then set to the Code column.
void frmCommBBK::cmdDelay_Click() {
    platform::runInSession([&] {
        grdInput->LockColumn(ColMarker);
        grdInput->setCol(ColMarker);
        const int row = grdInput->Row();
        if (row >= 1 && row < grdInput->Rows() - 1)
            grdInput->setCellText(row, ColMarker, vb::Trim(grdInput->Get_CellText(row, ColMarker)) == kDelayed ? QString() : kDelayed);
        grdInput->setCol(ColCode);
    });
}

// After a Yes, revokes only the current row's request, with status "R", the server date and the
// current user, then reloads the table.
void frmCommBBK::cmdRevoke_Click() {
    platform::runInSession([&] {
        const auto answer = platform::msgBox(QStringLiteral("Are you sure you want to revoke all these requested exams"),
                                             platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
                                             QStringLiteral("Revoke/Cancel Request"));
        if (answer == platform::MsgResult::Yes) {
            // With Rows() at most 3 there is one request row, and it is taken whatever row the
            // cursor was on.
            if (grdInput->Rows() <= 3) grdInput->setRow(1);
            const int row = grdInput->Row();
            const QString code = vb::Trim(grdInput->Get_CellText(row, ColCode));
            const QString requestNum = vb::Trim(grdInput->rowTag(row).toString());
            grdInput->setCol(ColMarker);
            // A row that holds no request (the empty entry row, an empty table) has nothing to revoke.
            if (row >= 1 && row < grdInput->Rows() - 1 && !requestNum.isEmpty()) {
                db().call(QStringLiteral("laboratory..lab_updatenurse_Revoke"),
                          {vb::Trim(lblAdmNo->text()), QString(), code, vb::GeneralDate(modGlobal::GetServerDate()),
                           currentUser().Employeecode(), requestNum, QStringLiteral("R")});
                LoadNurseRequest();
            }
        }
        // Once the table holds no request rows (Rows() at most 2) the window closes, whatever the
        // answer was.
        if (grdInput->Rows() <= 2) close();
    });
}

// Closing asks for confirmation unless the requests were saved; Escape and every close() call come
// through here.
void frmCommBBK::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(this, event, [this] {
        return mblnSaved ||
               platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"), platform::MsgButtons::YesNo,
                                platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
    });
}

void frmCommBBK::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Picks the rows to post, top down: an Issued quantity above 0 and no delay marker. Rows failing
// that are skipped, but the first such row with an empty Code stops the scan, so no row below it
// is posted.
QVector<int> frmCommBBK::postedRows() const {
    QVector<int> rows;
    for (int r = 1; r < grdInput->Rows(); ++r) {
        if (!(issued(r) > 0) || vb::Trim(grdInput->Get_CellText(r, ColMarker)) == kDelayed) continue;
        if (vb::Trim(grdInput->Get_CellText(r, ColCode)).isEmpty()) break;
        rows << r;
    }
    return rows;
}

// Save and Print charges only when at least one row would post.
bool frmCommBBK::HasEntries() { return !postedRows().isEmpty(); }

// The checks run in order: every typed Issued cell, the patient found, the account not closed, at
// least one row to post. A failed Issued cell or missing patient returns with the window open; the
// closed-account and no-entry cases show their message and then close, which asks the exit
// question since nothing was saved.
void frmCommBBK::cmdSave_Click() {
    platform::runInSession([&] {
        BusyCursor wait;
        // A quantity typed and left without Enter passes the same check, and gets its Amount, first.
        for (int r = 1; r < grdInput->Rows() - 1; ++r)
            if (!vb::Trim(grdInput->Get_CellText(r, ColIssued)).isEmpty() && !AcceptIssued(r)) return;
        if (vb::Trim(lblHospNo->text()).isEmpty() || vb::Trim(lblAdmNo->text()).isEmpty()) {
            // The visit's admission (or out-patient visit) was not found: there is no bill to charge.
            // The refusal is the whole answer: the window stays as it was, and asks nothing more.
            platform::msgBox(QStringLiteral("The patient of %1 could not be found, so the items cannot be charged. "
                                            "Nothing was saved; the request stays pending.")
                                 .arg(vb::Trim(IdNum)),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral("Patient Not Found"));
            return;
        } else if (modGlobal::IsPatientCleared(IdNum)) {
            platform::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") +
                                 QStringLiteral("\r\n") +
                                 QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
        } else if (HasEntries()) {
            // A posting that failed was rolled back and said so: the window stays with its entries.
            if (!SaveRequests()) return;
            // Set before printing, so any close from here on, the print failure's included, skips
            // the exit question.
            mblnSaved = true;
            // The charge stands: its request form is owed until it was printed.
            OwedPrintOut form(QStringLiteral("the request form of %1 (%2, %3)")
                                  .arg(vb::Trim(mstrChargeSlipNo), vb::Trim(lblName->text()), vb::Trim(lblAdmNo->text())),
                              OwedPrintOut::requestFormAgain());
            try {
                PrintChargeDocuments(form);
            } catch (const std::exception& e) {
                form.notPrinted();  // it failed before it was printed
                const QString why = platform::describedAsSentences(platform::failureDescription(e));
                platform::msgBox(QStringLiteral("The items were charged under %1, but their request form could not be "
                                                "prepared. %2 %3")
                                     .arg(mstrChargeSlipNo, why, OwedPrintOut::requestFormAgain().printAgainSentence()),
                                 platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Print Error"));
                // mblnSaved is already set, so this close asks nothing.
                close();
                return;
            }
            platform::msgBox(QStringLiteral("Your request/s have been successfully saved!"), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("Saving Successful"));
        } else {
            platform::msgBox(QStringLiteral("There are no entries to be charged. Please input first the items' quantity."),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Incomplete entry"));
        }
        close();
    });
}

// Posts the rows postedRows picks as one slip through the blood bank variant of the posting engine
// and returns false when the engine did not post them. Each SlipRow carries the accepted Issued
// quantity, the Requested quantity, Amount, section, remarks and the request number from the row
// tag.
bool frmCommBBK::SaveRequests() {
    const QVector<int> rows = postedRows();
    QVector<posting::SlipRow> slip;
    for (int r : rows) {
        posting::SlipRow s;
        s.code = grdInput->Get_CellText(r, ColCode);
        s.description = grdInput->Get_CellText(r, ColExam);
        s.type = grdInput->Get_CellText(r, ColStat);
        s.specimen = grdInput->Get_CellText(r, ColSpecimenId);
        s.quantity = plain(issued(r));
        s.amount = grdInput->Get_CellText(r, ColAmount);
        s.sectionId = grdInput->Get_CellText(r, ColSection);
        s.requestNumber = grdInput->rowTag(r).toString();
        s.requestedQuantity = plain(vb::Val(grdInput->Get_CellText(r, ColRequested)));
        s.rowRemarks = grdInput->Get_CellText(r, ColRemarks);
        // The exam's default reader, paid by this admission's room class; none for an out-patient
        // or a class without a fee column.
        clsLoadExam& exam = gobjLoadExam();
        exam.LoadExam(vb::Trim(s.code));
        s.readerCode = exam.ProfID1();
        // Only a single letter A to E earns a fee: " b " becomes "B" and takes profFee('B'); an
        // empty class, as every out-patient has, or a longer one leaves the fee empty while the
        // reader code is still set.
        const QString roomClass = vb::Trim(m_roomClassID).toUpper();
        if (roomClass.size() == 1 && QStringLiteral("ABCDE").contains(roomClass))
            s.fee = exam.profFee(roomClass.at(0)).toString();
        slip << s;
    }
    posting::SlipHeader h;
    h.hospitalNumber = lblHospNo->text();
    h.idNumber = lblAdmNo->text();
    h.room = lblRoom->text();
    h.doctorCode = DoctorID;
    h.transplant = Transplant;
    h.dialysis = Dialysis;
    h.patientType = PatientType;
    posting::ChargePosting engine(posting::PostingVariant::bloodBank());
    // The one series for all, whatever the set-up says.
    const posting::PostingResult result =
        engine.SaveRequests(h, slip, [] { return chargeslip::AllocateChargeSlip(false, currentUser().Employeecode()); });
    // The slip number and request date are kept even when the posting failed.
    mstrChargeSlipNo = result.chargeSlip;
    mdtmRequestDate = result.requestDate;
    if (!result.posted) return false;
    m_postedRequestNums = result.requestNumbers;
    // Posted request numbers go back onto the rows in the same order, for the request form to
    // read; a row with no number gets an empty tag.
    for (int i = 0; i < rows.size(); ++i) grdInput->setRowTag(rows[i], m_postedRequestNums.value(i));
    return true;
}

// Stages the posted rows' slip lines and request-form rows in one transaction, then prints the
// form. A failure before the commit propagates to cmdSave_Click, which reports the form as not
// printed; a print that fails after the commit only marks it notPrinted.
void frmCommBBK::PrintChargeDocuments(OwedPrintOut& form) {
    const QString emp = currentUser().Employeecode();
    const QVector<int> rows = postedRows();
    QVector<staging::StagedLine> lines;
    for (int r : rows)
        lines << staging::StagedLine{grdInput->Get_CellText(r, ColCode), grdInput->Get_CellText(r, ColExam),
                                     QVariant(plain(issued(r))),
                                     Money::fromVariant(vb::Trim(grdInput->Get_CellText(r, ColAmount))),
                                     grdInput->Get_CellText(r, ColRemarks)};
    QString section;
    platform::Connection& c = db();
    {
        // The user's slip lines and request-form rows are replaced together, or not at all.
        platform::Transaction tx(c);
        staging::StageChargeSlip(c, emp, lines);
        c.call(QStringLiteral("Lab_CleanUp_tbLabRequestForm"), {emp});
        for (int r : rows) {
            const QString requestNum = grdInput->rowTag(r).toString();
            // section ends as the last posted row's section, the one the printed form is run for.
            section = grdInput->Get_CellText(r, ColSection);
            // Each row is saved with its request number twice, once as it stands and once trimmed.
            c.call(QStringLiteral("Lab_SaveRequestForm_Communication_New"),
                   {QStringLiteral("LB"), grdInput->Get_CellText(r, ColCode), grdInput->Get_CellText(r, ColSpecimenId), emp,
                    section, RequestingNurse, grdInput->Get_CellText(r, ColStat), QString(), requestNum,
                    grdInput->Get_CellText(r, ColRemarks), vb::Trim(requestNum)});
        }
        tx.commit();
    }
    form.printing();
    if (PrintRequestForm(QString(), section)) form.printed();
    else form.notPrinted();
}

// Fills the request form's parameters from the header and prints it; the result is true only when
// the report both opened and was shown, and a failed open skips showing it.
bool frmCommBBK::PrintRequestForm(const QString& typeText, const QString& sectionCode) {
    const QString adm = vb::Trim(lblAdmNo->text());
    QString patientType;
    // The patient type is tested in this order: a numeric suffix gives IN-PATIENT; starting with T
    // and ending with C, as "T123C", gives REGULAR-PATIENT CASH BASIS; any other start with T
    // gives CASH BASIS; anything else REGULAR-PATIENT.
    if (modGlobal::HasNumericSuffix(adm)) patientType = QStringLiteral("IN-PATIENT");
    else if (adm.startsWith(QLatin1Char('T')) && adm.endsWith(QLatin1Char('C'))) patientType = QStringLiteral("REGULAR-PATIENT CASH BASIS");
    else if (adm.startsWith(QLatin1Char('T'))) patientType = QStringLiteral("CASH BASIS");
    else patientType = QStringLiteral("REGULAR-PATIENT");
    auto& g = G();
    // The second parameter is the form's blank one, never given a value.
    const QVariantList params{g.gstrAddress,        QString(),               lblHospNo->text(),
                              lblAdmNo->text(),     lblName->text(),         lblAge->text(),
                              lblSex->text(),       lblRoom->text(),         lblRoomClass->text(),
                              mstrChargeSlipNo,     QString(),               typeText,
                              cboTransplant->currentText(), cboDialysis->currentText(), lblDoctor->text(),
                              patientType,          currentUser().Employeecode(), sectionCode};
    return modGlobal::OpenCrystalReport(QStringLiteral("LabRequestForm.RPT"), QStringLiteral("LABORATORY"), params) &&
           modGlobal::ShowCrystalReport(false, QStringLiteral("LABORATORY REQUEST FORM"), true);
}

}  // namespace lab
