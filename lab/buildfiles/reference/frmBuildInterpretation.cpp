/*
 * Looks up an exam by its id, lists that exam's interpretations, and lets the user add a new one
 * or edit the one shown, then saves it with one stored call. txtCode is the key every save goes
 * under: a grid row fills it with column 0 (column 2 gives the text and column 3 the Active flag),
 * Add fills it with the table's next code, and any edit to the exam id empties it. Add and Edit
 * open only after an exam is found. Every save, good or not, ends by looking up the exam again,
 * which rebinds the list.
 */
#include "lab/buildfiles/reference/frmBuildInterpretation.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lab {

frmBuildInterpretation::frmBuildInterpretation(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildInterpretation"));
    setWindowTitle(QStringLiteral("Laboratory Interpretations"));
    setApostropheFilter(true);
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Laboratory Interpretations"), false);
    QGridLayout* g = buildfile::CodeNameRow(this, QStringLiteral("Search Exam"), QStringLiteral("txtExamID"),
                                            QStringLiteral("txtExam"), txtExamID, txtExam);
    txtCode = buildfile::TextBox(this, QStringLiteral("txtCode"));
    // The code is the interpretation's key: only the loaded one (or the next one on Add) is saved.
    txtCode->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 3);
    g->addWidget(txtCode, 0, 4);
    root->addLayout(g);
    grdFormats = buildfile::MakeListGrid(this, QStringLiteral("grdFormats"));
    root->addWidget(grdFormats, 1);
    rtfInterpretation = new QTextEdit(this);
    rtfInterpretation->setObjectName(QStringLiteral("rtfInterpretation"));
    rtfInterpretation->setAcceptRichText(false);
    root->addWidget(rtfInterpretation, 1);
    auto* buttons = new QHBoxLayout;
    chkStatus = buildfile::CheckBox(this, QStringLiteral("chkStatus"), QStringLiteral("Active"));
    buttons->addWidget(chkStatus);
    buttons->addStretch(1);
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("Cancel"));
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdSave, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdExit);
    resize(modGlobal::TwipsToPixels(9600), modGlobal::TwipsToPixels(7200));

    // Each keystroke in the exam id blanks the shown code and the grid cells, so Save cannot write
    // the old exam's interpretation code under a different exam id.
    connect(txtExamID, &QLineEdit::textChanged, this, platform::inSession([this] { ClearInterpretation(); }));
    buildfile::OnEnter(txtExamID, [this] { platform::runInSession([this] { LoadExamInterpretations(txtExamID->text()); }); });
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    // Both signals are connected, so moving through the list with the keyboard loads the row just
    // as a click does.
    connect(grdFormats, &QTableWidget::currentCellChanged, this, platform::inSession([this] { grdFormats_Click(); }));
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

void frmBuildInterpretation::Form_Load() {
    for (QLineEdit* e : {txtExamID, txtExam, txtCode}) e->clear();
    InitGrid();
    // ClearInterpretation unchecks Active, so the check on the next line has to come after it for
    // the form to open with Active set.
    ClearInterpretation();
    chkStatus->setChecked(true);
    // Add and Edit stay off until LoadExamInterpretations finds an exam.
    buildfile::SetEnabled({{cmdAdd, false}, {cmdEdit, false}, {cmdSave, false}});
}

void frmBuildInterpretation::InitGrid() {
    grdFormats->setRowCount(0);
    grdFormats->setColumnCount(4);
    // Four blank headings until an exam's interpretations name them (not the view's own numbers).
    grdFormats->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
    grdFormats->setColumnWidth(2, modGlobal::TwipsToPixels(5000));
}

void frmBuildInterpretation::ClearInterpretation() {
    // Only the cell texts are blanked and the rows are kept, which is why grdFormats_Click skips a
    // row whose code cell is empty.
    for (int r = 0; r < grdFormats->rowCount(); ++r)
        for (int c = 0; c < grdFormats->columnCount(); ++c)
            if (QTableWidgetItem* item = grdFormats->item(r, c)) item->setText(QString());
    // A new exam shows no interpretation until one is loaded: an Edit then has no code to save.
    txtCode->clear();
    rtfInterpretation->setEnabled(false);
    chkStatus->setChecked(false);
    rtfInterpretation->clear();
}

void frmBuildInterpretation::GetNextCode() {
    // The code is one more than the table's highest code, and an empty table gives '0'+1, so 1.
    // For example, a highest code of 7 gives 8. The code is not reserved, so it is read again on
    // each Add.
    txtCode->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(Code),'0')+1 as Code From tbLab_BuildInterpretations"), QStringLiteral("Code")));
}

