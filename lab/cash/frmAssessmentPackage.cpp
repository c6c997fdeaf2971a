/*
 * Builds the package assessment window and defines the posting variant its save uses. Entry
 * follows the Enter key, which eventFilter catches. A patient lookup for the checked patient type
 * fills the read-only fields, then the doctor code, then the package code. ExpandPackage turns
 * that code into one grid row per member exam, priced by the rate letter kept in the hidden
 * txtRoomClassId. SavePackageAssessment reads the grid down to the first blank code and passes the
 * rows and a header taken from the form to the posting engine, which gets its charge-slip number
 * through a callback. m_gross, m_saved and m_number are shared by expansion, save, print and the
 * amount labels.
 */
#include "lab/cash/frmAssessmentPackage.h"

#include "lab/cash/listgrid.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/charging/StagedChargeSlip.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/pricing/clsLoadExam.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {
namespace {

using posting::Arg;
using posting::ArgSource;
using posting::PostingVariant;
using posting::Step;

// A price as plain number text: digits, a point before any decimals, no grouping.
QString packagePriceText(const platform::Money& m) {
    // Trailing zeros after the point go, then a bare point. A text such as 150.00 becomes 150 and
    // 12.50 becomes 12.5. The contains check keeps a text without a point, such as 100, from
    // losing its zeros.
    QString t = m.toString();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
}

}  // namespace

// The same single step serves single exams and profiles, so every member of the package, whatever
// its kind, is posted as one assessment line.
posting::PostingVariant cash::packageAssessmentVariant() {
    // a makes an argument the engine fills from its header or row data, with the trimmed flag as
    // the second value; k makes a constant argument carrying v unchanged.
    auto a = [](Arg arg, bool trimmed = false) { return ArgSource{arg, trimmed, {}}; };
    auto k = [](const QVariant& v) { return ArgSource{Arg::Const, false, v}; };
    PostingVariant v;
    v.name = QStringLiteral("Package assessment");
    v.singleSteps = {Step::AssessmentLine};
    v.profileSteps = {Step::AssessmentLine};  // a profile in a package is one line, as priced
    // The list is positional and follows the procedure's parameters in call order. Inserting or
    // moving one entry shifts every later value onto another parameter. The list holds 22 entries,
    // three of them constants.
    v.commands[Step::AssessmentLine] = {
        QStringLiteral("Laboratory..LAB_AssessmentEntry"),
        {a(Arg::PatientName, true), a(Arg::ExamCode, true), a(Arg::Amount), a(Arg::User), a(Arg::WorkstationDateTime),
         a(Arg::LineNumber), k(qint64(1)), a(Arg::DoctorCode, true), a(Arg::Empty), k(QStringLiteral("0")), a(Arg::Empty),
         a(Arg::Empty), a(Arg::TransplantText), a(Arg::DialysisText), a(Arg::HospitalNumber, true), a(Arg::ChargeSlip),
         a(Arg::IdNumber, true), k(QStringLiteral("LB")), a(Arg::DoctorName), a(Arg::Empty), a(Arg::Empty),
         a(Arg::ForwardService)}};
    // The header describes these two settings as follows: the lines end at the first row with an
    // empty code, and a member priced at zero gets no line. SavePackageAssessment also stops at
    // the first blank code.
    v.emptyCode = PostingVariant::EmptyCode::EndsRows;
    v.zeroAmount = PostingVariant::ZeroAmount::Skipped;
    // The assessment number follows this prefix in the audit line, which is why it ends in a
    // space.
    v.auditPrefix = QStringLiteral("SAVE ASSESSMENT PACKAGE ");
    // The audit line is part of the assessment's transaction: without it nothing stands.
    v.auditAt = PostingVariant::AuditAt::InTransaction;
    // The number of the charge-slip series stays used once taken (ChargeSlipNumbers.h): the message
    // says so when one was taken, and that nothing else of the assessment was saved.
    v.failureMessage = QStringLiteral(
        "Unable to Save Data! Nothing of the assessment was saved%1. The rows stay on the table, to be saved again.");
    // Its leading space and parentheses let it drop straight into the %1 after "was saved" in the
    // failure message; its own %1 takes the number.
    v.numberStaysUsed = QStringLiteral(" (the charge-slip number %1, taken for it, stays used: the next save takes a new one)");
    v.failureRolledBackText = true;
    v.failureTitle = QStringLiteral("Save Error");
    return v;
}

