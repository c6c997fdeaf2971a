/*
 * A manual (backlog) request entry window: it hands the shared RequestEntryWindow a variant of
 * settings and its own patient area, then fills that area with a patient-type choice, patient,
 * doctor, charge slip and OR number boxes. The work runs in order: the patient type is chosen,
 * Enter in the name looks the patient up with one of three searches, the doctor code or a typed
 * name is given, and Enter or Tab in OR # shows the exams' grid. On save, ReadyToSave checks the
 * patient, doctor and a charge slip key unused for other visits, TakeNumber builds the key "M" +
 * CS # + "L", and PrintChargeSlip stages the grid's lines and opens the slip report. The admission
 * search lives in m_search from BeforeLoad to AfterClose, and key presses reach PatientKey through
 * the event filters installed on the boxes.
 */
#include "lab/latecharges/frmBackLogEntry.h"

#include "lab/charging/RequestWindowParts.h"
#include "lab/charging/StagedChargeSlip.h"
#include "lab/charging/frmCdfViewing.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/patients.h"
#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace lab {

namespace col = charging::col;

namespace {

// The base's admission part is not this window's: its own patient area takes the frame.
void layoutManualPatient(RequestEntryWindow& w, QGridLayout& pg, const std::function<QLabel*(const char*)>&) {
    // The area is parented to the window and named so that buildPatientArea can find it again with
    // findChild; it takes the frame's first cell.
    auto* area = new QWidget(&w);
    area->setObjectName(QStringLiteral("manualPatientArea"));
    pg.addWidget(area, 0, 0);
    // The base's admission controls are hidden rather than deleted, so their members stay valid
    // pointers.
    for (QWidget* unused : {static_cast<QWidget*>(w.txtRequestEntry[0]), static_cast<QWidget*>(w.txtRequestEntry[1]),
                            static_cast<QWidget*>(w.cmdBrowse), static_cast<QWidget*>(w.txtAccountName),
                            static_cast<QWidget*>(w.txtPhilhealth), static_cast<QWidget*>(w.txtRemarks),
                            static_cast<QWidget*>(w.lblisVIP), static_cast<QWidget*>(w.lblPackage)})
        unused->hide();
    for (QLabel* l : w.lblRequestEntry) l->hide();
}

}  // namespace

// Runs in the constructor's initializer list, before the base exists, so it builds the variant
// from constants and reads no member.
EntryWindowVariant frmBackLogEntry::variantOfWindow() {
    EntryWindowVariant v;
    v.caption = QStringLiteral("Manual Request Entry");
    v.heading = QStringLiteral("Manual Request Entry");
    v.rules = charging::EntryRules::manualBacklog();
    v.posting = posting::PostingVariant::manualBacklog();
    // The entries check, mark-ups and series check are switched off.
    v.entriesCheck = false;
    v.markUps = false;
    v.seriesCheck = false;
    // A failed save keeps the typed rows in the grid.
    v.keepEntriesOnFailure = true;
    v.askWhileRowsUnsaved = true;
    v.printThenClear = true;
    v.savedNoun = QStringLiteral("The request");
    // A failed row check saves nothing and keeps the window for the correction.
    v.exitAfterFailedCheck = false;
    v.doctorInEnableStep = false;
    v.listsAtEveryGridSetUp = true;
    // The base gets this function in place of its own admission layout; that is what creates the
    // "manualPatientArea" widget.
    v.layoutPatient = &layoutManualPatient;
    return v;
}

// The lambda only creates the window; runWindow decides when it is called.
frmBackLogEntry& frmBackLogEntry::instance() {
    return runWindow<frmBackLogEntry>([] { return new frmBackLogEntry(); });
}

frmBackLogEntry::frmBackLogEntry() : RequestEntryWindow(variantOfWindow()) {
    setObjectName(QStringLiteral("frmBackLogEntry"));
    // Runs after the base is fully built, so the variant's layout function has already made the
    // area and the base's doctor and combo controls exist.
    buildPatientArea();
}

frmBackLogEntry::~frmBackLogEntry() = default;

