/*
 * Runs the cash-patient request window. The user picks a patient type, finds the patient by name,
 * picks a doctor, then enters exams into a grid that is priced row by row and totalled, and saves
 * the rows either as an assessment or as a paid request. The constructor builds, once, over the
 * same grid: a charging::ExamGrid for row editing, a RowPricing for repricing, and a MarkUpEngine
 * for the STAT, holiday and ER mark-ups. Each reaches back into the window's controls through
 * EntryHooks lambdas. Grid events and button clicks run in a platform session, so a failure ends
 * only that action. After a committed save the window may print the charge slip, then ResetEntry
 * clears the rows before it rereads the table set-up for the next patient.
 */
#include "lab/cash/frmAssessmentEntry.h"

#include "lab/cash/CashRates.h"
#include "lab/charging/AssessmentNumber.h"
#include "lab/charging/RequestWindowParts.h"
#include "lab/charging/StagedChargeSlip.h"
#include "lab/patients/clsOutpatientSearch.h"
#include "lab/patients/clsPatientSearch.h"
#include "lab/patients/patients.h"
#include "lab/pricing/clsLoadExam.h"
#include "lab/pricing/columns.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

namespace col = charging::col;
using platform::Money;

namespace {

// The mark-up engine's total stands for the window's one total (amounts and readers' fees).
class CashMarkUpHost : public MarkUpWidgets {
public:
    // The table arrives as a callback that the constructor binds to m_table, and the total as a
    // callback to UpdateTotal, so the engine reaches both through the window rather than holding
    // them.
    CashMarkUpHost(const Controls& controls, std::function<MarkUpTable&()> table, std::function<void()> total)
        : MarkUpWidgets(controls, std::move(table)), m_total(std::move(total)) {}
    // The engine's own total text is dropped: the window recomputes its single total from the
    // Amount and Fee columns, so readers' fees stay in the figure.
    void setBatchTotal(const QString&) override { m_total(); }

private:
    std::function<void()> m_total;
};

// Adapts the entry grid to the interface that modGlobal::IsDuplicateInGrid reads. It holds a
// reference to the grid, so it must not outlive it; AddExam keeps it on the stack for one call.
class GridAccess : public modGlobal::EntryGridAccess {
public:
    explicit GridAccess(platform::EntryGrid& g) : m_g(g) {}
    int Rows() const override { return m_g.Rows(); }
    QString Get_CellText(int row, int c) const override { return m_g.Get_CellText(row, c); }
    void setRow(int row) override { m_g.setRow(row); }

private:
    platform::EntryGrid& m_g;
};

// Two decimals with no grouping, so 1234.5 is written as "1234.50"; the price cells of the grid
// are kept in this form and read back as numbers.
QString priceText(Money m) { return vb::Format(m, QStringLiteral("#####.00")); }

// A number of a cell as the staging sends it: a whole number when it is one.
QVariant plainQuantity(const QString& text) {
    // Val reads the leading number of the trimmed text, so "2" gives 2, "1.5" gives 1.5, and an
    // empty or non-numeric cell gives 0.
    const double q = vb::Val(vb::Trim(text));
    // A value equal to its own truncation goes out as a 64-bit integer, so a quantity of 2 is
    // staged as 2 rather than 2.0.
    if (q == double(qint64(q))) return qint64(q);
    return q;
}

// Shown by grdInput_KeyPress once the grid, header and entry row included, holds twelve rows.
const QString kMaxRows = QStringLiteral("You have reached the maximum requests for this transaction.");

}  // namespace

// Hands runWindow a factory for the window; the window is kept for the run and Form_Load resets it
// on each showing.
frmAssessmentEntry& frmAssessmentEntry::instance() {
    return runWindow<frmAssessmentEntry>([] { return new frmAssessmentEntry(); });
}