// Hands runWindow a factory for the private constructor; callers reach the window only through
// this reference.
frmAssessmentPackage& frmAssessmentPackage::instance() {
    return runWindow<frmAssessmentPackage>([] { return new frmAssessmentPackage(); });
}

// Builds the layout from top to bottom: the header band with the forward-result check, the
// greeting, the patient types, the patient grid, the exam table, the amounts and the buttons. Then
// it wires the key filter and the leave rule on the doctor's name.
frmAssessmentPackage::frmAssessmentPackage() {
    setObjectName(QStringLiteral("frmAssessmentPackage"));
    setWindowTitle(QStringLiteral("Package Deal Assessment Entry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    modGlobal::FillBackground(band, QColor(0x65, 0xA5, 0xFC));
    auto* bl = new QHBoxLayout(band);
    auto* title = new QLabel(QStringLiteral("Package Request Entry"), band);
    title->setObjectName(QStringLiteral("lblHeader(0)"));
    title->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 15.75, true));
    bl->addWidget(title, 1);
    chkService = new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), band);
    chkService->setObjectName(QStringLiteral("chkService"));
    bl->addWidget(chkService);
    root->addWidget(band);
    lblToday = new QLabel(this);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    root->addWidget(lblToday);

    // Alt+P belongs to Save/Print and Alt+C to Cancel: the frame carries no access key and the
    // confined patients take Alt+F (a second control with a button's letter kept it from being pressed).
    auto* types = new QGroupBox(QStringLiteral("Patient Type"), this);
    types->setObjectName(QStringLiteral("fraPatientType"));
    auto* tl = new QHBoxLayout(types);
    const char* typeCaptions[] = {"&Walk-In Patients", "&OPD/Regular Patients", "Con&fined Patients"};
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = new QRadioButton(QString::fromLatin1(typeCaptions[i]), types);
        optPatientType[i]->setObjectName(QStringLiteral("optPatientType(%1)").arg(i));
        tl->addWidget(optPatientType[i]);
        // Only the button that turns on acts, so one change of type clears the entry once and not
        // a second time for the button that turns off.
        connect(optPatientType[i], &QRadioButton::toggled, this, platform::inSession([this, i](bool on) {
            if (on) platform::runInSession([this, i] { optPatientType_Click(i); });
        }));
    }
    root->addWidget(types);

    auto* patient = new QGroupBox(this);
    patient->setObjectName(QStringLiteral("fraPatient"));
    auto* pg = new QGridLayout(patient);
    // Creates the line edit in the patient frame, stores it through the member reference and
    // returns it, so the call can sit inside addWidget.
    auto box = [&](QLineEdit*& e, const char* name, bool locked) {
        e = new QLineEdit(patient);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(locked);
        return e;
    };
    auto caption = [&](const char* text) { return new QLabel(QString::fromLatin1(text), patient); };
    pg->addWidget(caption("Patient"), 0, 0);
    pg->addWidget(box(txtLName, "txtLName", false), 0, 1, 1, 3);
    modGlobal::InstallUpperCaseTyping(txtLName);
    pg->addWidget(caption("Transaction No. :"), 0, 4);
    pg->addWidget(box(txtHospNum, "txtHospNum", true), 0, 5);
    pg->addWidget(caption("Sex"), 1, 0);
    pg->addWidget(box(txtSex, "txtSex", true), 1, 1);
    pg->addWidget(caption("Age"), 1, 2);
    pg->addWidget(box(txtAge, "txtAge", true), 1, 3);
    pg->addWidget(caption("Status"), 1, 4);
    pg->addWidget(box(txtStatus, "txtStatus", true), 1, 5);
    // These stay out of the grid and hidden. They only carry the patient's ID number for the save
    // and the rate letter that ExpandPackage reads.
    box(txtIdNumber, "txtIdNumber", true)->hide();
    box(txtRoomClassId, "txtRoomClassId", true)->hide();
    pg->addWidget(caption("Doctor :"), 2, 0);
    pg->addWidget(box(txtDoctorID, "txtDoctorID", false), 2, 1);
    cmdBrowseDoctor = new QPushButton(QStringLiteral("..."), patient);
    cmdBrowseDoctor->setObjectName(QStringLiteral("cmdBrowseDoctor"));
    pg->addWidget(cmdBrowseDoctor, 2, 2);
    pg->addWidget(box(txtDoctor, "txtDoctor", false), 2, 3, 1, 3);
    modGlobal::InstallUpperCaseTyping(txtDoctor);
    // Stays disabled until a 0 typed in the doctor code opens it for a doctor entered by name.
    txtDoctor->setEnabled(false);
    pg->addWidget(caption("Transplant :"), 3, 0);
    cboTransplant = new QComboBox(patient);
    cboTransplant->setObjectName(QStringLiteral("cboTransplant"));
    pg->addWidget(cboTransplant, 3, 1);
    pg->addWidget(caption("Dialysis"), 3, 2);
    cboDialysis = new QComboBox(patient);
    cboDialysis->setObjectName(QStringLiteral("cboDialysis"));
    pg->addWidget(cboDialysis, 3, 3);
    pg->addWidget(caption("Request Type:"), 3, 4);
    cboStat = new QComboBox(patient);
    cboStat->setObjectName(QStringLiteral("cboStat"));
    pg->addWidget(cboStat, 3, 5);
    pg->addWidget(caption("Package "), 4, 0);
    pg->addWidget(box(txtPackageCode, "txtPackageCode", false), 4, 1);
    modGlobal::InstallUpperCaseTyping(txtPackageCode);
    cmdBrowse = new QPushButton(QStringLiteral("..."), patient);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    pg->addWidget(cmdBrowse, 4, 2);
    pg->addWidget(box(txtPackageName, "txtPackageName", true), 4, 3, 1, 3);
    // Labels 0 to 2 stay hidden in the patient frame; the amount loop below moves 3 to 5 under the
    // table.
    for (int i = 0; i < 6; ++i) {
        lblRequestEntry[i] = new QLabel(patient);
        lblRequestEntry[i]->setObjectName(QStringLiteral("lblRequestEntry(%1)").arg(i));
        if (i < 3) lblRequestEntry[i]->hide();
    }
    root->addWidget(patient);

    grdInput = new QTableWidget(this);
    grdInput->setObjectName(QStringLiteral("grdInput"));
    // Only ExpandPackage fills the table; codes and prices cannot be typed over.
    grdInput->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput->setMinimumSize(modGlobal::TwipsToPixels(8200), modGlobal::TwipsToPixels(2800));
    root->addWidget(grdInput, 1);

    auto* amounts = new QHBoxLayout;
    // Pairs each label index with its caption, so the row reads gross, discount, net while the
    // indices run 5, 3, 4.
    const std::pair<int, const char*> amountCaptions[] = {{5, "Gross Amount"}, {3, "Discount"}, {4, "Net Amount"}};
    for (const auto& [index, text] : amountCaptions) {
        amounts->addWidget(new QLabel(QString::fromLatin1(text), this));
        // The label was created in the patient frame. It is reparented to the dialog before it
        // joins the amount row.
        lblRequestEntry[index]->setParent(this);
        lblRequestEntry[index]->setFrameShape(QFrame::Panel);
        lblRequestEntry[index]->setFrameShadow(QFrame::Sunken);
        lblRequestEntry[index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblRequestEntry[index]->setMinimumWidth(modGlobal::TwipsToPixels(1400));
        lblRequestEntry[index]->show();
        amounts->addWidget(lblRequestEntry[index]);
    }
    amounts->addStretch();
    root->addLayout(amounts);

    auto* buttons = new QHBoxLayout;
    const char* buttonCaptions[] = {"Save/&Next", "Sa&ve/Exit", "Save/&Print", "E&xit"};
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogSaveButton, QStyle::SP_DialogApplyButton,
                                               QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton};
    buttons->addStretch();
    for (int i = 0; i < 4; ++i) {
        cmdRequestEntry[i] = new QPushButton(style()->standardIcon(pictures[i]), QString::fromLatin1(buttonCaptions[i]), this);
        cmdRequestEntry[i]->setObjectName(QStringLiteral("cmdRequestEntry(%1)").arg(i));
        // With autoDefault off, a focused button does not become the dialog's default.
        cmdRequestEntry[i]->setAutoDefault(false);
        connect(cmdRequestEntry[i], &QPushButton::clicked, this, platform::inSession([this, i] { cmdRequestEntry_Click(i); }));
        buttons->addWidget(cmdRequestEntry[i]);
    }
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdBrowseDoctor, &QPushButton::clicked, this, platform::inSession([this] { cmdBrowseDoctor_Click(); }));

    // Key presses in these widgets pass through eventFilter first, which decides what Enter does
    // in each.
    for (QWidget* w : {static_cast<QWidget*>(txtLName), static_cast<QWidget*>(txtDoctorID), static_cast<QWidget*>(txtDoctor),
                       static_cast<QWidget*>(txtPackageCode), static_cast<QWidget*>(cboTransplant),
                       static_cast<QWidget*>(cboDialysis)})
        w->installEventFilter(this);

    // Save/Next, Save/Exit and Save/Print stay off until EnableEntry runs for an accepted package
    // code.
    for (int i = 0; i < 3; ++i) cmdRequestEntry[i]->setEnabled(false);
    cboTransplant->setEnabled(false);
    cboDialysis->setEnabled(false);
    // Signals are blocked so that checking the default type does not run optPatientType_Click and
    // ClearEntry during construction.
    optPatientType[0]->blockSignals(true);
    optPatientType[0]->setChecked(true);
    optPatientType[0]->blockSignals(false);
    // The doctor's name left empty is said when the box is left, and before a save acts while the box
    // has the keyboard; leaving for Cancel or Exit asks nothing.
    OnLeave(
        txtDoctor,
        [this] {
            if (!vb::Trim(txtDoctor->text()).isEmpty()) return true;
            platform::msgBox(QStringLiteral("You have to fill-up doctor name first."), platform::MsgButtons::OK,
                             platform::MsgIcon::Information, QStringLiteral("Incomplete data"));
            return false;
        },
        {cmdCancel, cmdRequestEntry[3]});
}

