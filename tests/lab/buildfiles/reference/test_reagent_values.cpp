// The reagent normal values against the stand-in: a record chosen from the list, changed and saved
// back; a new record under the table's next code with its reagent and form format; the reagent and
// the exam required; a failure at each command keeping the typed record on screen.
#include "lab/buildfiles/reference/frmBuildReagentValues.h"
#include "tests/lab/buildfiles/reference/normal_values_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

using platform::MsgResult;
using ReagentCol = lab::frmBuildReagentValues::Column;

namespace {

class ReagentValuesTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRows(conn, "Build_File.tbCoLabReagents", {"ReagentCode", "Reagent", "Status"},
                            {{3, "GLUCOSE REAGENT KIT", 1}, {4, "CREATININE REAGENT KIT", 1}});
        support::insertRows(conn, "Laboratory.tbLab_BuildFormFormats", {"Code", "ValueType", "FormType", "Description"},
                            {{1, "N", "S", "NUMERIC, SINGLE RESULT"}, {2, "N", "T", "NUMERIC, TABULAR RESULT"}});
        support::insertRows(conn, "Build_File.tbCoLabReagentValues",
                            {"Code", "ExamCode", "ReagentCode", "MinValue", "MaxValue", "MaleMinValue", "MaleMaxValue",
                             "FemaleMinValue", "FemaleMaxValue", "SIUnit", "ConvUnit", "Factor", "Status", "FormType",
                             "ValueType", "FormCode"},
                            {{1, "2001", "3", "3.9", "6.1", "3.9", "6.1", "3.9", "6.1", "mmol/L", "mg/dL", "18.0", 1, "S", "N", "1"},
                             {2, "2001", "4", "4.0", "6.0", "", "", "", "", "mmol/L", "mg/dL", "18", 0, "T", "N", "2"},
                             {5, "2002", "4", "53", "115", "62", "115", "53", "97", "umol/L", "mg/dL", "0.0113", 1, "S", "N", "1"}});
        w = std::make_unique<lab::frmBuildReagentValues>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    // Looks the exam up by Enter; the list's first record is chosen, which looks its format up.
    void lookUp(const QString& code, const QString& firstFormCode) {
        pickExam(code, "EXAM " + code);
        pickFormat(firstFormCode);
        w->txtExamID->setText(code);
        cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    }
    void pickFormat(const QString& code) {
        const bool numeric = code == "1";
        labSearch->answers.push_back(sharedtest::record({{"Code", code},
                                                         {"ValueType", "N"},
                                                         {"FormType", numeric ? "S" : "T"},
                                                         {"Description", numeric ? "NUMERIC, SINGLE RESULT" : "NUMERIC, TABULAR RESULT"}}));
    }
    int stored(const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, "Build_File.tbCoLabReagentValues", where, params);
    }
    QString entry(int col) { return w->grdEntry->CellText(1, col); }
    std::unique_ptr<lab::frmBuildReagentValues> w;
};