// Order matters here: buildControls must run first because the hooks and mark-up controls capture
// widget pointers, and each helper object below is built after the one it takes by reference.
frmAssessmentEntry::frmAssessmentEntry() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmAssessmentEntry"));
    setWindowTitle(QStringLiteral("Assessment Entry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();

    // The rules fix how the shared ExamGrid behaves for this window; the fee rule by room class is
    // what hooks.roomClass feeds.
    charging::EntryRules rules;
    rules.patientType = QStringLiteral("O");  // every cash patient is priced as an out-patient
    rules.closingHour = 18;
    rules.nullSpecimen = QStringLiteral("NONE");
    rules.columns = 15;
    rules.backtickInGrid = false;
    rules.saveCheckColumn = col::Amount;
    rules.enteredToCode = {col::Price, col::Exam, col::SpecimenID};
    rules.fee = charging::EntryRules::Fee::RoomClass;

    charging::EntryHooks hooks;
    // Each hook routes a request from ExamGrid or RowPricing to a control of this window;
    // setBatchTotal ignores the passed text for the same reason CashMarkUpHost does.
    hooks.setToday = [this](const QString& t) { lblToday->setText(t); };
    hooks.setBatchTotal = [this](const QString&) { UpdateTotal(); };
    hooks.setTotalRequests = [this](const QString& t) { lblTotalRequests->setText(t); };
    hooks.statTicked = [this] { return chkStat->isChecked(); };
    hooks.setStatTicked = [this](bool on) { chkStat->setChecked(on); };
    hooks.initMarkUps = [this] { m_markUps->InitMarkUps(); };
    hooks.statRateSet = [this] { return !m_markUps->StatRate().isZero(); };
    // The table is disabled while the specimen list is up, and lvwSpecimen_KeyPress hides the list
    // and enables the table again. The first item is made current and focused so Enter picks it at
    // once; an empty list leaves no current item.
    hooks.showSpecimens = [this](const QVector<QPair<QString, QString>>& items) {
        fraTable->setEnabled(false);
        lvwSpecimen->clear();
        lvwSpecimen->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
        for (const auto& [code, description] : items) lvwSpecimen->addTopLevelItem(new QTreeWidgetItem({code, description}));
        fraSpecimen->setVisible(true);
        lvwSpecimen->setEnabled(true);
        lvwSpecimen->setCurrentItem(lvwSpecimen->topLevelItem(0));
        lvwSpecimen->setFocus();
    };
    hooks.idNumber = [this] { return txtIdNumber->text(); };
    hooks.room = [this] { return txtRoom->text(); };
    // A reader's fee by room class follows the confined patient's admission; other patients have
    // none, and a confined patient looked up earlier must not lend them his.
    hooks.roomClass = [this] {
        if (!optPatientType[2]->isChecked() || !mobjAdmissionSearch) return QString();
        return mobjAdmissionSearch->Admission().Room.RoomClassID;
    };
    // The grid must exist before the RowPricing that works on it, and m_table before the host
    // whose table callback dereferences it; the engine comes last, over the host.
    m_grid = std::make_unique<charging::ExamGrid>(*grdInput, rules, hooks);
    m_pricing = std::make_unique<charging::RowPricing>(*m_grid, hooks);
    m_table = std::make_unique<GridMarkUpTable>(*grdInput);
    m_markUpHost = std::make_unique<CashMarkUpHost>(
        MarkUpWidgets::Controls{chkStat, chkERPatient, chkHoliday, lblBatchTotal}, [this]() -> MarkUpTable& { return *m_table; },
        [this] { UpdateTotal(); });
    // The engine reads the Stat, ER, Holiday and total controls through the host and sends its
    // totals back through UpdateTotal.
    m_markUps = std::make_unique<MarkUpEngine>(*m_markUpHost, MarkUpVariant::cashAssessment());

    // The grid runs each of its events as a user action of its own (an error is said there, and the
    // end of a session stops there): the window's handler goes no further than the grid does.
    platform::EntryGrid::Events events;
    events.CellEntered = [this] { m_grid->CellEntered(); };
    events.LookupRequested = [this] { grdInput_LookUp(); };
    events.CellChanged = [this] { grdInput_Change(); };
    events.CellKeyPress = [this](int& key) { grdInput_KeyPress(key); };
    // Removing a line changes the column sums, so the total is recomputed after the grid has
    // deleted the row.
    events.LineDeleted = [this] {
        m_grid->LineDeleted();
        UpdateTotal();
    };
    grdInput->setEvents(events);

    // These are connected to toggled, which also fires on setChecked from code. ResetEntry
    // unticking Stat, or TypeConfirmed setting it, therefore runs chkStat_Click as well. Toggling
    // Holiday or ER works out every row's mark-ups again.
    connect(chkStat, &QCheckBox::toggled, this, platform::inSession([this] { chkStat_Click(); }));
    connect(chkAMPickup, &QCheckBox::toggled, this,
            platform::inSession([this] { chkAMPickup_Click(); }));
    connect(chkHoliday, &QCheckBox::toggled, this,
            platform::inSession([this] { m_markUps->InitMarkUps(); }));
    connect(chkERPatient, &QCheckBox::toggled, this,
            platform::inSession([this] { m_markUps->InitMarkUps(); }));
    connect(cmdMarkUpOption, &QPushButton::clicked, this,
            platform::inSession([this] { fraMarkups->setVisible(!fraMarkups->isVisible()); }));
    // Only cmdSave[0], cmdSave[3] and cmdSave[4] are created as buttons. cmdSave_Click branches on
    // the index: 0 saves, 3 saves and prints, 4 closes.
    for (int i : {0, 3, 4})
        connect(cmdSave[i], &QPushButton::clicked, this, platform::inSession([this, i] { cmdSave_Click(i); }));
    connect(cmdSaveExit, &QPushButton::clicked, this, platform::inSession([this] { cmdSaveExit_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdBrowseDoctor, &QPushButton::clicked, this,
            platform::inSession([this] { SearchDoctor(QString()); }));
    // textChanged also fires when a search writes the code, so a code of "0" set from anywhere
    // opens the name box.
    connect(txtDoctorID, &QLineEdit::textChanged, this, platform::inSession([this] { txtDoctorID_Change(); }));
    // clicked fires only on a user click, not on setChecked, so Form_Load checking the out-patient
    // button does not start a second reset.
    for (int i = 0; i < 3; ++i)
        connect(optPatientType[i], &QRadioButton::clicked, this,
                platform::inSession([this, i] { platform::runInSession([this, i] { optPatientType_Click(i); }); }));
    // The doctor's name is checked when the user leaves the box (Tab or a click), not when the window
    // itself moves the keyboard or loses it, and not when the user goes for Cancel or Exit; and
    // before a save acts while the box has the keyboard.
    OnLeave(txtDoctorName, [this] { return txtDoctorName_Validate(); }, {cmdCancel, cmdSave[4]}, LeftBy::UserMove);
}

frmAssessmentEntry::~frmAssessmentEntry() = default;

// Builds and lays out every control, naming each object after its member, with arrays written as
// "optPatientType(1)". Several controls stay hidden but are still read or cleared by other
// methods.
void frmAssessmentEntry::buildControls() {
    auto* root = new QVBoxLayout(this);
    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    auto* heading = new QLabel(QStringLiteral("Cash Patients Request Entry"), this);
    named(heading, QStringLiteral("lblHeader"));
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);
    root->addWidget(heading);

    // Alt+P belongs to Save/Print and Alt+C to Cancel: the frame carries no access key and the
    // confined patients take Alt+F (a second control with a button's letter kept it from being pressed).
    fraPatientType = new QGroupBox(QStringLiteral("Patient Type"), this);
    named(fraPatientType, QStringLiteral("fraPatientType"));
    auto* pt = new QHBoxLayout(fraPatientType);
    const char* const types[3] = {"&Walk-In Patients", "&Out-Patients", "Con&fined Patients"};
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = new QRadioButton(QString::fromLatin1(types[i]), fraPatientType);
        named(optPatientType[i], QStringLiteral("optPatientType(%1)").arg(i));
        pt->addWidget(optPatientType[i]);
    }
    // Out-patient is the starting type; Form_Load checks it again on every opening.
    optPatientType[1]->setChecked(true);
    root->addWidget(fraPatientType);

    auto* patient = new QGroupBox(this);
    auto* pg = new QGridLayout(patient);
    // Each box is parented to the window; the layout calls below place it.
    auto box = [&](QLineEdit*& e, const char* name, bool readOnly) {
        e = new QLineEdit(this);
        named(e, QString::fromLatin1(name));
        e->setReadOnly(readOnly);
    };
    box(txtLName, "txtLName", false);
    // The filter on the name box handles Enter as the patient search and rewrites typed
    // characters; see eventFilter.
    txtLName->installEventFilter(this);
    box(txtHospNum, "txtHospNum", true);
    box(txtIdNumber, "txtIdNumber", true);
    box(txtAge, "txtAge", true);
    box(txtSex, "txtSex", true);
    box(txtStatus, "txtStatus", true);
    box(txtRoomClassId, "txtRoomClassId", true);
    box(txtRoom, "txtRoom", true);
    // The room class and room stay hidden but carry the found patient's values: the room class
    // feeds CashBaseRate and the package pricing, and the room feeds the staged slip of a confined
    // patient.
    txtRoomClassId->hide();
    txtRoom->hide();
    box(txtDoctorID, "txtDoctorID", false);
    // The doctor boxes open only once a patient is found; txtLName_Enter enables the code box and
    // txtDoctorID_Change the name box.
    txtDoctorID->setEnabled(false);
    txtDoctorID->installEventFilter(this);
    box(txtDoctorName, "txtDoctorName", false);
    txtDoctorName->setEnabled(false);
    txtDoctorName->installEventFilter(this);
    // Names typed into the doctor box come out in capitals.
    modGlobal::InstallUpperCaseTyping(txtDoctorName);
    box(txtPackageCode, "txtPackageCode", false);
    txtPackageCode->installEventFilter(this);
    box(txtPackageName, "txtPackageName", true);
    box(txtRemarks, "txtRemarks", false);
    cmdBrowseDoctor = new QPushButton(QStringLiteral("..."), this);
    named(cmdBrowseDoctor, QStringLiteral("cmdBrowseDoctor"));
    cmdBrowseDoctor->setEnabled(false);
    cmdBrowseDoctor->setAutoDefault(false);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    named(cmdBrowse, QStringLiteral("cmdBrowse"));
    cmdBrowse->setAutoDefault(false);
    cboTransplant = new QComboBox(this);
    named(cboTransplant, QStringLiteral("cboTransplant"));
    cboDialysis = new QComboBox(this);
    named(cboDialysis, QStringLiteral("cboDialysis"));
    cboDialysis->installEventFilter(this);
    cboTransplant->installEventFilter(this);
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    lblRequest13 = caption("Hospital No. :");
    named(lblRequest13, QStringLiteral("lblRequest(13)"));
    lblRequest9 = caption("Package ");
    named(lblRequest9, QStringLiteral("lblRequest(9)"));
    lblTransplant = caption("Transplant :");
    lblDialysis = caption("Dialysis");
    // The transplant and dialysis lists are enabled by txtLName_Enter but stay hidden.
    // SlipHeaderOfWindow still reads their current index, clamped at 0.
    for (QWidget* w : std::initializer_list<QWidget*>{cboTransplant, cboDialysis, lblTransplant, lblDialysis}) {
        w->hide();
        w->setEnabled(false);
    }
    // The package row is hidden. Its Enter handler in eventFilter still leads to ExpandPackage
    // when the code box gets the keyboard.
    for (QWidget* w : std::initializer_list<QWidget*>{txtPackageCode, txtPackageName, cmdBrowse, lblRequest9}) w->hide();

    pg->addWidget(caption("Patient Name :"), 0, 0);
    pg->addWidget(txtLName, 0, 1, 1, 3);
    pg->addWidget(lblRequest13, 1, 0);
    pg->addWidget(txtHospNum, 1, 1);
    pg->addWidget(caption("ID Number :"), 1, 2);
    pg->addWidget(txtIdNumber, 1, 3);
    pg->addWidget(caption("Age"), 2, 0);
    pg->addWidget(txtAge, 2, 1);
    pg->addWidget(caption("Sex"), 2, 2);
    pg->addWidget(txtSex, 2, 3);
    pg->addWidget(caption("Status"), 3, 0);
    pg->addWidget(txtStatus, 3, 1);
    pg->addWidget(lblTransplant, 3, 2);
    pg->addWidget(cboTransplant, 3, 3);
    pg->addWidget(lblDialysis, 4, 2);
    pg->addWidget(cboDialysis, 4, 3);
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(txtDoctorID, 1);
    doctor->addWidget(cmdBrowseDoctor);
    doctor->addWidget(txtDoctorName, 4);
    pg->addWidget(caption("Doctor  :"), 5, 0);
    pg->addLayout(doctor, 5, 1, 1, 3);
    auto* package = new QHBoxLayout;
    package->addWidget(txtPackageCode, 1);
    package->addWidget(cmdBrowse);
    package->addWidget(txtPackageName, 4);
    pg->addWidget(lblRequest9, 6, 0);
    pg->addLayout(package, 6, 1, 1, 3);
    pg->addWidget(caption("Remarks"), 7, 0);
    pg->addWidget(txtRemarks, 7, 1, 1, 3);
    // The discount captions are cleared by ResetEntry; nothing in this window writes them.
    lblDiscount = caption("");
    named(lblDiscount, QStringLiteral("lblDiscount"));
    lblDiscountType = caption("");
    named(lblDiscountType, QStringLiteral("lblDiscountType"));
    pg->addWidget(caption("Discount"), 0, 4);
    pg->addWidget(lblDiscount, 0, 5);
    pg->addWidget(caption("Discount Type"), 1, 4);
    pg->addWidget(lblDiscountType, 1, 5);
    // Form_Load shows this box for one configured client name only. AddExam honours it only while
    // it is visible to the window.
    chkAMPickup = new QCheckBox(QStringLiteral("In AM Pickup"), this);
    named(chkAMPickup, QStringLiteral("chkAMPickup"));
    chkAMPickup->hide();
    // Hidden, but its state goes into the slip header as forwardService and into the staged slip's
    // forwarding text.
    chkForward = new QCheckBox(QStringLiteral("Forward Result to OP-SERVICE"), this);
    named(chkForward, QStringLiteral("chkForward"));
    chkForward->hide();
    pg->addWidget(chkAMPickup, 2, 4, 1, 2);
    pg->addWidget(chkForward, 3, 4, 1, 2);
    lblNetAmount = caption("");
    named(lblNetAmount, QStringLiteral("lblNetAmount"));
    lblAssessmentNum = caption("");
    named(lblAssessmentNum, QStringLiteral("lblAssessmentNum"));
    lblNetAmount->hide();
    lblAssessmentNum->hide();
    pg->setColumnStretch(1, 2);
    pg->setColumnStretch(3, 2);
    root->addWidget(patient);

    fraTable = new QGroupBox(QStringLiteral("Examination Table"), this);
    named(fraTable, QStringLiteral("fraTable"));
    fraTable->setEnabled(false);
    auto* tl = new QVBoxLayout(fraTable);
    // The grid starts hidden; EnableEntry shows it once a doctor step has run.
    grdInput = platform::createEntryGrid(fraTable);
    named(grdInput->widget(), QStringLiteral("grdInput"));
    grdInput->widget()->setMinimumHeight(220);
    grdInput->widget()->setVisible(false);
    tl->addWidget(grdInput->widget());
    fraMarkups = new QGroupBox(QStringLiteral("Markups"), fraTable);
    named(fraMarkups, QStringLiteral("fraMarkups"));
    auto* ml = new QHBoxLayout(fraMarkups);
    chkHoliday = new QCheckBox(QStringLiteral("Holiday/Sundays"), fraMarkups);
    named(chkHoliday, QStringLiteral("chkHoliday"));
    chkStat = new QCheckBox(QStringLiteral("Stat"), fraMarkups);
    named(chkStat, QStringLiteral("chkStat"));
    chkERPatient = new QCheckBox(QStringLiteral("ER Patient"), fraMarkups);
    named(chkERPatient, QStringLiteral("chkERPatient"));
    ml->addWidget(chkHoliday);
    ml->addWidget(chkStat);
    ml->addWidget(chkERPatient);
    // Hidden until the Markup Options button toggles it.
    fraMarkups->hide();
    // The boxes keep their height while the table is hidden, between two patients.
    fraMarkups->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* below = new QHBoxLayout;
    below->setAlignment(Qt::AlignBottom);
    // F3 is the grid's line-delete key, reported to the window as LineDeleted.
    below->addWidget(new QLabel(QStringLiteral("F3 - Delete Line"), fraTable));
    below->addWidget(fraMarkups);
    below->addStretch();
    tl->addLayout(below);
    root->addWidget(fraTable, 1);

    fraSpecimen = new QGroupBox(QStringLiteral("List of Specimen"), this);
    named(fraSpecimen, QStringLiteral("fraSpecimen"));
    auto* sl = new QVBoxLayout(fraSpecimen);
    lvwSpecimen = new QTreeWidget(fraSpecimen);
    named(lvwSpecimen, QStringLiteral("lvwSpecimen"));
    lvwSpecimen->setRootIsDecorated(false);
    lvwSpecimen->setColumnCount(2);
    lvwSpecimen->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwSpecimen->setColumnWidth(0, modGlobal::TwipsToPixels(1000));
    lvwSpecimen->setColumnWidth(1, modGlobal::TwipsToPixels(4000));
    lvwSpecimen->installEventFilter(this);
    sl->addWidget(lvwSpecimen);
    fraSpecimen->hide();
    root->addWidget(fraSpecimen);

    auto* totals = new QHBoxLayout;
    lblToday = new QLabel(this);
    named(lblToday, QStringLiteral("lblToday"));
    lblTotalRequests = new QLabel(QStringLiteral("Number of Requests"), this);
    named(lblTotalRequests, QStringLiteral("lblTotalRequests"));
    lblTotalRequests->hide();
    // Shared with the mark-up engine as its total control, and written only through UpdateTotal.
    lblBatchTotal = new QLabel(QStringLiteral("0.00"), this);
    named(lblBatchTotal, QStringLiteral("lblBatchTotal"));
    QFont bold = lblBatchTotal->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblBatchTotal->setFont(bold);
    totals->addWidget(lblToday);
    totals->addStretch();
    totals->addWidget(caption("Total Charges"));
    totals->addWidget(lblBatchTotal);
    root->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* text, const QString& name) {
        b = new QPushButton(QString::fromLatin1(text), this);
        named(b, name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(cmdMarkUpOption, "Markup Options", QStringLiteral("cmdMarkUpOption"));
    buttons->addStretch();
    button(cmdSave[0], "Save/&Next", QStringLiteral("cmdSave(0)"));
    button(cmdSaveExit, "Sa&ve/Exit", QStringLiteral("cmdSaveExit"));
    button(cmdSave[3], "Save/&Print", QStringLiteral("cmdSave(3)"));
    button(cmdCancel, "&Cancel", QStringLiteral("cmdCancel"));
    button(cmdSave[4], "E&xit", QStringLiteral("cmdSave(4)"));
    // The three saves stay off until EnableEntry and go off again in DisableEntry, so nothing can
    // be saved before a patient and table are set.
    for (QPushButton* b : {cmdSave[0], cmdSaveExit, cmdSave[3]}) b->setEnabled(false);
    root->addLayout(buttons);
    resize(1050, 760);
}

// A spontaneous show comes from the window system, such as restoring a minimised window. Only a
// show requested by the program runs Form_Load, so restoring keeps the entry in progress.
void frmAssessmentEntry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) platform::runInSession([this] { Form_Load(); });
}