// Setup runs only on the first show after each opening. closeEvent clears m_loaded, so the next
// opening creates a new admission search and resets the table and the amounts.
void frmAssessmentPackage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    platform::runInSession([this] {
        auto& g = G();
        // Without components no admission search exists, and txtLName_Enter throws for confined
        // patients.
        if (g.components) {
            m_admissionSearch = std::shared_ptr<platform::AdmissionSearch>(g.components->createAdmissionSearch());
            m_admissionSearch->InitConnection(g.gcnnMain, g.gstrMtsServerName);
        }
        Initialize_TableInput();
        showAmounts();
    });
}

// Refills the three choice boxes with their first item selected. Resets the table to one empty row
// of six columns; the widths are in twips and converted to pixels.
void frmAssessmentPackage::Initialize_TableInput() {
    lblToday->setText(modGlobal::GetHolidayGreeting());
    cboTransplant->clear();
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    cboTransplant->setCurrentIndex(0);
    cboDialysis->clear();
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    cboDialysis->setCurrentIndex(0);
    cboStat->clear();
    cboStat->addItems({QStringLiteral("Routine"), QStringLiteral("Stat")});
    cboStat->setCurrentIndex(0);
    // clear() also drops the header labels, so they are set again below.
    grdInput->clear();
    grdInput->setColumnCount(6);
    grdInput->setRowCount(1);
    grdInput->setHorizontalHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Exam"), QStringLiteral("Sp.ID"),
                                         QStringLiteral("Specimen"), QStringLiteral("Amount")});
    const int widths[] = {150, 500, 4000, 500, 1500, 1000};
    for (int c = 0; c < 6; ++c) grdInput->setColumnWidth(c, modGlobal::TwipsToPixels(widths[c]));
}

