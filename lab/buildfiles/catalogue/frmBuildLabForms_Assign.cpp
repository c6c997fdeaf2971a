// Tab 1 of the result form formats window: an exam's format and result layout.
#include "lab/buildfiles/catalogue/frmBuildLabForms.h"

#include "lab/buildfiles/catalogue/modPrintOut_Sample.h"
#include "lab/pricing/clsLoadExam.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/gridentry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lab {

using resultlayout::Panel;

// Builds tab 1. All the entry panels (grid, two text columns, cut-off and threshold) are stacked
// in one vertical layout, and ChooseEntryLayout shows only the one that fits the format. The grid,
// the two-column panel and the cut-off panel take stretch 1, so the visible panel takes the spare
// height.
void frmBuildLabForms::BuildAssignTab() {
    auto* root = new QVBoxLayout(tabAssign);
    auto* top = new QGridLayout;
    txtExamID = buildfile::TextBox(tabAssign, QStringLiteral("txtExamID"));
    txtExam = buildfile::TextBox(tabAssign, QStringLiteral("txtExam"));
    txtExam->setReadOnly(true);
    // The format fields go in row 1 of the same grid, under the Search Exam row placed in row 0.
    buildfile::FormFormatRow(tabAssign, top, 1, txtFormCode, txtDescription, txtFormType, txtValuetype);
    top->addWidget(new QLabel(QStringLiteral("Search Exam"), tabAssign), 0, 0);
    top->addWidget(txtExamID, 0, 1);
    top->addWidget(txtExam, 0, 2, 1, 3);
    top->setColumnStretch(2, 1);
    root->addLayout(top);

    grdEntry = platform::createGridEntry(tabAssign);
    lab::KeepTypedCells(grdEntry->widget());
    root->addWidget(grdEntry->widget(), 1);

    fraSpecificFormat = new QGroupBox(tabAssign);
    fraSpecificFormat->setObjectName(QStringLiteral("fraSpecificFormat"));
    auto* sf = new QGridLayout(fraSpecificFormat);
    rtfEntryA = new QTextEdit(fraSpecificFormat);
    rtfEntryA->setObjectName(QStringLiteral("rtfEntryA"));
    rtfEntryB = new QTextEdit(fraSpecificFormat);
    rtfEntryB->setObjectName(QStringLiteral("rtfEntryB"));
    // The boxes hold plain text only, to match setPlainText and toPlainText in FillEntryLayout and
    // ReadEntryLayout.
    for (QTextEdit* box : {rtfEntryA, rtfEntryB}) box->setAcceptRichText(false);
    sf->addWidget(new QLabel(QStringLiteral("Column A"), fraSpecificFormat), 0, 0);
    sf->addWidget(new QLabel(QStringLiteral("Column B"), fraSpecificFormat), 0, 1);
    sf->addWidget(rtfEntryA, 1, 0);
    sf->addWidget(rtfEntryB, 1, 1);
    root->addWidget(fraSpecificFormat, 1);

    fraWithCutOff = new QGroupBox(tabAssign);
    fraWithCutOff->setObjectName(QStringLiteral("fraWithCutOff"));
    auto* co = new QGridLayout(fraWithCutOff);
    txtPatientValue = buildfile::TextBox(fraWithCutOff, QStringLiteral("txtPatientValue"));
    txtCutOffValue = new QPlainTextEdit(fraWithCutOff);
    txtCutOffValue->setObjectName(QStringLiteral("txtCutOffValue"));
    txtCutOffValue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    co->addWidget(new QLabel(QStringLiteral("Rate Note"), fraWithCutOff), 0, 0);
    co->addWidget(txtPatientValue, 0, 1);
    co->addWidget(new QLabel(QStringLiteral("Cut-Off Value"), fraWithCutOff), 1, 0, Qt::AlignTop);
    co->addWidget(txtCutOffValue, 1, 1);
    root->addWidget(fraWithCutOff, 1);

    fmeThreshold = new QGroupBox(tabAssign);
    fmeThreshold->setObjectName(QStringLiteral("fmeThreshold"));
    auto* th = new QGridLayout(fmeThreshold);
    cboTValue = new QComboBox(fmeThreshold);
    cboTValue->setObjectName(QStringLiteral("cboTValue"));
    txtValue = buildfile::TextBox(fmeThreshold, QStringLiteral("txtValue"));
    th->addWidget(new QLabel(QStringLiteral("CutOff Value"), fmeThreshold), 0, 0);
    th->addWidget(cboTValue, 0, 1);
    th->addWidget(new QLabel(QStringLiteral("Threshold Value"), fmeThreshold), 1, 0);
    th->addWidget(txtValue, 1, 1);
    root->addWidget(fmeThreshold);

    // The coded-format panel stays hidden: nothing in the window shows it.
    fmeMyCode = new QGroupBox(QStringLiteral("Coded Format"), tabAssign);
    fmeMyCode->setObjectName(QStringLiteral("fmeMyCode"));
    auto* mc = new QVBoxLayout(fmeMyCode);
    txtMyFormatCodes = new QPlainTextEdit(QStringLiteral("<frame-Text>"), fmeMyCode);
    txtMyFormatCodes->setObjectName(QStringLiteral("txtMyFormatCodes"));
    optWhole = new QRadioButton(QStringLiteral("&Whole Sheet"), fmeMyCode);
    optWhole->setObjectName(QStringLiteral("optWhole"));
    optHalf = new QRadioButton(QStringLiteral("&Half Sheet"), fmeMyCode);
    optHalf->setObjectName(QStringLiteral("optHalf"));
    mc->addWidget(txtMyFormatCodes);
    mc->addWidget(new QLabel(QStringLiteral(" Paper Size : "), fmeMyCode));
    mc->addWidget(optWhole);
    mc->addWidget(optHalf);
    root->addWidget(fmeMyCode);
    // Keeps the look-up boxes at the top while no panel shows.
    root->addStretch(1);

    auto* buttons = new QHBoxLayout;
    cmdSave = buildfile::Button(tabAssign, QStringLiteral("cmdSave"), QStringLiteral("&Save / Assign Form Format"));
    cmdCancel = buildfile::Button(tabAssign, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdShowFormat = buildfile::Button(tabAssign, QStringLiteral("cmdShowFormat"), QStringLiteral("&View Sample Format"));
    buttons->addStretch(1);
    for (QPushButton* b : {cmdSave, cmdCancel, cmdShowFormat}) buttons->addWidget(b);
    root->addLayout(buttons);

    // Enter on the exam box runs the full look-up. Any edit of the code runs txtExamID_Change,
    // which hides the loaded layout. Enter on the format code box re-reads that format and
    // switches the panel.
    buildfile::OnEnter(txtExamID, [this] { platform::runInSession([this] { txtExamID_Enter(); }); });
    buildfile::ConnectCodeBox(txtExamID, [this] { txtExamID_Change(); });
    buildfile::OnEnter(txtFormCode, [this] { platform::runInSession([this] { LookUpFormatCode(); }); });
    buildfile::EnterAsTab(txtPatientValue);
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdShowFormat, &QPushButton::clicked, this, platform::inSession([this] { PrintSampleFormat(); }));
}