void frmBackLogEntry::buildPatientArea() {
    // Relies on layoutManualPatient having run: no other code shown creates this name, and without
    // it the grid would get no parent widget.
    auto* area = findChild<QWidget*>(QStringLiteral("manualPatientArea"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // Returns the same pointer so that creating and naming fit in one expression.
    auto named = [](auto* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    auto label = [area](const char* text) { return new QLabel(QString::fromLatin1(text), area); };
    // Each box gets the window as its event filter, so its key presses reach the window before the
    // box sees them.
    auto box = [&](QLineEdit*& e, const char* name, bool readOnly) {
        e = named(new QLineEdit(area), QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        e->installEventFilter(this);
    };

    // Alt+P belongs to Save/Print and Alt+C to Cancel: the frame carries no access key and the
    // confined patients take Alt+F (a second control with a button's letter kept it from being pressed).
    auto* types = named(new QGroupBox(QStringLiteral("Patient Type"), area), QStringLiteral("fraPatientType"));
    auto* tl = new QHBoxLayout(types);
    // Button ids 0 to 2 match the indices of optPatientType, which optPatientType_Click receives
    // as its argument.
    auto* group = new QButtonGroup(this);
    const char* captions[] = {"&Walk-In Patients", "C&harge Patients", "Con&fined Patients"};
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = named(new QRadioButton(QString::fromLatin1(captions[i]), types),
                                  QStringLiteral("optPatientType(%1)").arg(i));
        group->addButton(optPatientType[i], i);
        tl->addWidget(optPatientType[i]);
    }
    // Walk-In is checked before the group is connected, so this first check does not run
    // optPatientType_Click.
    optPatientType[0]->setChecked(true);
    // idToggled fires for the button turned off as well as the one turned on; only the latter
    // acts, so one click runs optPatientType_Click once.
    connect(group, &QButtonGroup::idToggled, this, platform::inSession([this](int id, bool on) {
        if (on) platform::runInSession([this, id] { optPatientType_Click(id); });
    }));
    grid->addWidget(types, 0, 0, 1, 6);

    box(txtLName, "txtLName", false);
    box(txtHospNum, "txtHospNum", true);
    box(txtSex, "txtSex", true);
    box(txtAge, "txtAge", true);
    box(txtStatus, "txtStatus", true);
    box(txtIdNumber, "txtIdNumber", true);
    box(txtRoom, "txtRoom", true);
    box(txtRoomClassId, "txtRoomClassId", true);
    box(txtAccountNum, "txtAccountNum", true);
    box(txtAccount, "txtAccount", true);
    box(txtDoctorName, "txtDoctorName", false);
    box(txtCSNum, "txtCSNum", false);
    box(txtORNum, "txtORNum", false);
    box(txtPackageCode, "txtPackageCode", false);
    box(txtPackageName, "txtPackageName", true);
    // These boxes stay hidden but still carry values: the look-up fills the id number, room, class
    // and account, and save and print read them.
    for (QLineEdit* hidden : {txtIdNumber, txtRoom, txtRoomClassId, txtAccountNum, txtAccount, txtPackageCode, txtPackageName})
        hidden->hide();
    cmdBrowsePackage = named(new QPushButton(QStringLiteral("..."), area), QStringLiteral("cmdBrowse"));
    cmdBrowsePackage->hide();
    // CS # takes digits only; the pattern also accepts an empty box, which ReadyToSave refuses.
    txtCSNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCSNum));
    modGlobal::InstallUpperCaseTyping(txtDoctorName);
    lblRequest13 = named(new QLabel(QStringLiteral("Transaction No. :"), area), QStringLiteral("lblRequest(13)"));
    chkService = named(new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), area), QStringLiteral("chkService"));

    grid->addWidget(label("Patient Name :"), 1, 0);
    grid->addWidget(txtLName, 1, 1, 1, 3);
    grid->addWidget(lblRequest13, 1, 4);
    grid->addWidget(txtHospNum, 1, 5);
    grid->addWidget(label("Sex"), 2, 0);
    grid->addWidget(txtSex, 2, 1);
    grid->addWidget(label("Age"), 2, 2);
    grid->addWidget(txtAge, 2, 3);
    grid->addWidget(label("Status"), 2, 4);
    grid->addWidget(txtStatus, 2, 5);
    // The doctor code box, the doctor browse button and both combos belong to the base window and
    // are only placed here.
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(txtDoctorID, 1);
    doctor->addWidget(txtDoctorName, 4);
    doctor->addWidget(cmdBrowseDoctor);
    grid->addWidget(label("Doctor  :"), 3, 0);
    grid->addLayout(doctor, 3, 1, 1, 5);
    grid->addWidget(label("Transplant :"), 4, 0);
    grid->addWidget(cboTransplant, 4, 1);
    grid->addWidget(label("Dialysis"), 4, 2);
    grid->addWidget(cboDialysis, 4, 3);
    grid->addWidget(chkService, 4, 4, 1, 2);
    grid->addWidget(label("CS # :"), 5, 0);
    grid->addWidget(txtCSNum, 5, 1);
    grid->addWidget(label("OR # :"), 5, 2);
    grid->addWidget(txtORNum, 5, 3);
    auto* packageLabel = label("Package ");
    packageLabel->hide();
    grid->addWidget(packageLabel, 6, 0);
    grid->addWidget(txtPackageCode, 6, 1);
    grid->addWidget(txtPackageName, 6, 2, 1, 3);
    grid->addWidget(cmdBrowsePackage, 6, 5);
    cboTransplant->show();
    cboDialysis->show();
    cboTransplant->installEventFilter(this);
    cboDialysis->installEventFilter(this);
    // The name stays disabled until the doctor code is "0" (see txtDoctorID_Change).
    txtDoctorName->setEnabled(false);
    connect(txtDoctorID, &QLineEdit::textChanged, this, platform::inSession([this] { txtDoctorID_Change(); }));

    // Slots 0, 1, 3 and 4 point at the base's save and exit buttons; slot 2 is not set here.
    cmdRequestEntry[0] = cmdSaveNext;
    cmdRequestEntry[1] = cmdSaveExit;
    cmdRequestEntry[3] = cmdSavePrint;
    cmdRequestEntry[4] = cmdExit;
    for (int i : {0, 1, 3, 4}) cmdRequestEntry[i]->setObjectName(QStringLiteral("cmdRequestEntry(%1)").arg(i));
    lblTotalRequests->hide();
    // Tab goes from the name through doctor, combos, CS # and OR #.
    setTabOrder(txtLName, txtDoctorID);
    setTabOrder(txtDoctorID, txtDoctorName);
    setTabOrder(txtDoctorName, cboTransplant);
    setTabOrder(cboTransplant, cboDialysis);
    setTabOrder(cboDialysis, txtCSNum);
    setTabOrder(txtCSNum, txtORNum);
    // Enter in OR # shows the exams' grid and keeps the keyboard there; Tab shows it too and goes on
    // to the grid.
    setTabOrder(txtORNum, grdInput->widget());
    // The doctor's code and name are checked when the user leaves them (Tab or a click), not when the
    // window moves the keyboard or loses it, and not when the user goes for Cancel or Exit; and
    // before a save acts while one of them has the keyboard.
    OnLeave(txtDoctorID, [this] { return txtDoctorID_Validate(); }, {cmdCancel, cmdExit}, LeftBy::UserMove);
    // Both checks are skipped when the user moves on to Cancel or Exit.
    OnLeave(txtDoctorName, [this] { return txtDoctorName_Validate(); }, {cmdCancel, cmdExit}, LeftBy::UserMove);
}

