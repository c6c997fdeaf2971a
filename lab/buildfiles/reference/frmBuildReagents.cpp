/*
 * Maintains, per laboratory exam, the machines or procedures used for it and the inventory items
 * each one consumes. Looking up an exam fills the machine list; clicking a machine fills the
 * Machine Codes frame and loads that machine's items into the entry grid. The frame adds or edits
 * machine records on its own, with m_mode set by Add or Edit and read by its Save. Item entry
 * opens only after the lower Edit, which locks the machine side. The lower Save then replaces all
 * of the exam's items for that machine in one guarded transaction and reloads the list.
 */
#include "lab/buildfiles/reference/frmBuildReagents.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace lab {

namespace {

// Passed as the supplies code both to the inventory list and to the item search, so look-ups stay
// within that group.
const QString kSuppliesCode = QStringLiteral("214");
const QString kNotification = QStringLiteral("NOTIFICATION");

// Builds a label under a fixed object name, so each caption can be found by that name like the
// other controls.
QLabel* MachineWindowLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The quantity of an item as the save sends it: empty is 1, a number is written plainly (2.50 as
// 2.5); nullopt when the text is not a number.
std::optional<QString> QuantityText(const QString& typed) {
    // Surrounding blanks are dropped first, so "  " counts as empty and is sent as 1.
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QStringLiteral("1");
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinite or NaN results are refused as well as unparsable text, so no such value reaches the
    // insert.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return buildfile::PlainDecimal(v);
}

}  // namespace

frmBuildReagents::frmBuildReagents(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildReagents"));
    setWindowTitle(QStringLiteral("Build File"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Laboratory Exam Reagents"), false);

    auto* exam = new QHBoxLayout;
    txtExamID = buildfile::TextBox(this, QStringLiteral("txtExamID"));
    txtExam = buildfile::TextBox(this, QStringLiteral("txtExam"));
    exam->addWidget(MachineWindowLabel(this, QStringLiteral("Label2(0)"), QStringLiteral("Search  Exam")));
    exam->addWidget(txtExamID);
    exam->addWidget(txtExam, 1);
    root->addLayout(exam);

    // The machine list and the Machine Codes frame sit side by side, sharing the width 3 to 2.
    auto* middle = new QHBoxLayout;
    fraProfileList = new QGroupBox(this);
    fraProfileList->setObjectName(QStringLiteral("fraProfileList"));
    auto* listLayout = new QVBoxLayout(fraProfileList);
    listLayout->addWidget(MachineWindowLabel(fraProfileList, QStringLiteral("Label3"), QStringLiteral(" Machine/Procedure Used")));
    grdFormats = buildfile::MakeListGrid(fraProfileList, QStringLiteral("grdFormats"));
    listLayout->addWidget(grdFormats);
    middle->addWidget(fraProfileList, 3);

    frmBuildLabProfile = new QGroupBox(QStringLiteral("Machine Codes"), this);
    frmBuildLabProfile->setObjectName(QStringLiteral("frmBuildLabProfile"));
    auto* machine = new QGridLayout(frmBuildLabProfile);
    txtID = buildfile::TextBox(frmBuildLabProfile, QStringLiteral("txtID"));
    cmdSearchExam = buildfile::Button(frmBuildLabProfile, QStringLiteral("cmdSearchExam"), QStringLiteral("..."));
    cmdSearchExam->setMaximumWidth(modGlobal::TwipsToPixels(400));
    txtMachineDesc = buildfile::TextBox(frmBuildLabProfile, QStringLiteral("txtMachineDesc"));
    machine->addWidget(MachineWindowLabel(frmBuildLabProfile, QStringLiteral("Label2(5)"), QStringLiteral("Code:")), 0, 0);
    machine->addWidget(txtID, 0, 1);
    machine->addWidget(cmdSearchExam, 0, 2);
    machine->addWidget(MachineWindowLabel(frmBuildLabProfile, QStringLiteral("Label2(4)"), QStringLiteral("Description")), 1, 0);
    machine->addWidget(txtMachineDesc, 1, 1, 1, 2);
    Frame2 = new QGroupBox(QStringLiteral("Classification"), frmBuildLabProfile);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* classification = new QHBoxLayout(Frame2);
    cboClassification = new QComboBox(Frame2);
    cboClassification->setObjectName(QStringLiteral("cboClassification"));
    // The item index is what is saved and what selectClassification restores: Manual is 0, Semi -
    // Auto 1, Automated 2.
    cboClassification->addItems({QStringLiteral("Manual"), QStringLiteral("Semi - Auto"), QStringLiteral("Automated")});
    classification->addWidget(cboClassification);
    machine->addWidget(Frame2, 2, 0, 1, 3);
    Frame2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* machineButtons = new QHBoxLayout;
    CmdAddM = buildfile::Button(frmBuildLabProfile, QStringLiteral("CmdAddM"), QStringLiteral("Add"));
    cmdEditM = buildfile::Button(frmBuildLabProfile, QStringLiteral("cmdEditM"), QStringLiteral("&Edit"));
    CmdSaveM = buildfile::Button(frmBuildLabProfile, QStringLiteral("CmdSaveM"), QStringLiteral("Save"));
    CmdCancelM = buildfile::Button(frmBuildLabProfile, QStringLiteral("CmdCancelM"), QStringLiteral("Cancel"));
    for (QPushButton* b : {CmdAddM, cmdEditM, CmdSaveM, CmdCancelM}) machineButtons->addWidget(b);
    machine->addLayout(machineButtons, 3, 0, 1, 3);
    middle->addWidget(frmBuildLabProfile, 2);
    root->addLayout(middle, 1);

    fmeReagents = new QGroupBox(QStringLiteral("Item Entry"), this);
    fmeReagents->setObjectName(QStringLiteral("fmeReagents"));
    auto* items = new QVBoxLayout(fmeReagents);
    // The item grid has heading row 0 and one row per item, in columns Code, Description, Unit,
    // Qty, SupplierID, Supplier and Wastage after an unlabelled column 0.
    grdReagent = platform::createEntryGrid(fmeReagents);
    lab::KeepTypedCells(grdReagent->widget());
    grdReagent->widget()->setObjectName(QStringLiteral("grdReagent"));
    items->addWidget(grdReagent->widget());
    root->addWidget(fmeReagents, 2);

    auto* bottom = new QHBoxLayout;
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* frame3 = new QHBoxLayout(Frame3);
    chkActive = buildfile::CheckBox(Frame3, QStringLiteral("chkActive"), QStringLiteral("Active"));
    LblMachine = MachineWindowLabel(Frame3, QStringLiteral("LblMachine"), QString());
    LblMachine->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    frame3->addWidget(chkActive);
    frame3->addWidget(MachineWindowLabel(Frame3, QStringLiteral("Label1"), QStringLiteral("F3 - To delete item")));
    frame3->addWidget(LblMachine, 1);
    bottom->addWidget(Frame3, 1);
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdClose = buildfile::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    Command1 = buildfile::Button(this, QStringLiteral("Command1"), QStringLiteral("Cancel"));
    for (QPushButton* b : {cmdEdit, cmdSave, cmdClose, Command1}) bottom->addWidget(b);
    root->addLayout(bottom);
    resize(modGlobal::TwipsToPixels(13800), modGlobal::TwipsToPixels(10200));

    // The look-up is deferred into the session rather than run inside the key handling of the box.
    buildfile::OnEnter(txtExamID, [this] { platform::runInSession([this] { txtExamID_Enter(); }); });
    // Enter in the code box looks the machine up by what was typed.
    buildfile::OnEnter(txtID, [this] { platform::runInSession([this] { cmdSearchExam_Click(); }); });
    connect(cmdSearchExam, &QPushButton::clicked, this, platform::inSession([this] { cmdSearchExam_Click(); }));
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    connect(CmdAddM, &QPushButton::clicked, this, platform::inSession([this] { CmdAddM_Click(); }));
    connect(cmdEditM, &QPushButton::clicked, this, platform::inSession([this] { cmdEditM_Click(); }));
    connect(CmdCancelM, &QPushButton::clicked, this, platform::inSession([this] { CmdCancelM_Click(); }));
    connect(CmdSaveM, &QPushButton::clicked, this, platform::inSession([this] { CmdSaveM_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { cmdClose_Click(); }));
    connect(Command1, &QPushButton::clicked, this, platform::inSession([] {}));  // "Cancel" does nothing

    // Enter in a cell is routed to grdReagent_KeyDown, which acts on it only in the code column.
    platform::EntryGrid::Events events;
    events.CellKeyPress = [this](int& key) {
        if (key == 13) grdReagent_KeyDown(13);  // a user action of the grid's
    };
    grdReagent->setEvents(std::move(events));
    // F3 empties the current cell, before the grid would take it as its own line removal.
    grdReagent->widget()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, platform::inSession([this](QWidget*, QWidget* now) {
        // The grid's cell editor, once it has the focus, passes its F3 here first as well.
        if (now && now != grdReagent->widget() && grdReagent->widget()->isAncestorOf(now)) now->installEventFilter(this);
    }));
}

// F3 is taken from the item grid and from any of its child widgets, the editor included, and never
// reaches the grid. Every other event goes to the base window's filter.
bool frmBuildReagents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == grdReagent->widget() || grdReagent->widget()->isAncestorOf(w))) {
            // Only a cell editor gets the Escape: the grid itself has no open edit that could
            // write its text back over the cleared cell.
            if (w != grdReagent->widget()) {
                // Close the cell editor without keeping what it held.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w, &escape);
            }
            // The clearing is deferred, so it runs after the editor has closed; 114 is the code
            // under which grdReagent_KeyDown handles F3.
            platform::runInSession([this] { grdReagent_KeyDown(114); });
            // Consuming the key stops the grid from acting on F3 itself.
            return true;
        }
    }
    return BuildFileWindow::eventFilter(watched, event);
}

