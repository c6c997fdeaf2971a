/*
 * Builds and drives the late-charge window on top of RequestEntryWindow. variantOfWindow gives the
 * base its captions, rules, posting variant and the layoutBilledPatient layout, and the overrides
 * below fill in the patient part. BrowseBilledPatients gets a patient from frmReceivableSearch,
 * copies the chosen row into the labels and loads the admission into the AdmissionSearch that
 * BeforeLoad creates and AfterClose releases. m_admissionLoaded tells patientRoomClass whether
 * that admission may price the rows. ChoosePatient then asks the package question, doctors come
 * from the shared code search, and ReadyToSave and TakeNumber gate and number the save.
 */
#include "lab/latecharges/frmReceivableEntry.h"

#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/latecharges/frmReceivableSearch.h"
#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/patients.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/modGlobal.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace lab {

namespace {

// Places the base window's widgets into the patient grid, with captions in columns 0 and 2 and
// values in 1 and 3. The name spans columns 1 to 3, with the package label after it in column 4.
// The doctor row holds the code, the name and "...", and the name gets four times the code's
// stretch.
void layoutBilledPatient(RequestEntryWindow& w, QGridLayout& pg, const std::function<QLabel*(const char*)>& caption) {
    auto* admission = new QHBoxLayout;
    admission->addWidget(w.txtRequestEntry[0]);
    admission->addWidget(w.cmdBrowse);
    pg.addWidget(caption("Admission No."), 0, 0);
    pg.addLayout(admission, 0, 1);
    pg.addWidget(caption("Hospital No."), 0, 2);
    pg.addWidget(w.lblRequestEntry[0], 0, 3);
    pg.addWidget(caption("Name"), 1, 0);
    pg.addWidget(w.lblRequestEntry[5], 1, 1, 1, 3);
    pg.addWidget(w.lblPackage, 1, 4);
    pg.addWidget(caption("Status"), 2, 0);
    pg.addWidget(w.lblRequestEntry[3], 2, 1);
    pg.addWidget(caption("Room"), 2, 2);
    pg.addWidget(w.lblRequestEntry[4], 2, 3);
    pg.addWidget(caption("Sex"), 3, 0);
    pg.addWidget(w.lblRequestEntry[1], 3, 1);
    pg.addWidget(caption("Age"), 3, 2);
    pg.addWidget(w.lblRequestEntry[2], 3, 3);
    pg.addWidget(caption("Blood Type"), 4, 0);
    pg.addWidget(w.lblRequestEntry[7], 4, 1);
    pg.addWidget(caption("Accnt # "), 4, 2);
    pg.addWidget(w.lblRequestEntry[6], 4, 3);
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(w.txtDoctorID, 1);
    doctor->addWidget(w.txtRequestEntry[1], 4);
    doctor->addWidget(w.cmdBrowseDoctor);
    pg.addWidget(caption("Doctor"), 5, 0);
    pg.addLayout(doctor, 5, 1, 1, 3);
    // Not part of this window.
    for (QWidget* unused : {static_cast<QWidget*>(w.txtAccountName), static_cast<QWidget*>(w.txtPhilhealth),
                            static_cast<QWidget*>(w.txtRemarks), static_cast<QWidget*>(w.lblisVIP)})
        unused->hide();
}

}  // namespace

// These settings go to the base constructor: the late-charge entry rules and posting, seriesCheck
// off, and layoutBilledPatient for the patient area.
EntryWindowVariant frmReceivableEntry::variantOfWindow() {
    EntryWindowVariant v;
    v.caption = QStringLiteral("Posting of Late Charges");
    v.heading = QStringLiteral("Receivable Entry");
    v.rules = charging::EntryRules::lateCharge();
    v.posting = posting::PostingVariant::lateCharge();
    v.printCaption = QStringLiteral("Communication Chargeslip");
    v.entriesCheck = true;
    v.markUps = false;
    v.seriesCheck = false;
    v.keepEntriesOnFailure = true;
    v.askWhileRowsUnsaved = true;
    v.layoutPatient = &layoutBilledPatient;
    return v;
}

frmReceivableEntry& frmReceivableEntry::instance() {
    return runWindow<frmReceivableEntry>([] { return new frmReceivableEntry(); });
}

frmReceivableEntry::frmReceivableEntry() : RequestEntryWindow(variantOfWindow()) {
    setObjectName(QStringLiteral("frmReceivableEntry"));
}

frmReceivableEntry::~frmReceivableEntry() = default;

// Maps a one-character code from 0 to 5 by its digit value. For example, " 2 " trims to "2", and
// '2' - '0' = 2 gives "Married". Empty, longer or other codes give an empty string, which leaves
// the Status label blank.
QString frmReceivableEntry::CivilStatusText(const QString& code) {
    static const QStringList words = {QStringLiteral("Child"),     QStringLiteral("Single"),
                                      QStringLiteral("Married"),   QStringLiteral("Widow/er"),
                                      QStringLiteral("Separated"), QStringLiteral("Divorced")};
    const QString c = vb::Trim(code);
    if (c.size() == 1 && c[0] >= u'0' && c[0] <= u'5') return words[c[0].unicode() - u'0'];
    return {};
}