// ---- opening, clearing, closing

void frmBackLogEntry::BeforeLoad() {
    // Each opening starts with no print pending and the grid's rejected-code flag cleared.
    m_print = false;
    examGrid().state().codeRejected = false;
    // Without a components factory, or if it makes no search, m_search stays empty, and a confined
    // patient's look-up throws in txtLName_Enter.
    if (G().components) {
        m_search = std::shared_ptr<platform::AdmissionSearch>(G().components->createAdmissionSearch());
        if (m_search) m_search->InitConnection(G().gcnnMain, G().gstrMtsServerName);
    }
}

// Re-checking Walk-In only toggles the group when another type was left checked, and then
// optPatientType_Click clears the request as well.
void frmBackLogEntry::AfterOpening() {
    optPatientType[0]->setChecked(true);
    lblRequest13->setText(QStringLiteral("Transaction No. :"));
    txtDoctorName->setEnabled(false);
    cmdBrowseDoctor->setEnabled(false);
    // The doctor and combo controls stay disabled until a patient is found (patientFound).
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
    txtPackageCode->setEnabled(true);
    if (txtLName->isVisible()) txtLName->setFocus();
}

void frmBackLogEntry::AfterClearEntry() {
    // The patient, the doctor, the slip's numbers, the totals and the grid; the patient type,
    // OP-SERVICE, the room and the package boxes stay for the next request.
    grdInput->widget()->setVisible(false);
    cboDialysis->setCurrentIndex(0);
    cboTransplant->setCurrentIndex(0);
    // The company box txtAccount is also left alone, next to the room and package boxes.
    for (QLineEdit* e : {txtAge, txtDoctorID, txtHospNum, txtLName, txtDoctorName, txtSex, txtStatus, txtRoomClassId,
                         txtAccountNum, txtCSNum, txtORNum, txtIdNumber})
        e->clear();
    lblTotalRequests->clear();
    lblBatchTotal->clear();
    for (int i = 0; i < 3; ++i) lblRequestEntry[i]->clear();
    // The two amount labels are reset to "0.00" instead of being emptied.
    lblRequestEntry[3]->setText(QStringLiteral("0.00"));
    lblRequestEntry[4]->setText(QStringLiteral("0.00"));
    // Undoes patientFound's lock so a new name can be typed.
    txtLName->setReadOnly(false);
    m_print = false;
    // The grid and the save button that had the keyboard are gone: it goes to the patient name.
    if (txtLName->isVisible()) txtLName->setFocus();
}