// ---- opening, set-up and reset

void frmAssessmentEntry::Form_Load() {
    // The admission search is made again on every opening. A confined patient from an earlier
    // opening cannot carry over, and with no components factory it stays null, so txtLName_Enter
    // refuses the confined type.
    auto& g = G();
    mobjAdmissionSearch.reset();
    if (g.components) {
        mobjAdmissionSearch = std::shared_ptr<platform::AdmissionSearch>(g.components->createAdmissionSearch());
        if (mobjAdmissionSearch) mobjAdmissionSearch->InitConnection(g.gcnnMain, g.gstrMtsServerName);
    }
    // The grid's code flags and both save flags start clear, so closing an untouched window asks
    // before exiting.
    m_grid->state().codeRejected = false;
    m_grid->state().examAccepted = false;
    mblnSaved = false;
    mblnAssessmentSaved = false;
    // The window lives for the run: each opening starts from an empty patient of the opening type.
    optPatientType[1]->setChecked(true);
    lblRequest13->setText(QStringLiteral("Hospital No. :"));
    chkAMPickup->setChecked(false);
    // ResetEntry also runs Initialize_TableInput, which rereads the table set-up for this opening.
    ResetEntry();
    // The walk-in choice is hidden only when the setting reads exactly "False". Whether it can be
    // picked comes from a separate flag.
    optPatientType[0]->setVisible(g.gstrAllowWalkInEntry != QLatin1String("False"));
    // The mark-up rates are loaded after the reset, so the InitMarkUps calls of later rows work
    // from this opening's rates.
    m_markUps->GetMarkUps();
    optPatientType[0]->setEnabled(g.gblnAllowWalkIn);
    chkAMPickup->setVisible(g.gstrClientName == QLatin1String("ZBQ"));
    // This fires the Holiday toggle, and so InitMarkUps, only when the flag differs from the box's
    // current state.
    chkHoliday->setChecked(g.gblnHoliday);
    // In paid mode the name is filled in ahead of time; the user still presses Enter to run the
    // search, and a match then leads to Init_CashTable.
    if (m_paid && !m_paidLastName.isEmpty()) txtLName->setText(m_paidLastName);
}

// The grid's after-hours flag at set-up time is kept in m_clockAfterHours. AddExam restores it for
// every exam, so a change made for one exam does not carry to the next.
void frmAssessmentEntry::Initialize_TableInput() {
    charging::FillTransplantDialysisLists(*cboTransplant, *cboDialysis);
    m_grid->Initialize_TableInput();
    m_clockAfterHours = m_grid->state().afterHours;
    mblnSaved = false;
}

