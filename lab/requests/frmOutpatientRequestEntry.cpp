/*
 * Builds the out-patient request entry window on the shared RequestEntryWindow. variantOfWindow
 * supplies its captions, charging and posting rules and the layoutVisit arrangement, and the
 * constructor reuses the second entry box as the doctor name box. A visit number entered or
 * browsed runs Search_RegisteredOPD, which validates it through the shared out-patient search
 * object and turns away cleared visits and visits billed today. Only an accepted visit fills the
 * labels and opens the doctor step. The doctor is either a code found in the shared code search or
 * "0" with a typed name, and DoctorNameMissing keeps that name from being left empty.
 */
#include "lab/requests/frmOutpatientRequestEntry.h"

#include "lab/patients/clsGetPatientInfo.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/frmDisplayOutPatient.h"
#include "lab/patients/frmRegisterOPD.h"
#include "lab/patients/patients.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace lab {

namespace {

// Lays the visit part out on grid rows 0 to 7, with captions in column 0 and values from column 1.
// The doctor row holds txtRequestEntry[1], the same widget the constructor renames txtDoctorName,
// so the name box sits beside the code and its browse button. Labels 5 to 7 get no place here and
// are hidden.
void layoutVisit(RequestEntryWindow& w, QGridLayout& pg, const std::function<QLabel*(const char*)>& caption) {
    auto* visit = new QHBoxLayout;
    visit->addWidget(w.txtRequestEntry[0]);
    visit->addWidget(w.cmdBrowse);
    pg.addWidget(caption("Admission No."), 0, 0);
    pg.addLayout(visit, 0, 1);
    pg.addWidget(caption("Account No."), 0, 2);
    pg.addWidget(w.lblRequestEntry[0], 0, 3);
    pg.addWidget(caption("Name"), 1, 0);
    pg.addWidget(w.lblRequestEntry[3], 1, 1, 1, 3);
    pg.addWidget(w.lblPackage, 1, 4);
    pg.addWidget(caption("Hospital No."), 2, 0);
    pg.addWidget(w.lblRequestEntry[4], 2, 1);
    pg.addWidget(caption("Sex"), 3, 0);
    pg.addWidget(w.lblRequestEntry[1], 3, 1);
    pg.addWidget(caption("Age"), 3, 2);
    pg.addWidget(w.lblRequestEntry[2], 3, 3);
    pg.addWidget(caption("Account Name "), 4, 0);
    pg.addWidget(w.txtAccountName, 4, 1, 1, 3);
    pg.addWidget(caption("Philhealth Membership"), 5, 0);
    pg.addWidget(w.txtPhilhealth, 5, 1, 1, 3);
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(w.txtDoctorID, 1);
    doctor->addWidget(w.cmdBrowseDoctor);
    // The stretch factors are 1 for the code and 4 for the name, so the name box takes four fifths
    // of the doctor row's spare width and the code box one fifth.
    doctor->addWidget(w.txtRequestEntry[1], 4);
    pg.addWidget(caption("Doctor"), 6, 0);
    pg.addLayout(doctor, 6, 1, 1, 3);
    pg.addWidget(caption("Remarks"), 7, 0);
    pg.addWidget(w.txtRemarks, 7, 1, 1, 3);
    for (int i = 5; i < 8; ++i) w.lblRequestEntry[i]->hide();
    // The visit's own values (number, name) get the room; the account number and age beside them
    // are short.
    pg.setColumnStretch(1, 3);
    pg.setColumnStretch(3, 1);
    // The account number's column stretches least, so a minimum of 1500 twips (converted by
    // TwipsToPixels) keeps the label from being squeezed.
    w.lblRequestEntry[0]->setMinimumWidth(modGlobal::TwipsToPixels(1500));
}

}  // namespace

// These settings are handed to the base constructor, which reads them. No entries check is made,
// saved entries are cleared on activation, the doctor is left out of the base's enable step, and
// the lists are filled at every grid set-up.
EntryWindowVariant frmOutpatientRequestEntry::variantOfWindow() {
    EntryWindowVariant v;
    v.caption = QStringLiteral("Outpatient Request Entry");
    v.heading = QStringLiteral("Out-Patient Request Entry");
    v.rules = charging::EntryRules::outpatient();
    v.posting = posting::PostingVariant::outpatient();
    v.printCaption = QStringLiteral("Outpatient Chargeslip");
    v.entriesCheck = false;
    v.clearSavedOnActivate = true;
    v.doctorInEnableStep = false;
    v.listsAtEveryGridSetUp = true;
    v.layoutPatient = &layoutVisit;
    return v;
}