// Clears the admission flag and, when G().components is set, makes a new AdmissionSearch connected
// to the main connection. patientRoomClass needs both a search and a loaded admission.
void frmReceivableEntry::BeforeLoad() {
    m_admissionLoaded = false;
    if (G().components) {
        m_search = std::shared_ptr<platform::AdmissionSearch>(G().components->createAdmissionSearch());
        if (m_search) m_search->InitConnection(G().gcnnMain, G().gstrMtsServerName);
    }
}

void frmReceivableEntry::AfterOpening() {
    // The window opens at its own place on the screen, 2000 twips from the left and 900 from the top,
    // and whole on the screen however wide the last patient made it.
    modGlobal::PlaceOnScreen(this, QPoint(2000, 900));
}

// Clearing the entry also clears the admission flag, so the previous patient's room class never
// prices new rows.
void frmReceivableEntry::AfterClearEntry() {
    grdInput->widget()->setVisible(false);
    lblTotalRequests->clear();
    for (QComboBox* c : {cmbRush, cboTransplant, cboDialysis}) c->setEnabled(false);
    m_admissionLoaded = false;
}

void frmReceivableEntry::ExitConfirmed() {
    if (parentWidget()) parentWidget()->setEnabled(true);
}

// BeforeLoad makes a fresh search for the next load.
void frmReceivableEntry::AfterClose() { m_search.reset(); }

// The slip header is read from what the window shows. The patient type is "I" when the trimmed
// admission number has a numeric suffix, otherwise "O".
posting::SlipHeader frmReceivableEntry::PatientHeader() const {
    posting::SlipHeader h;
    h.hospitalNumber = lblRequestEntry[0]->text();
    h.room = lblRequestEntry[4]->text();
    h.doctorCode = txtDoctorID->text();
    h.patientType = modGlobal::HasNumericSuffix(vb::Trim(txtRequestEntry[0]->text())) ? QStringLiteral("I")
                                                                                      : QStringLiteral("O");
    return h;
}

QString frmReceivableEntry::patientRoom() const { return lblRequestEntry[4]->text(); }

QString frmReceivableEntry::patientRoomClass() const {
    // Without the chosen patient's admission there is no class: the rows are priced at RateA.
    return m_search && m_admissionLoaded ? m_search->Admission().Room.RoomClassID : QString();
}

QString frmReceivableEntry::TakeNumber() {
    // Late charges always take their number from the one series of all workstations.
    return chargeslip::AllocateChargeSlip(false, currentUser().Employeecode());
}