TEST_F(ReagentValuesTest, RecordsRoundTripThroughTheStandIn) {
    struct Case {
        const char* name;
        int listRow;  // -1: the right-hand Add, -2: the left Add
        const char* reagent;  // a reagent to look up, "" to keep the record's
        const char* formCode;  // a form format to look up, "" to keep the record's
        const char* femaleMax;
        bool active;
        const char* code;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"edit the second: female range typed, made active", 1, "", "", "6.3", true, "2",
         "ReagentCode = '4' AND MinValue = '4.0' AND FemaleMaxValue = '6.3' AND Status = 1 AND FormCode = '2' "
         "AND FormType = 'T'"},
        {"edit the first: another reagent and form format, made inactive", 0, "4", "2", "6.0", false, "1",
         "ReagentCode = '4' AND FemaleMaxValue = '6.0' AND Status = 0 AND FormCode = '2' AND FormType = 'T' AND SIUnit = 'mmol/L'"},
        {"add: next code over the whole table", -1, "3", "1", "5.9", true, "6",
         "ReagentCode = '3' AND MinValue = '' AND FemaleMaxValue = '5.9' AND Status = 1 AND FormCode = '1' AND ValueType = 'N'"},
        {"left add: the apostrophe typed becomes a backtick", -2, "3", "1", "O'K", true, "7",
         "ReagentCode = '3' AND FemaleMaxValue = 'O`K' AND Status = 1"},
    };
    for (const Case& c : cases) {
        lookUp("2001", "1");
        ASSERT_GE(w->grdFormats->rowCount(), 2) << c.name;
        EXPECT_EQ(w->txtCode->text(), w->grdFormats->item(0, 0)->text()) << "the first record is chosen";
        EXPECT_TRUE(w->cmdAdd->isVisible());
        EXPECT_TRUE(w->cmdEdit->isEnabled());
        if (c.listRow >= 0) {
            pickFormat(w->grdFormats->item(c.listRow, ReagentCol::colFormCode)->text());
            w->grdFormats->setCurrentCell(c.listRow, 3);
            w->grdFormats_Click();
            EXPECT_EQ(w->txtCode->text(), c.code) << c.name;
            EXPECT_EQ(w->txtReagent->text(), w->grdFormats->item(c.listRow, ReagentCol::colReagent)->text());
            EXPECT_EQ(entry(ReagentCol::colMinValue), w->grdFormats->item(c.listRow, ReagentCol::colMinValue)->text());
            EXPECT_EQ(w->txtFormType->text(), w->grdFormats->item(c.listRow, ReagentCol::colFormType)->text());
            w->cmdEdit->click();
        } else {
            (c.listRow == -1 ? w->cmdAdd : w->cmdAddR)->click();
            EXPECT_EQ(w->txtCode->text(), c.code) << c.name;
            EXPECT_EQ(entry(ReagentCol::colMinValue), "");
            EXPECT_TRUE(w->chkStatus->isChecked());
        }
        EXPECT_TRUE(w->fraEntry->isEnabled());
        EXPECT_TRUE(w->cmdSave->isVisible());
        EXPECT_FALSE(w->cmdAdd->isVisible());
        if (*c.reagent) {
            labSearch->answers.push_back(sharedtest::record(
                {{"reagentcode", c.reagent}, {"reagent", QString(c.reagent) == "3" ? "GLUCOSE REAGENT KIT" : "CREATININE REAGENT KIT"}}));
            w->txtReagentID->setText(c.reagent);
            cataloguetest::pressKey(w->txtReagentID, Qt::Key_Return);
        }
        if (*c.formCode) {
            pickFormat(c.formCode);
            w->txtFormCode->setText(c.formCode);
            cataloguetest::pressKey(w->txtFormCode, Qt::Key_Return);
        }
        if (QString(c.femaleMax).contains('\'')) {
            w->grdEntry->setCurrentRow(1);
            w->grdEntry->setCurrentCol(ReagentCol::colFemaleMaxValue);
            cataloguetest::typeText(w->grdEntry->widget(), "O");
            QWidget* editor = w->grdEntry->widget()->findChild<QWidget*>(QStringLiteral("gridEditor"));
            ASSERT_NE(editor, nullptr);
            cataloguetest::typeText(editor, "'K");
            cataloguetest::pressKey(editor, Qt::Key_Return);
        } else {
            w->grdEntry->setCellText(1, ReagentCol::colFemaleMaxValue, c.femaleMax);
        }
        w->chkStatus->setChecked(c.active);
        pickExam("2001", "EXAM 2001");
        pickFormat("1");
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt, "Normal Value successfully saved!") << c.name;
        EXPECT_EQ(stored(QStringLiteral("Code = %1 AND ExamCode = '2001' AND ").arg(c.code) + c.where), 1) << c.name;
        EXPECT_EQ(stored(QStringLiteral("Code = %1 AND UserID = 'MT01'").arg(c.code)), 1) << c.name;
        EXPECT_EQ(auditLines(QStringLiteral("BUILD REAGENT VALUES ") + c.code), 1) << c.name;
        EXPECT_TRUE(w->cmdAdd->isVisible()) << "back to browse";
        EXPECT_EQ(w->txtCode->text(), "1") << "the list is read again and its first record chosen";
    }
    EXPECT_EQ(stored("Code = 5 AND ExamCode = '2002' AND MaleMinValue = '62'"), 1) << "the other exam's record is untouched";
}

