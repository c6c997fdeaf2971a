// Tab 1 of the result form formats window: an exam looked up shows the panel of its layout filled
// from its result definition, edits come back into the save, the main and threshold saves are one
// transaction, and "&View Sample Format" picks the sample print-out by form type and value type.
#include "backends/qtui/qt_entry_grid.h"
#include "backends/qtui/qt_grid_entry.h"
#include "lab/buildfiles/catalogue/ResultLayouts.h"
#include "lab/buildfiles/catalogue/frmBuildLabForms.h"
#include "lab/buildfiles/catalogue/frmBuildLabForms_View.h"
#include "lab/buildfiles/catalogue/modPrintOut_Sample.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace resultlayouttest {

using platform::MsgResult;
using resultlayout::ResultDefinition;

// One definition that fills every field the grid cases show: descriptive ranges, male and female
// limits, both units, factor 0.357 and operator "*". Each case starts from a fresh copy.
ResultDefinition sampleDefinition() {
    ResultDefinition d;
    d.DescriptiveMinValue = "0 - 15";
    d.DescriptiveMaxValue = "0 - 20";
    d.MaleMinValue = "8";
    d.MaleMaxValue = "20";
    d.FeMaleMinValue = "7";
    d.FeMaleMaxValue = "18.5";
    d.cuUnit = "mg/dL";
    d.siUnit = "mmol/L";
    d.ConversionFactor = "0.357";
    d.Operator = "*";
    return d;
}