// Checks in order: the save right for the current user, then a chosen patient (hospital-number
// label and admission box both filled), then a doctor code. Each failure shows its message and
// returns false.
bool frmReceivableEntry::ReadyToSave() {
    if (!RightHoldsForSave(this)) return false;
    if (vb::Trim(lblRequestEntry[0]->text()).isEmpty() || vb::Trim(txtRequestEntry[0]->text()).isEmpty()) {
        platform::msgBox(QStringLiteral("Please choose the billed patient first (Admission No. and Enter, or \"...\")."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Receivable Entry"));
        return false;
    }
    if (vb::Trim(txtDoctorID->text()).isEmpty()) {
        platform::msgBox(QStringLiteral("Please choose the doctor first (Doctor code and Enter, or \"...\")."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Receivable Entry"));
        if (txtDoctorID->isVisible() && txtDoctorID->isEnabled()) txtDoctorID->setFocus();
        return false;
    }
    return true;
}

// An empty admission box stops any search with the STOP message.
bool frmReceivableEntry::SearchTextGiven() {
    if (!vb::Trim(txtRequestEntry[0]->text()).isEmpty()) return true;
    platform::msgBox(QStringLiteral("There are too many records. \r\nPlease specify a search text (AdmNum or LastName)"),
                     platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("STOP!"));
    return false;
}

// Index 0 is the admission box and chooses a patient. Index 1 holds the doctor name in this
// layout; a typed name is searched only while no doctor code is set.
void frmReceivableEntry::txtRequestEntry_Enter(int index) {
    if (!SearchTextGiven()) return;
    if (index == 0) {
        ChoosePatient();
        return;
    }
    if (!txtRequestEntry[1]->text().isEmpty() && txtDoctorID->text().isEmpty()) SearchDoctor(txtRequestEntry[1]->text());
}

void frmReceivableEntry::cmdBrowse_Click() {
    platform::runInSession([this] {
        if (SearchTextGiven()) ChoosePatient();
    });
}

// After the search fills the window, the patient's info is looked up again by the trimmed
// admission number to learn this visit's package. If PackageAccepted refuses, the method returns
// before its own EnableEntry.
void frmReceivableEntry::ChoosePatient() {
    if (!BrowseBilledPatients()) return;
    clsGetPatientInfo& info = gobjPatientInfo();
    const bool found = info.GetPatientInfo(vb::Trim(txtRequestEntry[0]->text()));
    // The package of this patient's visit, never the one of the patient before.
    const QString package = found ? info.Package() : QString();
    const bool underPackage = found && !info.PackageID().isEmpty();
    if (!PackageAccepted(package, underPackage, lblRequestEntry[5]->text())) return;
    EnableEntry();
    // An admission that names no doctor: the keyboard goes to the Doctor box, which the save asks
    // for, not past it to the exams.
    if (vb::Trim(txtDoctorID->text()).isEmpty() && txtDoctorID->isEnabled()) txtDoctorID->setFocus();
}

// The search starts from a cleared choice and the admission box's text. A close without a choice
// returns false and leaves the window unchanged.
bool frmReceivableEntry::BrowseBilledPatients() {
    modGlobal::DoEvents(this);
    frmReceivableSearch& search = frmReceivableSearch::instance();
    search.ClearChoice();
    search.setPatientRecord(txtRequestEntry[0]->text());
    search.setWindowTitle(QStringLiteral("Search Billed Patients  "));
    platform::showModal(&search);
    if (!search.Valid()) return false;
    // Rows priced for another patient's room class are not this patient's.
    const QString before = vb::Trim(lblRequestEntry[0]->text()).isEmpty() ? QString() : vb::Trim(txtRequestEntry[0]->text());
    lblRequestEntry[0]->setText(search.HospNum());
    txtRequestEntry[0]->setText(search.IdNum());
    lblRequestEntry[1]->setText(search.Sex());
    QString birthDate = search.BirthDate();
    // The birth date is reformatted to MM/dd/yyyy before ComputeAge; an empty date stays empty.
    if (!birthDate.isEmpty()) birthDate = vb::CDate(birthDate).toString(QStringLiteral("MM/dd/yyyy"));
    lblRequestEntry[2]->setText(modGlobal::ComputeAge(birthDate));
    lblRequestEntry[3]->setText(CivilStatusText(search.CivilStatus()));
    lblRequestEntry[4]->setText(search.RoomID());
    lblRequestEntry[5]->setText(search.LastName() + QStringLiteral(", ") + search.FirstName() + u' ' + search.MiddleName());
    lblRequestEntry[6]->setText(search.Company());
    lblRequestEntry[7]->setText(search.BloodType());
    txtDoctorID->setText(search.DoctorCode());
    m_doctorCode = search.DoctorCode();
    txtRequestEntry[1]->setText(search.Doctor());
    txtRequestEntry[0]->setEnabled(false);
    // The admission gives the room class that prices the rows and the readers' fees.
    m_admissionLoaded = m_search && m_search->ValidateAdmission(search.IdNum()) &&
                        vb::Trim(m_search->Admission().Idnumber) == vb::Trim(search.IdNum());
    // Rows are cleared only when a different admission replaces a loaded one and the grid's first
    // row has an exam code. Choosing the same admission again keeps them.
    if (!before.isEmpty() && before != vb::Trim(search.IdNum()) && !vb::Trim(grdInput->Get_CellText(1, charging::col::Code)).isEmpty()) {
        Initialize_TableInput();
        lblBatchTotal->setText(QStringLiteral("0.00"));
        platform::msgBox(QStringLiteral("The exams entered for the previous patient were cleared. Please enter the "
                                        "exams of this patient."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
    }
    EnableEntry();
    modGlobal::DoEvents(this);
    return true;
}

void frmReceivableEntry::txtDoctorID_Enter() {
    SearchDoctor(txtDoctorID->text());
    if (grdInput->widget()->isVisible()) grdInput->SetFocus();
}

void frmReceivableEntry::cmdBrowseDoctor_Click() { SearchDoctor(txtDoctorID->text()); }

// Throws when the workstation has no code search. A found doctor sets the stored and shown code,
// and the name as LastName,FirstName with no space. The message appears only when Cancelled()
// reports true; otherwise the fields stay as they were.
void frmReceivableEntry::SearchDoctor(const QString& text) {
    auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("The doctor search is not available on this workstation.");
    search->setSearchMode(true);
    if (search->SearchListing(text, platform::CodeSearch::Doctor)) {
        const platform::Record& d = search->DoctorRecord();
        m_doctorCode = d.text(QStringLiteral("ResultCode"));
        txtDoctorID->setText(m_doctorCode);
        txtRequestEntry[1]->setText(d.text(QStringLiteral("LastName")) + u',' + d.text(QStringLiteral("FirstName")));
    } else if (search->Cancelled()) {
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    }
}

}  // namespace lab