void frmBuildReagents::Form_Load() {
    // The window keeps nothing from its last opening.
    m_itemRows = 2;
    m_mode.clear();
    m_machines = platform::Recordset();
    for (QLineEdit* e : {txtExamID, txtExam, txtID, txtMachineDesc}) e->clear();
    LblMachine->clear();
    cboClassification->setCurrentIndex(-1);
    chkActive->setChecked(false);
    grdFormats->clear();
    grdFormats->setRowCount(0);
    grdFormats->setColumnCount(0);
    FormatMachineGrid();
    InitItemGrid();
    // Until an exam is looked up, only the machine frame's Add, its Edit and the code box are
    // enabled; both frames and the item entry stay disabled.
    buildfile::SetEnabled({{cmdEdit, false},
                           {cmdSave, false},
                           {CmdSaveM, false},
                           {CmdAddM, true},
                           {cmdEditM, true},
                           {txtID, true},
                           {fmeReagents, false},
                           {fraProfileList, false},
                           {frmBuildLabProfile, false}});
}

// Dropping all rows first clears whatever the previous load left, so the grid is rebuilt at
// m_itemRows rows with empty cells.
void frmBuildReagents::InitItemGrid() {
    grdReagent->setRows(0);
    grdReagent->setCols(8);
    grdReagent->setRows(m_itemRows);
    grdReagent->setColWidths({100, 700, 4200, 1000, 500, 800, 3500});
    const QStringList headings = {QString(),
                                  QStringLiteral("Code"),
                                  QStringLiteral("Description"),
                                  QStringLiteral("Unit"),
                                  QStringLiteral("Qty"),
                                  QStringLiteral("SupplierID"),
                                  QStringLiteral("Supplier"),
                                  QStringLiteral("Wastage")};
    for (int c = 0; c < 8; ++c) grdReagent->setCellText(0, c, headings[c]);
    // Description, Unit, SupplierID and Supplier are locked because they are filled from look-ups
    // and loads; only Code, Qty and Wastage can be typed in.
    for (int c : {2, 5, 6, 3}) grdReagent->LockColumn(c);
    for (int c : {1, 4, 7}) grdReagent->UnlockColumn(c);
    // The cursor starts in the first item row's Code cell, where Enter starts an inventory
    // look-up.
    grdReagent->setRow(1);
    grdReagent->setCol(1);
    grdReagent->Refresh();
}

