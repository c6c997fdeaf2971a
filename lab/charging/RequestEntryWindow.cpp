/*
 * Runs the dialog in which a patient's laboratory requests are entered, priced and posted as one
 * charge slip. The constructor builds the widgets, then hands the grid to an `ExamGrid` and a
 * `RowPricing`, which reach the widgets only through `EntryHooks`, and wires the grid's events,
 * check boxes and buttons. Each showing runs `Form_Load`, which resets the flags and lays out an
 * empty grid. A save goes through `beginSave`: checks, `SaveRequests` posting through
 * `ChargePosting`, then `AfterCommit` prints, clears and either closes or re-initialises.
 * `m_saved`, `m_awaitingCorrection` and `m_priceToRetype` link the save, the grid's events and the
 * close question, and `m_variant` carries each window's differences.
 */
#include "lab/charging/RequestEntryWindow.h"

#include "lab/pricing/pricing.h"
#include "lab/charging/ChargeSlipNumbers.h"
#include "lab/charging/RequestWindowParts.h"
#include "lab/charging/frmCdfViewing.h"
#include "lab/charging/frmChargeSlipVerification.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "platform/components.h"
#include "platform/dialogs.h"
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
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

using charging::col::Code;

// `buildControls` must run first: it creates `grdInput`, which the grid objects below are bound to
// by reference, and every widget pointer the hooks dereference.
RequestEntryWindow::RequestEntryWindow(EntryWindowVariant variant, QWidget* parent) : QDialog(parent), m_variant(std::move(variant)) {
    setWindowTitle(m_variant.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();

    charging::EntryHooks hooks;
    hooks.setToday = [this](const QString& t) { lblToday->setText(t); };
    hooks.setBatchTotal = [this](const QString& t) { lblBatchTotal->setText(t); };
    hooks.setTotalRequests = [this](const QString& t) { lblTotalRequests->setText(t); };
    // Without mark-ups these four hooks stay empty functions. The lambdas read `m_markUps` only
    // when called, so it can be created further down.
    if (m_variant.markUps) {
        hooks.statTicked = [this] { return chkStat->isChecked(); };
        hooks.setStatTicked = [this](bool on) { chkStat->setChecked(on); };
        hooks.initMarkUps = [this] { m_markUps->InitMarkUps(); };
        hooks.statRateSet = [this] { return !m_markUps->StatRate().isZero(); };
    }
    // The exam table is disabled while the list is open, so the grid takes no input until a key in
    // the list (`lvwSpecimen_KeyPress`) closes it. The first item is made current and focused so
    // Enter picks it at once.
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
    hooks.idNumber = [this] { return txtRequestEntry[0]->text(); };
    hooks.room = [this] { return patientRoom(); };
    hooks.roomClass = [this] { return patientRoomClass(); };
    hooks.feeRoomClass = [this] { return patientFeeRoomClass(); };
    // `m_priceToRetype` is keyed by the trimmed code, so two rows with the same code share one
    // entry, and putting either exam clears it for both.
    hooks.examPut = [this] {
        // An exam put on a row comes with its own price.
        m_priceToRetype.remove(vb::Trim(grdInput->Get_CellText(grdInput->Row(), Code)));
        RowCorrected();
    };
    // The objects are created in dependency order: `RowPricing` holds the `ExamGrid` by reference,
    // and the mark-up host reaches `m_table` through a lambda that dereferences it at call time.
    m_grid = std::make_unique<charging::ExamGrid>(*grdInput, m_variant.rules, hooks);
    m_pricing = std::make_unique<charging::RowPricing>(*m_grid, hooks);
    m_table = std::make_unique<GridMarkUpTable>(*grdInput);
    m_markUpHost = std::make_unique<MarkUpWidgets>(MarkUpWidgets::Controls{chkStat, chkERPatient, chkHoliday, lblBatchTotal},
                                                   [this]() -> MarkUpTable& { return *m_table; });
    m_markUps = std::make_unique<MarkUpEngine>(*m_markUpHost, MarkUpVariant::standard());

    // The grid runs each of its events as a user action of its own (an error is said there, and the
    // end of a session stops there): the window's handler goes no further than the grid does.
    platform::EntryGrid::Events events;
    events.CellEntered = [this] { m_grid->CellEntered(); };
    events.LookupRequested = [this] { m_grid->LookupRequested(); };
    events.CellChanged = [this] { m_grid->CellChanged(); };
    // The row and column are read before the grid's handler runs, because that handler may move
    // the cursor. The key is tested afterwards because the handler takes it by reference: a key it
    // changes or clears is no longer counted as Enter.
    events.CellKeyPress = [this](int& key) {
        const int row = grdInput->Row(), column = grdInput->Col();
        m_grid->CellKeyPress(key);
        if (key == 13) NotePriceRetyping(row, column);
    };
    // Removing a row may remove the row a failed check complained about, so the save buttons may
    // come back.
    events.LineDeleted = [this] {
        m_grid->LineDeleted();
        RowCorrected();
    };
    grdInput->setEvents(events);

    // `setStatTicked` calls `setChecked`, which emits `toggled` only when the state changes; the
    // STAT re-pricing of every row therefore runs from both a user click and a programmatic tick.
    if (m_variant.markUps) {
        connect(chkStat, &QCheckBox::toggled, this,
                platform::inSession([this](bool on) { platform::runInSession([this, on] { m_pricing->StatClicked(on); }); }));
        connect(chkHoliday, &QCheckBox::toggled, this,
                platform::inSession([this] { m_markUps->InitMarkUps(); }));
        connect(chkERPatient, &QCheckBox::toggled, this,
                platform::inSession([this] { m_markUps->InitMarkUps(); }));
    } else {
        // Without mark-ups there is nothing for the options button to show; its click handler
        // below is still connected.
        cmdMarkUpOption->hide();
    }
    connect(cmdCDF, &QPushButton::clicked, this,
            platform::inSession([] { platform::showModal(&frmCdfViewing::instance()); }));
    // The button toggles the mark-up frame; a double-click on the frame (see `eventFilter`) hides
    // it again.
    connect(cmdMarkUpOption, &QPushButton::clicked, this,
            platform::inSession([this] { fraMarkups->setVisible(!fraMarkups->isVisible()); }));
    connect(cmdSaveNext, &QPushButton::clicked, this, platform::inSession([this] { cmdSaveNext_Click(); }));
    connect(cmdSaveExit, &QPushButton::clicked, this, platform::inSession([this] { cmdSaveExit_Click(); }));
    connect(cmdSavePrint, &QPushButton::clicked, this, platform::inSession([this] { cmdSavePrint_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    connect(cmdBrowse, &QPushButton::clicked, this, platform::inSession([this] { cmdBrowse_Click(); }));
    connect(cmdBrowseDoctor, &QPushButton::clicked, this,
            platform::inSession([this] { cmdBrowseDoctor_Click(); }));
}

RequestEntryWindow::~RequestEntryWindow() = default;

// Each widget gets an object name of the form `name(index)`. The ID boxes, the doctor box, the
// mark-up frame and the specimen list get this window as event filter, so their keys and clicks go
// through `eventFilter`.
void RequestEntryWindow::buildControls() {
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(m_variant.heading, this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    QFont big = heading->font();
    big.setPointSize(16);
    big.setBold(true);
    heading->setFont(big);
    root->addWidget(heading);

    auto* patient = new QGroupBox(this);
    auto* pg = new QGridLayout(patient);
    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    // `txtRequestEntry[0]` holds the ID number (`hooks.idNumber`, `patientIdNumber`).
    for (int i = 0; i < 2; ++i) {
        txtRequestEntry[i] = new QLineEdit(this);
        named(txtRequestEntry[i], QStringLiteral("txtRequestEntry(%1)").arg(i));
        txtRequestEntry[i]->installEventFilter(this);
    }
    for (int i = 0; i < 8; ++i) {
        lblRequestEntry[i] = new QLabel(this);
        named(lblRequestEntry[i], QStringLiteral("lblRequestEntry(%1)").arg(i));
        lblRequestEntry[i]->setFrameShape(QFrame::StyledPanel);
        lblRequestEntry[i]->setMinimumWidth(80);
    }
    txtAccountName = new QLineEdit(this);
    named(txtAccountName, QStringLiteral("txtAccountName"));
    txtAccountName->setReadOnly(true);
    txtPhilhealth = new QLineEdit(this);
    named(txtPhilhealth, QStringLiteral("txtPhilhealth"));
    txtPhilhealth->setReadOnly(true);
    txtDoctorID = new QLineEdit(this);
    named(txtDoctorID, QStringLiteral("txtDoctorID"));
    txtDoctorID->setEnabled(false);
    txtDoctorID->installEventFilter(this);
    // Box 1 starts disabled and read-only. `ClearEntry` enables it later but never clears
    // read-only, so it stays display-only.
    txtRequestEntry[1]->setEnabled(false);
    txtRequestEntry[1]->setReadOnly(true);
    txtRemarks = new QLineEdit(this);
    named(txtRemarks, QStringLiteral("txtRemarks"));
    modGlobal::InstallApostropheToBacktick(txtRemarks);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    named(cmdBrowse, QStringLiteral("cmdBrowse"));
    cmdBrowseDoctor = new QPushButton(QStringLiteral("..."), this);
    named(cmdBrowseDoctor, QStringLiteral("cmdBrowseDoctor"));
    lblisVIP = new QLabel(QStringLiteral("VIP"), this);
    named(lblisVIP, QStringLiteral("lblisVIP(1)"));
    lblisVIP->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblisVIP->hide();
    lblPackage = new QLabel(this);
    named(lblPackage, QStringLiteral("lblPackage"));
    lblPackage->setStyleSheet(QStringLiteral("color: darkblue; font-weight: bold"));
    lblPackage->hide();

    // The patient group's layout belongs to the variant, which gets this helper for its caption
    // labels.
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    m_variant.layoutPatient(*this, *pg, caption);
    root->addWidget(patient);

    // The research study, the lists and the rush choice exist hidden; they reach the posting with
    // their defaults.
    fraStudy = new QGroupBox(QStringLiteral("Laboratory Research Study"), this);
    named(fraStudy, QStringLiteral("fraStudy"));
    txtStudyId = new QLineEdit(fraStudy);
    named(txtStudyId, QStringLiteral("txtStudyId"));
    txtStudyName = new QLineEdit(fraStudy);
    named(txtStudyName, QStringLiteral("txtStudyName"));
    // `EnableEntry` enables the study frame but never shows it, so `txtStudyId` stays empty and
    // `ConfirmResearchStudy` passes without a question.
    fraStudy->hide();
    fraStudy->setEnabled(false);
    cboTransplant = new QComboBox(this);
    named(cboTransplant, QStringLiteral("cboTransplant"));
    cboDialysis = new QComboBox(this);
    named(cboDialysis, QStringLiteral("cboDialysis"));
    cmbRush = new QComboBox(this);
    named(cmbRush, QStringLiteral("cmbRush"));
    cmbRush->addItems({QStringLiteral("R-Rush"), QStringLiteral("N-Not Rush")});
    for (QComboBox* c : {cboTransplant, cboDialysis, cmbRush}) {
        c->hide();
        c->setEnabled(false);
    }

    fraTable = new QGroupBox(QStringLiteral("Examination Table"), this);
    named(fraTable, QStringLiteral("fraTable"));
    // The exam table stays disabled until `EnableEntry`; `ClearEntry` disables it again for every
    // new patient.
    fraTable->setEnabled(false);
    auto* tl = new QVBoxLayout(fraTable);
    grdInput = platform::createEntryGrid(fraTable);
    named(grdInput->widget(), QStringLiteral("grdInput"));
    grdInput->widget()->setMinimumHeight(220);
    tl->addWidget(grdInput->widget());
    lblHelp = new QLabel(QStringLiteral("F3 - Delete Line"), fraTable);
    named(lblHelp, QStringLiteral("lblHelp"));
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
    fraMarkups->hide();
    fraMarkups->installEventFilter(this);
    auto* below = new QHBoxLayout;
    below->addWidget(lblHelp);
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
    // The widths are converted from twips so both columns keep their relative sizes at any screen
    // resolution.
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
    // `ClearEntry` puts this same "0.00" back for each new patient; the grid's total hooks
    // overwrite it while rows are priced.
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
    // With auto-default off, no button becomes the dialog's default, so Enter stays with the
    // fields and the grid instead of pressing a save button.
    auto button = [&](QPushButton*& b, const char* text, const char* name) {
        b = new QPushButton(QString::fromLatin1(text), this);
        named(b, QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(cmdMarkUpOption, "Markup Options", "cmdMarkUpOption");
    button(cmdCDF, "&View Patient's CDF", "cmdCDF");
    cmdCDF->hide();
    buttons->addStretch();
    button(cmdSaveNext, "Save/&Next", "cmdSaveNext");
    button(cmdSaveExit, "Sa&ve/Exit", "cmdSaveExit");
    button(cmdSavePrint, "Save/&Print", "cmdSavePrint");
    button(cmdCancel, "&Cancel", "cmdCancel");
    button(cmdExit, "E&xit", "cmdExit");
    root->addLayout(buttons);
    // The save buttons stay off until a patient is accepted and `EnableEntry` runs.
    setSaveButtons(false);
    resize(1000, 720);
}

// A spontaneous show comes from the window system, for example a restore after minimising. Only a
// show requested by the program is an opening that runs `Form_Load`, inside a session of its own.
void RequestEntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) platform::runInSession([this] { Form_Load(); });
}

// Only the gain of activation counts; losing it does nothing.
void RequestEntryWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

// `m_printingSaved` is true only while `PrintSaved` runs its loop, because a scoped rollback sets
// it.
void RequestEntryWindow::Activated() {
    // The user coming back to the window re-arms the exit question; the window's own print-out of the
    // slip just saved does not, however long its read takes: Save/Print closes without asking.
    if (m_variant.clearSavedOnActivate && !m_printingSaved) m_saved = false;
}

// The steps run in order: reset, series check, flags, lists, grid set-up, mark-ups, opening state.
// The series message comes last, so it appears over a window that is already cleared. Errors other
// than `DatabaseError` and `std::exception` are not caught here and end the session.
void RequestEntryWindow::Form_Load() {
    m_closing = false;
    BeforeLoad();
    // A series check that cannot run (the set-up unreadable or unset) does not keep the window from
    // opening: it opens empty, without a number, says why, and a posting then fails as it would.
    QString seriesProblem;
    try {
        if (m_variant.seriesCheck) LoadChargeSlipSetup();
    } catch (const platform::DatabaseError& e) {
        seriesProblem = e.description();
    } catch (const std::exception& e) {
        seriesProblem = QString::fromUtf8(e.what());
    }
    // A failed check leaves no slip number from an earlier opening on screen.
    if (!seriesProblem.isEmpty()) m_chargeSlip.clear();
    // The out-patient window keeps its print flag and rejected-code flag from the last showing.
    if (!m_variant.listsAtEveryGridSetUp) m_print = false;
    m_saved = false;
    m_grid->state().donor = false;
    if (!m_variant.listsAtEveryGridSetUp) m_grid->state().codeRejected = false;
    m_grid->state().examAccepted = false;
    // A variant that fills the lists at every grid set-up does so in `Initialize_TableInput`
    // below; filling them here as well would fill them twice.
    if (!m_variant.listsAtEveryGridSetUp) FillHiddenLists();
    Initialize_TableInput();
    // Setting the holiday box emits `toggled` only when its state changes, and then runs
    // `InitMarkUps` through the connection made in the constructor.
    if (m_variant.markUps) {
        m_markUps->GetMarkUps();
        chkHoliday->setChecked(G().gblnHoliday);
    }
    OpeningState();
    if (!seriesProblem.isEmpty())
        platform::msgBox(seriesProblem + QStringLiteral("\r\nNo charge slip can be saved until this is corrected."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Charge Slip Series"));
}

void RequestEntryWindow::OpeningState() {
    // The window lives on between openings: nothing of an earlier patient may stay. Unlike the
    // clear step, an opening shows the grid inside the disabled exam table and keeps the doctor
    // code box closed until a patient is accepted.
    ClearEntry();
    // `ClearEntry` does not touch the grid's visibility; an opening makes sure the grid is shown.
    grdInput->widget()->setVisible(true);
    txtDoctorID->clear();
    txtDoctorID->setEnabled(false);
    m_doctorCode.clear();
    AfterOpening();
}

void RequestEntryWindow::FillHiddenLists() { charging::FillTransplantDialysisLists(*cboTransplant, *cboDialysis); }

void RequestEntryWindow::Initialize_TableInput() {
    // The grid is about to be laid out again, so no code from the earlier rows may still block a
    // save.
    m_priceToRetype.clear();
    // The lists before the grid's reads: a read that fails leaves no choice of the patient before.
    if (m_variant.listsAtEveryGridSetUp) FillHiddenLists();
    m_grid->Initialize_TableInput();
}

// The series is checked only when the stored setting is per user; otherwise `m_chargeSlip` keeps
// whatever it held. The hook shows the verification window, prefilled with the current user's code
// and name when asked. `TakeNumber` calls this again right before each allocation.
void RequestEntryWindow::LoadChargeSlipSetup() {
    m_setting = chargeslip::LoadSetting();
    if (!chargeslip::SettingIsPerUser(m_setting)) return;
    platform::CurrentUser& user = currentUser();
    const chargeslip::SeriesWindowHook hook{[&user](bool prefill) {
        frmChargeSlipVerification& w = frmChargeSlipVerification::instance();
        if (prefill) {
            w.txtEmployeeID->setText(user.Employeecode());
            w.lblEmployeeName1->setText(user.EmployeeName());
        }
        platform::showModal(&w);
    }};
    // A user left without a series has no number to show.
    m_chargeSlip = chargeslip::CheckUserChargeSlip(user.Employeecode(), hook);
}

void RequestEntryWindow::setSaveButtons(bool enabled) {
    for (QPushButton* b : {cmdSaveNext, cmdSaveExit, cmdSavePrint}) b->setEnabled(enabled);
}

void RequestEntryWindow::EnableEntry() {
    EnableEntry(true);
}

// Clearing `m_awaitingCorrection` means that, after this call, an exam put on a row or a row
// deleted does not call this method again. With `toFirstRow` false, the cursor stays where the
// user was correcting.
void RequestEntryWindow::EnableEntry(bool toFirstRow) {
    m_awaitingCorrection = false;
    if (m_variant.doctorInEnableStep) {
        cmdBrowseDoctor->setEnabled(true);
        txtDoctorID->setEnabled(true);
    }
    fraTable->setEnabled(true);
    grdInput->widget()->setVisible(true);
    setSaveButtons(true);
    fraStudy->setEnabled(true);
    if (!toFirstRow) return;
    grdInput->setRow(1);
    grdInput->setCol(Code);
    grdInput->SetFocus();
}

void RequestEntryWindow::RowCorrected() {
    // The save buttons went off at a failed row check (or a row the posting refused), whose message
    // tells the user to correct or remove the row and save again: an exam put on a row or a row
    // removed gives them back. The cell stays where the correction left it; a row still wrong is
    // caught by the next save's checks.
    if (m_awaitingCorrection) EnableEntry(false);
}

// Clearing `m_awaitingCorrection` ends any pending correction, because the rows it concerned
// belong to the patient being cleared. Focus lands in the ID box for the next patient.
void RequestEntryWindow::ClearEntry() {
    m_awaitingCorrection = false;
    fraTable->setEnabled(false);
    setSaveButtons(false);
    for (QLabel* l : lblRequestEntry) l->clear();
    txtRequestEntry[1]->clear();
    // Nothing of the patient gone stays on screen for the next one: the doctor's code beside the
    // emptied name, the account and the PhilHealth membership go with the rest of the patient.
    txtDoctorID->clear();
    m_doctorCode.clear();
    txtAccountName->clear();
    txtPhilhealth->clear();
    lblBatchTotal->setText(QStringLiteral("0.00"));
    txtRequestEntry[1]->setEnabled(true);
    txtRequestEntry[0]->clear();
    txtRequestEntry[0]->setEnabled(true);
    txtRequestEntry[0]->setFocus();
    txtStudyId->clear();
    txtStudyName->clear();
    fraStudy->setEnabled(false);
    lblPackage->hide();
    txtRemarks->clear();
    AfterClearEntry();
}

// The admission number is trimmed before the stored procedure gets it. With no row returned the
// membership is an empty string; otherwise it is the first row's `PHICDescription`.
QString RequestEntryWindow::GetPhilHealthMembership(const QString& admissionNumber) {
    platform::Recordset rs = db().call(QStringLiteral("RADIOLOGY..spRadio_GetPHMembership"), {vb::Trim(admissionNumber)});
    return rs.eof() ? QString() : rs.text(QStringLiteral("PHICDescription"));
}

QString RequestEntryWindow::GetDefaultPathologist() {
    return charging::DefaultPathologist();
}

void RequestEntryWindow::ShowClosedBill() {
    platform::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been "
                                    "closed. \r\nPlease contact BILLING DEPARTMENT for further instructions."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Closed Bill"));
}

// The package name is stored hidden in either case and shown only after the user agrees to go on.
// A refusal sets `m_saved` first, so the close does not ask the exit question because of it, and
// returning false tells the caller to stop.
bool RequestEntryWindow::PackageAccepted(const QString& package, bool underPackage, const QString& patientName) {
    lblPackage->setText(package);
    lblPackage->hide();
    if (!underPackage) return true;
    const auto answer = platform::msgBox(patientName + QStringLiteral(" is under ") + package +
                                             QStringLiteral(".\r\nDo you want to continue?"),
                                         platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                         QStringLiteral("Package"), 2);
    if (answer != platform::MsgResult::Yes) {
        m_saved = true;
        close();
        return false;
    }
    lblPackage->show();
    return true;
}

bool RequestEntryWindow::HasEntries() const {
    // An entry is an exam: a row left with an amount but no code (a type chosen on the empty row, a
    // row emptied) charges nothing. The posting reads the rows down to the first one without a code.
    return !vb::Trim(grdInput->Get_CellText(1, Code)).isEmpty();
}

// No study ID means no question. Otherwise only an explicit No cancels the save.
bool RequestEntryWindow::ConfirmResearchStudy() {
    if (txtStudyId->text().isEmpty()) return true;
    return platform::msgBox(QStringLiteral("The following charges are under ") + txtStudyName->text() +
                                QStringLiteral(".  \r\nPlease double check the entries and make sure all entries are "
                                               "under this study.\r\nClick `Yes` to Confirm and `No` to Cancel."),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Information,
                            QStringLiteral("Laboratory Research Study Entry"), 2) != platform::MsgResult::No;
}

// The checks run from the cheapest to the one that posts. Save buttons go off before the first
// question, so a second click cannot start a second save, and every `Stopped` path turns them back
// on. `CheckFailed` leaves them off with `m_awaitingCorrection` set. For example, a failed code
// check keeps them off until the user puts an exam or deletes a row, and then `RowCorrected` turns
// them back on.
RequestEntryWindow::SaveStep RequestEntryWindow::beginSave() {
    if (m_variant.entriesCheck && !HasEntries()) {
        platform::msgBox(QStringLiteral("No Entries"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("NOTIFICATION"));
        return SaveStep::Stopped;
    }
    setSaveButtons(false);
    if (!ConfirmResearchStudy()) {
        setSaveButtons(true);
        return SaveStep::Stopped;
    }
    if (!ReadyToSave()) {
        setSaveButtons(true);
        return SaveStep::Stopped;
    }
    if (!m_grid->ValidateExamCodes()) {
        m_awaitingCorrection = true;
        grdInput->SetFocus();
        return SaveStep::CheckFailed;
    }
    if (!OpenPricesTyped()) {
        setSaveButtons(true);
        return SaveStep::Stopped;
    }
    SaveRequests();
    // Nothing to post: no number was taken and nothing written. The window stays as it was, for the
    // exams its message asks for.
    if (m_nothingToPost) {
        setSaveButtons(true);
        grdInput->SetFocus();
        return SaveStep::Stopped;
    }
    // A row the posting refused (a code that names no exam) is a failed row check: the rows and the
    // patient stay for the user to correct.
    if (m_refused) {
        m_awaitingCorrection = true;
        grdInput->SetFocus();
        return SaveStep::CheckFailed;
    }
    return SaveStep::Posted;
}

// A combo box with no current item reports index -1. The header gets both the index clamped to 0
// and the raw index. The number is taken through the `TakeNumber` callback, so the posting
// allocates one only when it actually writes. `m_committed` is reset before the call, so a posting
// that throws leaves it false. A result without a slip number keeps the number already shown.
void RequestEntryWindow::SaveRequests() {
    posting::SlipHeader h = PatientHeader();
    h.idNumber = patientIdNumber();
    h.specimenHandOver = m_getSpecimenID;
    h.studyId = txtStudyId->text();
    h.remarks = txtRemarks->text();
    h.transplant = std::max(0, cboTransplant->currentIndex());
    h.dialysis = std::max(0, cboDialysis->currentIndex());
    h.transplantIndex = cboTransplant->currentIndex();
    h.dialysisIndex = cboDialysis->currentIndex();
    m_print = true;
    m_committed = false;
    const posting::PostingResult r =
        posting::ChargePosting(m_variant.posting).SaveRequests(h, m_grid->slipRows(), [this] { return TakeNumber(); });
    m_refused = r.refused;
    m_nothingToPost = r.nothingToPost;
    m_committed = r.posted;
    if (!r.chargeSlip.isEmpty()) m_chargeSlip = r.chargeSlip;
    if (r.requestDate.isValid()) m_requestDate = r.requestDate;
    m_print = r.posted;
    if (r.posted) m_saved = true;
}

// Row 0 is the heading row, so only rows 1 to Rows() - 1 are considered. Example: Enter in Qty on
// an open-price row with code A100 adds A100 (the rules then empty its Item Price), and Enter
// later in that row's Item Price removes A100 again.
void RequestEntryWindow::NotePriceRetyping(int row, int column) {
    if (!m_variant.rules.zeroOpenPriceOnQuantity) return;
    if (row < 1 || row >= grdInput->Rows()) return;
    const QString code = vb::Trim(grdInput->Get_CellText(row, Code));
    if (code.isEmpty() || grdInput->Get_CellText(row, charging::col::PriceOpen) != QLatin1String("Y")) return;
    if (column == charging::col::Qty) m_priceToRetype.insert(code);
    else if (column == charging::col::ItemPrice) m_priceToRetype.remove(code);
}

// Only the first marked code is reported. The cursor goes to its Item Price and the save stops
// before anything is posted. Rows below the first row without a code are not checked, because the
// posting does not read them either.
bool RequestEntryWindow::OpenPricesTyped() {
    // The rows a posting reads: from the first down to the first without a code.
    for (int r = 1; r < grdInput->Rows(); ++r) {
        const QString code = vb::Trim(grdInput->Get_CellText(r, Code));
        if (code.isEmpty()) break;
        if (!m_priceToRetype.contains(code)) continue;
        grdInput->setRow(r);
        grdInput->setCol(charging::col::ItemPrice);
        grdInput->SetFocus();
        platform::msgBox(QStringLiteral("The Item Price of %1 %2 was emptied when its quantity was entered, and has not "
                                        "been typed again. Nothing was saved. Type the exam's Item Price and press "
                                        "Enter, then save again.")
                             .arg(code, vb::Trim(grdInput->Get_CellText(r, charging::col::Exam))),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Item Price"));
        return false;
    }
    return true;
}

QString RequestEntryWindow::patientIdNumber() const { return txtRequestEntry[0]->text(); }

// The setup is reloaded right before each allocation, so a per-user series changed since the
// opening is the one used.
QString RequestEntryWindow::TakeNumber() {
    LoadChargeSlipSetup();
    return chargeslip::AllocateChargeSlip(chargeslip::SettingIsPerUser(m_setting), currentUser().Employeecode());
}

bool RequestEntryWindow::PrintChargeSlip() {
    // Read before it is shown: a failing read is the print-out's failure, said with the save that
    // stands.
    return charging::ShowChargeSlip(txtRequestEntry[0]->text(), m_chargeSlip, m_variant.printCaption, true);
}

// The loop ends when the slip has been shown or when the user answers anything but Retry. An
// exception from the read is turned by `owed` into the text the message shows. `m_printingSaved`
// is restored on every way out, so `Activated` does not clear `m_saved` while the print-out is on
// screen.
void RequestEntryWindow::PrintSaved() {
    // Called once the posting stands: its slip is owed until it was shown.
    OwedPrintOut owed(QStringLiteral("the charge slip %1 of %2").arg(vb::Trim(m_chargeSlip), vb::Trim(patientIdNumber())),
                      OwedPrintOut::chargeSlipAgain());
    const QScopedValueRollback printing(m_printingSaved, true);
    for (;;) {
        QString why;
        owed.printing();
        try {
            if (PrintChargeSlip()) return;
            // The report output has said why already (a missing report file, a printer's refusal):
            // nothing of the slip was shown.
            owed.notPrinted();
        } catch (...) {
            // Its read was cancelled or failed: nothing of it was shown.
            why = owed.failed(std::current_exception());
        }
        const platform::MsgResult answer = platform::msgBox(
            QStringLiteral("%1 %2 is saved; only its print-out could not be made%3\r\n\r\nRetry prints it again; Cancel "
                           "goes on without it.")
                .arg(m_variant.savedNoun, m_chargeSlip, why.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\r\n") + why),
            platform::MsgButtons::RetryCancel, platform::MsgIcon::Exclamation, QStringLiteral("Charge Slip"));
        if (answer != platform::MsgResult::Retry) return;
    }
}

// The grid is emptied with `LayOut`, which reads nothing, before `ClearEntry`. Only the window
// that stays open re-initialises, and a failure there is reported without undoing the posting that
// stands.
void RequestEntryWindow::AfterCommit(bool printOut, bool thenClose) {
    setSaveButtons(false);
    if (printOut) PrintSaved();
    // Nothing is read before the rows posted and their patient are gone, also from a window that
    // closes (its next opening reads before it clears).
    m_priceToRetype.clear();
    m_grid->LayOut();
    ClearEntry();
    if (thenClose) {
        close();
        return;
    }
    try {
        Initialize_TableInput();
    } catch (...) {
        platform::msgBox(QStringLiteral("%1 %2 is saved, but the window could not be made ready for the next patient: "
                                        "%3\r\nPlease close the window and open it again.")
                             .arg(m_variant.savedNoun, m_chargeSlip, modGlobal::ReportFailureText(std::current_exception())),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Save"));
    }
}

// `Posted` means neither refused nor empty, but the posting may still not have committed. In that
// case the variant either keeps the rows for another try or empties the window and turns off
// Save/Next.
void RequestEntryWindow::cmdSaveNext_Click() {
    platform::runInSession([this] {
        if (beginSave() != SaveStep::Posted) return;
        if (m_committed) {
            AfterCommit(false, false);
            return;
        }
        if (m_variant.keepEntriesOnFailure) {
            setSaveButtons(true);
            return;
        }
        // Not posted, the window still waits for the next admission with the same series.
        Initialize_TableInput();
        ClearEntry();
        cmdSaveNext->setEnabled(false);
    });
}

// A failed check closes the window only when the variant allows it; `m_saved` is still false then,
// so `closeEvent` asks before leaving.
void RequestEntryWindow::cmdSaveExit_Click() {
    platform::runInSession([this] {
        const SaveStep step = beginSave();
        if (step == SaveStep::Stopped) return;
        if (step == SaveStep::CheckFailed && !m_variant.exitAfterFailedCheck) return;
        if (step == SaveStep::Posted && m_committed) {
            AfterCommit(false, true);
            return;
        }
        if (m_variant.keepEntriesOnFailure && step == SaveStep::Posted) {
            setSaveButtons(true);
            return;
        }
        cmdSaveExit->setEnabled(false);
        close();
    });
}

// With `printThenClear`, the window prints and clears for the next patient; otherwise it prints
// and closes. When the posting did not commit, such a variant just stays as it is.
void RequestEntryWindow::cmdSavePrint_Click() {
    platform::runInSession([this] {
        const SaveStep step = beginSave();
        if (step == SaveStep::Stopped) return;
        if (step == SaveStep::Posted && m_committed) {
            AfterCommit(true, !m_variant.printThenClear);
            return;
        }
        if (m_variant.keepEntriesOnFailure && step == SaveStep::Posted) {
            setSaveButtons(true);
            return;
        }
        if (m_variant.printThenClear) return;
        cmdSavePrint->setEnabled(false);
        close();
    });
}

// The grid is laid out again before the patient is cleared, the same order as after a failed
// Save/Next.
void RequestEntryWindow::cmdCancel_Click() {
    platform::runInSession([this] {
        Initialize_TableInput();
        ClearEntry();
    });
}

void RequestEntryWindow::cmdExit_Click() { close(); }

// Esc and the close box take the same path as Exit, so the exit question in `closeEvent` always
// applies.
void RequestEntryWindow::reject() { close(); }

// `asked` is set by the question step and read by the work step. Once the user has confirmed
// leaving without saving, the exam hold is released, the variant's exit step runs, and `m_saved`
// is set so a second close does not ask again. The specimen list is hidden on every close, so it
// does not reappear at the next opening.
void RequestEntryWindow::closeEvent(QCloseEvent* event) {
    bool asked = false;
    modGlobal::CloseWhenConfirmed(
        this, event,
        [&] {
            // A save button that posted has emptied the grid before it closes the window.
            asked = !m_saved || (m_variant.askWhileRowsUnsaved && HasEntries());
            return !asked || platform::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                              platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                              QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
        },
        {.work =
             [&] {
                 if (asked) {
                     releaseLoadExam();
                     ExitConfirmed();
                     m_saved = true;
                 }
                 AfterClose();
                 fraSpecimen->hide();
             },
         .result = QDialog::Accepted});
}

// Any key closes the list and gives the table back before the grid sees the choice. The current
// item's texts, or empty strings when there is none, go to `SpecimenKey`, which takes them only
// for Enter.
void RequestEntryWindow::lvwSpecimen_KeyPress(int keyAscii) {
    fraSpecimen->hide();
    fraTable->setEnabled(true);
    if (grdInput->widget()->isVisible()) grdInput->SetFocus();
    const QTreeWidgetItem* item = lvwSpecimen->currentItem();
    platform::runInSession([&] {
        m_grid->SpecimenKey(keyAscii, item ? item->text(0) : QString(), item ? item->text(1) : QString());
    });
}

// `taken` starts true, so a `PatientKey` session that stops before its end swallows the key. In
// the two ID boxes, printable characters are inserted by hand in upper case, with an apostrophe
// typed as a backtick: typing a gives A. Keys without text, such as the arrows, reach the specimen
// list unchanged and move through it. Enter is passed to the list's handler as 13.
bool RequestEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An access key whose button is disabled does nothing, and never types its letter.
        if (qobject_cast<QLineEdit*>(watched) && modGlobal::IsAccessKey(*key)) return true;
        // A window's own key is a user action of its own; one that did not run to its end took the key.
        bool taken = true;
        platform::runInSession([&] { taken = PatientKey(watched, *key); });
        if (taken) return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        for (int i = 0; i < 2; ++i) {
            if (watched != txtRequestEntry[i]) continue;
            if (enter) {
                platform::runInSession([this, i] { txtRequestEntry_Enter(i); });
                return true;
            }
            const QString t = key->text();
            if (t.size() == 1 && t[0].isPrint()) {
                const QChar c = t[0] == u'\'' ? QChar(u'`') : t[0].toUpper();
                txtRequestEntry[i]->insert(QString(c));
                return true;
            }
        }
        if (watched == txtDoctorID && enter) {
            platform::runInSession([this] { txtDoctorID_Enter(); });
            return true;
        }
        if (watched == lvwSpecimen && !key->text().isEmpty()) {
            lvwSpecimen_KeyPress(enter ? 13 : key->text()[0].unicode());
            return true;
        }
    }
    // A double-click on the mark-up frame closes it, as a second click on Markup Options would.
    if (watched == fraMarkups && event->type() == QEvent::MouseButtonDblClick) fraMarkups->hide();
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