// For each layout number, fill must write the headings on row 0 and the values on row 1, and lock
// the listed columns. One editable cell is then typed into and read back; only the field the case
// names may change.
TEST(ResultLayoutGrid, EachGridLayoutFillsItsCellsAndReadsBackTheEditableOnes) {
    struct Case {
        int layout;
        QStringList headings, values;
        QList<int> locked;
        int editColumn;
        QString typed;
        // Pointer to the member that the edited cell is expected to update.
        QString ResultDefinition::*field;  // where the edited value lands
        QString expected;
    };
    // Some worked cases. Layout 1 reads " 19.50" back as "19.5" into FeMaleMaxValue, so number
    // cells are trimmed and reformatted. Layout 10 shows empty male and female values in locked
    // columns 0 and 1 and an editable unit in column 2. Layout 13 locks Result and Remarks. In
    // layout 11, "umol/L" typed in column 3 lands in siUnit.
    const Case cases[] = {
        {1, {"MaleMinValue", "MaleMaxValue", "FemaleMinValue", "FemaleMaxValue", "Unit"}, {"8", "20", "7", "18.5", "mg/dL"},
         {}, 3, " 19.50", &ResultDefinition::FeMaleMaxValue, "19.5"},
        {7, {"Male", "Female", "Unit"}, {"0 - 15", "0 - 20", "mg/dL"}, {}, 1, "0 - 25", &ResultDefinition::DescriptiveMaxValue,
         "0 - 25"},
        {8, {"MaleMinValue", "MaxValue", "FemaleMinValue", "MaxValue", "SI Unit", "Factor", "C. Unit", "Operator"},
         {"8", "20", "7", "18.5", "mg/dL", "0.357", "mmol/L", "*"}, {}, 5, "0.36", &ResultDefinition::ConversionFactor, "0.36"},
        {10, {"MaleValue", "FeMaleValue", "Unit"}, {"", "", "mg/dL"}, {0, 1}, 2, "g/L", &ResultDefinition::cuUnit, "g/L"},
        {11, {"SI", "Conventional", "Unit", "Unit", "Conversion Factor", "Operator"},
         {"0 - 15", "0 - 20", "mg/dL", "mmol/L", "0.357", "*"}, {}, 3, "umol/L", &ResultDefinition::siUnit, "umol/L"},
        {13, {"Result", "Unit", "Remarks"}, {"", "mg/dL", ""}, {0, 2}, 1, "IU/L", &ResultDefinition::cuUnit, "IU/L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        qtui::QtGridEntry grid;
        const resultlayout::Layout& layout = resultlayout::layoutFor(c.layout);
        // Every layout in this table is expected to use the grid panel.
        ASSERT_EQ(layout.panel, resultlayout::Panel::Grid);
        ResultDefinition def = sampleDefinition();
        resultlayout::fill(layout, grid, def);
        QStringList headings, values;
        QList<int> locked;
        // Walks every column, collecting its heading, its value and whether it is locked.
        for (int col = 0; col < grid.ColCount(); ++col) {
            headings << grid.CellText(0, col);
            values << grid.CellText(1, col);
            if (grid.isColumnLocked(col)) locked << col;
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(locked, c.locked);

        grid.setCellText(1, c.editColumn, c.typed);
        resultlayout::read(layout, grid, def);
        EXPECT_EQ(def.*c.field, c.expected);
        // The sample with only the edited field replaced. Three fields are compared against it, so
        // the read must not overwrite them.
        ResultDefinition untouched = sampleDefinition();
        untouched.*c.field = c.expected;
        EXPECT_EQ(def.MaleMinValue, untouched.MaleMinValue);
        EXPECT_EQ(def.cuUnit, untouched.cuUnit);
        EXPECT_EQ(def.siUnit, untouched.siUnit);
    }
}

// Layout 1 column 0 is a number cell. An empty value, "abc" or "1,5x" there must throw
// invalid_argument. cuUnit must also stay "mg/dL" even though the unit cell was already changed to
// "g/L", so the read must fail before it writes any field.
TEST(ResultLayoutGrid, ANumberCellThatIsNoNumberStopsTheReadAndChangesNothing) {
    qtui::QtGridEntry grid;
    const resultlayout::Layout& layout = resultlayout::layoutFor(1);
    ResultDefinition def = sampleDefinition();
    resultlayout::fill(layout, grid, def);
    grid.setCellText(1, 4, "g/L");
    for (const QString bad : {"", "abc", "1,5x"}) {
        grid.setCellText(1, 0, bad);
        EXPECT_THROW(resultlayout::read(layout, grid, def), std::invalid_argument) << bad.toStdString();
        EXPECT_EQ(def.cuUnit, "mg/dL");
    }
    // Layout 9 is expected not to be set up, and layout 3 has no panel. layoutNumber trims " 42 "
    // to 42 and gives 0 for a non-number. numberText writes 1000000 as plain digits.
    EXPECT_EQ(resultlayout::layoutFor(9).setUp, false);
    EXPECT_EQ(resultlayout::layoutFor(3).panel, resultlayout::Panel::None);
    EXPECT_EQ(resultlayout::layoutNumber(" 42 "), 42);
    EXPECT_EQ(resultlayout::layoutNumber("A"), 0);
    EXPECT_EQ(resultlayout::numberText(1000000), "1000000");
}

// Seeds four formats and six exams. The exams cover the conversion grid (2008 and 2009, with
// operators "*" and "/"), tabular text (1004, with PromptData), a cut-off (5005, with
// DefaultValue) and a threshold (5042 with a stored threshold row, 5043 without). There are two
// cut-off codes. The employee code MT01 is what the saves are expected to carry as user.
class AssignTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        qtui::QtEntryGrid::install();
        support::insertRows(conn, "Laboratory.tbLab_BuildFormFormats", {"Code", "ValueType", "FormType", "Description"},
                            {{4, "D", "T", "DESCRIPTIVE, TABULAR"}, {5, "D", "H", "CUT-OFF RATE"},
                             {8, "8", "P", "WITH CONVERSION"}, {42, "5", "P", "WITH THRESHOLD"}});
        support::insertRows(conn, "Build_File.tbCoLabExam",
                            {"LabExamID", "LabExam", "SectionID", "FormType", "ValueType", "MaleMinValue", "MaleMaxValue",
                             "cuUnit", "siUnit", "ConversionFactor", "PromptData", "DefaultValue", "Operator"},
                            {{"2008", "BUN", "CHEM", "P", "8", 8, 20, "mg/dL", "mmol/L", 0.357, "", QVariant(), "*"},
                             {"2009", "URIC ACID", "CHEM", "P", "8", 2.5, 7.5, "mg/dL", "umol/L", 59.48, "", QVariant(), "/"},
                             {"1004", "BLOOD SMEAR", "HEMA", "T", "D", 0, 0, "", "", 1, "NORMOCYTIC", QVariant(), QVariant()},
                             {"5005", "ANTI-HAV IGG", "CHEM", "H", "D", 0, 0, "S/CO", "", 1, "", "< 1.00", QVariant()},
                             {"5042", "HBSAG", "CHEM", "P", "5", 0, 0, "S/CO", "", 1, "", QVariant(), QVariant()},
                             {"5043", "ANTI-HCV", "CHEM", "P", "5", 0, 0, "S/CO", "", 1, "", QVariant(), QVariant()}});
        support::insertRows(conn, "Laboratory.tbLab_BuildCutOffValues", {"Code", "CutOffValue"},
                            {{"NR", "NON-REACTIVE"}, {"RE", "REACTIVE"}});
        support::insertRows(conn, "Laboratory.TBLAB_BUILDTVALUES", {"Code", "FormType", "TValue", "CutOffCode"},
                            {{"5042", "P", "1.00", "NR"}});
        user->employeeCode = "MT01";
        w = std::make_unique<lab::frmBuildLabForms>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    // Looks the exam up as Enter in the exam code box does; the format look-up answers with the
    // exam's format.
    void lookUp(const QString& exam, const QString& name, int code, const QString& valueType, const QString& formType,
                const QString& description) {
        // Queues a single format record as the look-up's answer, then types the exam code and
        // presses Return, as a user would.
        pickExam(exam, name);
        labSearch->answers.push_back(sharedtest::record(
            {{"Code", code}, {"FormCode", code}, {"Description", description}, {"FormType", formType}, {"ValueType", valueType}}));
        w->txtExamID->setText(exam);
        cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    }
    // Parameters of the last Lab_BF_SaveFormFormats call, or an empty list if none was made.
    QVariantList savedArguments() {
        const auto calls = support::loggedCalls(conn, "Lab_BF_SaveFormFormats");
        return calls.isEmpty() ? QVariantList() : calls.last().params;
    }
    std::unique_ptr<lab::frmBuildLabForms> w;
};

TEST_F(AssignTest, AGridExamSavesTheEditedValuesOfTheExamShown) {
    // 2009 is looked up first, so the save must use 2008's values and leave 2009's MaleMaxValue at
    // 7.5.
    lookUp("2009", "URIC ACID", 8, "8", "P", "WITH CONVERSION");
    lookUp("2008", "BUN", 8, "8", "P", "WITH CONVERSION");
    EXPECT_EQ(w->txtFormCode->text(), "8");
    EXPECT_EQ(w->txtDescription->text(), "WITH CONVERSION");
    ASSERT_TRUE(w->grdEntry->widget()->isVisible());
    EXPECT_FALSE(w->fraSpecificFormat->isVisible());
    EXPECT_EQ(w->grdEntry->CellText(0, 5), "Factor");
    EXPECT_EQ(w->grdEntry->CellText(1, 5), "0.357");
    w->grdEntry->setCellText(1, 1, "21");

    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    // Expected parameters include MaleMin 8 and the edited MaleMax 21 at positions 6 and 7, the
    // female limits as 0 because none were seeded, units at 10 and 11, the factor at 12, the
    // operator at 17 and the user last. After the save the code box clears, the grid hides, and no
    // threshold is written.
    EXPECT_EQ(savedArguments(), (QVariantList{"2008", "P", "8", "", "", "", "8", "21", "0", "0", "mg/dL", "mmol/L", "0.357",
                                              "", "", "", "", "*", "MT01"}));
    EXPECT_EQ(dialogs().lastMessage().prompt, "Format successfully saved!");
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExamID = '2008' AND MaleMaxValue = 21 AND UserID = 'MT01'"), 1);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExamID = '2009' AND MaleMaxValue = 7.5"), 1);
    EXPECT_EQ(w->txtExamID->text(), "");
    EXPECT_FALSE(w->grdEntry->widget()->isVisible());
    EXPECT_EQ(support::loggedCalls(conn, "Lab_SaveTValue").size(), 0);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), 0);
}

