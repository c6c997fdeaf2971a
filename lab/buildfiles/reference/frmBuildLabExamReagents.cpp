/*
 * Two windows work together. The exam window ties a reagent to an exam with a quantity per exam
 * and an A/I status. The reagent list window, opened from it by Add Reagent, shows every stored
 * reagent and lets the user look one up, edit its description, or add a new one. The exam window
 * creates the list once and keeps it in m_list. The list keeps a pointer back to the exam window,
 * so closing the list can set the exam window's height. Height is always set through
 * setHeightTwips: the exam window grows while the list sits below its controls and shrinks when
 * the list closes.
 */
#include "lab/buildfiles/reference/frmBuildLabExamReagents.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lab {

namespace {

// The caption of both yes/no prompts in the list window.
const QString kConfirmation = QStringLiteral("Confirmation");

// Every label gets an object name, so it can be found by that name like the other controls.
QLabel* ReagentPairLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// A header band whose title is lblHeader(1), with the heading lblHeader(0) beside it.
void HeaderWithHeading(QWidget* window, QBoxLayout* root, const QString& frameName, const QString& title) {
    auto* band = new QFrame(window);
    band->setObjectName(frameName);
    band->setFrameShape(QFrame::StyledPanel);
    modGlobal::FillBackground(band, QColor(0xE8, 0xEE, 0xF8));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(8, 4, 8, 4);
    auto* header = ReagentPairLabel(band, QStringLiteral("lblHeader(1)"), title);
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    header->setStyleSheet(QStringLiteral("color: #000080;"));
    layout->addWidget(header);
    layout->addStretch(1);
    layout->addWidget(ReagentPairLabel(band, QStringLiteral("lblHeader(0)"), QStringLiteral("Laboratory Exams")));
    root->addWidget(band);
}

}  // namespace

// ---- frmBuildLabExamReagents ----------------------------------------------------------------------

