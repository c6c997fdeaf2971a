#include "lab/buildfiles/reference/frmBuildReagentValues.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/gridentry.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

namespace {

// Captions of the list and of the entry row, columns 0 to 13, and widths in twips of all columns
// (-1: the grid's default width, 0: hidden).
const char* const kCaptions[] = {"Code",         "ExamCode",       "ReagentCode",    "Reagent", "MinValue",
                                 "MaxValue",     "MaleMinValue",   "MaleMaxValue",   "FemaleMinValue",
                                 "FemaleMaxValue", "SI Unit",      "Conv Unit",      "Factor",  "Status"};
constexpr int kWidths[frmBuildReagentValues::Columns] = {0,    0,    0,    1000, 2000, 2000, 1000, 1000, 1000,
                                                         1000, 1000, 1000, 1000, 1000, -1,   -1,   -1};

// Runs `action` whenever the user moves the focus into the control. The focus that comes back to it
// when its window is active again (after a look-up's list or a message box closes) is no entry:
// a look-up whose list was cancelled would otherwise open that list again at once, for ever.
class FocusInHook : public QObject {
public:
    FocusInHook(QWidget* control, std::function<void()> action) : QObject(control), m_action(std::move(action)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) platform::runInSession(m_action);
        return false;
    }

private:
    std::function<void()> m_action;
};

// The entry grid's cell editor is made while typing starts and filters its own keys before the
// window's preview sees them; this filter, on the application, sees them first and turns a typed
// apostrophe into a backtick in the editors of one window.
class EditorApostropheFilter : public QObject {
public:
    explicit EditorApostropheFilter(QWidget* window) : QObject(window), m_window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (key->text() != QLatin1String("'") || !w || w->window() != m_window ||
            w->objectName() != QLatin1String("gridEditor"))
            return false;
        QKeyEvent backtick(QEvent::KeyPress, Qt::Key_QuoteLeft, key->modifiers(), QStringLiteral("`"));
        QCoreApplication::sendEvent(watched, &backtick);
        return true;
    }

private:
    QWidget* m_window;
};

}  // namespace

