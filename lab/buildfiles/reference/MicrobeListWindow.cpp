/*
 * Drives one reference list window, antibiotics or bacteria, from the Kind it is given. The
 * constructor lays out a list grid, an info frame and the Edit/Add/Save/Exit buttons, and adds the
 * disk potency box only when the Kind asks for it. Form_Load empties everything and loads the list
 * through the Kind's list procedure, and clicking a row copies its cells into the frame. Add
 * clears the frame and proposes the next code, and Edit unlocks the row shown. Save runs a
 * duplicate check when adding, sends the Kind's save procedure with an audit remark, and then
 * reloads the list. m_adding and the Save button's visibility together tell browsing, adding and
 * editing apart.
 */
#include "lab/buildfiles/reference/MicrobeListWindow.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

namespace {
// The gram flags travel as the strings "1" and "0", both in the list cells that grdFormats_Click
// reads and in the save arguments.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");
}  // namespace

// m_kind is a copy of the Kind, so the caller's Kind need not outlive the window.
MicrobeListWindow::MicrobeListWindow(const Kind& kind, QWidget* parent) : BuildFileWindow(parent), m_kind(kind) {
    setObjectName(kind.objectName);
    // Both windows carry the antibiotics window's caption.
    setWindowTitle(QStringLiteral("Antiobiotics"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, kind.header, true);
    grdFormats = buildfile::MakeListGrid(this, QStringLiteral("grdFormats"));
    // The grid takes stretch 1, so extra window height goes to the list and not to the frame.
    root->addWidget(grdFormats, 1);

    fraInfo = new QGroupBox(this);
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    auto* g = new QGridLayout(fraInfo);
    txtCode = buildfile::TextBox(fraInfo, QStringLiteral("txtCode"));
    // The code is never typed: Add fills it from NextCode, and a row click or Edit keeps the
    // listed one.
    txtCode->setReadOnly(true);
    chkStatus = buildfile::CheckBox(fraInfo, QStringLiteral("chkStatus"), QStringLiteral("Active"));
    txtDescription = buildfile::TextBox(fraInfo, QStringLiteral("txtDescription"));
    chkPositive = buildfile::CheckBox(fraInfo, QStringLiteral("chkPositive"), QStringLiteral("Gram Positive Antibiotics"));
    chkNegative = buildfile::CheckBox(fraInfo, QStringLiteral("chkNegative"), QStringLiteral("Gram Negative Antibiotics"));
    g->addWidget(new QLabel(QStringLiteral("Code"), fraInfo), 0, 0);
    g->addWidget(txtCode, 0, 1);
    g->addWidget(chkStatus, 0, 2);
    // Only a Kind with a disk potency gets this box. Otherwise txtDiscPotency stays null, and
    // every later use checks for that.
    if (kind.diskPotency) {
        txtDiscPotency = buildfile::TextBox(fraInfo, QStringLiteral("txtDiscPotency"));
        g->addWidget(new QLabel(QStringLiteral("Disk Potency"), fraInfo), 0, 3);
        g->addWidget(txtDiscPotency, 0, 4);
    }
    g->addWidget(new QLabel(QStringLiteral("Description"), fraInfo), 1, 0);
    // The description spans columns 1 to 4, under the code, the status and the potency.
    g->addWidget(txtDescription, 1, 1, 1, 4);
    g->addWidget(chkPositive, 2, 1, 1, 2);
    g->addWidget(chkNegative, 2, 3, 1, 2);
    root->addWidget(fraInfo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    for (QPushButton* b : {cmdEdit, cmdAdd, cmdSave, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdExit);
    resize(modGlobal::TwipsToPixels(9210), modGlobal::TwipsToPixels(6885));

    // currentCellChanged covers keyboard moves and the first click on a row. cellClicked also
    // catches a click on the row that is already current, which currentCellChanged does not
    // report.
    connect(grdFormats, &QTableWidget::currentCellChanged, this, platform::inSession([this] { grdFormats_Click(); }));
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    // A double-click acts as Edit only while Edit is enabled, that is, while browsing.
    connect(grdFormats, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] {
        if (cmdEdit->isEnabled()) cmdEdit->click();
    }));
    buildfile::EnterAsTab(txtDescription);
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

// Every opening starts in the same state: m_adding is set and the frame is disabled, so the shown
// fields are read-only until Add or Edit enables the frame.
void MicrobeListWindow::Form_Load() {
    m_adding = true;
    fraInfo->setEnabled(false);
    grdFormats->setRowCount(0);
    // Nothing of an earlier opening stays: an empty list opens with empty fields.
    for (QLineEdit* e : {txtCode, txtDescription, txtDiscPotency})
        if (e) e->clear();
    for (QCheckBox* c : {chkStatus, chkPositive, chkNegative}) c->setChecked(false);
    platform::runInSession([this] { LoadList(); });
    // LoadList blocks the grid's signals while binding, so this explicit call is what copies the
    // current row into the fields. When there is no current row it returns at once and the cleared
    // fields stay.
    grdFormats_Click();
}

// Returns to browsing: Save is hidden and disabled, and Edit and Add are available again. The
// frame and m_adding are left as Add or Edit set them.
void MicrobeListWindow::browse() {
    cmdSave->setEnabled(false);
    cmdSave->setVisible(false);
    cmdEdit->setEnabled(true);
    cmdAdd->setVisible(true);
}

void MicrobeListWindow::LoadList() {
    const platform::Recordset rows = lab::db().call(m_kind.listProcedure);
    // Taking the rows is not a row click: after a save the fields keep what was saved.
    const QSignalBlocker quiet(grdFormats);
    // Column widths are applied only when BindGrid returns true.
    if (buildfile::BindGrid(grdFormats, rows)) buildfile::SetColumnWidths(grdFormats, m_kind.widths);
    browse();
}

void MicrobeListWindow::grdFormats_Click() {
    if (grdFormats->currentRow() < 0) return;
    // The gram flags follow the status column, or the potency column when there is one. Without a
    // potency they are columns 3 and 4; with one they are columns 4 and 5.
    const int flags = m_kind.diskPotency ? 4 : 3;
    // While adding, the proposed code stays: the row only lends its other values, so a save can
    // never overwrite the clicked row.
    if (!(m_adding && cmdSave->isVisible())) txtCode->setText(buildfile::CurrentCell(grdFormats, 0));
    txtDescription->setText(buildfile::CurrentCell(grdFormats, 1));
    // Only the status "A" checks Active; any other text unchecks it.
    chkStatus->setChecked(buildfile::CurrentCell(grdFormats, 2) == QLatin1String("A"));
    if (txtDiscPotency) txtDiscPotency->setText(buildfile::CurrentCell(grdFormats, 3));
    chkPositive->setChecked(buildfile::CurrentCell(grdFormats, flags) == kOne);
    chkNegative->setChecked(buildfile::CurrentCell(grdFormats, flags + 1) == kOne);
}

// Only the code and the description are emptied, and a new entry starts active. The gram flags and
// the potency keep whatever the last shown row set.
void MicrobeListWindow::ClearFields() {
    txtCode->clear();
    txtDescription->clear();
    chkStatus->setChecked(true);
    fraInfo->setEnabled(true);
}

// The query takes the table's highest Code, or '0' on an empty table, and adds one. A highest code
// of 41 gives 42, and an empty table gives 1.
void MicrobeListWindow::NextCode() {
    txtCode->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(Code),'0')+1 as Code From ") + m_kind.table, QStringLiteral("Code")));
}

void MicrobeListWindow::cmdAdd_Click() {
    m_adding = true;
    cmdSave->setVisible(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->setVisible(false);
    ClearFields();
    NextCode();
    // Focus moves only when the description box is on screen.
    if (txtDescription->isVisible()) txtDescription->setFocus();
}

// Editing keeps every shown field, the code included, so the save procedure receives the existing
// code. With m_adding false, the duplicate check is skipped.
void MicrobeListWindow::cmdEdit_Click() {
    m_adding = false;
    cmdSave->setVisible(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->setVisible(false);
    fraInfo->setEnabled(true);
    if (txtDescription->isVisible()) txtDescription->setFocus();
}

void MicrobeListWindow::cmdSave_Click() {
    // The same failure report serves the check's exceptions and GuardedSave's failure callback. It
    // shows the error text between brackets.
    const auto failed = [](const QString& description) {
        platform::msgBox(QStringLiteral("Data was not saved! Error: [") + description + QStringLiteral("]"),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Save_Entries of Result Entry Class"));
    };
    const QString code = txtCode->text();
    // Only an add is checked. The Kind's check procedure receives the description, and any
    // returned row counts as a duplicate.
    if (m_adding) {
        bool exists = false;
        try {
            exists = !lab::db().call(m_kind.checkProcedure, {txtDescription->text()}).eof();
        } catch (const platform::DatabaseError& e) {
            failed(e.description());
            return;
        } catch (const std::exception& e) {
            failed(QString::fromLocal8Bit(e.what()));
            return;
        }
        if (exists) {
            // Nothing is stored, so nothing is written to the audit trail either.
            platform::msgBox(m_kind.existsPrompt, platform::MsgButtons::OK, platform::MsgIcon::Critical, m_kind.existsTitle);
            // LoadList ends in browse(), so the add is abandoned with Save hidden. The signal
            // blocker keeps the typed fields on screen.
            platform::runInSession([this] { LoadList(); });
            return;
        }
    }
    // The arguments are the code and the description, then the potency when the Kind has one, then
    // status A or I, the employee code and the two gram flags. That makes six values, or seven
    // with a potency.
    QVariantList args{code, txtDescription->text()};
    if (txtDiscPotency) args << txtDiscPotency->text();
    args << (chkStatus->isChecked() ? QStringLiteral("A") : QStringLiteral("I")) << buildfile::EmployeeCode()
         << (chkPositive->isChecked() ? kOne : kZero) << (chkNegative->isChecked() ? kOne : kZero);
    // The audit remark is the Kind's prefix followed by the code, so for code 42 it is the prefix
    // then 42.
    const QString remarks = m_kind.auditPrefix + code;
    const bool saved = buildfile::GuardedSave(this, {{m_kind.saveProcedure, args}}, [remarks] { return remarks; }, failed);
    // On failure the window stays in add or edit mode with the typed values, so Save can be
    // pressed again.
    if (!saved) return;
    platform::msgBox(QStringLiteral("Data successfully saved!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                     QStringLiteral("Data Saved"));
    platform::runInSession([this] { LoadList(); });
    browse();
}

}  // namespace lab
