/*
 * Edits the age-group normal values of one exam. Entering an exam id looks the exam up, remembers
 * its code in m_examCode and lists its age rows from Lab_BF_SearchAgeNValues. A double-click or
 * Edit copies a listed row into row 1 of the entry grid, whose row 0 holds the headings. Add and
 * Cancel both start adding with age code 0, and the entry grid grows a row when Enter is pressed
 * in its last row. Save stores each entry row that has an age through Lab_BF_SaveAgeNValues under
 * m_examCode in one GuardedSave call, then relists the exam and starts adding again. m_addMode
 * only decides whether Enter grows the grid.
 */
#include "lab/buildfiles/reference/frmBuildAgeValues.h"

#include "lab/buildfiles/reference/ReferenceRows.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/leaverule.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/gridentry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace lab {

namespace {

// The list's fields, in the order of Lab_BF_SearchAgeNValues, and their widths in twips (-1: the
// grid's default width, 0: hidden).
struct ListField {
    // The heading shown over the list column.
    const char* name;
    // A positive width is set in twips, -1 keeps the grid's default section size, and 0 hides the
    // column.
    int twips;
};
constexpr ListField kListFields[] = {
    {"AgeCode", 1000},     {"ExamID", 0},        {"Age", 2000},           {"MinValue", 1100}, {"MaxValue", 1100},
    {"RangeValue", 1500},  {"Unit", 1100},       {"ConvMinValue", 900},   {"ConvMaxValue", 900},
    {"ConvRangeValue", 800}, {"ConvFactor", 800}, {"ConvUnit", 800},      {"Operator", -1},   {"Status", -1},
    {"SortOrder", -1},
};
// Fifteen fields; FormatValueList grows the grid to at least this many columns.
constexpr int kListFieldCount = int(std::size(kListFields));

// The entry grid's columns: heading, width in twips and the list field each is filled from.
struct EntryField {
    const char* heading;
    int twips;
    int listField;
};
// listField indexes kListFields. For example, entry column 1 (Age) comes from list field 2, which
// skips the hidden ExamID. The array is sized by EntryColumns, so extra initializers would not
// compile.
constexpr EntryField kEntryFields[frmBuildAgeValues::EntryColumns] = {
    {"AgeCode", 900, 0},        {"Age", 2500, 2},           {"MinValue", 1200, 3},     {"MaxValue", 1200, 4},
    {"RangeValue", 1500, 5},    {"Unit", 1500, 6},          {"ConvMinValue", 1500, 7}, {"ConvMaxValue", 1500, 8},
    {"ConvRangeValue", 1500, 9}, {"ConversionFactor", 1500, 10}, {"Conv Unit", 1500, 11}, {"Operator", 800, 12},
    {"Status", 900, 13},        {"Index", 900, 14},
};

}  // namespace