TEST_F(ReagentValuesTest, ASaveNeedsTheReagentAndTheExam) {
    const int before = stored(QString());
    // The left Add before any exam was looked up.
    w->cmdAddR->click();
    EXPECT_TRUE(w->fraReagent->isEnabled());
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "You have to fill-up Reagent first before saving.");
    EXPECT_EQ(dialogs().lastMessage().title, "Incomplete entry");
    labSearch->answers.push_back(sharedtest::record({{"reagentcode", "3"}, {"reagent", "GLUCOSE REAGENT KIT"}}));
    w->txtReagentID->setText("3");
    cataloguetest::pressKey(w->txtReagentID, Qt::Key_Return);
    w->grdEntry->setCellText(1, ReagentCol::colMinValue, "1");
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "You have to fill-up Exam first before saving.");
    EXPECT_EQ(stored(QString()), before);
    EXPECT_TRUE(w->cmdSave->isVisible()) << "the entry stays open with what was typed";
    EXPECT_EQ(entry(ReagentCol::colMinValue), "1");
    EXPECT_EQ(w->txtReagent->text(), "GLUCOSE REAGENT KIT");

    // A typed exam code empties the list and the entry at once; saved only once looked up.
    lookUp("2001", "1");
    w->cmdAdd->click();
    w->txtExamID->setText("2002");
    EXPECT_EQ(w->grdFormats->rowCount(), 0);
    labSearch->answers.push_back(sharedtest::record({{"reagentcode", "3"}, {"reagent", "GLUCOSE REAGENT KIT"}}));
    w->txtReagentID->setText("3");
    cataloguetest::pressKey(w->txtReagentID, Qt::Key_Return);
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "You have to fill-up Exam first before saving.");
    EXPECT_EQ(stored(QString()), before);
}

TEST_F(ReagentValuesTest, AFailureAtAnyCommandStoresNothingAndKeepsTheTypedRecord) {
    // Begin, the record, the audit line, commit.
    for (int n = 1; n <= 4; ++n) {
        lookUp("2002", "1");
        w->cmdAdd->click();
        labSearch->answers.push_back(sharedtest::record({{"reagentcode", "3"}, {"reagent", "GLUCOSE REAGENT KIT"}}));
        w->txtReagentID->setText("3");
        cataloguetest::pressKey(w->txtReagentID, Qt::Key_Return);
        w->grdEntry->setCellText(1, ReagentCol::colMaleMaxValue, "7.7");
        conn->failCommand(n, "deadlock");
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt,
                  n == 3 ? cataloguetest::auditLineFailed(cataloguetest::kDatabaseBusy) : QStringLiteral("ERRORdeadlock"))
            << n;
        EXPECT_EQ(stored("MaleMaxValue = '7.7'"), 0) << n;
        EXPECT_EQ(auditLines("BUILD REAGENT VALUES 6"), 0) << n;
        EXPECT_EQ(entry(ReagentCol::colMaleMaxValue), "7.7") << "the typed record stays: " << n;
        EXPECT_EQ(w->txtCode->text(), "6") << n;
        EXPECT_TRUE(w->cmdSave->isVisible()) << "still in add mode: " << n;
    }
}

TEST_F(ReagentValuesTest, EditWithoutAChosenRecordEntersANewOneAndCancelLeavesTheEntry) {
    pickExam("9001", "EXAM 9001");
    w->txtExamID->setText("9001");
    cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    EXPECT_EQ(w->grdFormats->rowCount(), 0) << "an exam without reagent values";
    EXPECT_TRUE(w->cmdEdit->isEnabled()) << "browse mode";
    w->txtCode->setText("1");  // a code left from another exam's record
    w->cmdEdit->click();
    EXPECT_EQ(w->txtCode->text(), "6") << "a new record's code, never another exam's";
    cataloguetest::pressKey(w->txtExamID, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->cmdSave->isVisible());
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_FALSE(w->fraEntry->isEnabled());
}

}  // namespace