TEST_F(AssignTest, SaveIsRefusedUntilTheExamShownHasBeenLookedUp) {
    // Three OKs are queued. Two refusals are expected first: one with nothing looked up, one with
    // 2009 typed but not entered. Each shows the look-up message, sends nothing and leaves Save
    // enabled. The third OK is for the number message further on.
    dialogs().answer({MsgResult::OK, MsgResult::OK, MsgResult::OK});
    w->cmdSave->click();  // nothing looked up yet
    lookUp("2008", "BUN", 8, "8", "P", "WITH CONVERSION");
    w->txtExamID->setText("2009");  // typed, not looked up
    w->cmdSave->click();
    EXPECT_EQ(support::loggedCalls(conn, "Lab_BF_SaveFormFormats").size(), 0);
    EXPECT_EQ(dialogs().prompts().size(), 2);
    EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("Look up the exam first"));
    EXPECT_TRUE(w->cmdSave->isEnabled());

    // A bad number in a number cell is reported and nothing is sent.
    lookUp("2008", "BUN", 8, "8", "P", "WITH CONVERSION");
    w->grdEntry->setCellText(1, 0, "eight");
    w->cmdSave->click();
    EXPECT_EQ(support::loggedCalls(conn, "Lab_BF_SaveFormFormats").size(), 0);
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains("must be a number"));
}