// Resets the format fields and hides the grid, the two-column panel and the cut-off panel whenever
// the exam code text changes, so a layout never stays on screen beside a code it was not loaded
// for.
void frmBuildLabForms::txtExamID_Change() {
    fraWithCutOff->setVisible(false);
    for (QLineEdit* box : {txtFormCode, txtDescription, txtFormType, txtValuetype}) box->clear();
    grdEntry->ClearCells();
    grdEntry->widget()->setVisible(false);
    fraSpecificFormat->setVisible(false);
    // A code changed by hand no longer names the exam whose definition is held: Save waits for a
    // new look-up.
    if (!m_loading) m_loadedExam.clear();
}

// Looks up the exam from the typed text and returns with nothing changed if there is no match.
// Otherwise it loads the exam into the shared gobjLoadExam, builds m_def from it, derives the
// format code from the exam's value type and form type, and shows that layout.
void frmBuildLabForms::txtExamID_Enter() {
    const auto rec = buildfile::LookUpExam(txtExamID->text());
    if (!rec) return;
    const QString code = rec->text(QStringLiteral("LabExamID"));
    // The box gets the stored code under m_loading, so a change handler fired by this setText
    // leaves m_loadedExam alone. m_loadedExam is set to the same code once m_def is built.
    m_loading = true;
    txtExamID->setText(code);
    m_loading = false;
    txtExam->setText(rec->text(QStringLiteral("LabExam")));
    clsLoadExam& exam = gobjLoadExam();
    exam.LoadExam(code);
    m_def = resultlayout::ResultDefinition::fromExam(exam);
    m_loadedExam = code;
    txtFormCode->setText(modGlobal::GetLabFormatCode(exam.ValueType(), exam.FormType()));
    txtCutOffValue->setPlainText(m_def.DefaultValue);
    // The layout is chosen here and again in LookUpFormatCode. If FillFormFormat finds no format,
    // that call returns early, and the panel chosen here still shows.
    ChooseEntryLayout(txtFormCode->text());
    LookUpFormatCode();
    // Moves focus on from the exam box once the exam is loaded.
    buildfile::SendTab(this);
}