// The window is reached only through instance(): the private constructor runs inside the factory
// lambda given to runWindow.
frmOutpatientRequestEntry& frmOutpatientRequestEntry::instance() {
    return runWindow<frmOutpatientRequestEntry>([] { return new frmOutpatientRequestEntry(); });
}

frmOutpatientRequestEntry::frmOutpatientRequestEntry() : RequestEntryWindow(variantOfWindow()) {
    setObjectName(QStringLiteral("frmOutpatientRequestEntry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // txtDoctorName and txtRequestEntry[1] are one widget, so txtRequestEntry_Enter(1) is the
    // Enter of the doctor name box. It is made writable and filtered so that this window's
    // eventFilter sees its events.
    txtDoctorName = txtRequestEntry[1];
    txtDoctorName->setObjectName(QStringLiteral("txtDoctorName"));
    txtDoctorName->setReadOnly(false);
    txtDoctorName->installEventFilter(this);
    // chkService is created hidden and unchecked, so PatientHeader sends forwardService 0 unless
    // something checks it.
    lblisVIP->hide();
    lblPatientType = new QLabel(QStringLiteral("Pay Patient"), this);
    lblPatientType->setObjectName(QStringLiteral("lblPatientType"));
    lblPatientType->hide();
    chkService = new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), this);
    chkService->setObjectName(QStringLiteral("chkService"));
    chkService->hide();
    // Every change to the doctor code re-decides whether the name box is open, including the code
    // that SearchDoctor writes into the box.
    connect(txtDoctorID, &QLineEdit::textChanged, this, platform::inSession([this] { txtDoctorID_Change(); }));
    // The doctor name box left empty by a click elsewhere brings the focus back (Tab and Enter are
    // checked where they are handled), and so does a save pressed while it has the keyboard. A click
    // on Cancel or Exit checks nothing.
    OnLeave(txtDoctorName, [this] { return !DoctorNameMissing(); }, {cmdCancel, cmdExit}, LeftBy::UserMove);
}

frmOutpatientRequestEntry::~frmOutpatientRequestEntry() = default;

// Whatever mode is given, cash search is turned off, so Search_RegisteredOPD takes the
// registered-visit path; mode() reads 1 regardless.
void frmOutpatientRequestEntry::setMode(int) { G().gblnCashSearch = false; }

// Cash search is cleared again before each load, whatever set it in the meantime.
void frmOutpatientRequestEntry::BeforeLoad() { G().gblnCashSearch = false; }

void frmOutpatientRequestEntry::AfterClearEntry() {
    // The doctor code box and its button stay as they were (enabled once a visit was accepted),
    // emptied for the next visit.
    txtDoctorID->clear();
    // m_doctorCode is emptied with the box so that doctorCode() does not carry the last visit's
    // doctor into the next one.
    m_doctorCode.clear();
    txtAccountName->clear();
    txtPhilhealth->clear();
}

void frmOutpatientRequestEntry::AfterOpening() {
    // The doctor step opens with an accepted visit.
    cmdBrowseDoctor->setEnabled(false);
    txtDoctorName->setEnabled(false);
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
}

// A confirmed exit releases the shared out-patient search object.
void frmOutpatientRequestEntry::ExitConfirmed() { releaseOutpatientSearch(); }

posting::SlipHeader frmOutpatientRequestEntry::PatientHeader() const {
    posting::SlipHeader h;
    // Label 4 holds the hospital number written by Search_RegisteredOPD; forwardService is 1 only
    // while chkService is checked.
    h.hospitalNumber = lblRequestEntry[4]->text();
    h.doctorCode = txtDoctorID->text();
    h.doctorName = txtDoctorName->text();
    h.forwardService = chkService->isChecked() ? 1 : 0;
    return h;
}

