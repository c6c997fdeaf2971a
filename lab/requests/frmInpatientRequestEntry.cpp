/*
 * The in-patient request entry window is a RequestEntryWindow set up with in-patient charging
 * rules, in-patient posting and the admission layout. An admission number, typed or browsed, goes
 * through LoadAdmission. It validates the number with the admission search made in BeforeLoad,
 * rejects closed or cash-basis accounts, and fills the patient labels and doctor.
 * AdmissionAccepted then loads patient info, the VIP flag and the package prompt. The search lives
 * from BeforeLoad until AfterClose resets it.
 */
#include "lab/requests/frmInpatientRequestEntry.h"

#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lab {

using charging::col::Code;

namespace {

// Lays out rows 0 to 8. Label indexes are fixed by field: 0 hospital number, 5 name, 3 status, 4
// room, 1 sex, 2 age, 7 blood type, 6 account number. txtRequestEntry[0] is the admission number
// and [1] the doctor name. LoadAdmission and PatientHeader use the same indexes.
void layoutAdmission(RequestEntryWindow& w, QGridLayout& grid, const std::function<QLabel*(const char*)>& caption) {
    QGridLayout* pg = &grid;
    auto* txtRequestEntry = w.txtRequestEntry;
    auto* lblRequestEntry = w.lblRequestEntry;
    auto* cmdBrowse = w.cmdBrowse;
    auto* lblisVIP = w.lblisVIP;
    auto* lblPackage = w.lblPackage;
    auto* txtAccountName = w.txtAccountName;
    auto* txtPhilhealth = w.txtPhilhealth;
    auto* txtDoctorID = w.txtDoctorID;
    auto* cmdBrowseDoctor = w.cmdBrowseDoctor;
    auto* txtRemarks = w.txtRemarks;
    auto* admission = new QHBoxLayout;
    admission->addWidget(txtRequestEntry[0]);
    admission->addWidget(cmdBrowse);
    pg->addWidget(caption("Admission No."), 0, 0);
    pg->addLayout(admission, 0, 1);
    pg->addWidget(caption("Hospital No."), 0, 2);
    pg->addWidget(lblRequestEntry[0], 0, 3);
    pg->addWidget(lblisVIP, 0, 4);
    pg->addWidget(caption("Name"), 1, 0);
    pg->addWidget(lblRequestEntry[5], 1, 1, 1, 3);
    pg->addWidget(lblPackage, 1, 4);
    pg->addWidget(caption("Status"), 2, 0);
    pg->addWidget(lblRequestEntry[3], 2, 1);
    pg->addWidget(caption("Room"), 2, 2);
    pg->addWidget(lblRequestEntry[4], 2, 3);
    pg->addWidget(caption("Sex"), 3, 0);
    pg->addWidget(lblRequestEntry[1], 3, 1);
    pg->addWidget(caption("Age"), 3, 2);
    pg->addWidget(lblRequestEntry[2], 3, 3);
    pg->addWidget(caption("Blood Type"), 4, 0);
    pg->addWidget(lblRequestEntry[7], 4, 1);
    pg->addWidget(caption("Accnt # "), 4, 2);
    pg->addWidget(lblRequestEntry[6], 4, 3);
    pg->addWidget(caption("Account Name "), 5, 0);
    pg->addWidget(txtAccountName, 5, 1, 1, 3);
    pg->addWidget(caption("Philhealth Membership"), 6, 0);
    pg->addWidget(txtPhilhealth, 6, 1, 1, 3);
    // Stretch factors 1 and 4 give the doctor name four fifths of the row's spare width.
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(txtDoctorID, 1);
    doctor->addWidget(txtRequestEntry[1], 4);
    doctor->addWidget(cmdBrowseDoctor);
    pg->addWidget(caption("Doctor"), 7, 0);
    pg->addLayout(doctor, 7, 1, 1, 3);
    pg->addWidget(caption("Remarks"), 8, 0);
    pg->addWidget(txtRemarks, 8, 1, 1, 3);
}

}  // namespace