void frmBackLogEntry::ClearForNextRequest() {
    // The grid is re-initialized before the entry is cleared.
    Initialize_TableInput();
    ClearEntry();
}

void frmBackLogEntry::ExitConfirmed() {
    // Re-enables the parent widget, if there is one.
    if (parentWidget()) parentWidget()->setEnabled(true);
}

// The admission search is released; the next BeforeLoad makes a fresh one.
void frmBackLogEntry::AfterClose() { m_search.reset(); }

// Shows the exams' grid, turns on the save buttons and puts the cursor on the first row below the
// header, in the Code column.
void frmBackLogEntry::EnableTable() {
    fraTable->setEnabled(true);
    grdInput->widget()->setVisible(true);
    setSaveButtons(true);
    grdInput->setRow(1);
    grdInput->setCol(col::Code);
}

void frmBackLogEntry::ShowCdfAmounts() { platform::showModal(&frmCdfViewing::instance()); }

// ---- patient

void frmBackLogEntry::optPatientType_Click(int index) {
    // Walk-ins are known by a transaction number and the other types by a hospital number; both go
    // in txtHospNum.
    lblRequest13->setText(index == 0 ? QStringLiteral("Transaction No. :") : QStringLiteral("Hospital No. :"));
    // Changing the type clears the whole request, so a patient found under one type is not saved
    // under another.
    ClearForNextRequest();
    if (txtLName->isVisible()) txtLName->setFocus();
}

void frmBackLogEntry::patientFound() {
    // The name is locked until the next clear, so the patient found cannot be retyped over.
    txtLName->setReadOnly(true);
    cboTransplant->setEnabled(true);
    cboDialysis->setEnabled(true);
    cmdBrowseDoctor->setEnabled(true);
    txtDoctorID->setEnabled(true);
    if (txtDoctorID->isVisible()) txtDoctorID->setFocus();
}