void frmBuildReagents::FormatMachineGrid() {
    // Code and Description are shown; the third column, the classification digit, is hidden but
    // still read by grdFormats_Click.
    buildfile::SetColumnWidths(grdFormats, {1000, 3500, 0});
}

bool frmBuildReagents::LookUpExam(const QString& text) {
    if (!buildfile::LookUpExamInto(text, txtExamID, txtExam)) return false;
    cmdEdit->setEnabled(true);
    return true;
}

// The item grid is reset to a single empty row before the machines load, so a later load shows
// only the rows it brings.
void frmBuildReagents::txtExamID_Enter() {
    LookUpExam(txtExamID->text());
    m_itemRows = 2;
    InitItemGrid();
    LoadExamMachines();
}

void frmBuildReagents::LoadExamMachines() {
    grdFormats->clear();
    grdFormats->setRowCount(0);
    // The result is kept in m_machines: grdFormats_Click reads it to tell whether any machine is
    // listed.
    m_machines = lab::db().call(QStringLiteral("Laboratory..Lab_Get_InvMachine"), {txtExamID->text()});
    // When the exam has none, the list falls back to the rows the procedure returns for an empty
    // exam code.
    if (m_machines.eof()) m_machines = lab::db().call(QStringLiteral("Laboratory..Lab_Get_InvMachine"), {QString()});
    modGlobal::FillGridFromRecordset(grdFormats, m_machines);
    // Selecting the first row makes the grdFormats_Click below fill the frame from that machine
    // instead of clearing it.
    if (!m_machines.isEmpty()) grdFormats->setCurrentCell(0, 0);
    FormatMachineGrid();
    grdFormats_Click();
    buildfile::SetEnabled({{fraProfileList, true}, {frmBuildLabProfile, true}});
}