// Fills the description, form type and value type for the code in txtFormCode, then re-picks the
// panel. m_def is not reloaded, so a new code typed by hand shows the same exam definition in the
// new layout.
void frmBuildLabForms::LookUpFormatCode() {
    if (!buildfile::FillFormFormat(txtFormCode, txtDescription, txtFormType, txtValuetype)) return;
    ChooseEntryLayout(txtFormCode->text());
}

// Each flag shows or hides one panel. The cut-off frame is raised when shown and lowered
// otherwise, which keeps it above or below its siblings in the stacking order.
void frmBuildLabForms::ShowEntryPanels(bool specific, bool grid, bool cutOff) {
    fraSpecificFormat->setVisible(specific);
    grdEntry->widget()->setVisible(grid);
    fraWithCutOff->setVisible(cutOff);
    if (cutOff) fraWithCutOff->raise();
    else fraWithCutOff->lower();
}

// Maps the format code to a layout number, kept in m_layout for FillEntryLayout, ReadEntryLayout
// and Save. The threshold frame is hidden first and shown again only for Panel::Threshold. For
// Threshold and None all three other panels are hidden, because none of the flags passed to
// ShowEntryPanels match.
void frmBuildLabForms::ChooseEntryLayout(const QString& code) {
    m_layout = resultlayout::layoutNumber(code);
    fmeThreshold->setVisible(false);
    const resultlayout::Layout& layout = resultlayout::layoutFor(m_layout);
    ShowEntryPanels(layout.panel == Panel::RichText, layout.panel == Panel::Grid, layout.panel == Panel::CutOff);
    switch (layout.panel) {
    case Panel::Grid:
    case Panel::RichText:
    case Panel::CutOff: FillEntryLayout(); break;
    case Panel::Threshold:
        fmeThreshold->setVisible(true);
        LoadCutOffList();
        LoadThresholdValue();
        break;
    case Panel::None: break;
    }
}

// Copies m_def into whichever panel the current layout uses. Threshold and None write nothing
// here, because the threshold values are loaded from their own tables.
void frmBuildLabForms::FillEntryLayout() {
    const resultlayout::Layout& layout = resultlayout::layoutFor(m_layout);
    switch (layout.panel) {
    case Panel::Grid: resultlayout::fill(layout, *grdEntry, m_def); break;
    case Panel::RichText:
        rtfEntryA->setPlainText(m_def.PromptData);
        rtfEntryB->setPlainText(m_def.PromptData2);
        break;
    case Panel::CutOff:
        txtPatientValue->setText(m_def.cuUnit);
        txtCutOffValue->setPlainText(m_def.DefaultValue);
        break;
    default: break;
    }
}

// The reverse of FillEntryLayout: it writes the panel's edits back into m_def, so it must run
// before the save commands are built. For Threshold and None m_def keeps what was loaded.
void frmBuildLabForms::ReadEntryLayout() {
    const resultlayout::Layout& layout = resultlayout::layoutFor(m_layout);
    switch (layout.panel) {
    case Panel::Grid: resultlayout::read(layout, *grdEntry, m_def); break;
    case Panel::RichText:
        m_def.PromptData = rtfEntryA->toPlainText();
        m_def.PromptData2 = rtfEntryB->toPlainText();
        break;
    case Panel::CutOff:
        m_def.cuUnit = txtPatientValue->text();
        m_def.DefaultValue = txtCutOffValue->toPlainText();
        break;
    default: break;
    }
}

// Each item reads code, dash and cut-off value, then 100 spaces and the code again. Save keeps the
// first two characters of the trimmed text. For example, code "AB" with value "Pos" gives
// "AB-Pos…AB", which saves as "AB".
void frmBuildLabForms::LoadCutOffList() {
    const platform::Recordset rows = lab::db().query(QStringLiteral("select * from LABORATORY..tbLab_BuildCutOffValues"));
    cboTValue->clear();
    for (platform::Recordset rs = rows; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("Code"));
        cboTValue->addItem(code + QLatin1Char('-') + rs.text(QStringLiteral("CutOffValue")) + QString(100, QLatin1Char(' ')) + code);
    }
    // No item starts selected, so a threshold saved without a choice sends an empty code.
    cboTValue->setCurrentIndex(-1);
}

// The threshold row is keyed by the exam code in txtExamID, not by the format code. isnull turns a
// NULL TValue into an empty string.
void frmBuildLabForms::LoadThresholdValue() {
    const platform::Recordset rs = lab::db().query(
        QStringLiteral("SELECT isnull(TValue,'') as Threshold,* FROM LABORATORY..TBLAB_BUILDTVALUES WHERE Code = ?"),
        {txtExamID->text().trimmed()});
    // An exam without a threshold row shows none, not the previous exam's.
    txtValue->setText(rs.eof() ? QString() : rs.text(QStringLiteral("Threshold")));
}