// Validation runs first. Then two refusals, a cleared patient or a billing date equal to today,
// show the closed bill and return false before any label is touched.
bool frmOutpatientRequestEntry::Search_RegisteredOPD() {
    G().gblnDisplayEventsOn = false;
    // With cash search on, the cash-patient list replaces the whole visit look-up and its result
    // is returned as is.
    if (G().gblnCashSearch) return SearchCashPatient();
    clsOutpatientSearch& visit = gobjOutpatientSearch();
    if (!visit.ValidatePatient(txtRequestEntry[0]->text())) return false;
    // The clearance is that of the visit accepted, which the pick list may have chosen for a name.
    if (modGlobal::IsPatientCleared(visit.Idnumber())) {
        ShowClosedBill();
        return false;
    }
    // If the first ten characters of the server date do not parse as MM/dd/yyyy, the QDate is
    // invalid and today is empty, so the comparison below cannot match a non-empty billing date.
    const QString today = QDate::fromString(modGlobal::GetServerDateText().left(10), QStringLiteral("MM/dd/yyyy"))
                              .toString(QStringLiteral("MM/dd/yyyy"));
    // Only a billing date equal to today counts as closed; an empty billing date never does.
    if (!visit.BillingDate().isEmpty() && visit.BillingDate() == today) {
        ShowClosedBill();
        return false;
    }
    // The accepted Idnumber replaces what was typed, so the PhilHealth look-up below and the
    // patient info read in txtRequestEntry_Enter both use the accepted number.
    txtRequestEntry[0]->setText(visit.Idnumber());
    lblRequestEntry[0]->setText(visit.AccountNum());
    lblRequestEntry[1]->setText(visit.Sex());
    lblRequestEntry[2]->setText(visit.Age());
    lblRequestEntry[3]->setText(visit.LastName() + QStringLiteral(", ") + visit.FirstName() + u' ' + visit.MiddleName());
    lblRequestEntry[4]->setText(visit.HospitalNumber());
    txtAccountName->setText(visit.Company());
    txtPhilhealth->setText(GetPhilHealthMembership(txtRequestEntry[0]->text()));
    modGlobal::ShowOldAccountBalance(vb::Trim(visit.HospitalNumber()));
    // The visit box is locked once a visit is accepted; ResetPatient re-enables it.
    txtRequestEntry[0]->setEnabled(false);
    txtDoctorName->setEnabled(true);
    static const QStringList kCivilStatus = {QStringLiteral("Child"), QStringLiteral("Single"), QStringLiteral("Married"),
                                             QStringLiteral("Widow"), QStringLiteral("Separated"), QStringLiteral("Divorced")};
    const int civil = visit.CivilStatus().toInt();
    // Only a one-character code from 0 to 5 indexes the list: "2" gives "Married", while "9" or
    // "12" give an empty status.
    m_civilStatus = visit.CivilStatus().size() == 1 && civil >= 0 && civil < kCivilStatus.size() ? kCivilStatus[civil] : QString();
    // Only "P" reads as a pay patient; any other value, empty included, reads as a service
    // patient.
    lblPatientType->setText(visit.PatientType() == QLatin1String("P") ? QStringLiteral("PAY  PATIENT")
                                                                       : QStringLiteral("SERVICE PATIENT"));
    return true;
}

// Index 1 is the doctor name box. Any other index is handled as the visit box.
void frmOutpatientRequestEntry::txtRequestEntry_Enter(int index) {
    if (index == 1) {
        // Enter moves on to the grid: a name is required for the doctor outside the list.
        EnableEntry();
        DoctorNameMissing();
        return;
    }
    // The visit box is read again here because Search_RegisteredOPD may have replaced the typed
    // text with the accepted Idnumber.
    if (Search_RegisteredOPD()) {
        modGlobal::DoEvents(this);
        OpenDoctorStep();
        clsGetPatientInfo& info = gobjPatientInfo();
        info.GetPatientInfo(txtRequestEntry[0]->text());
        // A refused package returns here, before the doctor code is filled and before any focus
        // change.
        if (!PackageAccepted(info.Package(), !info.PackageID().isEmpty(), lblRequestEntry[3]->text())) return;
        // The visit's own doctor stands in the doctor code box, for the user to take with Enter (the
        // doctor step) or to type over.
        if (txtDoctorID->text().isEmpty()) txtDoctorID->setText(vb::Trim(info.PhysicianID()));
        modGlobal::DoEvents(this);
    }
    // This also runs when the look-up fails: the focus goes to the doctor code only if an earlier
    // visit left it enabled.
    if (txtDoctorID->isEnabled()) txtDoctorID->setFocus();
}

void frmOutpatientRequestEntry::OpenDoctorStep() {
    cboTransplant->setEnabled(true);
    cboDialysis->setEnabled(true);
    cmdBrowseDoctor->setEnabled(true);
    txtDoctorID->setEnabled(true);
}