// Only "0", "1" or "2" change the selection; any other text leaves the combo as it was.
void frmBuildReagents::selectClassification(const QString& digit) {
    const QString d = digit.trimmed();
    if (d == QLatin1String("0") || d == QLatin1String("1") || d == QLatin1String("2")) cboClassification->setCurrentIndex(d.toInt());
}

void frmBuildReagents::clearMachine() {
    txtID->clear();
    txtMachineDesc->clear();
    LblMachine->clear();
}

// Whichever branch runs, the items are then loaded by txtID, so with no machine listed the search
// runs with an empty machine code.
void frmBuildReagents::grdFormats_Click() {
    if (!m_machines.isEmpty() && grdFormats->currentRow() >= 0) {
        selectClassification(buildfile::CurrentCell(grdFormats, 2));
        txtID->setText(buildfile::CurrentCell(grdFormats, 0));
        txtMachineDesc->setText(buildfile::CurrentCell(grdFormats, 1));
        LblMachine->setText(txtMachineDesc->text());
    } else {
        // No machine listed: the previous exam's machine is not carried over to this one.
        clearMachine();
    }
    LoadMachineItems();
}

void frmBuildReagents::ClearItemCells() {
    for (int r = 1; r < grdReagent->Rows(); ++r)
        for (int c = 1; c <= 7; ++c) grdReagent->setCellText(r, c, QString());
}

void frmBuildReagents::LoadMachineItems() {
    platform::Recordset rows = lab::db().call(
        QStringLiteral("LABORATORY..Lab_Inv_RetrieveReagent_PerExam"),
        {QStringLiteral("1"), txtExamID->text().trimmed(), QString(), txtID->text().trimmed()});
    // No rows keeps the current number of grid rows and only blanks their cells.
    if (rows.isEmpty()) {
        ClearItemCells();
        return;
    }
    // Row 0 holds the headings, so three records give four rows, filled in rows 1 to 3.
    m_itemRows = qint16(rows.recordCount() + 1);
    InitItemGrid();
    rows.moveFirst();
    // The Active box takes the first record's flag; the save writes that one flag back for every
    // item.
    chkActive->setChecked(vb::CBool(rows.value(QStringLiteral("Active"))));
    for (int r = 1; !rows.eof(); rows.moveNext(), ++r) {
        grdReagent->setCellText(r, 1, rows.text(QStringLiteral("reagentcode")));
        grdReagent->setCellText(r, 2, rows.text(QStringLiteral("ItemName")));
        grdReagent->setCellText(r, 4, rows.text(QStringLiteral("Quantity")));
        grdReagent->setCellText(r, 3, rows.text(QStringLiteral("Unit")));
        grdReagent->setCellText(r, 5, rows.text(QStringLiteral("SupplierID")));
        grdReagent->setCellText(r, 6, rows.text(QStringLiteral("Suppliername")));
        grdReagent->setCellText(r, 7, rows.text(QStringLiteral("Wastage")));
    }
}

// IsNull gives 0 on an empty table, so the first code is 1; with a highest code of 41 the next one
// is 42.
void frmBuildReagents::GetNextMachineCode() {
    txtID->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(ReagentCode),'0')+1 as Code From  Build_file..TbCoLabReagents"), QStringLiteral("Code")));
}

// Returns true when the query finds no row for the code, the description and the exam as given.
bool frmBuildReagents::IsNewMachine() {
    const platform::Recordset rows = lab::db().query(
        QStringLiteral("select * from  Build_file..TbCoLabReagents WHERE REagentCode = ? or Reagent = ? and invitemid = ?"),
        {txtID->text(), txtMachineDesc->text(), txtExamID->text()});
    return rows.eof();
}