frmBuildAgeValues::frmBuildAgeValues(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildAgeValues"));
    setWindowTitle(QStringLiteral("Normal Values by Age"));
    auto* root = new QVBoxLayout(this);
    addHeaderBand(root, QStringLiteral("Build Age Normal Values"), false);

    root->addLayout(buildfile::CodeNameRow(this, QStringLiteral("Search Exam"), QStringLiteral("txtExamID"),
                                           QStringLiteral("txtExam"), txtExamID, txtExam));
    grdFormats = buildfile::MakeListGrid(this, QStringLiteral("grdFormats"));
    root->addWidget(grdFormats, 1);

    root->addLayout(buildfile::CodeNameRow(this, QStringLiteral("Add Age Group"), QStringLiteral("txtAgeGroupID"),
                                           QStringLiteral("txtAgeGroup"), txtAgeGroupID, txtAgeGroup));
    grdEntry = platform::createGridEntry(this);
    lab::KeepTypedCells(grdEntry->widget());
    grdEntry->widget()->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    root->addWidget(grdEntry->widget(), 1);

    auto* buttons = new QHBoxLayout;
    cmdAddR = buildfile::Button(this, QStringLiteral("cmdAddR"), QStringLiteral("&Add"));
    cmdEdit = buildfile::Button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdSave = buildfile::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdCancel = buildfile::Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdExit = buildfile::Button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    buttons->addStretch(1);
    for (QPushButton* b : {cmdAddR, cmdEdit, cmdSave, cmdCancel, cmdExit}) buttons->addWidget(b);
    root->addLayout(buttons);
    // cmdCancel, not cmdExit, is the cancel button here, and its click restarts adding rather than
    // closing.
    setCancelButton(cmdCancel);
    setFixedSize(modGlobal::TwipsToPixels(14400), modGlobal::TwipsToPixels(8400));

    // Enter in the exam id box searches the exam. Enter in the age group box searches age groups
    // for the exam id as currently typed.
    buildfile::OnEnter(txtExamID, [this] { txtExamID_KeyDown(); });
    buildfile::OnEnter(txtAgeGroupID, [this] { SearchAgeGroup(txtExamID->text()); });
    connect(grdFormats, &QTableWidget::cellDoubleClicked, this, platform::inSession([this] { grdFormats_DblClick(); }));
    platform::GridEntry::Events events;
    events.EntryKeyDown = [this](int& keyCode, int) { grdEntry_EntryKeyDown(keyCode); };
    events.EntryChange = [this] { grdEntry_EntryChange(); };
    grdEntry->setGridEvents(events);
    connect(cmdAddR, &QPushButton::clicked, this, platform::inSession([this] { cmdAddR_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { cmdExit_Click(); }));
}

void frmBuildAgeValues::Form_Load() {
    for (QLineEdit* e : {txtExamID, txtExam, txtAgeGroupID, txtAgeGroup}) e->clear();
    grdFormats->setRowCount(0);
    // Formatting the empty list gives it its headings before any search.
    FormatValueList();
    SetUpEntryGrid();
    m_addMode = false;
    m_examCode.clear();
    // Edit waits for a listed exam, and Save waits for a change in the entry grid.
    buildfile::SetEnabled({{cmdEdit, false}, {cmdSave, false}});
}

void frmBuildAgeValues::txtExamID_KeyDown() {
    // The list is emptied before the lookup, so a failed lookup leaves it empty while m_examCode
    // keeps the previous exam.
    grdFormats->setRowCount(0);
    SearchExam(txtExamID->text());
}

void frmBuildAgeValues::SearchExam(const QString& text) {
    // When the lookup finds nothing, m_examCode is not updated and the typed id stays in the box.
    if (!buildfile::LookUpExamInto(text, txtExamID, txtExam)) return;
    m_examCode = txtExamID->text().trimmed();
    const platform::Recordset rows = lab::db().call(QStringLiteral("Lab_BF_SearchAgeNValues"), {txtExamID->text().trimmed()});
    // Headings and widths are applied again after binding, and Edit is enabled only when BindGrid
    // returns true.
    if (buildfile::BindGrid(grdFormats, rows)) {
        FormatValueList();
        cmdEdit->setEnabled(true);
    }
}

void frmBuildAgeValues::SearchAgeGroup(const QString& examCode) {
    const platform::Record group = modGlobal::SearchLabCode(10, examCode, txtAgeGroupID->text());
    // The boxes change only when the search's global found flag is set; otherwise the typed code
    // is used as it stands.
    if (lab::G().gblnSearchFound) {
        txtAgeGroupID->setText(group.text(QStringLiteral("AgeCode")));
        txtAgeGroup->setText(group.text(QStringLiteral("Age")));
    }
    const QString code = txtAgeGroupID->text().trimmed();
    // Every listed row is compared with the age code. Each match is announced and loaded into the
    // entry grid, so with several matches the last one stays.
    for (int row = 0; row < grdFormats->rowCount(); ++row) {
        const QTableWidgetItem* cell = grdFormats->item(row, 0);
        if (!cell || cell->text().trimmed() != code) continue;
        platform::msgBox(QStringLiteral("Age Code is already built under the selected exam. "), platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        LoadEntryFromList(row);
    }
}

void frmBuildAgeValues::SetUpEntryGrid() {
    grdEntry->ClearCells();
    grdEntry->setColCount(EntryColumns);
    // Row 0 carries the headings, and rows 1 and 2 are open for entry.
    grdEntry->setRowCount(3);
    for (int c = 0; c < EntryColumns; ++c) {
        grdEntry->setCellText(0, c, QString::fromLatin1(kEntryFields[c].heading));
        grdEntry->setColumnWidth(c, kEntryFields[c].twips);
    }
    // The age code column is locked: new rows get 0 from startAdding and edited rows get the
    // listed code.
    grdEntry->LockColumn(colAgeCode, true);
}

void frmBuildAgeValues::ClearAgeGroup() {
    txtAgeGroupID->clear();
    txtAgeGroup->clear();
    SetUpEntryGrid();
}

void frmBuildAgeValues::FormatValueList() {
    // The column count only grows, so columns bound beyond the fifteen fields are kept.
    if (grdFormats->columnCount() < kListFieldCount) grdFormats->setColumnCount(kListFieldCount);
    for (int c = 0; c < kListFieldCount; ++c) {
        const ListField& f = kListFields[c];
        grdFormats->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(f.name)));
        grdFormats->setColumnHidden(c, f.twips == 0);
        grdFormats->setColumnWidth(c, f.twips > 0 ? modGlobal::TwipsToPixels(f.twips)
                                                  : grdFormats->horizontalHeader()->defaultSectionSize());
    }
    buildfile::WidenColumnsToHeadings(grdFormats);
}