void frmOutpatientRequestEntry::cmdBrowse_Click() {
    // Browse runs the same look-up as Enter but skips the patient info read, the package question
    // and the default doctor.
    platform::runInSession([this] {
        if (!Search_RegisteredOPD()) return;
        OpenDoctorStep();
        txtDoctorID->setFocus();
    });
}

void frmOutpatientRequestEntry::txtDoctorID_Change() {
    // Only the exact text "0" opens an empty name box. Any other text, including a searched code
    // with its trailing blank, disables it.
    if (txtDoctorID->text() == QLatin1String("0")) {
        txtDoctorName->clear();
        txtDoctorName->setEnabled(true);
        if (txtDoctorName->isVisible()) txtDoctorName->setFocus();
    } else {
        txtDoctorName->setEnabled(false);
    }
}

void frmOutpatientRequestEntry::SearchDoctor() {
    auto& search = G().gobjCodeSearch;
    // The code search is shared through G(), and without one this throws instead of returning.
    if (!search) throw std::runtime_error("Object variable or With block variable not set");
    search->setSearchMode(true);
    // On no match nothing changes here: the typed code and the name stay as they were.
    if (search->SearchListing(txtDoctorID->text(), platform::CodeSearch::Doctor)) {
        const platform::Record& d = search->DoctorRecord();
        // The code is kept with one trailing blank: a found code "105" becomes "105 " in both
        // m_doctorCode and the box. The setText call fires txtDoctorID_Change, which disables the
        // name box before the found name is written into it.
        m_doctorCode = d.text(QStringLiteral("ResultCode")) + u' ';
        txtDoctorID->setText(m_doctorCode);
        txtDoctorName->setText(QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + u' ' +
                               d.text(QStringLiteral("LastName")));
    }
}

void frmOutpatientRequestEntry::txtDoctorID_Enter() {
    // Code "0" skips the search. The name box, already opened by txtDoctorID_Change, gets the
    // focus, and EnableEntry waits for Enter there.
    if (txtDoctorID->text() == QLatin1String("0")) {
        m_doctorCode = QStringLiteral("0");
        txtDoctorName->setFocus();
        return;
    }
    // EnableEntry runs whether or not the search found a doctor.
    SearchDoctor();
    EnableEntry();
}

void frmOutpatientRequestEntry::cmdBrowseDoctor_Click() {
    // Unlike Enter, the button clears and opens the name box itself instead of relying on
    // txtDoctorID_Change.
    if (txtDoctorID->text() == QLatin1String("0")) {
        m_doctorCode = QStringLiteral("0");
        txtDoctorName->clear();
        txtDoctorName->setEnabled(true);
        txtDoctorName->setFocus();
        return;
    }
    SearchDoctor();
    EnableEntry();
}