namespace {

TEST_F(ReagentValuesTest, TheFormFormatIsLookedUpWhenTheBoxIsEnteredNotWhenTheWindowComesBack) {
    lookUp("2001", "1");
    w->cmdEdit->click();
    w->txtFormCode->setText("99");
    const size_t before = labSearch->calls.size();
    // Entering the box looks the typed code up; nothing is found (the look-up's list was cancelled).
    QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w->txtFormCode, &enter);
    ASSERT_EQ(labSearch->calls.size(), before + 1);
    EXPECT_EQ(labSearch->calls.back().kind, 7);
    EXPECT_EQ(labSearch->calls.back().text, "99");
    // When the look-up's list closes, the window is active again and its focus returns to the box:
    // that is no new entry, and opening the list again would never let the user out.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w->txtFormCode, &back);
    EXPECT_EQ(labSearch->calls.size(), before + 1);
}

}  // namespace

namespace {

TEST_F(ReagentValuesTest, TheEmptyListHeadsOnlyTheColumnsItNames) {
    // Before an exam is loaded the list names columns 0 to 13; the form format columns carry no
    // heading of their own (no grid numbering shows through).
    for (int c = 0; c < ReagentCol::Columns; ++c) {
        const QString heading = w->grdFormats->model()->headerData(c, Qt::Horizontal).toString();
        if (c <= ReagentCol::colStatus) EXPECT_FALSE(heading.isEmpty()) << c;
        else EXPECT_EQ(heading, "") << c;
    }
    EXPECT_EQ(w->grdFormats->model()->headerData(ReagentCol::colSIUnit, Qt::Horizontal).toString(), "SI Unit");
    // A bound list keeps its field names there, also when Add shapes the grids again; a cleared list
    // has none.
    auto formCodeHeading = [this] {
        return w->grdFormats->model()->headerData(ReagentCol::colFormCode, Qt::Horizontal).toString();
    };
    lookUp("2001", "1");
    EXPECT_EQ(formCodeHeading(), "FormCode");
    w->cmdAdd->click();
    EXPECT_EQ(formCodeHeading(), "FormCode");
    w->txtExamID->setText("200");
    EXPECT_EQ(formCodeHeading(), "");
}

}  // namespace

namespace {

TEST_F(ReagentValuesTest, SaveFromAnEmptyReagentNameSaysSoOnce) {
    lookUp("2002", "1");
    w->cmdAdd->click();
    QApplication::setActiveWindow(w.get());
    w->txtReagent->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->txtReagent);
    dialogs().clearMessages();
    // A click on Save takes the focus from the empty name, then presses the button.
    w->cmdSave->setFocus(Qt::MouseFocusReason);
    w->cmdSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().prompts(), QStringList{"You have to fill-up Reagent first before saving."});
    EXPECT_TRUE(w->cmdSave->isVisible()) << "still in add mode";

    // Towards any other control the name is asked for as the focus leaves it.
    dialogs().clearMessages();
    w->txtReagent->setFocus();
    w->txtFormCode->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().prompts(), QStringList{"You have to fill-up Reagent first before saving."});
}

}  // namespace

namespace {

// Every shown column of the list is at least as wide as its heading: "MaleMinValue" reads whole,
// not "aleMinValu".
TEST_F(ReagentValuesTest, TheListsHeadingsReadWhole) {
    lookUp("2001", "1");
    ASSERT_GT(w->grdFormats->rowCount(), 0);
    const QFontMetrics metrics(w->grdFormats->horizontalHeader()->font());
    int shown = 0;
    for (int c = 0; c < w->grdFormats->columnCount(); ++c) {
        const QTableWidgetItem* heading = w->grdFormats->horizontalHeaderItem(c);
        if (w->grdFormats->isColumnHidden(c) || !heading || heading->text().isEmpty()) continue;
        ++shown;
        EXPECT_GE(w->grdFormats->columnWidth(c), metrics.horizontalAdvance(heading->text())) << heading->text().toStdString();
    }
    EXPECT_GT(shown, 3);
}

}  // namespace