void frmBackLogEntry::txtLName_Enter() {
    const QString text = vb::Trim(txtLName->text());
    // Walk-in and charge patients get room OPS when OP-SERVICE is ticked at the time of the
    // look-up and OPD otherwise; confined patients take the room from their admission.
    const QString outRoom = chkService->isChecked() ? QStringLiteral("OPS") : QStringLiteral("OPD");
    // Names are shown as "last, first middle".
    auto name = [](const QString& last, const QString& first, const QString& middle) {
        return last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle;
    };
    if (optPatientType[0]->isChecked()) {
        clsCashPatientSearch search;
        // A failed look-up returns before patientFound, so the doctor fields stay disabled and the
        // name stays editable.
        if (!search.ValidatePatient(text, true)) return;
        txtHospNum->setText(search.HospitalNumber());
        txtIdNumber->setText(search.Idnumber());
        txtLName->setText(name(search.LastName(), search.FirstName(), search.MiddleName()));
        txtSex->setText(search.Sex());
        txtAge->setText(search.Age());
        txtStatus->setText(search.CivilStatus());
        // Walk-in and charge patients always get room class "A", which patientRoomClass passes on
        // to the rates.
        txtRoomClassId->setText(QStringLiteral("A"));
        txtRoom->setText(outRoom);
    } else if (optPatientType[1]->isChecked()) {
        clsOutpatientSearch search;
        if (!search.ValidatePatient(text)) return;
        txtHospNum->setText(search.HospitalNumber());
        txtIdNumber->setText(search.Idnumber());
        txtLName->setText(name(search.LastName(), search.FirstName(), search.MiddleName()));
        txtSex->setText(search.Sex());
        txtAge->setText(search.Age());
        // When the civil status code has no word, the raw code is shown.
        const QString word = patients::CivilStatusWord(search.CivilStatus());
        txtStatus->setText(word.isEmpty() ? search.CivilStatus() : word);
        txtAccountNum->setText(search.AccountNum());
        txtAccount->setText(search.Company());
        txtRoomClassId->setText(QStringLiteral("A"));
        txtRoom->setText(outRoom);
    } else {
        // A confined patient needs the admission search made in BeforeLoad; without it the look-up
        // throws instead of returning.
        if (!m_search)
            throw std::runtime_error("The admission search is not available on this workstation. Please choose "
                                     "another patient type or ask the administrator to install it.");
        if (!m_search->ValidateAdmission(text)) return;
        const platform::AdmissionRecord& a = m_search->Admission();
        txtHospNum->setText(a.HospitalNumber);
        txtIdNumber->setText(a.Idnumber);
        txtLName->setText(name(a.Patient.LastName, a.Patient.FirstName, a.Patient.MiddleName));
        txtSex->setText(a.Patient.Sex);
        // The age is computed from the birth date written as MM/dd/yyyy; a missing birth date is
        // passed as an empty string.
        txtAge->setText(modGlobal::ComputeAge(
            a.Patient.BirthDate.isNull() ? QString() : a.Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy"))));
        txtStatus->setText(a.Patient.CivilStatus.Description);
        txtRoomClassId->setText(a.Room.RoomClassID);
        txtRoom->setText(a.Room.Name);
    }
    patientFound();
}

// Every path returns true; the global outpatient search fills the boxes only when the cash-search
// flag is off and the name is found.
bool frmBackLogEntry::Search_RegisteredOPD() {
    auto& g = G();
    g.gblnDisplayEventsOn = false;
    if (g.gblnCashSearch) return true;
    if (!gobjOutpatientSearch().ValidatePatient(vb::Trim(txtLName->text()))) return true;
    const clsOutpatientSearch& s = gobjOutpatientSearch();
    txtHospNum->setText(s.HospitalNumber());
    // The id number wraps the hospital number in "T" and "C".
    txtIdNumber->setText(QStringLiteral("T") + s.HospitalNumber() + QStringLiteral("C"));
    txtLName->setText(s.LastName() + QStringLiteral(", ") + s.FirstName() + QStringLiteral(" ") + s.MiddleName());
    txtLName->setReadOnly(true);
    txtSex->setText(s.Sex());
    txtAge->setText(s.Age());
    const QString word = patients::CivilStatusWord(s.CivilStatus());
    // Unlike txtLName_Enter, an unknown status code leaves the status box unchanged.
    if (!word.isEmpty()) txtStatus->setText(word);
    return true;
}

// ---- doctor

void frmBackLogEntry::txtDoctorID_Change() {
    // Code "0" means a doctor who is not on the list: the name is cleared and opened for typing.
    // Any other code locks the name and keeps its text.
    if (txtDoctorID->text() == QLatin1String("0")) {
        txtDoctorName->clear();
        txtDoctorName->setEnabled(true);
        if (txtDoctorName->isVisible()) txtDoctorName->setFocus();
    } else {
        txtDoctorName->setEnabled(false);
    }
}

void frmBackLogEntry::txtDoctorID_Enter() {
    // The code "0" skips the look-up; in every case the keyboard moves on.
    if (txtDoctorID->text() != QLatin1String("0")) {
        auto& search = G().gobjCodeSearch;
        if (!search) throw std::runtime_error("The doctor search is not available on this workstation.");
        search->setSearchMode(true);
        if (search->SearchListing(txtDoctorID->text(), platform::CodeSearch::Doctor)) {
            const platform::Record& d = search->DoctorRecord();
            // A match sets the name as "DR. first last" and replaces the typed code with the
            // record's ResultCode.
            txtDoctorName->setText(QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + QStringLiteral(" ") +
                                   d.text(QStringLiteral("LastName")));
            txtDoctorID->setText(d.text(QStringLiteral("ResultCode")));
        }
    }
    focusNextChild();
}

void frmBackLogEntry::cmdBrowseDoctor_Click() {
    // Browsing is ignored while the code is "0", so a typed name is not overwritten.
    if (txtDoctorID->text() == QLatin1String("0")) return;
    auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("The doctor search is not available on this workstation.");
    search->setSearchMode(true);
    // Browses the whole listing with an empty key; the name is written as "last,first", unlike the
    // "DR." form used by Enter.
    if (search->SearchListing(QString(), platform::CodeSearch::Doctor)) {
        const platform::Record& d = search->DoctorRecord();
        txtDoctorID->setText(d.text(QStringLiteral("ResultCode")));
        txtDoctorName->setText(d.text(QStringLiteral("LastName")) + QStringLiteral(",") + d.text(QStringLiteral("FirstName")));
    } else if (search->Cancelled()) {
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    }
    // The grid is enabled whether or not a doctor was picked.
    EnableTable();
}

bool frmBackLogEntry::txtDoctorID_Validate() {
    // The code passes when vb::IsNumeric accepts it, which includes "0"; otherwise the message
    // explains the zero-and-name route.
    if (vb::IsNumeric(txtDoctorID->text())) return true;
    platform::msgBox(QStringLiteral("DoctorID should only be numeric. \r\nTo input doctors that are not in the list, \r\n"
                                    "please type zero(0) to Doctor`s Code, then type in the doctor`s name."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Invalid DoctorID"));
    return false;
}

bool frmBackLogEntry::txtDoctorName_Validate() {
    // The typed name is only checked for being non-empty.
    if (!txtDoctorName->text().isEmpty()) return true;
    platform::msgBox(QStringLiteral("You have to fill-up doctor name first."), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Incomplete data"));
    return false;
}

void frmBackLogEntry::txtORNum_Enter() { EnableTable(); }

// ---- package (hidden: the boxes exist, nothing shows them)

void frmBackLogEntry::txtPackageCode_Enter() {
    // When the package is not found, the code box is left as typed and the keyboard stays.
    const auto package = charging::LookUpPackage(txtPackageCode->text());
    if (!package) return;
    txtPackageCode->setText(package->code);
    txtPackageName->setText(package->name);
    ExpandPackage();
    focusNextChild();
}

void frmBackLogEntry::ExpandPackage() {
    auto found = charging::PackageMembers(*txtPackageCode);
    if (!found) return;
    platform::Recordset& members = *found;
    // Each member is added as the user adds an exam (the same look-up, rate, surcharge and STAT
    // rules), one row each below the header in the package's order, with the package's specimen.
    platform::EntryGrid& g = *grdInput;
    // Rows are filled from row 1, under the header; a row counts only when its member is accepted.
    // With members A, B (not found) and C, A goes to row 1, B is tried on row 2 and cleared, and C
    // takes row 2.
    int row = 1;
    for (; !members.eof(); members.moveNext()) {
        const QString memberId = vb::Trim(members.text(QStringLiteral("ExamID")));
        // The grid grows so that the current row exists, with the header as one more row.
        if (g.Rows() < row + 1) g.setRows(row + 1);
        g.setRow(row);
        g.setCol(col::Code);
        // AddExam works on the current row and the Code column, so setRow and setCol must come
        // first; success is judged by the code cell holding the member's id afterwards.
        pricing().AddExam(memberId);
        if (vb::Trim(g.Get_CellText(row, col::Code)) != memberId) {
            // Not found: the member is passed over.
            g.setCellText(row, col::Code, QString());
            continue;
        }
        g.setCellText(row, col::SpecimenID, members.text(QStringLiteral("SpecimenID")));
        g.setCellText(row, col::Specimen, members.text(QStringLiteral("Specimen")));
        ++row;
    }
    // The grid ends with one blank row after the members: two accepted members leave row at 3 and
    // the grid at 4 rows.
    if (g.Rows() < row + 1) g.setRows(row + 1);
    g.setCol(col::Code);
    // The package code is locked once its members are expanded.
    txtPackageCode->setEnabled(false);
}

// ---- save and print

posting::SlipHeader frmBackLogEntry::PatientHeader() const {
    posting::SlipHeader h;
    h.hospitalNumber = txtHospNum->text();
    h.room = txtRoom->text();
    h.doctorCode = txtDoctorID->text();
    h.doctorName = txtDoctorName->text();
    h.orNumber = txtORNum->text();
    // Forwarding to OP-SERVICE is stored as 1 or 0.
    h.forwardService = chkService->isChecked() ? 1 : 0;
    h.patientName = txtLName->text();
    return h;
}

QString frmBackLogEntry::patientRoom() const { return txtRoom->text(); }

QString frmBackLogEntry::patientRoomClass() const {
    // Rates follow the class the patient look-up set.
    return vb::Trim(txtRoomClassId->text());
}

QString frmBackLogEntry::patientFeeRoomClass() const {
    // A fee room class exists only for confined patients with an admission search; every other
    // case gives an empty string.
    return optPatientType[2]->isChecked() && m_search ? m_search->Admission().Room.RoomClassID : QString();
}

QString frmBackLogEntry::patientIdNumber() const { return txtIdNumber->text(); }

QString frmBackLogEntry::TakeNumber() {
    // A CS # of 1234 gives "M1234L", the same key ReadyToSave checks. The name is kept here so the
    // slip prints the name held at numbering.
    m_requestKey = QStringLiteral("M") + txtCSNum->text() + QStringLiteral("L");
    m_savedPatientName = txtLName->text();
    return m_requestKey;
}

bool frmBackLogEntry::ReadyToSave() {
    auto refuse = [](const QString& text, QWidget* focus) {
        platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Incomplete data"));
        // Focus is moved only to a box that is visible and enabled.
        if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus();
        return false;
    };
    if (vb::Trim(txtHospNum->text()).isEmpty() || vb::Trim(txtIdNumber->text()).isEmpty())
        return refuse(QStringLiteral("Please find the patient first: type the name in Patient Name and press Enter."), txtLName);
    // The doctor is missing when the code is empty, or when it is "0" and no name was typed.
    if (vb::Trim(txtDoctorID->text()).isEmpty() ||
        (txtDoctorID->text() == QLatin1String("0") && vb::Trim(txtDoctorName->text()).isEmpty()))
        return refuse(QStringLiteral("Please give the doctor first (a doctor code, or 0 and the doctor's name)."), txtDoctorID);
    if (txtCSNum->text().isEmpty())
        return refuse(QStringLiteral("Please type the charge slip number of the paper request in CS #."), txtCSNum);
    // Only rows under another IDNum count, so the same visit may reuse its own key.
    const QString key = QStringLiteral("M") + txtCSNum->text() + QStringLiteral("L");
    bool usedElsewhere = false;
    try {
        usedElsewhere = !db().query(QStringLiteral("SELECT TOP 1 IDNum FROM LABORATORY..tbLabMaster WHERE RefNum = ? AND "
                                                   "IDNum <> ?"),
                                    {key, vb::Trim(txtIdNumber->text())})
                             .eof();
    } catch (const platform::DatabaseError& e) {
        // A database error refuses the save with its description and moves no focus.
        platform::msgBox(QStringLiteral("Unable to Save Data!\n\n") + e.description(), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical, QStringLiteral("Save Error"));
        return false;
    }
    if (usedElsewhere)
        return refuse(QStringLiteral("The charge slip number %1 is already saved for another patient's visit. Please check "
                                     "the CS # on the paper request.")
                          .arg(txtCSNum->text()),
                      txtCSNum);
    return true;
}

bool frmBackLogEntry::PrintChargeSlip() {
    const auto& g = G();
    // The slip's date and time come from the server's clock, not the workstation's.
    const QDateTime now =
        vb::CDate(db().query(QStringLiteral("SELECT getdate() as serverdate")).value(QStringLiteral("serverdate")));
    QVector<staging::StagedLine> lines;
    const platform::EntryGrid& grid = *grdInput;
    // Lines are read from row 1 up to the first empty code; rows after a blank one are not
    // printed.
    for (int r = 1; r <= grid.Rows() - 1; ++r) {
        const QString code = grid.Get_CellText(r, col::Code);
        if (code.isEmpty()) break;
        const QString qty = vb::Trim(grid.Get_CellText(r, col::Qty));
        const double q = vb::Val(qty);
        // A whole quantity goes as an integer and any other as a double: a Qty of "2" gives 2 and
        // "1.5" gives 1.5.
        lines.append({code, grid.Get_CellText(r, col::Exam), q == double(qint64(q)) ? QVariant(qint64(q)) : QVariant(q),
                      MarkUpEngine::cellNumber(grid.Get_CellText(r, col::Amount)), QString()});
        // A row with a reader adds a second, professional-fee line: quantity 1 and the Fee cell
        // rounded to 2 places.
        const QString reader = vb::Trim(grid.Get_CellText(r, col::Reader));
        if (reader.isEmpty()) continue;
        // A reader who is not on the doctor list has no fee line.
        platform::Recordset d = db().query(
            QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {reader});
        if (d.eof()) continue;
        lines.append({staging::ReaderItemCode(reader),
                      d.text(QStringLiteral("LastName")) + QStringLiteral(",") + d.text(QStringLiteral("FirstName")), qint64(1),
                      MarkUpEngine::cellNumber(grid.Get_CellText(r, col::Fee)).rounded(2), staging::kProfessionalFee});
    }
    const QString user = currentUser().Employeecode();
    // The lines are staged under the current user's employee code before the report opens.
    staging::StageChargeSlip(user, lines);
    staging::StagedSlipParameters p;
    p.patientName = m_savedPatientName;
    p.accountNumber = txtAccountNum->text();
    p.hospitalNumber = txtHospNum->text();
    p.documentNumber = m_requestKey;
    p.room = txtRoom->text();
    p.doctor = txtDoctorName->text();
    p.age = txtAge->text();
    p.idNumber = txtHospNum->text();  // the hospital number again, as the slip always showed it
    p.medTech = modGlobal::GetMedTechName();
    p.date = now.toString(QStringLiteral("MM/dd/yyyy"));
    p.title = g.gstrTitle;
    p.address = g.gstrAddress;
    p.sex = txtSex->text();
    p.civilStatus = txtStatus->text();
    p.time = now.toString(QStringLiteral("hh:mm:ss AP"));
    p.user = user;
    p.tinNo = g.gstrTinNo;
    p.forwarding = chkService->isChecked() ? QStringLiteral("OP-SERVICE") : QString();
    // The report is looked up in the program folder; if it does not open, nothing is shown and
    // false is returned.
    if (!modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\") + staging::kStagedSlipReport,
                                      QStringLiteral("Laboratory"), p.positional()))
        return false;
    // Read before it goes to the printer: a failing read is the print-out's failure, said with the
    // request that stands.
    modGlobal::ReadCurrentReport();
    // The result of the print-out is the result of PrintChargeSlip.
    return modGlobal::ShowCrystalReport(false, QStringLiteral("MANUAL REQUEST ENTRY CHARGESLIP PRINTOUT"), true);
}

// ---- keys

bool frmBackLogEntry::PatientKey(QObject* watched, QKeyEvent& key) {
    // Returning true swallows the key; returning false lets the box handle it.
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (watched == txtLName) {
        if (enter) {
            platform::runInSession([this] { txtLName_Enter(); });
            return true;
        }
        const QString t = key.text();
        // Printable single characters typed into an editable name are inserted in upper case; text
        // of any other length is left to the box.
        if (!txtLName->isReadOnly() && t.size() == 1 && t[0].isPrint()) {
            txtLName->insert(t.toUpper());
            return true;
        }
    }
    if (watched == txtDoctorID && enter) {
        platform::runInSession([this] { txtDoctorID_Enter(); });
        return true;
    }
    // Enter in these controls only moves the keyboard to the next control.
    if ((watched == txtDoctorName || watched == txtCSNum || watched == cboTransplant || watched == cboDialysis) && enter) {
        focusNextChild();
        return true;
    }
    if (watched == txtORNum && enter) {
        platform::runInSession([this] { txtORNum_Enter(); });
        return true;
    }
    // Tab out of OR # shows the exams' grid as Enter does, and then goes on to it: without the
    // step the grid stayed hidden and Tab passed it by.
    if (watched == txtORNum && key.key() == Qt::Key_Tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        platform::runInSession([this] { txtORNum_Enter(); });
        // False lets the Tab go on, so focus reaches the grid once it is shown.
        return false;
    }
    // The package box is hidden, so this only runs if something shows it.
    if (watched == txtPackageCode && enter) {
        platform::runInSession([this] { txtPackageCode_Enter(); });
        return true;
    }
    return false;
}

}  // namespace lab