frmBuildReagentValues::frmBuildReagentValues(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildReagentValues"));
    setWindowTitle(QStringLiteral("Reagent Normal Values"));
    setApostropheFilter(true);
    new EditorApostropheFilter(this);
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Reagent Normal Values"), true);

    root->addLayout(buildfile::ExamSearchRow(this, txtExamID, txtExam, txtCode));

    fraFormats = buildfile::ListFrame(this, QStringLiteral("fraFormats"), QString(), QStringLiteral("grdFormats"), grdFormats);
    root->addWidget(fraFormats, 1);

    grdEntry = buildfile::EntryFrame(this, fraEntry);
    root->addWidget(fraEntry);

    fraReagent = new QGroupBox(this);
    fraReagent->setObjectName(QStringLiteral("fraReagent"));
    auto* reagent = new QGridLayout(fraReagent);
    txtReagentID = buildfile::TextBox(fraReagent, QStringLiteral("txtReagentID"));
    txtReagent = buildfile::TextBox(fraReagent, QStringLiteral("txtReagent"));
    buildfile::FormFormatRow(fraReagent, reagent, 1, txtFormCode, txtDescription, txtFormType, txtValuetype);
    txtReagent->setReadOnly(true);
    reagent->addWidget(new QLabel(QStringLiteral("Search Reagent"), fraReagent), 0, 0);
    reagent->addWidget(txtReagentID, 0, 1);
    reagent->addWidget(txtReagent, 0, 2, 1, 3);
    reagent->setColumnStretch(2, 1);
    root->addWidget(fraReagent);

    auto* buttons = new QHBoxLayout;
    chkStatus = buildfile::CheckBox(this, QStringLiteral("chkStatus"), QStringLiteral("Active"));
    cmdAddR = buildfile::Button(this, QStringLiteral("cmdAddR"), QStringLiteral("&Add"));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    buttons->addWidget(cmdAddR);
    buttons->addWidget(chkStatus);
    buttons->addStretch(1);
    // Save and the right-hand Add share one place: whichever the mode shows.
    for (QPushButton* b : {cmdEdit, cmdSave, cmdAdd, cmdCancel, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdCancel);
    setFixedSize(modGlobal::TwipsToPixels(15000), modGlobal::TwipsToPixels(8600));

    connect(txtExamID, &QLineEdit::textChanged, this, platform::inSession([this] { txtExamID_Change(); }));
    buildfile::OnEnter(txtExamID, [this] { txtExamID_KeyDown(); });
    connect(txtReagentID, &QLineEdit::textChanged, this, platform::inSession([this] { txtReagent->clear(); }));
    buildfile::OnEnter(txtReagentID, [this] { LookUpReagent(); });
    buildfile::OnEnter(txtFormCode, [this] { LookUpFormFormat(); });
    new FocusInHook(txtFormCode, [this] { LookUpFormFormat(); });
    // Save asks for the reagent itself: checked on the way to it as well, the name would be asked
    // for twice (the click on Save still arrives after the refused leave).
    buildfile::ValidateOnLeave(txtReagent, {cmdAddR, cmdCancel, cmdEdit, cmdExit, cmdSave}, [this] {
        if (!txtReagent->text().isEmpty()) return true;
        platform::msgBox(QStringLiteral("You have to fill-up Reagent first before saving."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("Incomplete entry"));
        return false;
    });
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    buildfile::OnKey(grdFormats, [this](QKeyEvent*) {
        platform::runInSession([this] { grdFormats_Click(); });
        return false;
    });
    connect(cmdAddR, &QPushButton::clicked, this, platform::inSession([this] { cmdAddR_Click(); }));
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

void frmBuildReagentValues::Form_Load() {
    for (QLineEdit* e : {txtExamID, txtExam, txtCode}) e->clear();
    grdFormats->clear();
    grdFormats->setRowCount(0);
    ClearEntry();
    SetUpGrids();
    m_examCode.clear();
    m_rowChosen = false;
    SetEntryMode(false, false);
}

void frmBuildReagentValues::formatList() {
    for (int c = 0; c < Columns; ++c) {
        grdFormats->setColumnHidden(c, kWidths[c] == 0);
        grdFormats->setColumnWidth(c, kWidths[c] > 0 ? modGlobal::TwipsToPixels(kWidths[c])
                                                     : grdFormats->horizontalHeader()->defaultSectionSize());
    }
    buildfile::WidenColumnsToHeadings(grdFormats);
}

void frmBuildReagentValues::SetUpGrids() {
    grdFormats->setColumnCount(Columns);
    for (int c = 0; c <= colStatus; ++c)
        grdFormats->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kCaptions[c])));
    // The form format columns have no caption of their own: bound rows name them, else they stay blank.
    for (int c = colStatus + 1; c < Columns; ++c)
        if (!grdFormats->horizontalHeaderItem(c)) grdFormats->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    formatList();
    grdEntry->setColCount(Columns);
    for (int c = 0; c < Columns; ++c) {
        // The form format columns are never read back from the entry row: they stay out of sight.
        grdEntry->setColumnWidth(c, c > colStatus ? 0 : kWidths[c]);
        if (c <= colStatus) grdEntry->setCellText(0, c, QString::fromLatin1(kCaptions[c]));
    }
    for (int c = colCode; c <= colReagent; ++c) grdEntry->LockColumn(c, true);
}

void frmBuildReagentValues::ClearEntry() {
    chkStatus->setChecked(true);
    grdEntry->setColCount(Columns);
    for (int c = 0; c <= colStatus; ++c) grdEntry->setCellText(1, c, QString());
    for (QLineEdit* e : {txtReagentID, txtReagent, txtFormCode, txtDescription, txtFormType, txtValuetype}) e->clear();
}

void frmBuildReagentValues::ClearReagentFields() {
    for (QLineEdit* e : {txtReagentID, txtReagent, txtFormCode, txtDescription}) e->clear();
    grdEntry->ClearCells();
}

void frmBuildReagentValues::AssignNewCode() {
    txtCode->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(Code),'0')+1 as Code From BUILD_FILE..tbCoLabReagentValues"), QStringLiteral("Code")));
}

void frmBuildReagentValues::SetEntryMode(bool entry, bool browse) {
    buildfile::SetEnabled({{cmdSave, entry}, {fraEntry, entry}, {fraReagent, entry}, {cmdEdit, browse}, {fraFormats, browse},
                           {cmdAdd, browse}});
    // The right-hand Add lies on top of Save: it shows unless an entry is open.
    cmdAdd->setVisible(!entry);
    cmdSave->setVisible(entry);
}

void frmBuildReagentValues::txtExamID_Change() {
    ClearEntry();
    grdFormats->clear();  // the headings too: the next exam's rows bring their own
    grdFormats->setRowCount(0);
    SetUpGrids();
    m_examCode.clear();
    m_rowChosen = false;
}