void frmBuildReagents::cmdSearchExam_Click() {
    // A failed search leaves the code and description as typed and shows the error.
    const platform::Record found = modGlobal::SearchLabCode(27, txtID->text(), QString());
    if (!lab::G().gblnSearchFound) {
        platform::msgBox(QStringLiteral("Invalid Exam Code!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Invalid Code"));
        return;
    }
    txtID->setText(found.text(QStringLiteral("Code")));
    txtMachineDesc->setText(found.text(QStringLiteral("Description")));
    selectClassification(found.text(QStringLiteral("Classification")));
    platform::msgBox(QStringLiteral("You may now add items/reagent from inventory!"));
    // The previous machine's items are blanked, so the items typed next belong to the machine just
    // found.
    ClearItemCells();
}

// The mode is set to ADD before the exam is checked, so a following Save of the frame still runs
// as an addition.
void frmBuildReagents::CmdAddM_Click() {
    buildfile::SetEnabled({{txtID, false}, {CmdAddM, false}, {cmdEditM, false}, {CmdSaveM, true}});
    txtMachineDesc->clear();
    if (txtMachineDesc->isVisible()) txtMachineDesc->setFocus();
    m_mode = QStringLiteral("ADD");
    if (!txtExam->text().isEmpty()) {
        GetNextMachineCode();
    } else {
        platform::msgBox(QStringLiteral("Enter the exam first!"));
        if (txtExamID->isVisible()) txtExamID->setFocus();
    }
}

void frmBuildReagents::cmdEditM_Click() {
    // Only the mode and the buttons change; the code box is locked so the record being edited
    // keeps its code.
    m_mode = QStringLiteral("EDIT");
    buildfile::SetEnabled({{CmdSaveM, true}, {cmdEditM, false}, {CmdAddM, false}, {txtID, false}});
}

void frmBuildReagents::CmdCancelM_Click() { buildfile::SetEnabled({{CmdAddM, true}, {txtID, true}}); }

