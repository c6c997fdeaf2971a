/*
 * Builds the age-based normal values of one laboratory exam. A lookup in the exam search row loads
 * that exam's rows from Lab_BF_SearchAgeNValues into the list, and the current row is copied into
 * row 1 of the entry grid. Add clears the entry and takes the next AgeCode, while Edit opens the
 * entry as it stands. Save sends code, exam, age, minimum, maximum, unit and status to
 * Lab_BF_SaveAgeNValues and then looks the exam up again. m_examCode ties the list to the exam
 * looked up; any edit of the exam code clears it and both grids.
 */
#include "lab/buildfiles/reference/frmBuildNormalValues.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/gridentry.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab {

namespace {

// Entry grid columns (the list's columns of the same numbers fill them).
enum { nvAge = 2, nvMinimum = 3, nvMaximum = 4, nvRange = 5, nvUnit = 6, kNormalValueColumns = 8 };

// The list column that holds the row's status: the one headed "Status" (the list procedure now
// returns the converted values before it), else the eighth, where the older list had it.
int normalValueStatusColumn(const QTableWidget* grid) {
    // Headers are compared ignoring case, and the first "Status" wins. With no such header, for
    // example before rows have bound, column 7 is used.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
            h && h->text().compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0)
            return c;
    return 7;
}

}  // namespace