// Row 0 is the header, so the cursor goes to the code cell of row 1, the first entry row.
void frmAssessmentEntry::EnableEntry() {
    fraTable->setEnabled(true);
    grdInput->widget()->setVisible(true);
    for (QPushButton* b : {cmdSave[0], cmdSaveExit, cmdSave[3]}) b->setEnabled(true);
    grdInput->setRow(1);
    grdInput->setCol(col::Code);
    grdInput->SetFocus();
}

// Each list goes back to its first entry, or to no selection (index -1) when it is empty. The ID
// number and room are cleared by ResetEntry instead.
void frmAssessmentEntry::DisableEntry() {
    fraTable->setEnabled(false);
    grdInput->widget()->setVisible(false);
    for (QPushButton* b : {cmdSave[0], cmdSaveExit, cmdSave[3]}) b->setEnabled(false);
    cboDialysis->setCurrentIndex(cboDialysis->count() ? 0 : -1);
    cboTransplant->setCurrentIndex(cboTransplant->count() ? 0 : -1);
    for (QLineEdit* e : {txtAge, txtDoctorID, txtHospNum, txtLName, txtDoctorName, txtSex, txtStatus, txtRoomClassId})
        e->clear();
    lblTotalRequests->clear();
    lblBatchTotal->clear();
}