void frmAssessmentPackage::showAmounts() {
    lblRequestEntry[5]->setText(vb::Format(m_gross, QStringLiteral("0.00")));
    lblRequestEntry[3]->setText(vb::Format(m_discount, QStringLiteral("0.00")));
    lblRequestEntry[4]->setText(vb::Format(m_gross - m_discount, QStringLiteral("0.00")));
}

// Returns the window to a blank entry: table reset, patient and package fields emptied and
// unlocked, amounts zeroed, save buttons off. m_number is kept, so AssessmentNumber still gives
// the last number taken.
void frmAssessmentPackage::ClearEntry() {
    Initialize_TableInput();
    for (QLineEdit* e : {txtAge, txtHospNum, txtIdNumber, txtSex, txtStatus, txtLName, txtPackageCode, txtPackageName,
                         txtDoctor, txtDoctorID})
        e->clear();
    for (int i = 0; i < 3; ++i) lblRequestEntry[i]->clear();
    m_gross = 0;
    m_saved = false;
    // The labels are written directly instead of through showAmounts.
    for (int i : {3, 4, 5}) lblRequestEntry[i]->setText(QStringLiteral("0.00"));
    for (int i = 0; i < 3; ++i) cmdRequestEntry[i]->setEnabled(false);
    txtLName->setReadOnly(false);
    if (txtLName->isVisible()) txtLName->setFocus();
    txtPackageCode->setReadOnly(false);
    txtPackageCode->setEnabled(true);
}