void frmBuildInterpretation::LoadExamInterpretations(const QString& text) {
    // If no exam is found, the method returns before the grid is touched and the buttons keep
    // their last state.
    if (!buildfile::LookUpExamInto(text, txtExamID, txtExam)) return;
    const platform::Recordset rows =
        lab::db().call(QStringLiteral("Lab_BF_SearchInterpretation"), {txtExamID->text().trimmed()});
    if (buildfile::BindGrid(grdFormats, rows)) {
        grdFormats->setColumnWidth(2, modGlobal::TwipsToPixels(5000));
        // Shows whatever row is current after binding, so the text box matches the list.
        grdFormats_Click();
    }
    // Edit is enabled even when the exam has no interpretations; cmdSave_Click then finds no code
    // and refuses the save.
    buildfile::SetEnabled({{cmdAdd, true}, {cmdEdit, true}});
}

void frmBuildInterpretation::grdFormats_Click() {
    if (grdFormats->currentRow() < 0) return;
    const QString code = buildfile::CurrentCell(grdFormats, 0);
    if (code.isEmpty()) return;  // cells cleared by a new exam
    txtCode->setText(code);
    rtfInterpretation->setPlainText(buildfile::CurrentCell(grdFormats, 2));
    // A flag that does not read as a truth value leaves Active as it was.
    const QString active = buildfile::CurrentCell(grdFormats, 3);
    try {
        if (!active.isEmpty()) chkStatus->setChecked(vb::CBool(active));
    } catch (const std::exception&) {
    }
}

void frmBuildInterpretation::cmdAdd_Click() {
    buildfile::SetEnabled({{cmdSave, true}, {cmdEdit, false}, {cmdAdd, false}});
    // The form is cleared before the next code is fetched, because ClearInterpretation also
    // empties txtCode.
    ClearInterpretation();
    GetNextCode();
    rtfInterpretation->setEnabled(true);
    if (rtfInterpretation->isVisible()) rtfInterpretation->setFocus();
}

void frmBuildInterpretation::cmdEdit_Click() {
    buildfile::SetEnabled({{cmdSave, true}, {cmdEdit, false}, {cmdAdd, false}});
    rtfInterpretation->setEnabled(true);
    if (rtfInterpretation->isVisible()) rtfInterpretation->setFocus();
}

bool frmBuildInterpretation::SaveInterpretation() {
    const QString code = txtCode->text();
    const QString exam = txtExamID->text();
    // The arguments go in this order: code, trimmed exam id, plain text, then "1" or "0" for
    // Active.
    const QVariantList args{code, exam.trimmed(), rtfInterpretation->toPlainText(),
                            chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    // The third argument builds the description from the untrimmed id, e.g. exam CBC with code 8
    // gives "SAVED INTERPRETATION CBC-8". The fourth shows any error message prefixed with
    // "ERROR".
    const bool saved = buildfile::GuardedSave(this,
        {{QStringLiteral("Lab_BF_SaveInterpretation"), args}},
        [exam, code] { return QStringLiteral("SAVED INTERPRETATION %1-%2").arg(exam, code); },
        [](const QString& description) { platform::msgBox(QStringLiteral("ERROR") + description); });
    // A successful save shows this message, and then cmdSave_Click shows its own message after it.
    if (saved) platform::msgBox(QStringLiteral("Successfully saved!"), platform::MsgButtons::OK, platform::MsgIcon::Information);
    return saved;
}

void frmBuildInterpretation::cmdSave_Click() {
    // All three buttons are turned off first; the reload at the end turns Add and Edit back on if
    // the exam is still found.
    buildfile::SetEnabled({{cmdSave, false}, {cmdEdit, false}, {cmdAdd, false}});
    if (txtCode->text().trimmed().isEmpty()) {
        // Edit with no interpretation shown: there is nothing to update.
        platform::msgBox(QStringLiteral("Choose an interpretation of the exam to edit, or press Add for a new one."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    } else if (SaveInterpretation()) {
        platform::msgBox(QStringLiteral("Interpretation successfully saved!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Message"));
    }
    // The exam is reloaded whatever the outcome, so the list shows what is stored and the shown
    // row is read back from it.
    platform::runInSession([this] { LoadExamInterpretations(txtExamID->text()); });
}

void frmBuildInterpretation::cmdExit_Click() {
    // Cancel only locks the buttons and the text box. Typed text stays in the box until a row is
    // clicked or the exam is looked up again.
    buildfile::SetEnabled({{cmdSave, false}, {cmdAdd, false}, {cmdEdit, false}});
    rtfInterpretation->setEnabled(false);
}

}  // namespace lab