TEST_F(AssignTest, TheTextAndCutOffLayoutsSaveTheirBoxes) {
    // Tabular layout T shows the text panel. Box A is filled from PromptData and saved at argument
    // 13, and box B is saved at argument 15.
    lookUp("1004", "BLOOD SMEAR", 4, "D", "T", "DESCRIPTIVE, TABULAR");
    ASSERT_TRUE(w->fraSpecificFormat->isVisible());
    EXPECT_FALSE(w->grdEntry->widget()->isVisible());
    EXPECT_EQ(w->rtfEntryA->toPlainText(), "NORMOCYTIC");
    w->rtfEntryB->setPlainText("ADEQUATE");
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(savedArguments().value(13), "NORMOCYTIC");
    EXPECT_EQ(savedArguments().value(15), "ADEQUATE");

    // Cut-off layout H shows cuUnit in the patient value box (argument 10) and DefaultValue in the
    // cut-off box (argument 16).
    lookUp("5005", "ANTI-HAV IGG", 5, "D", "H", "CUT-OFF RATE");
    ASSERT_TRUE(w->fraWithCutOff->isVisible());
    EXPECT_EQ(w->txtPatientValue->text(), "S/CO");
    EXPECT_EQ(w->txtCutOffValue->toPlainText(), "< 1.00");
    w->txtCutOffValue->setPlainText("< 0.90");
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(savedArguments().value(10), "S/CO");
    EXPECT_EQ(savedArguments().value(16), "< 0.90");
}

TEST_F(AssignTest, AThresholdExamShowsItsOwnThresholdAndSavesBothInOneTransaction) {
    // 5042 shows its own stored threshold of 1.00 and both cut-off codes, each listed as code,
    // dash, description and padding. 5043 has no threshold row, so its box must be empty.
    lookUp("5042", "HBSAG", 42, "5", "P", "WITH THRESHOLD");
    ASSERT_TRUE(w->fmeThreshold->isVisible());
    EXPECT_EQ(w->txtValue->text(), "1.00");
    ASSERT_EQ(w->cboTValue->count(), 2);
    EXPECT_TRUE(w->cboTValue->itemText(0).startsWith("NR-NON-REACTIVE   "));
    lookUp("5043", "ANTI-HCV", 42, "5", "P", "WITH THRESHOLD");
    EXPECT_EQ(w->txtValue->text(), "") << "no threshold row: not the previous exam's";

    // A failure at any command leaves neither save behind.
    for (int failing = 1; failing <= 4; ++failing) {
        SCOPED_TRACE(failing);
        lookUp("5043", "ANTI-HCV", 42, "5", "P", "WITH THRESHOLD");
        w->txtValue->setText("2.50");
        w->cboTValue->setCurrentIndex(1);
        conn->failCommand(failing);
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("The format was not saved: Simulated failure"));
        EXPECT_EQ(support::rowCount(conn, "Laboratory.TBLAB_BUILDTVALUES", "Code = '5043'"), 0);
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExamID = '5043' AND UserID = 'MT01'"), 0);
        EXPECT_EQ(w->txtExamID->text(), "5043") << "the tab keeps what was typed";
        conn->failCommand(0);
    }
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    const auto t = support::loggedCalls(conn, "Lab_SaveTValue");
    ASSERT_FALSE(t.isEmpty());
    // The cut-off code sent is "RE" because index 1 of cboTValue was chosen.
    EXPECT_EQ(t.last().params, (QVariantList{"5043", "", "", "", "", "", "P", "2.50", "RE", "MT01"}));
    EXPECT_EQ(support::rowCount(conn, "Laboratory.TBLAB_BUILDTVALUES", "Code = '5043' AND TValue = '2.50' AND CutOffCode = 'RE'"), 1);
}