// Any change of patient type discards the whole entry, because the patient lookup and the rate
// letter depend on the type.
void frmAssessmentPackage::optPatientType_Click(int) { ClearEntry(); }

// Locks the name box so the found patient stays on the form until ClearEntry. priceClass goes into
// the hidden txtRoomClassId, which ExpandPackage reads as the rate letter.
void frmAssessmentPackage::setPatient(const QString& hospitalNumber, const QString& idNumber, const QString& name,
                                      const QString& sex, const QString& age, const QString& civilStatus,
                                      const QString& priceClass) {
    txtHospNum->setText(hospitalNumber);
    txtIdNumber->setText(idNumber);
    txtLName->setText(name);
    txtLName->setReadOnly(true);
    txtSex->setText(sex);
    txtAge->setText(age);
    txtStatus->setText(civilStatus);
    txtRoomClassId->setText(priceClass);
}

// Opens the doctor and transplant/dialysis controls, which stay disabled from construction until a
// patient lookup has run.
void frmAssessmentPackage::openDoctorStep() {
    cboTransplant->setEnabled(true);
    cboDialysis->setEnabled(true);
    cmdBrowseDoctor->setEnabled(true);
    txtDoctorID->setEnabled(true);
    if (txtDoctorID->isVisible()) txtDoctorID->setFocus();
}