EntryWindowVariant frmInpatientRequestEntry::variantOfWindow() {
    EntryWindowVariant v;
    v.caption = QStringLiteral("Inpatient Request Entry");
    v.heading = QStringLiteral("In-Patient Request Entry");
    v.rules = charging::EntryRules::inpatient();
    v.posting = posting::PostingVariant::inpatient();
    v.printCaption = QStringLiteral("Communication Chargeslip");
    v.layoutPatient = &layoutAdmission;
    return v;
}

frmInpatientRequestEntry& frmInpatientRequestEntry::instance() {
    return runWindow<frmInpatientRequestEntry>([] { return new frmInpatientRequestEntry(); });
}

frmInpatientRequestEntry::frmInpatientRequestEntry() : RequestEntryWindow(variantOfWindow()) {
    setObjectName(QStringLiteral("frmInpatientRequestEntry"));
}

frmInpatientRequestEntry::~frmInpatientRequestEntry() = default;

void frmInpatientRequestEntry::BeforeLoad() {
    if (G().components) {
        // The shared_ptr takes ownership of the created search. Without components, m_search stays
        // null: LoadAdmission then throws, and patientRoomClass returns an empty string.
        m_search = std::shared_ptr<platform::AdmissionSearch>(G().components->createAdmissionSearch());
        if (m_search) m_search->InitConnection(G().gcnnMain, G().gstrMtsServerName);
    }
}

void frmInpatientRequestEntry::AfterClearEntry() {
    // Hides the exam grid and disables the rush, transplant and dialysis lists.
    grdInput->widget()->setVisible(false);
    lblTotalRequests->clear();
    for (QComboBox* c : {cmbRush, cboTransplant, cboDialysis}) c->setEnabled(false);
}

void frmInpatientRequestEntry::ExitConfirmed() {
    if (parentWidget()) parentWidget()->setEnabled(true);
}

// Drops the search; LoadAdmission throws until BeforeLoad creates a new one.
void frmInpatientRequestEntry::AfterClose() { m_search.reset(); }

posting::SlipHeader frmInpatientRequestEntry::PatientHeader() const {
    posting::SlipHeader h;
    h.hospitalNumber = lblRequestEntry[0]->text();
    h.room = lblRequestEntry[4]->text();
    h.doctorCode = txtDoctorID->text();
    return h;
}

QString frmInpatientRequestEntry::patientRoom() const { return lblRequestEntry[4]->text(); }

QString frmInpatientRequestEntry::patientRoomClass() const {
    // Reads the room class of the admission the search last validated.
    return m_search ? m_search->Admission().Room.RoomClassID : QString();
}

void frmInpatientRequestEntry::txtDoctorID_Enter() {
    SearchDoctor(txtDoctorID->text());
    // The grid is hidden after a clear, so focus moves to it only once it is visible again.
    if (grdInput->widget()->isVisible()) grdInput->SetFocus();
}

void frmInpatientRequestEntry::cmdBrowseDoctor_Click() { SearchDoctor(txtDoctorID->text()); }

// ISNull turns a missing VIP value into empty, so only the text "True" shows the label. Returns
// whether the label is now shown. When no row matches, it returns false and leaves the label as it
// was.
bool frmInpatientRequestEntry::isVIP(const QString& admissionNumber) {
    platform::Recordset rs = currentUser().SQLConnection()->query(
        QStringLiteral("select ISNull(VIP,'') as VIPPX from patient_data..tbpatient2 Where Idnum = ?"), {admissionNumber});
    if (rs.eof()) return false;
    lblisVIP->setVisible(rs.text(QStringLiteral("VIPPX")) == QLatin1String("True"));
    return !lblisVIP->isHidden();
}