// Each way out of this method, the early return for an empty description and the duplicate message
// included, ends in the Browse destructor below.
void frmBuildReagents::CmdSaveM_Click() {
    // Whatever happens, the list is read again and the frame returns to browsing.
    struct Browse {
        frmBuildReagents* w;
        ~Browse() {
            // Deferred, so the list reloads after this handler and any message it showed have
            // finished.
            platform::runInSession([this] { w->LoadExamMachines(); });
            buildfile::SetEnabled({{w->CmdSaveM, false}, {w->cmdEditM, true}, {w->CmdAddM, true}, {w->txtID, true}});
        }
    } browse{this};
    if (txtMachineDesc->text().isEmpty()) {
        platform::msgBox(QStringLiteral("Enter a valid description!"));
        return;
    }
    const auto save = [this](const char* mode) {
        lab::db().call(QStringLiteral("LABORATORY..Lab_Inv_SaveMachine_PerExam"),
                       {QString::fromLatin1(mode), txtID->text(), txtMachineDesc->text(),
                        QString::number(cboClassification->currentIndex()), txtExamID->text()});
    };
    // An addition is written only when IsNewMachine finds no matching row, an edit only when it
    // finds one; every other case, an empty mode included, shows the duplicate message and writes
    // nothing.
    if (m_mode == QLatin1String("ADD") && IsNewMachine()) {
        // The first argument tells the procedure which action to take: "0" for an addition, "1"
        // for an update.
        save("0");
        platform::msgBox(QStringLiteral("Data successfully saved!"));
    } else if (m_mode == QLatin1String("EDIT") && !IsNewMachine()) {
        save("1");
        platform::msgBox(QStringLiteral("Data successfully updated!"));
    } else {
        platform::msgBox(QStringLiteral("Machine Code already exist.\nDoes not allow to insert duplicate records."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("MESSAGE"));
    }
}

// The machine side is disabled while items are typed, so the machine in txtID cannot change before
// Save writes the items under it.
void frmBuildReagents::cmdEdit_Click() {
    buildfile::SetEnabled({{cmdEdit, false},
                           {fmeReagents, true},
                           {cmdSave, true},
                           {fraProfileList, false},
                           {frmBuildLabProfile, false}});
}

void frmBuildReagents::grdReagent_KeyDown(int keyCode) {
    if (keyCode == 13) {
        // Enter outside the code column does nothing; in it, the typed text starts an inventory
        // look-up.
        if (grdReagent->Col() != 1) return;
        const QString text = grdReagent->Get_CellText(grdReagent->Row(), 1);
        if (!PickInventoryItem(text, kSuppliesCode))
            platform::msgBox(QStringLiteral("Reagent not found."), platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             kNotification);
    } else if (keyCode == 114) {
        const int row = grdReagent->Row();
        // Row 0 holds the headings, so F3 clears only cells in item rows, one cell at a time.
        if (row >= 1 && row < grdReagent->Rows()) grdReagent->setCellText(row, grdReagent->Col(), QString());
    }
}

bool frmBuildReagents::PickInventoryItem(const QString& text, const QString& suppliesCode) {
    auto& list = lab::G().gobjListDrugs;
    auto& record = lab::G().gobjDrug;
    // The list and the record come from shared globals; without them no item can be picked, and
    // the throw ends the look-up.
    if (!list || !record) throw std::runtime_error("The supplies components are not available.");
    list->setListTitle(QStringLiteral("Laboratory Reagents"));
    list->setDrugsORCSR(false);
    // Numeric text is taken as an item code as it stands; any other text opens the inventory list
    // filtered by it, and the list returns the chosen code.
    const QString code = vb::IsNumeric(text) ? text : list->ShowList(text, true, suppliesCode);
    platform::DrugItem& drug = record->Drug();
    // An unknown code leaves the row untouched, and the caller reports it.
    if (!drug.SearchDrug(code, suppliesCode)) return false;
    const int row = grdReagent->Row();
    // Only the code and the description are filled; the unit, supplier and quantity cells are not
    // set here.
    grdReagent->setCellText(row, 1, code);
    grdReagent->setCellText(row, 2, drug.DrugName);
    return true;
}

void frmBuildReagents::cmdSave_Click() {
    // A cell still being typed in when Save is pressed counts as typed: staying on the current cell
    // closes its editor and keeps its text.
    grdReagent->setRow(grdReagent->Row());
    const QString active = chkActive->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString exam = txtExamID->text().trimmed();
    const QString machine = txtID->text();
    // Items belong to an exam and a machine: none are written under an empty key.
    if (exam.isEmpty()) {
        platform::msgBox(QStringLiteral("Enter the exam first!"));
        return;
    }
    // The machine code is checked trimmed but sent as typed, as the deletion and the inserts use
    // it.
    if (machine.trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("Choose the machine first!"));
        return;
    }
    // The deletion of the exam's items for this machine comes first in the batch, so the inserts
    // after it leave exactly the rows on screen.
    QVector<buildfile::Command> commands{
        {QStringLiteral("LABORATORY..Lab_Inv_DeleteReagent_PerExam"), {exam, machine}}};
    const QString employee = buildfile::EmployeeCode();
    for (int r = 1; r < grdReagent->Rows(); ++r) {
        const QString code = grdReagent->Get_CellText(r, 1).trimmed();
        // Rows with a blank code are skipped, so a trailing empty row adds nothing.
        if (code.isEmpty()) continue;
        const auto quantity = QuantityText(grdReagent->Get_CellText(r, 4));
        // One non-numeric quantity stops the whole save before anything is sent; earlier rows are
        // not written either.
        if (!quantity) {
            platform::msgBox(QStringLiteral("The quantity of item %1 is not a number.").arg(code), platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation, kNotification);
            return;
        }
        commands.push_back({QStringLiteral("LABORATORY..Lab_Inv_InsertReagent_PerExam"),
                            {exam, code, *quantity, employee, machine, active, grdReagent->Get_CellText(r, 7).trimmed()}});
    }
    // The removal and the inserts stand or fall together; a failure keeps the typed items on screen.
    const bool saved = buildfile::GuardedSave(this, commands, {}, [](const QString& description) {
        platform::msgBox(QStringLiteral("ERROR") + description, platform::MsgButtons::OK, platform::MsgIcon::Critical);
    });
    if (!saved) return;
    platform::msgBox(QStringLiteral("Record Successfully Saved"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                     kNotification);
    // The list reload resets the item grid from the database, so what is shown afterwards is what
    // was saved.
    platform::runInSession([this] { LoadExamMachines(); });
    // The item entry stays open after a save; Edit is enabled again for the next round of changes.
    buildfile::SetEnabled({{fraProfileList, true}, {frmBuildLabProfile, true}, {cmdEdit, true}});
}

void frmBuildReagents::cmdClose_Click() { close(); }

}  // namespace lab