void frmBuildReagentValues::LoadExam(const QString& text) {
    if (!buildfile::LookUpExamInto(text, txtExamID, txtExam)) return;
    m_examCode = txtExamID->text().trimmed();
    const platform::Recordset rows =
        lab::db().call(QStringLiteral("Lab_BF_SearchReagentNValues"), {txtExamID->text().trimmed()});
    if (buildfile::BindGrid(grdFormats, rows)) {
        formatList();
        cmdEdit->setEnabled(true);
        grdFormats_Click();
    }
}

void frmBuildReagentValues::txtExamID_KeyDown() {
    LoadExam(txtExamID->text());
    if (!txtExam->text().isEmpty()) SetEntryMode(false, true);
}

void frmBuildReagentValues::LookUpReagent() {
    const platform::Record r = modGlobal::SearchLabCode(8, txtReagentID->text(), QString());
    if (!lab::G().gblnSearchFound) return;
    txtReagentID->setText(r.text(QStringLiteral("reagentcode")));
    txtReagent->setText(r.text(QStringLiteral("reagent")));
}

void frmBuildReagentValues::LookUpFormFormat() {
    buildfile::FillFormFormat(txtFormCode, txtDescription, txtFormType, txtValuetype);
}

void frmBuildReagentValues::grdFormats_Click() {
    const int row = grdFormats->currentRow();
    if (row < 0 || row >= grdFormats->rowCount()) return;
    SetEntryMode(false, true);
    ClearEntry();
    txtCode->setText(buildfile::ListCell(grdFormats, row, colCode));
    txtReagentID->setText(buildfile::ListCell(grdFormats, row, colReagentCode));
    txtReagent->setText(buildfile::ListCell(grdFormats, row, colReagent));
    for (int c = 0; c <= colStatus; ++c) grdEntry->setCellText(1, c, buildfile::ListCell(grdFormats, row, c));
    txtFormCode->setText(buildfile::ListCell(grdFormats, row, colFormCode));
    LookUpFormFormat();
    chkStatus->setChecked(buildfile::StatusIsActive(buildfile::ListCell(grdFormats, row, colStatus)));
    m_rowChosen = true;
}

void frmBuildReagentValues::cmdAdd_Click() {
    SetEntryMode(true, false);
    ClearEntry();
    AssignNewCode();
    if (grdEntry->widget()->isVisible()) grdEntry->SetFocus();
    SetUpGrids();
}

void frmBuildReagentValues::cmdAddR_Click() {
    ClearReagentFields();
    cmdAdd_Click();
}

void frmBuildReagentValues::cmdEdit_Click() {
    // With no record of the exam chosen there is nothing to change: the entry is a new record.
    if (!m_rowChosen) return cmdAdd_Click();
    SetEntryMode(true, false);
    if (grdEntry->widget()->isVisible()) grdEntry->SetFocus();
}

bool frmBuildReagentValues::SaveReagentNormalValues() {
    const QString code = txtCode->text();
    QVariantList args{code, m_examCode, txtReagentID->text()};
    for (int c = colMinValue; c <= colFactor; ++c) args << grdEntry->CellText(1, c);
    args << (chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) << txtFormType->text()
         << txtValuetype->text() << txtFormCode->text() << buildfile::EmployeeCode();
    return buildfile::GuardedSave(this,
        {{QStringLiteral("Lab_BF_SaveReagentNValues"), args}},
        [code] { return QStringLiteral("BUILD REAGENT VALUES ") + code; },
        [](const QString& description) { platform::msgBox(QStringLiteral("ERROR") + description); });
}

void frmBuildReagentValues::cmdSave_Click() {
    if (txtReagent->text().isEmpty()) {
        platform::msgBox(QStringLiteral("You have to fill-up Reagent first before saving."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, QStringLiteral("Incomplete entry"));
        return;
    }
    // A record belongs to the exam the list shows; a code typed since and not looked up is none.
    if (!buildfile::ExamLookedUp(txtExamID, m_examCode)) return;
    // A failed save keeps the mode and the typed values, so that the record can be saved again.
    if (!SaveReagentNormalValues()) return;
    SetEntryMode(false, true);
    platform::msgBox(QStringLiteral("Normal Value successfully saved!"), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Message"));
    platform::runInSession([this] { LoadExam(txtExamID->text()); });
    grdFormats->setFocus();
}

void frmBuildReagentValues::cmdCancel_Click() {
    // Leaves an entry without saving: back to the exam's list (or to the start without one).
    ClearEntry();
    m_rowChosen = false;
    SetEntryMode(false, !m_examCode.isEmpty());
}

void frmBuildReagentValues::cmdExit_Click() { close(); }

}  // namespace lab