frmBuildLabExamReagents::frmBuildLabExamReagents(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildLabExamReagents"));
    setWindowTitle(QStringLiteral("Build File of Laboratory Reagents"));
    // With minimise and maximise removed, the window's size comes only from setHeightTwips, which
    // fixes it.
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* root = new QVBoxLayout(this);
    root->setAlignment(Qt::AlignTop);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    HeaderWithHeading(this, root, QStringLiteral("Frame1"), QStringLiteral("Laboratory Reagents"));

    auto* g = new QGridLayout;
    txtExamID = buildfile::TextBox(this, QStringLiteral("txtExamID"));
    txtExam = buildfile::TextBox(this, QStringLiteral("txtExam"));
    txtExam->setReadOnly(true);
    g->addWidget(ReagentPairLabel(this, QStringLiteral("Label2"), QStringLiteral("Search Exam")), 0, 0);
    g->addWidget(txtExamID, 0, 1);
    g->addWidget(txtExam, 0, 2, 1, 2);
    g->setColumnStretch(2, 1);
    // The exam id box is limited to 1800 twips wide, and column 2 takes the rest of the row for
    // the exam name.
    txtExamID->setMaximumWidth(modGlobal::TwipsToPixels(1800));
    root->addLayout(g);

    auto* frame3 = new QGroupBox(QStringLiteral("Search Reagent"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* r = new QGridLayout(frame3);
    r->setContentsMargins(6, 2, 6, 4);
    r->setVerticalSpacing(2);
    txtReagentID = buildfile::TextBox(frame3, QStringLiteral("txtReagentID"));
    txtReagent = buildfile::TextBox(frame3, QStringLiteral("txtReagent"));
    txtReagent->setReadOnly(true);
    txtReagentDesc = buildfile::TextBox(frame3, QStringLiteral("txtReagentDesc"), 65);
    txtReagentDesc->setReadOnly(true);
    // The quantity is free text here; it becomes a number only in cmdSave_Click.
    txtReagentExamQty = buildfile::TextBox(frame3, QStringLiteral("txtReagentExamQty"), 65);
    chkStatus = buildfile::CheckBox(frame3, QStringLiteral("chkStatus"), QStringLiteral("&Active"));
    r->addWidget(ReagentPairLabel(frame3, QStringLiteral("Label3"), QStringLiteral("Search")), 0, 0);
    r->addWidget(txtReagentID, 0, 1);
    r->addWidget(txtReagent, 0, 2, 1, 3);
    r->addWidget(ReagentPairLabel(frame3, QStringLiteral("Label1(5)"), QStringLiteral("Description :")), 1, 0);
    r->addWidget(txtReagentDesc, 1, 1, 1, 2);
    r->addWidget(ReagentPairLabel(frame3, QStringLiteral("Label1(0)"), QStringLiteral("Quantity per Exam")), 1, 3);
    r->addWidget(txtReagentExamQty, 1, 4);
    r->addWidget(chkStatus, 1, 5);
    r->setColumnStretch(2, 1);
    root->addWidget(frame3);

    auto* buttons = new QHBoxLayout;
    CmdAdd = buildfile::Button(this, QStringLiteral("CmdAdd"), QStringLiteral("Add Reagent"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save Changes"));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Properties"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"));
    for (QPushButton* b : {CmdAdd, cmdSave, cmdEdit, cmdCancel, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdExit);

    modGlobal::InstallSelectAllOnFocus(txtExamID);
    // Enter in the id box looks the exam up and, if it is found, opens Edit.
    buildfile::OnEnter(txtExamID, [this] { LookUpExam(txtExamID->text()); });
    buildfile::OnEnter(txtReagentID, [this] { LookUpReagent(); });
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(CmdAdd, &QPushButton::clicked, this, platform::inSession([this] { CmdAdd_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([] {}));  // "&Cancel" does nothing
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
    // The window starts at 2925 twips tall, the same height Form_Load sets.
    setHeightTwips(2925);
}

void frmBuildLabExamReagents::setHeightTwips(int twips) {
    m_heightTwips = twips;
    // The width is fixed at 7785 twips, and the height is the given twips plus extraHeight. Both
    // are fixed, so the user cannot resize the window.
    setFixedSize(modGlobal::TwipsToPixels(7785), modGlobal::TwipsToPixels(twips) + extraHeight());
}

int frmBuildLabExamReagents::extraHeight() const {
    // What this screen's fonts need beyond the window's height in twips; the list below it moves
    // down as much.
    return std::max(0, minimumSizeHint().height() - modGlobal::TwipsToPixels(2925));
}

void frmBuildLabExamReagents::Form_Load() {
    for (QLineEdit* e : {txtExamID, txtExam, txtReagentID, txtReagent, txtReagentDesc, txtReagentExamQty}) e->clear();
    chkStatus->setChecked(false);
    buildfile::SetEnabled({{cmdSave, false}, {cmdEdit, false}});
    // This shrinks the window back to its first height in case an earlier Add Reagent grew it.
    setHeightTwips(2925);
    modGlobal::PlaceOnScreen(this, QPoint(3795, 1935));
}

bool frmBuildLabExamReagents::LookUpExam(const QString& text) {
    // An exam that is not found leaves Edit as it was.
    if (!buildfile::LookUpExamInto(text, txtExamID, txtExam)) return false;
    cmdEdit->setEnabled(true);
    return true;
}

bool frmBuildLabExamReagents::LookUpReagent() {
    // The result record does not say whether anything was found; the global flag gblnSearchFound
    // does, so the flag must be read right after this call.
    const platform::Record found = modGlobal::SearchLabCode(8, txtReagentID->text(), QString());
    if (!lab::G().gblnSearchFound) return false;
    txtReagentID->setText(found.text(QStringLiteral("reagentcode")));
    txtReagent->setText(found.text(QStringLiteral("reagent")));
    // The description box is filled from the same reagent field as the name.
    txtReagentDesc->setText(found.text(QStringLiteral("reagent")));
    cmdEdit->setEnabled(true);
    return true;
}

// Edit only opens Save; nothing is changed until Save is pressed.
void frmBuildLabExamReagents::cmdEdit_Click() { cmdSave->setEnabled(true); }

void frmBuildLabExamReagents::cmdSave_Click() {
    const QString exam = txtExamID->text().trimmed();
    const QString reagent = txtReagentID->text().trimmed();
    // A quantity belongs to an exam and a reagent: none is written under an empty key.
    if (exam.isEmpty() || reagent.isEmpty()) {
        platform::msgBox(QStringLiteral("Look up the exam and the reagent first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
        return;
    }
    // The quantity text goes through vb::Val to a number and then through PlainDecimal. Status is
    // sent as "A" or "I", followed by the employee code and an empty string. No confirmation or
    // success message is shown here.
    lab::db().call(QStringLiteral("LABORATORY..Lab_SaveExamReagent"),
                   {exam, reagent, buildfile::PlainDecimal(vb::Val(txtReagentExamQty->text())),
                    chkStatus->isChecked() ? QStringLiteral("A") : QStringLiteral("I"), buildfile::EmployeeCode(), QString()});
}

frmBuildLabReagents& frmBuildLabExamReagents::reagentList() {
    // The list is built once, on first use, and kept. Its parent is this window, so Qt deletes it
    // with the exam window, and every later Add shows the same list.
    if (!m_list) m_list = new frmBuildLabReagents(this, this);
    return *m_list;
}

void frmBuildLabExamReagents::CmdAdd_Click() {
    // The window grows to 8040 twips before the list is placed at 5250 twips down (plus the same
    // font allowance), so the list sits in the grown part below the exam controls.
    setHeightTwips(8040);
    frmBuildLabReagents& list = reagentList();
    list.move(modGlobal::TwipsToPixels(3750), modGlobal::TwipsToPixels(5250) + extraHeight());
    platform::showModal(&list);
}

void frmBuildLabExamReagents::cmdExit_Click() { close(); }

// ---- frmBuildLabReagents --------------------------------------------------------------------------

frmBuildLabReagents::frmBuildLabReagents(frmBuildLabExamReagents* examWindow, QWidget* parent)
    : BuildFileWindow(parent), m_examWindow(examWindow) {
    setObjectName(QStringLiteral("frmBuildLabReagents"));
    // The list is a frameless dialog of fixed size, so it is moved and closed only by code and its
    // Close button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(modGlobal::TwipsToPixels(7665), modGlobal::TwipsToPixels(4155));
    auto* root = new QVBoxLayout(this);
    HeaderWithHeading(this, root, QStringLiteral("Frame1(0)"), QStringLiteral("Laboratory List of Reagents"));

    auto* middle = new QHBoxLayout;
    auto* listFrame = new QGroupBox(this);
    listFrame->setObjectName(QStringLiteral("Frame1(1)"));
    auto* listLayout = new QVBoxLayout(listFrame);
    grdFormats = buildfile::MakeListGrid(listFrame, QStringLiteral("grdFormats"));
    listLayout->addWidget(grdFormats);
    middle->addWidget(listFrame, 3);

    auto* frame3 = new QGroupBox(QStringLiteral("Search Reagent"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g = new QGridLayout(frame3);
    txtReagentID = buildfile::TextBox(frame3, QStringLiteral("txtReagentID"));
    txtReagentDesc = buildfile::TextBox(frame3, QStringLiteral("txtReagentDesc"), 50);
    // Typed letters turn upper case; a pasted text keeps its case.
    buildfile::OnKey(txtReagentDesc, [this](QKeyEvent* e) {
        const QString t = e->text();
        // Returning false passes the key on unchanged. This happens for anything that is not a
        // single lower-case character and for Ctrl or Alt combinations, so shortcuts keep working.
        // For example, typing "a" inserts "A".
        if (t.size() != 1 || !t[0].isLower() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        txtReagentDesc->insert(t.toUpper());
        return true;
    });
    chkStatus = buildfile::CheckBox(frame3, QStringLiteral("chkStatus"), QStringLiteral("&Active"));
    g->addWidget(ReagentPairLabel(frame3, QStringLiteral("Label3(0)"), QStringLiteral("Search")), 0, 0);
    g->addWidget(txtReagentID, 0, 1);
    g->addWidget(ReagentPairLabel(frame3, QStringLiteral("Label3(1)"), QStringLiteral("Description :")), 1, 0);
    g->addWidget(txtReagentDesc, 2, 0, 1, 2);
    g->addWidget(chkStatus, 3, 0, 1, 2);
    middle->addWidget(frame3, 2);
    root->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Properties"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save Changes"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("Close"));
    for (QPushButton* b : {cmdEdit, cmdSave, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdExit);

    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    // A double-click on a row acts as Edit Properties.
    connect(grdFormats, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    buildfile::OnEnter(txtReagentID, [this] { LookUpReagent(); });
    // Enter in the description saves it when it holds text.
    buildfile::OnEnter(txtReagentDesc, [this] { txtReagentDesc_Enter(); });
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

void frmBuildLabReagents::Form_Load() {
    grdFormats->clear();
    grdFormats->setColumnCount(6);
    grdFormats->setRowCount(1);  // the header row and one empty row
    ClearReagentFields();
    // The description stays locked until Edit is pressed or a new reagent is confirmed in
    // LookUpReagent.
    txtReagentDesc->setReadOnly(true);
    // This undoes the lock that a successful look-up puts on the Active box.
    chkStatus->setEnabled(true);
    buildfile::SetEnabled({{cmdEdit, false}, {cmdSave, false}});
}

// Dropping the rows on unload means the next show starts from an empty grid until the list is
// loaded again.
void frmBuildLabReagents::Form_Unload() { grdFormats->setRowCount(0); }

void frmBuildLabReagents::showEvent(QShowEvent* event) {
    BuildFileWindow::showEvent(event);
    // Shown over the exam window, which it cannot leave while it is open: this is its activation.
    platform::runInSession([this] { Form_Activate(); });
}

void frmBuildLabReagents::Form_Activate() {
    LoadReagentList();
    grdFormats_Click();
}

void frmBuildLabReagents::LoadReagentList() {
    const platform::Recordset rows = lab::db().query(QStringLiteral("SELECT * FROM Build_File..tbCoLabReagents"));
    // Columns 2 and 3 get zero width, so they do not show. Column 3 is still read as the status in
    // grdFormats_Click.
    if (buildfile::BindGrid(grdFormats, rows)) buildfile::SetColumnWidths(grdFormats, {1800, 3500, 0, 0, 800, 800});
}

void frmBuildLabReagents::grdFormats_Click() {
    txtReagentID->setText(buildfile::CurrentCell(grdFormats, 0));
    txtReagentDesc->setText(buildfile::CurrentCell(grdFormats, 1));
    const QString status = buildfile::CurrentCell(grdFormats, 3);
    // An empty status cell counts as active; any other value is read by vb::CBool.
    chkStatus->setChecked(status.isEmpty() || vb::CBool(status));
}

void frmBuildLabReagents::LookUpReagent() {
    // The same search as the exam window's look-up, with success read from the global flag.
    const platform::Record found = modGlobal::SearchLabCode(8, txtReagentID->text(), QString());
    if (lab::G().gblnSearchFound) {
        txtReagentID->setText(found.text(QStringLiteral("reagentcode")));
        txtReagentDesc->setText(found.text(QStringLiteral("reagent")));
        ShowReagentStatus(txtReagentID->text());
        cmdEdit->setEnabled(true);
        // A reagent found by look-up shows its stored status, and the Active box is locked until
        // the next Form_Load.
        chkStatus->setEnabled(false);
        return;
    }
    // Answering No leaves the form as the failed search left it.
    if (platform::msgBox(QStringLiteral("Do you want to add a new reagent?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, kConfirmation) != platform::MsgResult::Yes)
        return;
    txtReagentDesc->setReadOnly(false);
    txtReagentDesc->clear();
    if (txtReagentDesc->isVisible()) txtReagentDesc->setFocus();
    // For a new reagent the id is cleared, so the save sends an empty code with the typed
    // description and the Active box set.
    txtReagentID->clear();
    cmdSave->setEnabled(true);
    chkStatus->setChecked(true);
}

void frmBuildLabReagents::ShowReagentStatus(const QString& code) {
    const platform::Recordset rows =
        lab::db().query(QStringLiteral("SELECT status FROM Build_File..tbCoLabReagents where reagentcode = ?"), {code});
    // If no row is found for the code, Active is shown unchecked.
    chkStatus->setChecked(!rows.eof() && vb::CBool(rows.value(QStringLiteral("Status"))));
}

void frmBuildLabReagents::ClearReagentFields() {
    txtReagentID->clear();
    txtReagentDesc->clear();
}

void frmBuildLabReagents::txtReagentDesc_Enter() {
    if (!txtReagentDesc->text().trimmed().isEmpty()) {
        // The save runs through the session, as a button click does, and it still asks for
        // confirmation.
        platform::runInSession([this] { cmdSave_Click(); });
        return;
    }
    platform::msgBox(QStringLiteral("No Item to be Saved!"));
    // An empty description saves nothing; focus goes back to the search box.
    if (txtReagentID->isVisible()) txtReagentID->setFocus();
}

void frmBuildLabReagents::cmdEdit_Click() {
    // The list is reloaded before unlocking, but the id and description already shown are kept, so
    // the next save goes under that id.
    LoadReagentList();
    txtReagentDesc->setReadOnly(false);
    cmdSave->setEnabled(true);
}

void frmBuildLabReagents::cmdSave_Click() {
    if (platform::msgBox(QStringLiteral("Are you sure you want to save?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, kConfirmation) == platform::MsgResult::Yes) {
        // A failed save keeps what was typed (the error is shown by the caller).
        lab::db().call(QStringLiteral("LABORATORY..Lab_SaveReagent"),
                       {txtReagentID->text().trimmed(), txtReagentDesc->text().trimmed(),
                        chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), buildfile::EmployeeCode()});
        platform::msgBox(QStringLiteral("Reagent succesfully Save!"));
    }
    // The fields are cleared and the list reloaded whether or not the save was confirmed, so
    // answering No also drops what was typed.
    ClearReagentFields();
    LoadReagentList();
}

void frmBuildLabReagents::cmdExit_Click() {
    // The exam window is set to 3705 twips when the list closes, taller than the 2925 it had
    // before Add Reagent. The pointer is checked because the list window can be built without an
    // exam window.
    if (m_examWindow) m_examWindow->setHeightTwips(3705);
    close();
}

}  // namespace lab