// Walk-in patients go through the cash search and OPD/regular patients through the regular search;
// both get rate letter A. Confined patients go through the admission search, and the room's class
// ID becomes the rate letter.
void frmAssessmentPackage::txtLName_Enter() {
    const QString text = vb::Trim(txtLName->text());
    if (optPatientType[0]->isChecked() || optPatientType[1]->isChecked()) {
        clsCashPatientSearch cash;
        clsRegularPatientSearch regular;
        // Both searches are constructed so that one reference can read the found patient whichever
        // type is checked; only the one for the checked type is validated.
        clsPatientMasterSearch& found = optPatientType[0]->isChecked() ? static_cast<clsPatientMasterSearch&>(cash)
                                                                        : static_cast<clsPatientMasterSearch&>(regular);
        const bool ok = optPatientType[0]->isChecked() ? cash.ValidatePatient(text, true)
                                                       : regular.ValidatePatient(QStringLiteral("1"), text, true);
        // A failed lookup leaves the fields as they were and the doctor step closed.
        if (!ok) return;
        setPatient(found.HospitalNumber(), found.Idnumber(),
                   found.LastName() + QStringLiteral(", ") + found.FirstName() + u' ' + found.MiddleName(), found.Sex(),
                   found.Age(), found.CivilStatus(), QStringLiteral("A"));
        openDoctorStep();
        return;
    }
    if (!m_admissionSearch) throw std::runtime_error("The admission search is not available.");
    if (!m_admissionSearch->ValidateAdmission(text)) return;
    const platform::AdmissionRecord& a = m_admissionSearch->Admission();
    // The patient is filled in only for an admission without a billing date and with OkeyLab set.
    // Otherwise the fields stay as they were and the doctor step opens.
    if (a.BillingDate.isNull() && a.OkeyLab) {
        setPatient(a.HospitalNumber, a.Idnumber,
                   a.Patient.LastName + QStringLiteral(", ") + a.Patient.FirstName + u' ' + a.Patient.MiddleName,
                   a.Patient.Sex, modGlobal::ComputeAge(a.Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy"))),
                   a.Patient.CivilStatus.Description, a.Room.RoomClassID);
    }
    openDoctorStep();
}

// On a hit the name becomes "DR. " plus the first and last name, the code box is replaced by the
// doctor's ResultCode, and focus moves on. Without a hit both boxes stay as typed.
void frmAssessmentPackage::txtDoctorID_Enter() {
    auto& search = *G().gobjCodeSearch;
    // The code search object is global and ExpandPackage also uses it, so its mode is set before
    // each search.
    search.setSearchMode(true);
    if (!search.SearchListing(txtDoctorID->text(), platform::CodeSearch::Doctor)) return;
    const platform::Record& d = search.DoctorRecord();
    txtDoctor->setText(QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + u' ' + d.text(QStringLiteral("LastName")));
    txtDoctorID->setText(d.text(QStringLiteral("ResultCode")));
    focusNextChild();
}

// eventFilter calls this for a typed 0 and swallows the key, so the 0 never reaches the code box.
void frmAssessmentPackage::txtDoctorID_Zero() {
    // A doctor who has no code is typed by name.
    txtDoctor->clear();
    txtDoctor->setEnabled(true);
    txtDoctor->setFocus();
}

// Runs the same doctor search as Enter, with the code box emptied first.
void frmAssessmentPackage::cmdBrowseDoctor_Click() {
    txtDoctorID->clear();
    txtDoctorID_Enter();
}

// Puts the cursor on the first row's Code column.
void frmAssessmentPackage::EnableEntry() {
    grdInput->setVisible(true);
    for (int i = 0; i < 3; ++i) cmdRequestEntry[i]->setEnabled(true);
    if (grdInput->rowCount() > 0) grdInput->setCurrentCell(0, 1);
}

// A code is accepted only when the lab code search returns a record with an exam name and the
// loaded exam's form is K. The code box then takes the record's LabExamID.
void frmAssessmentPackage::txtPackageCode_Enter() {
    const platform::Record record = modGlobal::SearchLabCode(1, txtPackageCode->text(), QStringLiteral("B"));
    if (record.isEmpty() || record.text(QStringLiteral("LabExam")).isEmpty()) {
        platform::msgBox(QStringLiteral("Invalid Package Code!"), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Invalid Code"));
        return;
    }
    clsLoadExam& exam = gobjLoadExam();
    exam.LoadExam(record.text(QStringLiteral("LabExamID")));
    if (exam.Form() != QLatin1String("K")) {
        platform::msgBox(QStringLiteral("You can only choose for Packaged exams."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Package Entry"));
        return;
    }
    txtPackageCode->setText(record.text(QStringLiteral("LabExamID")));
    txtPackageName->setText(record.text(QStringLiteral("LabExam")));
    // EnableEntry runs before ExpandPackage, so an expansion that finds unknown members can switch
    // the save buttons back off.
    EnableEntry();
    ExpandPackage();
    focusNextChild();
}

// First checks that the package has a profile row. It then lists the members through the
// procedure, looks each one up in the exam list and prices it from the column Rate plus the rate
// letter. For example, with letter B and member rates 300 and 450, it gives two rows and an
// m_gross of 750.
void frmAssessmentPackage::ExpandPackage() {
    const QString code = vb::Trim(txtPackageCode->text());
    // m_saved is cleared so that the newly chosen package can be saved.
    m_gross = 0;
    m_saved = false;
    platform::Connection& c = db();
    // The code is bound as a parameter; only the presence of a row is checked.
    if (c.query(QStringLiteral("Select * from Build_File..tbCoLabProfile Where ExamId = ?"), {code}).eof()) {
        platform::msgBox(QStringLiteral("Profile does not exists!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Message"));
        return;
    }
    platform::Recordset members = c.call(QStringLiteral("laboratory..LAB_Get_ExamProfiles"), {code});
    if (members.eof()) {
        platform::msgBox(QStringLiteral("There are no exams included in the package!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Message"));
        // The code box is emptied for another entry and stays enabled.
        txtPackageCode->clear();
        txtPackageCode->setFocus();
        return;
    }
    auto& search = *G().gobjCodeSearch;
    const QString priceClass = txtRoomClassId->text();
    QStringList missing;
    // Rows are collected first and written to the table only after every member has been found, so
    // a partial package is not shown.
    QVector<QStringList> rows;
    for (; !members.eof(); members.moveNext()) {
        const QString examId = vb::Trim(members.text(QStringLiteral("ExamID")));
        search.setSearchMode(true);
        if (!search.SearchListing(examId, platform::CodeSearch::LabExam)) {
            missing << examId;
            continue;
        }
        const platform::Record& r = search.LABExamRecord();
        platform::Money price;
        // Only one letter from A to D selects a rate column. The size check keeps a value such as
        // AB, which "ABCD" contains, out. Any other value leaves the default Money in price.
        if (priceClass.size() == 1 && QStringLiteral("ABCD").contains(priceClass))
            price = platform::Money::fromVariant(r.value(QStringLiteral("Rate") + priceClass));
        m_gross += price.toDouble();
        // Column 0 stays blank; the price is written as plain number text so the save and print
        // can read it back.
        rows.append({QString(), r.text(QStringLiteral("ResultCode")), r.text(QStringLiteral("LabExam")),
                     members.text(QStringLiteral("SpecimenID")), members.text(QStringLiteral("Specimen")), packagePriceText(price)});
    }
    // A member the exam list does not know would end the saved lines at its row without a word:
    // such a package is not offered for saving until the package is corrected.
    if (!missing.isEmpty()) {
        m_gross = 0;
        // A single blank row remains, so the save loop meets an empty code at row 0 and finds
        // nothing to save.
        grdInput->setRowCount(1);
        for (int c2 = 0; c2 < grdInput->columnCount(); ++c2) grdInput->setItem(0, c2, new QTableWidgetItem);
        for (int i = 0; i < 3; ++i) cmdRequestEntry[i]->setEnabled(false);
        showAmounts();
        platform::msgBox(QStringLiteral("The exam(s) %1 of the package are not in the exam list. Please correct the package "
                                        "first.")
                             .arg(missing.join(QStringLiteral(", "))),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Package Entry"));
        return;
    }
    grdInput->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c2 = 0; c2 < 6; ++c2) grdInput->setItem(r, c2, new QTableWidgetItem(rows[r][c2]));
    // Locks the code so that the rows stay tied to this package; ClearEntry enables it again.
    txtPackageCode->setEnabled(false);
    showAmounts();
}

// A missing item reads as empty text, which the save and print loops take as the end of the rows.
QString frmAssessmentPackage::cell(int row, int column) const {
    const QTableWidgetItem* item = grdInput->item(row, column);
    return item ? item->text() : QString();
}

// Collects the rows up to the first blank code, each with quantity 1 and the table's price text.
// It refuses an empty table or a package already saved, then builds the header from the form and
// posts through the engine. The number is taken only inside the callback the engine calls, and it
// is kept in m_number from then on.
bool frmAssessmentPackage::SavePackageAssessment() {
    QVector<posting::SlipRow> rows;
    for (int r = 0; r < grdInput->rowCount(); ++r) {
        if (vb::Trim(cell(r, 1)).isEmpty()) break;
        posting::SlipRow row;
        row.code = cell(r, 1);
        row.description = cell(r, 2);
        row.specimen = cell(r, 3);
        row.quantity = QStringLiteral("1");
        row.amount = cell(r, 5);
        rows.append(row);
    }
    if (rows.isEmpty()) {
        platform::msgBox(QStringLiteral("There are no exams to save. Please enter a package with its exams first."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Package Entry"));
        return false;
    }
    // m_saved is set only after a posted save; ClearEntry and each new expansion clear it.
    if (m_saved) {
        platform::msgBox(QStringLiteral("This package has already been saved as assessment %1.").arg(m_number),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Package Entry"));
        return false;
    }
    posting::SlipHeader header;
    header.patientName = txtLName->text();
    header.hospitalNumber = txtHospNum->text();
    header.idNumber = txtIdNumber->text();
    header.doctorCode = txtDoctorID->text();
    header.doctorName = txtDoctor->text();
    // The combo indices go as they are: 0 is Non-Transplant and None.
    header.transplant = cboTransplant->currentIndex();
    header.dialysis = cboDialysis->currentIndex();
    header.forwardService = chkService->isChecked() ? 1 : 0;
    const QString user = currentUser().Employeecode();
    posting::ChargePosting engine(cash::packageAssessmentVariant());
    const posting::PostingResult result = engine.SaveRequests(header, rows, [&user, this] {
        m_number = chargeslip::AllocateChargeSlip(false, user);
        return m_number;
    });
    // On failure, m_saved and the buttons stay as they were, so the same rows can be saved again.
    if (!result.posted) return false;
    m_saved = true;
    for (int i = 0; i < 3; ++i) cmdRequestEntry[i]->setEnabled(false);
    return true;
}

// Stages the table rows under the current user. It then opens Chargeslip.RPT with the slip title,
// the ID number and the assessment number, and shows the report only if it opened.
void frmAssessmentPackage::PrintStagedChargeSlip() {
    QVector<staging::StagedLine> lines;
    for (int r = 0; r < grdInput->rowCount(); ++r) {
        if (vb::Trim(cell(r, 1)).isEmpty()) break;
        // The price text is read back into Money; the quantity is 1 for each member.
        lines.append({cell(r, 1), cell(r, 2), qint64(1), platform::Money::fromVariant(cell(r, 5)), QString()});
    }
    staging::StageChargeSlip(currentUser().Employeecode(), lines);
    txtRoomClassId->setText(QStringLiteral("OPD"));
    const QString number = vb::Trim(m_number);
    if (modGlobal::OpenCrystalReport(QStringLiteral("Chargeslip.RPT"), QStringLiteral("LABORATORY"),
                                     {QStringLiteral("LABORATORY ASSESSMENT SLIP ") + number, vb::Trim(txtIdNumber->text()), number}))
        modGlobal::ShowCrystalReport(false, QStringLiteral("CASH PATIENT CHARGESLIP"), true);
}

// Exit closes without saving. The three save buttons save first and stop on failure. Save/Exit
// closes after saving, Save/Print prints, and Save/Next and Save/Print then clear the window for
// the next entry.
void frmAssessmentPackage::cmdRequestEntry_Click(int index) {
    if (index == 3) {
        close();
        return;
    }
    // A failed save keeps the window as it is, its rows included.
    if (!SavePackageAssessment()) return;
    if (index == 1) {
        close();
        return;
    }
    if (index == 2) {
        // The assessment is already committed at this point. A print failure is therefore reported
        // with the saved number, and the entry is still cleared.
        try {
            PrintStagedChargeSlip();
        } catch (const platform::DatabaseError& e) {
            platform::msgBox(QStringLiteral("The assessment %1 was saved, but its slip could not be printed: %2")
                                 .arg(m_number, e.description()),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        }
    }
    ClearEntry();
}

// The work step drops the admission search and clears m_loaded, so the next show creates them
// again.
void frmAssessmentPackage::closeEvent(QCloseEvent* event) {
    modGlobal::CloseWhenConfirmed(
        this, event,
        [] {
            return platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                    platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Message"),
                                    2) == platform::MsgResult::Yes;
        },
        {.work = [&] {
            m_admissionSearch.reset();
            m_loaded = false;
        }});
}

// Enter in the name, doctor code or package code box runs its lookup; in the other filtered
// widgets it moves the focus on. Either way the key is consumed, so the widget itself never
// receives Enter.
bool frmAssessmentPackage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            if (watched == txtLName) platform::runInSession([this] { txtLName_Enter(); });
            else if (watched == txtDoctorID) platform::runInSession([this] { txtDoctorID_Enter(); });
            else if (watched == txtPackageCode) platform::runInSession([this] { txtPackageCode_Enter(); });
            else focusNextChild();
            return true;
        }
        if (watched == txtDoctorID && key->text() == QLatin1String("0")) {
            txtDoctorID_Zero();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