// Returns true, after the message and the refocus, when the name is empty. Callers treat true as
// "stay in the box" and false as "move on".
bool frmOutpatientRequestEntry::DoctorNameMissing() {
    if (!txtDoctorName->text().isEmpty()) return false;
    platform::msgBox(QStringLiteral("You have to fill-up doctor name first."), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Incomplete data"));
    txtDoctorName->setFocus();
    return true;
}

void frmOutpatientRequestEntry::txtRequestEntry_F1() { frmRegisterOPD::instance().Show(); }

bool frmOutpatientRequestEntry::PatientKey(QObject* watched, QKeyEvent& key) {
    // F1 in the visit box opens the walk-in registration, and the key is consumed.
    if (watched == txtRequestEntry[0] && key.key() == Qt::Key_F1) {
        platform::runInSession([this] { txtRequestEntry_F1(); });
        return true;
    }
    // The doctor name keeps a typed apostrophe (O'BRIEN); only the visit and remarks boxes turn it
    // into a backtick here.
    if (watched == txtDoctorName && key.text() == QLatin1String("'")) {
        // The text is inserted directly and true is returned, so the base handler never sees this
        // apostrophe.
        txtDoctorName->insert(key.text());
        return true;
    }
    // Leaving the doctor name box empty by Tab keeps the focus there.
    if (watched == txtDoctorName && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && txtDoctorName->isEnabled()) {
        // Tab is consumed only when the name is empty, because DoctorNameMissing returns true only
        // then. A disabled box is never checked.
        return DoctorNameMissing();
    }
    return false;
}

bool frmOutpatientRequestEntry::eventFilter(QObject* watched, QEvent* event) {
    // The doctor box often holds a code when it gets the keyboard (the visit's own doctor, after the
    // old-account notice): a code typed then replaces it instead of running on after it. A click
    // places the cursor where it was clicked; coming back to the window keeps what was there.
    if (watched == txtDoctorID && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab and focus set by the program select the whole code. Mouse clicks, window activation
        // and return from a popup leave the selection as it was.
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtDoctorID->selectAll();
    }
    // The base filter still runs for every event, focus-in included.
    return RequestEntryWindow::eventFilter(watched, event);
}

bool frmOutpatientRequestEntry::SearchCashPatient() {
    // The hospital number label, not the visit box, is looked up in the cash-patient list.
    const platform::Recordset rs = db().call(QStringLiteral("Laboratory..sp_Search_CashPatient"), {lblRequestEntry[4]->text()});
    if (rs.eof()) {
        if (platform::msgBox(QStringLiteral("Hospital No. Not Found! Register OPD Patient?"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::None) != platform::MsgResult::Yes)
            return false;
        frmRegisterOPD::instance().Show();
        // After registration is shown, the result is whatever gblnDisplaySelected holds at that
        // point.
        return G().gblnDisplaySelected;
    }
    // The shared displayer is set up with the three columns named in the heading string, then
    // shown in mode 3 with the hospital number as its search text.
    modGlobal::SetUpDisplayerWindow(0, 0, 3, 2, 0, 1, QStringLiteral("  FullName       |  HospNum  |  IDNum  "),
                                    QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                                    QStringLiteral("600,,,"), QStringLiteral("Cash Basis List"));
    frmDisplayOutPatient& displayer = frmDisplayOutPatient::instance();
    displayer.setMode(3);
    displayer.txtSearchStr->setText(lblRequestEntry[4]->text());
    displayer.Show();
    // True means only that the list was shown, not that a patient was picked.
    return true;
}

bool frmOutpatientRequestEntry::Get_CommunicationFile() {
    G().gblnDisplayEventsOn = true;
    const platform::Recordset rs = db().call(QStringLiteral("Laboratory..LAB_Get_CommunicationEntries"), {});
    // When there are no communication entries, nothing is shown and false is returned.
    if (rs.eof()) return false;
    modGlobal::SetUpDisplayerWindow(
        0, 0, 6, 2, 0, 1, QStringLiteral("  FullName          |  ITEM ID  | Request Date|UserID|  Amount   | Qauntity |"),
        QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,2000,1000,1000,1500"),
        QStringLiteral("600,,,"), QStringLiteral("Cash Link Entries"));
    frmDisplayOutPatient& displayer = frmDisplayOutPatient::instance();
    displayer.setMode(0);
    displayer.txtSearchStr->setText(lblRequestEntry[4]->text());
    displayer.Show();
    // The window closes when the displayer reports no selection, yet true is still returned.
    if (!G().gblnDisplaySelected) close();
    return true;
}

// Returns the window to its no-patient state. The grid and study part are disabled, labels 0 to 4
// and the doctor name are emptied, the visit box is reopened and focused, and the doctor and list
// controls are disabled.
void frmOutpatientRequestEntry::ResetPatient() {
    fraTable->setEnabled(false);
    grdInput->widget()->setVisible(false);
    cmdSaveNext->setEnabled(false);
    for (int i = 0; i <= 4; ++i) lblRequestEntry[i]->clear();
    txtDoctorName->clear();
    txtDoctorName->setEnabled(true);
    txtRequestEntry[0]->clear();
    txtRequestEntry[0]->setEnabled(true);
    txtRequestEntry[0]->setFocus();
    lblTotalRequests->clear();
    txtDoctorID->setEnabled(false);
    cmdBrowse->setEnabled(false);
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
    m_print = false;
    txtStudyId->clear();
    txtStudyName->clear();
    fraStudy->setEnabled(false);
    lblPackage->hide();
}

int frmOutpatientRequestEntry::FilterDigitKey(int keyAscii) {
    // 8 (Backspace) and 13 (Enter) pass, digit codes 48 to 57 pass, and anything else such as 65
    // ('A') becomes 0.
    if (keyAscii == 8 || keyAscii == 13) return keyAscii;
    return keyAscii >= '0' && keyAscii <= '9' ? keyAscii : 0;
}

bool frmOutpatientRequestEntry::CheckPatientEntered() {
    // A patient counts as entered once the name label (label 3) holds text.
    if (!lblRequestEntry[3]->text().isEmpty()) return true;
    platform::msgBox(QStringLiteral("You have to fill in Patient's Information first!"), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Manual Entry"));
    return false;
}

}  // namespace lab