bool frmInpatientRequestEntry::LoadAdmission(const QString& admissionNumber) {
    if (!m_search) throw std::runtime_error("The admission search is not available on this workstation.");
    // The previous admission number counts only when a hospital number is showing, that is, when a
    // patient was loaded. Otherwise it is empty and no rows are cleared below.
    const QString before = lblRequestEntry[0]->text().isEmpty() ? QString() : txtRequestEntry[0]->text();
    if (!m_search->ValidateAdmission(admissionNumber)) return false;
    const platform::AdmissionRecord& a = m_search->Admission();
    // A cleared patient or a set billing date both count as a closed bill.
    if (modGlobal::IsPatientCleared(a.Idnumber) || !a.BillingDate.isNull()) {
        ShowClosedBill();
        return false;
    }
    if (!a.OkeyLab) {
        platform::msgBox(QStringLiteral("Patient`s account has been placed under cash basis.! \r\nPlease contact BILLING "
                                        "DEPARTMENT for further instructions."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Message"));
        return false;
    }
    // Another admission accepted over rows priced for the one before: those prices are not this
    // patient's, so the rows go and are entered again.
    const bool otherPatient = !before.isEmpty() && vb::Trim(before) != vb::Trim(a.Idnumber);
    // Runs only when the first row's code cell holds text; an empty grid has nothing to clear.
    if (otherPatient && !vb::Trim(grdInput->Get_CellText(1, Code)).isEmpty()) {
        Initialize_TableInput();
        markUps().InitMarkUps();
        platform::msgBox(QStringLiteral("The exams entered for the previous patient were cleared. Please enter the "
                                        "exams of this patient."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
    }
    lblRequestEntry[0]->setText(a.HospitalNumber);
    modGlobal::ShowOldAccountBalance(vb::Trim(a.HospitalNumber));
    txtRequestEntry[0]->setText(a.Idnumber);
    lblRequestEntry[1]->setText(a.Patient.Sex);
    // A null birth date passes an empty string to ComputeAge instead of a formatted date.
    lblRequestEntry[2]->setText(
        modGlobal::ComputeAge(a.Patient.BirthDate.isNull() ? QString() : a.Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy"))));
    lblRequestEntry[3]->setText(a.Patient.CivilStatus.Description);
    lblRequestEntry[4]->setText(a.Room.Name);
    lblRequestEntry[5]->setText(a.Patient.LastName + QStringLiteral(", ") + a.Patient.FirstName + u' ' + a.Patient.MiddleName);
    lblRequestEntry[6]->setText(a.Account.Name);
    txtAccountName->setText(a.Account.Company);
    txtPhilhealth->setText(GetPhilHealthMembership(txtRequestEntry[0]->text()));
    lblRequestEntry[7]->setText(a.Patient.BloodType);
    // The code is stored along with the box; SearchDoctor later overwrites both together.
    m_doctorCode = a.AttendingDoctor1.Code;
    txtDoctorID->setText(a.AttendingDoctor1.Code);
    txtRequestEntry[1]->setText(a.AttendingDoctor1.CompleteName);
    // Locks the admission box, so the number cannot be retyped once it is loaded.
    txtRequestEntry[0]->setEnabled(false);
    EnableEntry();
    return true;
}

// Index 1 is the doctor name box. It searches by name only when a name is typed and no doctor code
// is set. Any other index loads the admission typed in box 0.
void frmInpatientRequestEntry::txtRequestEntry_Enter(int index) {
    if (index == 1) {
        if (!txtRequestEntry[1]->text().isEmpty() && txtDoctorID->text().isEmpty()) SearchDoctor(txtRequestEntry[1]->text());
        return;
    }
    modGlobal::DoEvents(this);
    if (!LoadAdmission(txtRequestEntry[0]->text())) return;
    AdmissionAccepted();
}

void frmInpatientRequestEntry::AdmissionAccepted() {
    const QString id = txtRequestEntry[0]->text();
    clsGetPatientInfo& info = gobjPatientInfo();
    info.GetPatientInfo(id);
    isVIP(id);
    // The visit's package: the patient under a package is charged only when the user says so.
    if (!PackageAccepted(info.Package(), !info.PackageID().isEmpty(), lblRequestEntry[5]->text())) return;
    EnableEntry();
    modGlobal::DoEvents(this);
}

void frmInpatientRequestEntry::cmdBrowse_Click() {
    platform::runInSession([this] {
        // An admission accepted here goes through the same checks as one typed and entered.
        if (LoadAdmission(QString())) AdmissionAccepted();
    });
}

// On a choice, stores ResultCode as the doctor code and shows "LastName,FirstName" with no space.
// The patient name above uses "Last, First Middle" instead.
void frmInpatientRequestEntry::SearchDoctor(const QString& text) {
    auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("Object variable or With block variable not set");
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