// Returns tab 1 to its empty state after a save or a cancel. Clearing m_loadedExam makes Save
// refuse until the next look-up. Focus moves back to the exam box only while it is on screen.
void frmBuildLabForms::ClearExamFields() {
    for (QLineEdit* box : {txtExam, txtExamID, txtFormCode, txtDescription, txtFormType, txtValuetype}) box->clear();
    txtCutOffValue->clear();
    grdEntry->ClearCells();
    grdEntry->widget()->setVisible(false);
    for (QGroupBox* panel : {fraSpecificFormat, fmeMyCode, fmeThreshold}) panel->setVisible(false);
    m_loadedExam.clear();
    if (txtExamID->isVisible()) txtExamID->setFocus();
}

// Saves only the exam that was last looked up. A mismatch between the trimmed box text and
// m_loadedExam shows a hint instead. For example, "CBC" looked up and then edited to "CBC2" is
// refused.
void frmBuildLabForms::cmdSave_Click() {
    const QString exam = txtExamID->text().trimmed();
    if (m_loadedExam.isEmpty() || m_loadedExam != exam) {
        platform::msgBox(QStringLiteral("Look up the exam first: type its code in Search Exam and press Enter."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Saved Form Format"));
        return;
    }
    // The button stays disabled while the save runs. The guard re-enables it if the function
    // leaves early, for example through an exception.
    cmdSave->setEnabled(false);
    // However the save ends (its message closed by another user's unlock), Save can be pressed again.
    auto pressable = qScopeGuard([this] { cmdSave->setEnabled(true); });
    // If reading the panel fails inside the session, nothing is sent and no message is shown here.
    const bool read = platform::runInSession([this] { ReadEntryLayout(); });
    bool saved = false;
    if (read) {
        const QString employee = buildfile::EmployeeCode();
        const QString formType = txtFormType->text().trimmed();
        // The format row is always saved. It carries every m_def field, whichever panel produced
        // it.
        QVector<buildfile::Command> commands{
            {QStringLiteral("Lab_BF_SaveFormFormats"),
             {exam, formType, txtValuetype->text().trimmed(), m_def.DescriptiveMinValue, m_def.DescriptiveMaxValue,
              m_def.AdditionalDescription, m_def.MaleMinValue, m_def.MaleMaxValue, m_def.FeMaleMinValue,
              m_def.FeMaleMaxValue, m_def.cuUnit, m_def.siUnit, m_def.ConversionFactor, m_def.PromptData, m_def.Remarks,
              m_def.PromptData2, m_def.DefaultValue, m_def.Operator, employee}}};
        // The threshold row is added only while the threshold panel shows. It sends five empty
        // strings, then the form type, the typed threshold and the first two characters of the
        // chosen cut-off item.
        if (fmeThreshold->isVisible())
            commands.push_back({QStringLiteral("Lab_SaveTValue"),
                                {exam, QString(), QString(), QString(), QString(), QString(), formType, txtValue->text(),
                                 cboTValue->currentText().trimmed().left(2), employee}});
        saved = buildfile::GuardedSave(this, commands, [] { return QString(); }, [](const QString& description) {
            platform::msgBox(QStringLiteral("The format was not saved: ") + description, platform::MsgButtons::OK,
                             platform::MsgIcon::Critical, QStringLiteral("Saved Form Format"));
        });
    }
    // On the normal path the guard is dismissed and the button re-enabled directly, before any
    // message box opens.
    pressable.dismiss();
    cmdSave->setEnabled(true);
    if (!saved) return;
    platform::msgBox(QStringLiteral("Format successfully saved!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                     QStringLiteral("Saved Form Format"));
    ClearExamFields();
}

// Re-enables Save and hides the cut-off panel as well as the panels ClearExamFields hides.
void frmBuildLabForms::cmdCancel_Click() {
    cmdSave->setEnabled(true);
    fraWithCutOff->setVisible(false);
    ClearExamFields();
}

// ChooseSample picks a print-out from the form type and value type. A returned message means no
// sample exists. Otherwise the chosen routine, if any, runs with its argument.
void frmBuildLabForms::PrintSampleFormat() {
    const modPrintOut_Sample::Choice choice = modPrintOut_Sample::ChooseSample(txtFormType->text(), txtValuetype->text());
    if (choice.message) {
        platform::msgBox(QStringLiteral("No printout available for this result."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("No Print-Out"));
        return;
    }
    if (choice.routine) choice.routine(choice.argument);
}

}  // namespace lab