void frmBuildAgeValues::LoadEntryFromList(int row) {
    // The grid is reset first, so an out-of-range row, such as -1 when no row is current, leaves
    // an empty entry grid.
    SetUpEntryGrid();
    if (row < 0 || row >= grdFormats->rowCount()) return;
    for (int c = 0; c < EntryColumns; ++c) {
        // Entry column 2 (MinValue), for example, is read from list field 3.
        const QTableWidgetItem* cell = grdFormats->item(row, kEntryFields[c].listField);
        grdEntry->setCellText(1, c, cell ? cell->text() : QString());
    }
}

// Restarts entry for a new age group: the fields are cleared, row 1 gets age code 0, and the
// cursor goes to row 1's Age column.
void frmBuildAgeValues::startAdding() {
    m_addMode = true;
    ClearAgeGroup();
    grdEntry->setCellText(1, colAgeCode, QStringLiteral("0"));
    grdEntry->setCurrentRow(1);
    grdEntry->setCurrentCol(colAge);
}

void frmBuildAgeValues::cmdAddR_Click() { startAdding(); }

void frmBuildAgeValues::cmdCancel_Click() { startAdding(); }

void frmBuildAgeValues::cmdEdit_Click() {
    // Editing turns off the row growth on Enter.
    m_addMode = false;
    LoadEntryFromList(grdFormats->currentRow());
}

void frmBuildAgeValues::grdFormats_DblClick() { cmdEdit_Click(); }

void frmBuildAgeValues::grdEntry_EntryKeyDown(int& keyCode) {
    // Only Enter (key code 13) while adding does anything.
    if (keyCode != 13 || !m_addMode) return;
    // The grid first closes the cell being typed in and moves on; the new row and the jump to the
    // last row follow, so that the typed text stays in its own cell.
    const bool lastRow = grdEntry->CurrentRow() == grdEntry->RowCount() - 1;
    const bool lastColumn = grdEntry->CurrentCol() == colIndex;
    QTimer::singleShot(0, this, [this, lastRow, lastColumn] {
        if (lastRow) grdEntry->setRowCount(grdEntry->RowCount() + 1);
        if (lastColumn) {
            grdEntry->setCurrentRow(grdEntry->RowCount() - 1);
            grdEntry->setCurrentCol(colAge);  // the first column the user types in
        }
    });
}

// Any change in the entry grid enables Save, in add or edit mode.
void frmBuildAgeValues::grdEntry_EntryChange() { cmdSave->setEnabled(true); }

bool frmBuildAgeValues::SaveAgeNormalValues() {
    QVector<buildfile::Command> commands;
    // The exam comes from the last successful lookup, not from the box.
    const QString exam = m_examCode;
    // Row 0 holds the headings, so rows are read from 1.
    for (int row = 1; row < grdEntry->RowCount(); ++row) {
        auto cell = [this, row](int col) { return grdEntry->CellText(row, col); };
        // Rows with a blank Age are skipped, so empty rows left by Enter are not sent.
        if (cell(colAge).trimmed().isEmpty()) continue;
        // The sort index goes last, after the fourteen values the procedure has always taken.
        commands.push_back({QStringLiteral("Lab_BF_SaveAgeNValues"),
                            {cell(colAgeCode), exam, cell(colAge), cell(colMinValue), cell(colMaxValue), cell(colUnit),
                             cell(colConvMinValue), cell(colConvMaxValue), cell(colConversionFactor), cell(colConvUnit),
                             cell(colOperator), cell(colStatus), cell(colRangeValue), cell(colConvRangeValue),
                             cell(colIndex)}});
    }
    // No audit remark is given, and an error is shown after the text "ERROR".
    return buildfile::GuardedSave(this, commands, nullptr,
                                  [](const QString& description) { platform::msgBox(QStringLiteral("ERROR") + description); });
}

void frmBuildAgeValues::cmdSave_Click() {
    // Rows are stored under the exam the list shows; a code typed since and not looked up is none.
    if (!buildfile::ExamLookedUp(txtExamID, m_examCode)) return;
    if (platform::msgBox(QStringLiteral("Proceed saving item(s)?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Information, {}, 2) != platform::MsgResult::Yes)
        return;
    // A failed save keeps the typed rows on screen, so that they can be saved again.
    if (!SaveAgeNormalValues()) return;
    platform::msgBox(QStringLiteral("Age Normal Value successfully saved!"), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QStringLiteral("Message"));
    // The list is emptied and then searched again from the box, which ExamLookedUp has just
    // matched to m_examCode.
    grdFormats->setRowCount(0);
    platform::runInSession([this] { SearchExam(txtExamID->text()); });
    grdFormats->setFocus();
    // After a save the window is ready for the next age group.
    startAdding();
}

void frmBuildAgeValues::cmdExit_Click() { close(); }

}  // namespace lab