// Runs only after a committed save. A failure here is reported with the assessment number and not
// passed on, so the session does not present the stored save as failed.
void frmAssessmentEntry::ResetAfterSave() {
    try {
        ResetEntry();
    } catch (const std::exception& e) {
        // ResetEntry emptied the rows and turned the saves off before its reads: the saved
        // assessment cannot be stored a second time. The user learns it stands and what failed.
        const auto* dbError = dynamic_cast<const platform::DatabaseError*>(&e);
        // A database error gives its own description; any other exception gives its what() text.
        platform::msgBox(QStringLiteral("The assessment %1 is saved, but the window could not be made ready for the "
                                        "next patient: %2\r\nPlease close the window and open it again.")
                             .arg(mstrAssessmentNum, dbError ? dbError->description() : QString::fromUtf8(e.what())),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Save"));
    }
}

void frmAssessmentEntry::ResetEntry() {
    DisableEntry();
    // The rows go before anything is read from the database: a read that fails below must not
    // leave rows on screen that a save could store again.
    grdInput->setRows(1);
    grdInput->setRows(2);
    Initialize_TableInput();
    // The Stat box follows the rows of one patient (a row confirmed STAT ticks it); left ticked, it
    // would make every exam of the next patient STAT and charge its mark-up.
    chkStat->setChecked(false);
    lblDiscount->clear();
    lblDiscountType->clear();
    txtDoctorName->clear();
    txtIdNumber->clear();
    txtRoom->clear();
    lblBatchTotal->setText(QStringLiteral("0.00"));
    txtDoctorID->clear();
    // A found patient made the name read-only; it becomes writable again for the next search.
    txtLName->setReadOnly(false);
    chkAMPickup->setChecked(false);
    txtDoctorID->setEnabled(false);
    txtDoctorName->setEnabled(false);
    txtPackageCode->setEnabled(true);
    txtPackageCode->clear();
    txtPackageName->clear();
    // Focus moves only to an enabled box; the patient type and its caption are left as they were.
    if (txtLName->isEnabled()) txtLName->setFocus();
    txtRemarks->clear();
}

// Cancel keeps the patient type and clears the patient and rows, without the unsaved-exit
// question.
void frmAssessmentEntry::cmdCancel_Click() {
    platform::runInSession([this] {
        ResetEntry();
        if (txtLName->isVisible()) txtLName->setFocus();
    });
}

// Escape reaches reject, which goes through close() so the unsaved-exit question in closeEvent
// also applies to it.
void frmAssessmentEntry::reject() { close(); }

void frmAssessmentEntry::closeEvent(QCloseEvent* event) {
    // Read once, before either callback runs. It is false once any save of this opening has
    // committed, including one for an earlier patient, because TakeResult only ever sets the flag
    // and Form_Load clears it.
    const bool unsaved = !mblnAssessmentSaved;
    modGlobal::CloseWhenConfirmed(
        this, event,
        [&] {
            return !unsaved || platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                                platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                                QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
        },
        {.work =
             [&] {
                 if (unsaved) releaseLoadExam();
                 // Dropped on close; Form_Load makes a new one on the next opening.
                 mobjAdmissionSearch.reset();
                 fraSpecimen->hide();
             },
         .result = QDialog::Accepted});
}

// ---- patient

void frmAssessmentEntry::optPatientType_Click(int index) {
    // Walk-ins are found by transaction number and the other types by hospital number, so the
    // caption follows the choice. A type change also empties the entry.
    lblRequest13->setText(index == 0 ? QStringLiteral("Transaction No. :") : QStringLiteral("Hospital No. :"));
    ResetEntry();
    if (txtLName->isVisible()) txtLName->setFocus();
}

// The index of the checked button as text, in the order of buildControls: "0" walk-in, "1"
// out-patient, "2" confined. It is empty if none is checked.
QString frmAssessmentEntry::patientTypeText() const {
    for (int i = 0; i < 3; ++i)
        if (optPatientType[i]->isChecked()) return QString::number(i);
    return {};
}

// Searches the typed name with the search for the chosen type. On a match it fills the patient
// fields, locks the name box and opens the doctor entry; a miss changes nothing. Paid-mode set-up
// runs only for walk-in and out-patient matches, because the confined branch returns first.
void frmAssessmentEntry::txtLName_Enter() {
    const QString text = vb::Trim(txtLName->text());
    const QString type = patientTypeText();
    // The browse button opens for walk-ins and confined patients but not for out-patients.
    // DoEvents lets pending events run before the caller goes on.
    auto openDoctor = [this](bool browse) {
        cboTransplant->setEnabled(true);
        cboDialysis->setEnabled(true);
        if (browse) cmdBrowseDoctor->setEnabled(true);
        txtDoctorID->setEnabled(true);
        if (txtDoctorID->isVisible()) txtDoctorID->setFocus();
        modGlobal::DoEvents(this);
    };
    if (type == QLatin1String("0")) {
        clsCashPatientSearch search;
        if (search.ValidatePatient(text, true)) {
            modGlobal::DoEvents(this);
            txtHospNum->setText(search.HospitalNumber());
            // The ID number is built around the hospital number: transaction 123 gives "T123C".
            txtIdNumber->setText(QStringLiteral("T") + search.HospitalNumber() + QStringLiteral("C"));
            txtLName->setText(search.LastName() + QStringLiteral(", ") + search.FirstName() + QStringLiteral(" ") +
                              search.MiddleName());
            txtLName->setReadOnly(true);
            txtSex->setText(search.Sex());
            txtAge->setText(search.Age());
            txtStatus->setText(search.CivilStatus());
            // Walk-ins are priced as room class A, which with basis "3" makes CashBaseRate use the
            // exam's RateA.
            txtRoomClassId->setText(QStringLiteral("A"));
            openDoctor(true);
        }
    } else if (type == QLatin1String("1")) {
        if (Search_RegisteredOPD()) {
            modGlobal::DoEvents(this);
            openDoctor(false);
        }
    } else if (type == QLatin1String("2")) {
        // Thrown inside the session, which reports the text and ends this Enter.
        if (!mobjAdmissionSearch)
            throw std::runtime_error("The admission search is not available on this workstation. Please choose "
                                     "another patient type or ask the administrator to install it.");
        if (mobjAdmissionSearch->ValidateAdmission(text)) {
            modGlobal::DoEvents(this);
            const platform::AdmissionRecord& a = mobjAdmissionSearch->Admission();
            txtHospNum->setText(a.HospitalNumber);
            txtIdNumber->setText(a.Idnumber);
            txtLName->setText(a.Patient.LastName + QStringLiteral(", ") + a.Patient.FirstName + QStringLiteral(" ") +
                              a.Patient.MiddleName);
            txtLName->setReadOnly(true);
            txtSex->setText(a.Patient.Sex);
            // The age is worked out from the birth date given as MM/dd/yyyy text; a null birth
            // date leaves the age empty.
            txtAge->setText(a.Patient.BirthDate.isNull() ? QString()
                                                         : modGlobal::ComputeAge(a.Patient.BirthDate.toString(
                                                               QStringLiteral("MM/dd/yyyy"))));
            txtStatus->setText(a.Patient.CivilStatus.Description);
            // Kept for pricing; hooks.roomClass separately reads the admission itself for readers'
            // fees.
            txtRoomClassId->setText(a.Room.RoomClassID);
            txtRoom->setText(a.Room.Name);
            openDoctor(true);
        }
        return;
    } else {
        return;
    }
    // In paid mode the doctor comes from m_doctorID and the table opens without the user picking
    // one.
    if (m_paid) Init_CashTable();
}

// gblnCashSearch guards against re-entry: a call made while a search is running returns false at
// once. The flag is cleared again whether the search returns or throws.
bool frmAssessmentEntry::Search_RegisteredOPD() {
    auto& g = G();
    g.gblnDisplayEventsOn = false;
    if (g.gblnCashSearch) return false;
    g.gblnCashSearch = true;
    bool found = false;
    try {
        found = gobjOutpatientSearch().ValidatePatient(vb::Trim(txtLName->text()));
    } catch (...) {
        g.gblnCashSearch = false;
        throw;
    }
    g.gblnCashSearch = false;
    if (!found) return false;
    const clsOutpatientSearch& s = gobjOutpatientSearch();
    txtHospNum->setText(s.HospitalNumber());
    txtIdNumber->setText(s.Idnumber());
    txtLName->setText(s.LastName() + QStringLiteral(", ") + s.FirstName() + QStringLiteral(" ") + s.MiddleName());
    txtLName->setReadOnly(true);
    txtSex->setText(s.Sex());
    txtAge->setText(s.Age());
    // Only civil-status codes "0" to "5" are turned into words; any other code leaves the status
    // box empty, as DisableEntry left it.
    static const QStringList codes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    if (codes.contains(s.CivilStatus())) txtStatus->setText(patients::CivilStatusWord(s.CivilStatus()));
    return true;
}

// SearchDoctor returns before enabling the table when the code is "0", so EnableEntry is called
// here as well.
void frmAssessmentEntry::Init_CashTable() {
    txtDoctorID->setText(vb::Trim(m_doctorID));
    SearchDoctor(txtDoctorID->text());
    EnableEntry();
}

// ---- package entry (hidden)

void frmAssessmentEntry::txtPackageCode_Enter() {
    const auto package = charging::LookUpPackage(txtPackageCode->text());
    if (!package) return;
    txtPackageCode->setText(package->code);
    txtPackageName->setText(package->name);
    ExpandPackage();
    focusNextChild();
}

// Replaces the grid's rows with one row per package member. The base comes from the exam's RateA
// to RateD column for the room class, so "B" reads "RateB", while any class outside A to D gives a
// base of 0. The STAT or ROUTINE rule of AddExam applies, with mstrAfterHours as AddExam last set
// it.
void frmAssessmentEntry::ExpandPackage() {
    auto found = charging::PackageMembers(*txtPackageCode);
    if (!found) return;
    platform::Recordset& members = *found;
    platform::EntryGrid& g = *grdInput;
    const int n = members.recordCount();
    // With n members the grid gets the header plus n rows, and no empty entry row is left below
    // them.
    g.setRows(n + 1);
    const QString roomClass = vb::Trim(txtRoomClassId->text());
    Money price;
    // The recordset and the row index move together, so the members must start at their first
    // record.
    for (int i = 1; i <= n; ++i, members.moveNext()) {
        const QString memberId = vb::Trim(members.text(QStringLiteral("ExamID")));
        const platform::Record exam = modGlobal::SearchLabCode(1, memberId, QStringLiteral("B"));
        g.setRow(i);
        g.setCellText(i, col::Code, exam.text(QStringLiteral("LabExamID")));
        g.setCellText(i, col::Exam, exam.text(QStringLiteral("LabExam")));
        g.setCellText(i, col::Qty, QStringLiteral("1"));
        g.setCellText(i, col::Section, exam.text(QStringLiteral("SectionID")));
        Money base;
        if (roomClass.size() == 1 && roomClass[0] >= u'A' && roomClass[0] <= u'D')
            base = Money::fromVariant(exam.value(QStringLiteral("Rate") + roomClass));
        g.setCellText(i, col::ItemPrice, priceText(base));
        g.setCellText(i, col::SpecimenID, members.text(QStringLiteral("SpecimenID")));
        g.setCellText(i, col::Specimen, members.text(QStringLiteral("Specimen")));
        // Priced as an out-patient ("O"), like every cash row.
        const Money surcharged = modGlobal::ComputeSurchargedPrice(memberId, base, QStringLiteral("O"));
        price = surcharged;
        if (mstrAfterHours == QLatin1String("Y")) {
            const QString stat = gobjDateSettings().IsStat(memberId);
            if (stat == QLatin1String("Y")) {
                g.setCellText(i, col::Type, QStringLiteral("STAT"));
                // An after-hours STAT exam pays its rounded base and drops the surcharge: a base
                // of 250.456 is charged 250.46.
                price = base.rounded(2);
            } else if (stat == QLatin1String("N")) {
                g.setCellText(i, col::Type, QStringLiteral("ROUTINE"));
            }
        }
        // The tag marks a row whose surcharge raised its price; the STAT mark-up leaves such a row
        // alone.
        g.setRowTag(i, base != surcharged);
        g.setCellText(i, col::Amount, priceText(price));
        g.setCellText(i, col::Price, priceText(price));
        g.setCol(col::Code);
        // The shared exam record is reloaded for each member, and the column locks follow the
        // member just loaded.
        clsLoadExam& rec = gobjLoadExam();
        rec.LoadExam(memberId);
        rec.WithPF() ? g.UnlockColumn(col::ReaderName) : g.LockColumn(col::ReaderName);
        rec.OpenProfFee() ? g.UnlockColumn(col::Fee) : g.LockColumn(col::Fee);
        rec.OpenQuantity() ? g.UnlockColumn(col::Qty) : g.LockColumn(col::Qty);
        g.setCellText(i, col::PriceOpen, rec.FixRate() ? QStringLiteral("N") : QStringLiteral("Y"));
        rec.FixRate() ? g.LockColumn(col::ItemPrice) : g.UnlockColumn(col::ItemPrice);
    }
    // Stays disabled until ResetEntry enables it, so the package is not expanded onto its own rows
    // again.
    txtPackageCode->setEnabled(false);
}

// ---- doctor, reader and specimen

void frmAssessmentEntry::SearchDoctor(const QString& searchText) {
    if (txtDoctorID->text() == QLatin1String("0")) return;
    auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("The doctor search is not available on this workstation.");
    search->setSearchMode(true);
    if (search->SearchListing(searchText, platform::CodeSearch::Doctor)) {
        const platform::Record& d = search->DoctorRecord();
        txtDoctorID->setText(d.text(QStringLiteral("ResultCode")));
        txtDoctorName->setText(d.text(QStringLiteral("LastName")) + QStringLiteral(",") + d.text(QStringLiteral("FirstName")));
    } else if (search->Cancelled()) {
        platform::msgBox(QStringLiteral("Invalid Doctor!"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Invalid Code"));
    }
    EnableEntry();
}

void frmAssessmentEntry::txtDoctorID_Change() {
    if (txtDoctorID->text() == QLatin1String("0")) {
        txtDoctorName->clear();
        txtDoctorName->setEnabled(true);
        if (txtDoctorName->isVisible()) txtDoctorName->setFocus();
    } else {
        txtDoctorName->setEnabled(false);
    }
}

// Unlike SearchDoctor, a match here writes the name as "DR. First Last". The table is enabled
// whether or not a doctor was found.
void frmAssessmentEntry::txtDoctorID_Enter() {
    if (txtDoctorID->text() == QLatin1String("0")) {
        // On to the name, which the code "0" opened.
        txtDoctorName->setFocus();
        return;
    }
    auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("The doctor search is not available on this workstation.");
    search->setSearchMode(true);
    if (search->SearchListing(txtDoctorID->text(), platform::CodeSearch::Doctor)) {
        const platform::Record& d = search->DoctorRecord();
        txtDoctorName->setText(QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + QStringLiteral(" ") +
                               d.text(QStringLiteral("LastName")));
        txtDoctorID->setText(d.text(QStringLiteral("ResultCode")));
    }
    EnableEntry();
}

// Returning false keeps the keyboard in the box: OnLeave in the constructor refuses the move, and
// eventFilter refocuses the box on Enter.
bool frmAssessmentEntry::txtDoctorName_Validate() {
    if (!txtDoctorName->text().isEmpty()) return true;
    platform::msgBox(QStringLiteral("You have to fill-up doctor name first."), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Incomplete data"));
    return false;
}

void frmAssessmentEntry::SetReader(const QString& searchText, const QString& examId) {
    m_pricing->SetReader(searchText, examId);
}

void frmAssessmentEntry::LoadSpecimens(const QString& examId, const QString& specimenText) {
    m_grid->LoadSpecimens(examId, specimenText);
}

// Any key with text closes the list and goes to the grid with the current item's code and
// description, or empty strings when nothing is current. The item is only hidden, not cleared, so
// the pointer still holds when the lambda reads it.
void frmAssessmentEntry::lvwSpecimen_KeyPress(int keyAscii) {
    fraSpecimen->hide();
    fraTable->setEnabled(true);
    if (grdInput->widget()->isVisible()) grdInput->SetFocus();
    const QTreeWidgetItem* item = lvwSpecimen->currentItem();
    platform::runInSession([&] {
        // The pick keeps the row's quantity; its amount stays price times quantity plus mark-ups.
        m_grid->SpecimenKey(keyAscii, item ? item->text(0) : QString(), item ? item->text(1) : QString());
    });
}

QString frmAssessmentEntry::GetDoctorRevenueID(const QString& doctorId) {
    return posting::ChargePosting::GetDoctorRevenueID(doctorId);
}

QString frmAssessmentEntry::GetDefaultPathologist() {
    return charging::DefaultPathologist();
}

// ---- exam rows and pricing

void frmAssessmentEntry::AddExam(const QString& searchText) {
    platform::EntryGrid& g = *grdInput;
    charging::ExamRowState& st = m_grid->state();
    auto& gl = G();
    // The set-up is read for every exam. With no set-up row the basis is empty, so CashBaseRate
    // gives 0 to any non-ER visit.
    platform::Recordset setup = db().call(QStringLiteral("Sp_LabSetup"), {QStringLiteral("1")});
    const QString basis = setup.eof() ? QString() : vb::Trim(setup.text(QStringLiteral("CashBasis")));

    const platform::Record exam = modGlobal::SearchLabCode(1, searchText, QStringLiteral("B"));
    auto refuse = [&] {
        st.codeRejected = true;
        st.examAccepted = false;
        g.setCol(col::Code);
    };
    // The global found flag decides here, not the returned record.
    if (!gl.gblnSearchFound) return refuse();
    const QString examId = exam.text(QStringLiteral("LabExamID"));
    st.currentExam = examId;
    // Each exam's STAT default follows the clock and the holiday of the table set-up, not the
    // surcharge of the exam added before it.
    st.afterHours = m_clockAfterHours;
    mstrAfterHours = st.afterHours ? QStringLiteral("Y") : QStringLiteral("N");
    const int r = g.Row();

    GridAccess access(g);
    // On a duplicate the row is left unfilled and the cursor goes to the Amount of the last row
    // above the entry row.
    if (modGlobal::IsDuplicateInGrid(r, examId, access)) {
        platform::msgBox(QStringLiteral("Item already exists!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Double entry"));
        g.setRow(g.Rows() - 2);
        g.setCol(col::Amount);
        return;
    }
    // An exam with no classification row is refused like an unknown code.
    if (db().call(QStringLiteral("Lab_CheckClassification"), {examId}).eof()) return refuse();

    st.codeRejected = false;
    st.examAccepted = true;
    g.setCellText(r, col::Code, examId);
    g.setCellText(r, col::Exam, exam.text(QStringLiteral("LabExam")));
    g.setCellText(r, col::Qty, QStringLiteral("1"));
    g.setCellText(r, col::Section, exam.text(QStringLiteral("SectionID")));

    // Whether the visit is ER is judged from the ID number, not from the ER Patient box.
    const bool er = modGlobal::IsERPatient(vb::Trim(txtIdNumber->text()));
    cash::ExamRecordRates record;
    // The surcharge record is loaded only when the basis reads it; otherwise the rates stay zero
    // and CashBaseRate does not use them.
    if (cash::CashBasisReadsExamRecord(basis, er)) {
        clsLoadExam& rec = gobjLoadExamSurcharge();
        rec.LoadExam(examId);
        record = {rec.RateA(), rec.RateG(), rec.RateI()};
    }
    std::array<Money, 7> lookup;
    // Builds the look-up rates RateA to RateG in order: i = 2 reads "RateC".
    for (int i = 0; i < 7; ++i)
        lookup[size_t(i)] = Money::fromVariant(exam.value(QStringLiteral("Rate") + QChar(u'A' + i)));
    // Walk-ins carry class "A" and confined patients their admission's class. Out-patients carry
    // an empty class, so with basis "3" they get RateA.
    const Money base = cash::CashBaseRate(basis, er, txtRoomClassId->text(), record, lookup);
    g.setCellText(r, col::ItemPrice, priceText(base));
    g.setCellText(r, col::Price, priceText(base));
    g.setCol(col::Type);

    Money surcharged;
    // A visible, ticked AM pickup makes the row routine with no surcharge. It also clears the
    // global surcharge flag, so statOnSurcharge below does not mark the row STAT.
    if (chkAMPickup->isVisibleTo(this) && chkAMPickup->isChecked()) {
        gl.gblnSurchargeApplied = false;
        g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
        surcharged = base;
    } else {
        surcharged = modGlobal::ComputeSurchargedPrice(examId, base, QStringLiteral("O"));
    }
    // The row's own surcharge keeps the STAT mark-up off that row only.
    g.setRowTag(r, base != surcharged);
    Money price = surcharged;
    auto statOnSurcharge = [&] {
        if (gl.gblnSurchargeApplied && gl.gblnStatOnSurcharge) g.setCellText(r, col::Type, QStringLiteral("STAT"));
    };
    // After hours, an exam the date settings call STAT pays its rounded base without surcharge;
    // any other answer keeps the surcharged price.
    if (mstrAfterHours == QLatin1String("Y")) {
        const QString stat = gobjDateSettings().IsStat(examId);
        if (stat == QLatin1String("Y")) {
            g.setCellText(r, col::Type, QStringLiteral("STAT"));
            price = base.rounded(2);
        } else {
            if (stat == QLatin1String("N")) g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
            statOnSurcharge();
        }
    } else {
        statOnSurcharge();
    }
    // The ticked Stat box marks the new row STAT without changing its Price; the mark-up engine
    // then charges the STAT rate.
    if (chkStat->isChecked()) g.setCellText(r, col::Type, QStringLiteral("STAT"));
    g.setCellText(r, col::Price, priceText(price));
    // Amounts are worked out again from every row's Price and mark-ups before the Amount column is
    // locked against typing.
    m_markUps->InitMarkUps();
    g.LockColumn(col::Amount);
    g.setCol(col::Code);

    clsLoadExam& rec = gobjLoadExam();
    rec.LoadExam(examId);
    st.pathoSelection = rec.PathoSelection();
    // Val of the text, so "3" allows 3 and an empty value gives 0.
    st.maxQty = int(vb::Val(rec.MaxQty()));
    if (rec.WithPF()) {
        g.setCellText(r, col::Reader, rec.ProfID1());
        if (!rec.ProfID1().isEmpty()) m_pricing->SetReader(rec.ProfID1(), g.Get_CellText(r, col::Code));
        g.UnlockColumn(col::ReaderName);
    } else {
        g.LockColumn(col::ReaderName);
    }
    // The reader look-up may have loaded another exam's record.
    rec.LoadExam(examId);
    // The Fee column gets the exam's profFee for 'A', whatever the patient's room class.
    g.setCellText(r, col::Fee, columns::shortNumber(rec.profFee(u'A')));
    rec.OpenProfFee() ? g.UnlockColumn(col::Fee) : g.LockColumn(col::Fee);
    rec.OpenQuantity() ? g.UnlockColumn(col::Qty) : g.LockColumn(col::Qty);
    // A fixed-rate exam gets PriceOpen "N" and a locked price. grdInput_KeyPress reads PriceOpen
    // before it copies an edited price into Price.
    if (rec.FixRate()) {
        g.setCellText(r, col::PriceOpen, QStringLiteral("N"));
        g.LockColumn(col::ItemPrice);
    } else {
        g.setCellText(r, col::PriceOpen, QStringLiteral("Y"));
        g.UnlockColumn(col::ItemPrice);
    }
    UpdateTotal();
}

void frmAssessmentEntry::ChangeExamType() { m_pricing->ChangeExamType(); }

// With a STAT mark-up rate, the Stat box follows the row's type and the engine reprices. Without
// one, RowPricing changes the row's price itself. withSpecimen opens the specimen list for the
// row's exam.
void frmAssessmentEntry::TypeConfirmed(bool withSpecimen) {
    platform::EntryGrid& g = *grdInput;
    const int r = g.Row();
    if (!m_markUps->StatRate().isZero()) {
        chkStat->setChecked(g.Get_CellText(r, col::Type) == QLatin1String("STAT"));
        if (vb::IsNumeric(g.Get_CellText(r, col::Price))) m_markUps->InitMarkUps();
    } else {
        m_pricing->ChangeExamType();
    }
    if (withSpecimen) {
        m_grid->state().currentExam = g.Get_CellText(r, col::Code);
        m_grid->LoadSpecimens(m_grid->state().currentExam, QString());
    }
    m_markUps->InitMarkUps();
}

// The grid's look-up request runs AddExam with no search text.
void frmAssessmentEntry::grdInput_LookUp() { AddExam(QString()); }

// Leaving an edit in the Type column confirms the type without the specimen list; the total
// follows every change.
void frmAssessmentEntry::grdInput_Change() {
    if (grdInput->Col() == col::Type) TypeConfirmed(false);
    UpdateTotal();
}

// Only Enter (13) is handled. If rows 1 to 9 are filled, a code is typed in row 10 and the grid
// has already added row 11 (Rows() = 12), then the count drops to 11 and the exam is still
// accepted.
void frmAssessmentEntry::grdInput_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    platform::EntryGrid& g = *grdInput;
    // Twelve rows with the header and the entry row. The grid adds the next entry row as soon as a
    // code is typed into the last one; a code being typed there does not count that row yet.
    int rows = g.Rows();
    if (g.Col() == col::Code && g.Row() == rows - 2 && g.Get_CellText(rows - 1, col::Code).isEmpty() &&
        g.Get_CellText(g.Row(), col::Exam).isEmpty())
        --rows;
    if (rows >= 12) {
        platform::msgBox(kMaxRows, platform::MsgButtons::OK, platform::MsgIcon::Information);
        // Setting the key to 0 stops the grid from acting on this Enter.
        keyAscii = 0;
        return;
    }
    const int r = g.Row();
    switch (g.Col()) {
    case col::Code:
        AddExam(g.Get_CellText(r, col::Code));
        // The count is the grid's rows minus the header.
        lblTotalRequests->setText(QString::number(g.Rows() - 1));
        break;
    case col::Type: TypeConfirmed(true); break;
    case col::Qty: {
        // The quantity is checked against the maximum of the exam on the edited row.
        const QString code = vb::Trim(g.Get_CellText(r, col::Code));
        if (!code.isEmpty()) {
            clsLoadExam& rec = gobjLoadExam();
            rec.LoadExam(code);
            m_grid->state().maxQty = int(vb::Val(rec.MaxQty()));
        }
        // Pending events run before the grid checks the quantity against maxQty.
        modGlobal::DoEvents(this);
        m_grid->CellKeyPress(keyAscii);
        UpdateTotal();
        break;
    }
    case col::ItemPrice:
        m_grid->CellKeyPress(keyAscii);
        // With a STAT mark-up rate the engine charges STAT on the row's Price, as for a row made STAT
        // in the Type column or by the Stat box; the exam's own STAT mark-up put on the Price as well
        // would charge STAT twice, and an Enter on an unchanged price would raise the amount. A
        // surcharged row keeps its marked-up Price (the engine adds no STAT to it).
        if (!m_markUps->StatRate().isZero() && g.Get_CellText(r, col::PriceOpen) == QLatin1String("Y") &&
            g.Get_CellText(r, col::Type) == QLatin1String("STAT") && !g.rowTag(r).toBool())
            g.setCellText(r, col::Price, g.Get_CellText(r, col::ItemPrice));
        // The row's amount follows its new price with its mark-ups, as after every other edit.
        m_markUps->InitMarkUps();
        break;
    case col::Specimen:
    case col::ReaderName: m_grid->CellKeyPress(keyAscii); break;
    default: break;
    }
}

// Also runs when code changes the box, because the connection is on toggled.
void frmAssessmentEntry::chkStat_Click() { m_pricing->StatClicked(chkStat->isChecked()); }

// Makes every filled row ROUTINE and works its price out again. Ticking drops the surcharge;
// unticking asks the date settings again whether the exam has one as an out-patient. Empty rows
// are passed over.
void frmAssessmentEntry::chkAMPickup_Click() {
    platform::EntryGrid& g = *grdInput;
    const bool ticked = chkAMPickup->isChecked();
    for (int r = 1; r <= g.Rows() - 1; ++r) {
        modGlobal::DoEvents(this);
        // ChangeExamType works on the row under the cursor, so the cursor is moved to each row
        // first.
        g.setRow(r);
        const QString code = g.Get_CellText(r, col::Code);
        if (code.isEmpty()) {
            g.setCol(col::Code);
            continue;
        }
        g.setCol(col::Type);
        g.setCellText(r, col::Type, QStringLiteral("ROUTINE"));
        // The global flag carries this row's surcharge into ChangeExamType, and the row tag keeps
        // it for later mark-ups.
        G().gblnSurchargeApplied = ticked ? false : gobjDateSettings().WithSurcharge(code, QStringLiteral("O"));
        g.setRowTag(r, G().gblnSurchargeApplied);
        m_pricing->ChangeExamType();
    }
    // Every amount follows its row's new price, with the mark-ups worked out again.
    m_markUps->InitMarkUps();
}

// Sums Amount and Fee over rows 1 to the last row: amounts of 250.00 and 1200.00 with a fee of
// 300.00 give 1750.00. A grid holding only the header shows a zero sum.
void frmAssessmentEntry::UpdateTotal() {
    const int last = grdInput->Rows() - 1;
    Money sum;
    if (last >= 1) sum = grdInput->ColumnTotal(col::Amount, 1, last) + grdInput->ColumnTotal(col::Fee, 1, last);
    lblBatchTotal->setText(MarkUpEngine::totalCaption(sum, MarkUpVariant::TotalFormat::Grouped));
}

// Delegated to the grid, which checks every row's code before a save.
bool frmAssessmentEntry::ValidateExamCodes() { return m_grid->ValidateExamCodes(); }

// ---- saves

bool frmAssessmentEntry::HasExamRows() const { return !vb::Trim(grdInput->Get_CellText(1, col::Code)).isEmpty(); }

// The room is "OPD" for every patient type. A list index of -1 (an empty list) is stored as 0.
posting::SlipHeader frmAssessmentEntry::SlipHeaderOfWindow() const {
    posting::SlipHeader h;
    h.patientName = txtLName->text();
    h.hospitalNumber = txtHospNum->text();
    h.idNumber = txtIdNumber->text();
    h.room = QStringLiteral("OPD");
    h.doctorCode = txtDoctorID->text();
    h.doctorName = txtDoctorName->text();
    h.remarks = txtRemarks->text();
    // std::max keeps the stored index at 0 or above.
    h.transplant = std::max(0, cboTransplant->currentIndex());
    h.dialysis = std::max(0, cboDialysis->currentIndex());
    h.forwardService = chkForward->isChecked() ? 1 : 0;
    h.orNumber = m_orNumber;
    return h;
}

// An empty slip number keeps the previous one. The section stored is that of the last filled row
// before the first empty code. mblnAssessmentSaved is only ever set here, never cleared.
void frmAssessmentEntry::TakeResult(const posting::PostingResult& result) {
    if (!result.chargeSlip.isEmpty()) mstrAssessmentNum = result.chargeSlip;
    mstrPatientName = txtLName->text();
    const QVector<posting::SlipRow> rows = m_grid->slipRows();
    for (const posting::SlipRow& row : rows) {
        if (vb::Trim(row.code).isEmpty()) break;
        mstrSectionID = row.sectionId;
    }
    mblnSaved = result.posted;
    if (result.posted) mblnAssessmentSaved = true;
}

// The empty-table check runs first, so the number callback is never reached without rows.
// mblnSaved starts false, so an early return counts as not saved.
void frmAssessmentEntry::SaveAssessment() {
    mblnSaved = false;
    // An empty table stores nothing: it must not use up an assessment number.
    if (!HasExamRows()) {
        platform::msgBox(QStringLiteral("No Entries"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("NOTIFICATION"));
        return;
    }
    const posting::PostingResult r = posting::ChargePosting(posting::PostingVariant::cashAssessment())
                                         .SaveRequests(SlipHeaderOfWindow(), m_grid->slipRows(),
                                                       [] { return assessment::TakeAssessmentNumber(); });
    TakeResult(r);
}

// The same as SaveAssessment, but posted with the paid-request variant; both take their number
// through the same callback.
void frmAssessmentEntry::SaveRequests() {
    mblnSaved = false;
    if (!HasExamRows()) {
        platform::msgBox(QStringLiteral("No Entries"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("NOTIFICATION"));
        return;
    }
    const posting::PostingResult r = posting::ChargePosting(posting::PostingVariant::cashPaidRequest())
                                         .SaveRequests(SlipHeaderOfWindow(), m_grid->slipRows(),
                                                       [] { return assessment::TakeAssessmentNumber(); });
    TakeResult(r);
}

// The wait cursor is restored by Restore's destructor on every way out, a thrown error included.
// Saves 0 and 3 validate, save, print for 3 and reset; index 4 closes after the session has
// returned.
void frmAssessmentEntry::cmdSave_Click(int index) {
    platform::runInSession([this, index] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        if (index == 0 || index == 3) {
            if (ValidateExamCodes()) {
                if (m_paid) SaveRequests();
                else SaveAssessment();
                // A failed save keeps its rows for another try; a committed one never offers them
                // again, also when its print-out fails.
                if (!mblnSaved) return;
                if (index == 3) PrintSavedChargeSlip();
                // Reached only after a committed save, so the rows go and the next patient starts
                // clean.
                ResetAfterSave();
            } else if (grdInput->widget()->isVisible()) {
                grdInput->SetFocus();
            }
        }
    });
    // close() leads to closeEvent and its unsaved-exit question.
    if (index == 4) close();
}

// saved is captured by reference and set only after a committed save. There is no print and no
// reset, because the window closes, and closeEvent asks nothing since the save set
// mblnAssessmentSaved.
void frmAssessmentEntry::cmdSaveExit_Click() {
    bool saved = false;
    platform::runInSession([this, &saved] {
        if (!ValidateExamCodes()) {
            if (grdInput->widget()->isVisible()) grdInput->SetFocus();
            return;
        }
        // In paid mode the paid request is posted as paid, never stored as an unpaid assessment.
        if (m_paid) SaveRequests();
        else SaveAssessment();
        saved = mblnSaved;
    });
    if (saved) close();
}

// ---- print-outs

void frmAssessmentEntry::PrintSavedChargeSlip() {
    // Called once the assessment stands: its slip is owed until it was shown.
    OwedPrintOut owed(QStringLiteral("the charge slip of assessment %1 (%2, %3)")
                          .arg(vb::Trim(mstrAssessmentNum), vb::Trim(mstrPatientName), vb::Trim(txtIdNumber->text())),
                      OwedPrintOut::chargeSlipAgain());
    // One configured client name gets the staged slip; every other client gets the plain report.
    // The loop runs until a print succeeds or the user declines Retry.
    const bool staged = G().gstrClientName == QLatin1String("BXGH");
    for (;;) {
        QString why;
        // owed records each attempt and its outcome; failed returns the text shown in the question
        // below.
        owed.printing();
        try {
            if (staged ? PrintStagedChargeSlip() : PrintChargeSlip()) return;
            // The report output has told why already (a missing report file, a printer's refusal):
            // nothing of the slip was shown.
            owed.notPrinted();
        } catch (...) {
            // Its read was cancelled or failed: nothing of it was shown.
            why = owed.failed(std::current_exception());
        }
        // The assessment stands whatever happens here: only the print-out is offered again.
        const platform::MsgResult answer = platform::msgBox(
            QStringLiteral("The assessment %1 is saved; only its charge slip could not be printed%2\r\n\r\nRetry prints "
                           "it again; Cancel goes on without it.")
                .arg(mstrAssessmentNum, why.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\r\n") + why),
            platform::MsgButtons::RetryCancel, platform::MsgIcon::Exclamation, QStringLiteral("Charge Slip"));
        // Any answer but Retry ends the loop with the assessment saved and its slip not printed.
        if (answer != platform::MsgResult::Retry) return;
    }
}

// The report takes its parameters by position: the address, the copy label, the ID number, then
// the assessment number. False means the report file could not be opened.
bool frmAssessmentEntry::PrintChargeSlip() {
    const QVariantList params = {G().gstrAddress, QStringLiteral("Original Copy"), vb::Trim(txtIdNumber->text()),
                                 vb::Trim(mstrAssessmentNum)};
    if (!modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\LabChargeslip_NewFormat.rpt"),
                                      QStringLiteral("Laboratory"), params))
        return false;
    modGlobal::ReadCurrentReport();
    return modGlobal::ShowCrystalReport(false, QStringLiteral("CASH PATIENT CHARGESLIP"), false);
}

bool frmAssessmentEntry::PrintStagedChargeSlip() {
    const auto& g = G();
    // The date and time come from the database server's clock, not the workstation's.
    const QDateTime now =
        vb::CDate(db().query(QStringLiteral("SELECT getdate() as serverdate")).value(QStringLiteral("serverdate")));
    // Every line the save stored is staged, a reader's fee included, in table order.
    QVector<staging::StagedLine> lines;
    const platform::EntryGrid& grid = *grdInput;
    // Rows are read down to the first empty code. Each exam line is followed by its reader's line,
    // with a quantity of 1 and the fee rounded to two places.
    for (int r = 1; r <= grid.Rows() - 1; ++r) {
        const QString code = grid.Get_CellText(r, col::Code);
        if (code.isEmpty()) break;
        lines.append({code, grid.Get_CellText(r, col::Exam), plainQuantity(grid.Get_CellText(r, col::Qty)),
                      MarkUpEngine::cellNumber(grid.Get_CellText(r, col::Amount)), QString()});
        const QString reader = vb::Trim(grid.Get_CellText(r, col::Reader));
        if (reader.isEmpty()) continue;
        lines.append({staging::ReaderItemCode(reader), staging::ReaderDescription(reader), qint64(1),
                      MarkUpEngine::cellNumber(grid.Get_CellText(r, col::Fee)).rounded(2), staging::kProfessionalFee});
    }
    const QString user = currentUser().Employeecode();
    staging::StageChargeSlip(user, lines);
    staging::StagedSlipParameters p;
    p.patientName = mstrPatientName;
    p.hospitalNumber = txtHospNum->text();
    p.documentNumber = mstrAssessmentNum;
    // A confined patient's slip shows the room name; every other type shows "OPD-PAY".
    p.room = optPatientType[2]->isChecked() ? txtRoom->text() : QStringLiteral("OPD-PAY");
    p.doctor = txtDoctorName->text();
    p.age = txtAge->text();
    p.idNumber = txtHospNum->text();
    p.medTech = modGlobal::GetMedTechName();
    p.date = now.toString(QStringLiteral("MM/dd/yyyy"));
    p.title = g.gstrTitle;
    p.address = g.gstrAddress;
    p.sex = txtSex->text();
    p.civilStatus = txtStatus->text();
    p.time = now.toString(QStringLiteral("hh:mm:ss AP"));
    p.user = user;
    p.tinNo = g.gstrTinNo;
    p.forwarding = chkForward->isChecked() ? QStringLiteral("OP-SERVICE") : QString();
    if (!modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\") + staging::kStagedSlipReport,
                                      QStringLiteral("Laboratory"), p.positional()))
        return false;
    modGlobal::ReadCurrentReport();
    return modGlobal::ShowCrystalReport(false, QString(), true);
}

// ---- keys

bool frmAssessmentEntry::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled; every other event, and any key a branch does not take, goes on
    // to QDialog.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only while the name box is writable: Enter runs the search, and each printable character
        // goes in upper case, with an apostrophe typed as a backtick, so "o'neil" becomes
        // "O`NEIL".
        if (watched == txtLName && !txtLName->isReadOnly()) {
            if (enter) {
                platform::runInSession([this] { txtLName_Enter(); });
                return true;
            }
            // Access keys are consumed here rather than typed into the box.
            if (modGlobal::IsAccessKey(*key)) return true;
            const QString t = key->text();
            if (t.size() == 1 && t[0].isPrint()) {
                txtLName->insert(QString(t[0] == u'\'' ? QChar(u'`') : t[0].toUpper()));
                return true;
            }
        }
        if (watched == txtDoctorID && enter) {
            platform::runInSession([this] { txtDoctorID_Enter(); });
            return true;
        }
        if (watched == txtDoctorName && enter) {
            // Enter leaves the box for the table: an empty name is refused here as on any other way
            // out, or the code "0" followed by Enter would pass on with no doctor named.
            platform::runInSession([this] {
                if (txtDoctorName_Validate()) EnableEntry();
                else txtDoctorName->setFocus();
            });
            return true;
        }
        if (watched == txtPackageCode && enter) {
            platform::runInSession([this] { txtPackageCode_Enter(); });
            return true;
        }
        // Enter on the dialysis list opens the table.
        if (watched == cboDialysis && enter) {
            platform::runInSession([this] { EnableEntry(); });
            return true;
        }
        // Enter on the transplant list moves on to the next control.
        if (watched == cboTransplant && enter) {
            focusNextChild();
            return true;
        }
        if (watched == lvwSpecimen && !key->text().isEmpty()) {
            // Enter goes on as 13 and any other key as the code of its first character.
            lvwSpecimen_KeyPress(enter ? 13 : key->text()[0].unicode());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