frmBuildNormalValues::frmBuildNormalValues(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildNormalValues"));
    setWindowTitle(QStringLiteral("Normal Values"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Laboratory Normal Values"), true);

    root->addLayout(buildfile::ExamSearchRow(this, txtExamID, txtExam, txtCode));
    grdFormats = buildfile::MakeListGrid(this, QStringLiteral("grdFormats"));
    root->addWidget(grdFormats, 1);

    grdEntry = buildfile::EntryFrame(this, fraEntry);
    root->addWidget(fraEntry);

    auto* buttons = new QHBoxLayout;
    chkStatus = buildfile::CheckBox(this, QStringLiteral("chkStatus"), QStringLiteral("Active"));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdAdd = buildfile::Button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    buttons->addWidget(chkStatus);
    buttons->addStretch(1);
    // Add and Save share one place: Add hides while an entry is open, which uncovers Save.
    for (QPushButton* b : {cmdEdit, cmdAdd, cmdSave, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    setCancelButton(cmdExit);
    setFixedSize(modGlobal::TwipsToPixels(11500), modGlobal::TwipsToPixels(7000));

    connect(txtExamID, &QLineEdit::textChanged, this, platform::inSession([this] { txtExamID_Change(); }));
    buildfile::OnEnter(txtExamID, [this] { SearchExam(txtExamID->text()); });
    connect(grdFormats, &QTableWidget::cellClicked, this, platform::inSession([this] { grdFormats_Click(); }));
    buildfile::OnKey(grdFormats, [this](QKeyEvent*) {
        grdFormats_Click();
        return false;
    });
    connect(cmdAdd, &QPushButton::clicked, this, platform::inSession([this] { cmdAdd_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

void frmBuildNormalValues::Form_Load() {
    for (QLineEdit* e : {txtExamID, txtExam, txtCode}) e->clear();
    grdFormats->setRowCount(0);
    FormatValueList();
    SetUpEntryGrid();
    m_examCode.clear();
    fraEntry->setEnabled(false);
    chkStatus->setChecked(true);
    buildfile::SetEnabled({{cmdEdit, true}, {cmdSave, false}});
    cmdAdd->setVisible(true);
    cmdSave->setVisible(false);
}

void frmBuildNormalValues::FormatValueList() {
    // Eight columns with empty headings; the rows bring their own headings when bound.
    grdFormats->setColumnCount(8);
    for (int c = 0; c < 8; ++c)
        grdFormats->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));  // headings come with the rows
    buildfile::SetColumnWidths(grdFormats, {700, -1, 2500, 1500, 1500, 0, 2000, 500});
}

void frmBuildNormalValues::SetUpEntryGrid() {
    // Clears the entry row and unchecks Active, so a row started by Add begins inactive unless
    // checked.
    grdEntry->ClearCells();
    chkStatus->setChecked(false);
    grdEntry->setColCount(kNormalValueColumns);
    grdEntry->setCellText(0, nvAge, QStringLiteral("Age"));
    grdEntry->setCellText(0, nvMinimum, QStringLiteral("Minimum Value"));
    grdEntry->setCellText(0, nvMaximum, QStringLiteral("Maximum Value"));
    grdEntry->setCellText(0, nvUnit, QStringLiteral("Unit"));
    // Columns 0, 1 and the range column get width 0 and are locked, leaving age, minimum, maximum
    // and unit to be typed.
    for (int c : {0, 1, int(nvRange)}) {
        grdEntry->setColumnWidth(c, 0);
        grdEntry->LockColumn(c, true);
    }
    for (int c : {int(nvAge), int(nvMinimum), int(nvMaximum)}) grdEntry->setColumnWidth(c, 2000);
}

void frmBuildNormalValues::GetNextCode() {
    // The query yields 1 for an empty table and max + 1 otherwise, for example 42 after 41. It
    // takes the maximum over all exams' rows, not one exam's.
    txtCode->setText(buildfile::NextCode(
        QStringLiteral("Select IsNull(max(AgeCode),'0')+1 as Code From tbLab_BuildAgeNValues"), QStringLiteral("Code")));
}

void frmBuildNormalValues::txtExamID_Change() {
    // Any edit of the exam code clears the entry, the list and m_examCode, so an exam must be
    // looked up again before Save is accepted.
    SetUpEntryGrid();
    grdFormats->setRowCount(0);
    m_examCode.clear();
}

void frmBuildNormalValues::SearchExam(const QString& text) {
    if (!buildfile::LookUpExamInto(text, txtExamID, txtExam)) return;
    // Taken only once the lookup has succeeded. A failed lookup leaves m_examCode empty, or as
    // cleared by the last edit.
    m_examCode = txtExamID->text().trimmed();
    const platform::Recordset rows = lab::db().call(QStringLiteral("Lab_BF_SearchAgeNValues"), {txtExamID->text().trimmed()});
    // The first row is shown only when rows were bound and the grid has a current row.
    if (buildfile::BindGrid(grdFormats, rows)) grdFormats_Click();
}

void frmBuildNormalValues::grdFormats_Click() {
    const int row = grdFormats->currentRow();
    // An empty list or no current row leaves the entry as it is.
    if (row < 0 || row >= grdFormats->rowCount()) return;
    txtCode->setText(buildfile::ListCell(grdFormats, row, 0));
    // List columns 2 to 6 fill the entry columns of the same numbers, including the hidden range
    // column.
    for (int c = nvAge; c <= nvUnit; ++c) grdEntry->setCellText(1, c, buildfile::ListCell(grdFormats, row, c));
    chkStatus->setChecked(buildfile::StatusIsActive(buildfile::ListCell(grdFormats, row, normalValueStatusColumn(grdFormats))));
}

void frmBuildNormalValues::cmdAdd_Click() {
    buildfile::SetEnabled({{cmdSave, true}, {cmdEdit, false}});
    cmdAdd->setVisible(false);
    cmdSave->setVisible(true);
    SetUpEntryGrid();
    GetNextCode();
    fraEntry->setEnabled(true);
    // Focus moves into the entry grid only while it is shown.
    if (grdEntry->widget()->isVisible()) grdEntry->SetFocus();
}

void frmBuildNormalValues::cmdEdit_Click() {
    // The entry keeps the row last shown and its code, so Save updates that row; Add is hidden to
    // uncover Save.
    buildfile::SetEnabled({{cmdSave, true}, {cmdEdit, false}});
    cmdAdd->setVisible(false);
    cmdSave->setVisible(true);
    fraEntry->setEnabled(true);
    if (grdEntry->widget()->isVisible()) grdEntry->SetFocus();
}

bool frmBuildNormalValues::SaveNormalValue() {
    const QString code = txtCode->text();
    // Parameters in the procedure's order; the status is sent as "1" or "0".
    const QVariantList args{code,
                            m_examCode,
                            grdEntry->CellText(1, nvAge),
                            grdEntry->CellText(1, nvMinimum),
                            grdEntry->CellText(1, nvMaximum),
                            grdEntry->CellText(1, nvUnit),
                            chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    // No rights prompt opens this window: its save has no grant to check.
    return buildfile::GuardedSave(nullptr,
        {{QStringLiteral("Lab_BF_SaveAgeNValues"), args}}, [code] { return QStringLiteral("BUILD NORMAL VALUES ") + code; },
        [](const QString& description) { platform::msgBox(QStringLiteral("ERROR") + description); });
}

void frmBuildNormalValues::cmdSave_Click() {
    // A row belongs to the exam the list shows; a code typed since and not looked up is none.
    if (!buildfile::ExamLookedUp(txtExamID, m_examCode)) return;
    // A failed save keeps the entry open with the typed row, so that it can be saved again.
    if (!SaveNormalValue()) return;
    // After success the entry closes: Save hides and Add shows again.
    buildfile::SetEnabled({{cmdSave, false}, {cmdEdit, true}});
    cmdAdd->setVisible(true);
    cmdSave->setVisible(false);
    platform::msgBox(QStringLiteral("Normal Value successfully saved!"), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Message"));
    // Looking the exam up again refreshes the list with the saved row and shows the current row in
    // the entry.
    platform::runInSession([this] { SearchExam(txtExamID->text()); });
    grdFormats->setFocus();
}

void frmBuildNormalValues::cmdExit_Click() { close(); }

}  // namespace lab