// Maps form type and value type to a sample routine name and argument, or to the message.
// Examples: H with T, E or O gives the fecalysis routine with the value type as its argument,
// while P/3 and 6/X give the pre-formatted routine with the form type. Matching is exact: "h", "a"
// and " H" each give the message. E/3 gives neither a routine nor the message.
TEST(SampleSelection, FormTypeAndValueTypePickTheSampleOrTheMessage) {
    const struct {
        const char* form;
        const char* value;
        const char* routine;  // "" nothing, "MSG" the message
        const char* argument;
    } cases[] = {
        {"E", "1", "PrintSampleHLAScreening", ""},      {"E", "2", "PrintSampleHLASpecific", ""},
        {"E", "3", "", ""},                              {"F", "Z", "PrintSampleFlowCytometry", ""},
        {"G", "", "PrintSampleCrossmatch", ""},          {"H", "", "PrintSampleAPTT", ""},
        {"H", "A", "PrintSampleAPTT", ""},               {"H", "C", "PrintSampleStoneAnalysis", ""},
        {"H", "F", "PrintSampleSemenAnalysis", ""},      {"H", "H", "PrintSampleHistopath", ""},
        {"H", "L", "PrintSampleLupus", ""},              {"H", "P", "PrintSamplePapSmear", ""},
        {"H", "U", "PrintSampleUrinalysis", ""},         {"H", "T", "PrintSampleFecalysis", "T"},
        {"H", "E", "PrintSampleFecalysis", "E"},         {"H", "O", "PrintSampleFecalysis", "O"},
        {"H", "2", "PrintSampleWithInterpretation", ""}, {"H", "S", "PrintSampleStoolExam", ""},
        {"H", "D", "MSG", ""},                           {"h", "A", "MSG", ""},
        {"H", "a", "MSG", ""},                           {"P", "3", "PrintSamplePreFormatted", "P"},
        {"P", "B", "PrintSampleWithNormalValues", ""},   {"P", "5", "PrintSampleWithCutOff", ""},
        {"P", "D", "PrintSampleShortFormWithRemark", ""}, {"P", "W", "MSG", ""},
        {"X", "", "PrintSampleHistopath", ""},           {"U", "1", "PrintSamplePlaceholder", ""},
        {"J", "", "PrintSampleCultureSensitivity", ""},  {"6", "X", "PrintSamplePreFormatted", "6"},
        {"8", "", "PrintSampleWithNormalValues", ""},    {"5", "Q", "PrintSampleWithCutOff", ""},
        {"D", "", "PrintSampleShortFormWithRemark", ""}, {"W", "", "PrintSampleWidal", ""},
        {"", "", "MSG", ""},                             {"T", "D", "MSG", ""},
        {" H", "A", "MSG", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + "/" + c.value);
        const auto choice = modPrintOut_Sample::ChooseSample(QString::fromLatin1(c.form), QString::fromLatin1(c.value));
        if (QLatin1String(c.routine) == QLatin1String("MSG")) {
            EXPECT_TRUE(choice.message);
            EXPECT_TRUE(choice.name.isEmpty());
            continue;
        }
        EXPECT_FALSE(choice.message);
        EXPECT_EQ(choice.name, QString::fromLatin1(c.routine));
        EXPECT_EQ(choice.argument, QString::fromLatin1(c.argument));
        // A callable routine must be present exactly when a name is given.
        EXPECT_EQ(bool(choice.routine), !choice.name.isEmpty());
    }
}

TEST_F(AssignTest, ViewSampleFormatSaysWhenTheFormatHasNoPrintOut) {
    // Format T with value type D has no sample, so the message and its "No Print-Out" title are
    // expected.
    lookUp("1004", "BLOOD SMEAR", 4, "D", "T", "DESCRIPTIVE, TABULAR");
    dialogs().answer(MsgResult::OK);
    w->cmdShowFormat->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "No printout available for this result.");
    EXPECT_EQ(dialogs().lastMessage().title, "No Print-Out");
}

// The heading comes from setTitle, and the picture size follows the code. Codes 0 and 7 show no
// picture; the other listed codes show the given sizes. A view with no title set shows an empty
// heading.
TEST(ResultFormatView, ShowsTheHeadingAndTheStoredPictureOfItsNumber) {
    support::PlatformScope platform;
    const struct {
        qint16 code;
        QSize size;  // 0 x 0: no picture
    } cases[] = {{0, {0, 0}}, {5, {700, 460}}, {12, {720, 500}}, {25, {620, 480}}, {32, {775, 500}}, {45, {700, 460}}, {7, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        lab::frmBuildLabForms_View view;
        view.setTitle(QStringLiteral("Result format %1").arg(c.code));
        view.setCode(c.code);
        support::showAsMenuWindow(view);
        EXPECT_EQ(view.lblHeader->text(), QStringLiteral("Result format %1").arg(c.code));
        EXPECT_EQ(view.imgFormat->pixmap().size(), c.size);
        view.close();
    }
    lab::frmBuildLabForms_View untitled;
    support::showAsMenuWindow(untitled);
    EXPECT_EQ(untitled.lblHeader->text(), "");
}

}  // namespace resultlayouttest
