// The normal values by age against the stand-in: stored rows loaded into the entry grid, changed
// and saved back (sort index included), new rows typed row after row, rows without an age left
// out, a save refused without its exam, and a failure at each command keeping the typed rows.
#include "lab/buildfiles/reference/frmBuildAgeValues.h"
#include "tests/lab/buildfiles/reference/exam_window_fixture.h"
#include "tests/lab/buildfiles/reference/normal_values_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using platform::MsgResult;
using AgeCol = lab::frmBuildAgeValues::EntryColumn;

namespace {

// Combines the exam window fixture with the normal value rows: exam 2001 has CHILD (code 1) and
// ADULT (code 2), and exam 2002 has one row coded 7.
class AgeValuesTest : public examwindowtest::ExamWindowTest<normalvaluestest::NormalValuesTest, lab::frmBuildAgeValues> {
protected:
    // Saves with Yes to the question; a success relists the same exam.
    void save() {
        // The exam id is trimmed, so a box holding 2001 with a trailing blank still queues the
        // answer for exam 2001.
        pickExam(w->txtExamID->text().trimmed(), "EXAM " + w->txtExamID->text().trimmed());
        dialogs().answer({MsgResult::Yes, MsgResult::OK});
        w->cmdSave->click();
    }
    QString entry(int row, int col) { return w->grdEntry->CellText(row, col); }
};

TEST_F(AgeValuesTest, StoredAndNewRowsRoundTripThroughTheStandIn) {
    struct Typed {
        int row, col;
        const char* text;
    };
    struct Case {
        const char* name;
        int editRow;  // list row to edit, -1: Add
        std::vector<Typed> typed;
        const char* where;  // the rows as stored afterwards
        int matching;
        // Exam 2001's row count after the case; the cases run in order on the same table, so it
        // grows from 2 to 4 to 5.
        int rowsOfExam;
    };
    // New codes follow the table's highest code, 7 on exam 2002: the two added rows take 8 and 9.
    // In the third case the row with a blank age is dropped before numbering, so ELDERLY takes 10
    // and the MinValue of 1 typed in the dropped row never reaches it. An empty sort index is
    // stored as NULL.
    const std::vector<Case> cases = {
        {"edit: range, unit and the sort index",
         1,
         {{1, AgeCol::colMinValue, "74"}, {1, AgeCol::colUnit, "mg/dL (F)"}, {1, AgeCol::colIndex, "0"}},
         "AgeCode = 2 AND Age = 'ADULT' AND MinValue = '74' AND MaxValue = '110' AND Unit = 'mg/dL (F)' "
         "AND ConvMinValue = '3.9' AND Status = '0' AND SortOrder = 0",
         1, 2},
        {"add: two rows, the first coded 0, the second uncoded, each numbered after the table",
         -1,
         {{1, AgeCol::colAge, "NEWBORN"}, {1, AgeCol::colMinValue, "40"}, {1, AgeCol::colIndex, "3"},
          {2, AgeCol::colAge, "O'NEIL'S GROUP"}, {2, AgeCol::colOperator, "/"}},
         "(AgeCode = 8 AND Age = 'NEWBORN' AND MinValue = '40' AND SortOrder = 3) OR "
         "(AgeCode = 9 AND Age = 'O''NEIL''S GROUP' AND Operator = '/' AND SortOrder IS NULL)",
         2, 4},
        {"add: a row without an age is not sent",
         -1,
         {{1, AgeCol::colAge, "   "}, {1, AgeCol::colMinValue, "1"}, {2, AgeCol::colAge, "ELDERLY"}},
         "AgeCode = 10 AND Age = 'ELDERLY' AND MinValue = ''",
         1, 5},
    };
    for (const Case& c : cases) {
        lookUp("2001");
        ASSERT_GE(w->grdFormats->rowCount(), 2) << c.name;
        EXPECT_TRUE(w->cmdEdit->isEnabled());
        if (c.editRow >= 0) {
            w->grdFormats->setCurrentCell(c.editRow, 0);
            w->cmdEdit->click();
            EXPECT_FALSE(w->addMode());
            // Edit loads the chosen list row into entry row 1, its code from list column 0 and its
            // converted range from list column 9.
            EXPECT_EQ(entry(1, AgeCol::colAgeCode), w->grdFormats->item(c.editRow, 0)->text()) << c.name;
            EXPECT_EQ(entry(1, AgeCol::colConvRangeValue), w->grdFormats->item(c.editRow, 9)->text()) << c.name;
        } else {
            w->cmdAddR->click();
            EXPECT_EQ(entry(1, AgeCol::colAgeCode), "0") << c.name;
        }
        for (const Typed& t : c.typed) normalvaluestest::typeCell(w->grdEntry, t.row, t.col, t.text);
        EXPECT_TRUE(w->cmdSave->isEnabled()) << "typing enables Save";
        // Calls logged by earlier cases are skipped, so only this save's calls are checked.
        const int callsBefore = int(support::loggedCalls(conn, "Lab_BF_SaveAgeNValues").size());
        save();
        EXPECT_EQ(dialogs().lastMessage().prompt, "Age Normal Value successfully saved!") << c.name;
        EXPECT_EQ(stored(c.where), c.matching) << c.name;
        EXPECT_EQ(stored("ExamID = '2001'"), c.rowsOfExam) << c.name;
        const auto calls = support::loggedCalls(conn, "Lab_BF_SaveAgeNValues").mid(callsBefore);
        for (const auto& call : calls) {
            EXPECT_EQ(call.params.size(), 15) << "fourteen values and the sort index";
            EXPECT_EQ(call.params.value(1), "2001");
        }
        // After each save the window is back in add mode with a fresh entry grid, and the list is
        // read again.
        EXPECT_TRUE(w->addMode()) << "back in add mode after a save";
        EXPECT_EQ(entry(1, AgeCol::colAgeCode), "0");
        EXPECT_EQ(entry(1, AgeCol::colAge), "") << "a fresh entry grid";
        EXPECT_EQ(w->grdFormats->rowCount(), c.rowsOfExam) << "the list is read again";
    }
    EXPECT_EQ(stored("AgeCode = 7 AND ExamID = '2002' AND MinValue = '0.6'"), 1) << "the other exam's row is untouched";
    EXPECT_EQ(auditLines("BUILD NORMAL VALUES 2"), 0) << "this window writes no audit line";
}

TEST_F(AgeValuesTest, EnterGrowsTheGridInAddModeOnly) {
    lookUp("2001");
    w->cmdAddR->click();
    ASSERT_EQ(w->grdEntry->RowCount(), 3);
    normalvaluestest::typeCell(w->grdEntry, 1, AgeCol::colAge, "A");
    EXPECT_EQ(w->grdEntry->RowCount(), 3) << "row 1 is not the last";
    normalvaluestest::typeCell(w->grdEntry, 1, AgeCol::colIndex, "1");
    // Enter in colIndex, the last column, moves to colAge of the next row instead of adding one,
    // because row 1 is not the last row.
    EXPECT_EQ(w->grdEntry->RowCount(), 3) << "Enter in the last column of row 1 moves on without a row";
    EXPECT_EQ(w->grdEntry->CurrentRow(), 2);
    EXPECT_EQ(w->grdEntry->CurrentCol(), int(AgeCol::colAge)) << "to the first column the user types in";
    EXPECT_EQ(entry(1, AgeCol::colIndex), "1") << "the typed text stays in its own cell";
    normalvaluestest::typeCell(w->grdEntry, 2, AgeCol::colMinValue, "5");
    // Enter in row 2, then the last row, appends row 3; Enter in row 3 in turn appends row 4.
    EXPECT_EQ(w->grdEntry->RowCount(), 4) << "Enter in the last row adds one";
    EXPECT_EQ(entry(2, AgeCol::colMinValue), "5");
    normalvaluestest::typeCell(w->grdEntry, 3, AgeCol::colIndex, "9");
    EXPECT_EQ(w->grdEntry->RowCount(), 5);
    EXPECT_EQ(w->grdEntry->CurrentRow(), 4);
    // Only entry row 1 carries code 0; rows added by Enter start with an empty code.
    EXPECT_EQ(entry(3, AgeCol::colAgeCode), "") << "rows after the first carry no code";

    w->grdFormats->setCurrentCell(0, 0);
    w->cmdEdit->click();
    // Edit rebuilds the grid at three rows, and Enter in its last row adds none.
    EXPECT_EQ(w->grdEntry->RowCount(), 3);
    normalvaluestest::typeCell(w->grdEntry, 2, AgeCol::colAge, "X");
    EXPECT_EQ(w->grdEntry->RowCount(), 3) << "an edit does not grow the grid";

    // Esc does what Add does.
    cataloguetest::pressKey(w->txtExamID, Qt::Key_Escape);
    // Esc in the exam box leaves the window open and resets it to add mode with code 0.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->addMode());
    EXPECT_EQ(entry(1, AgeCol::colAgeCode), "0");
}

TEST_F(AgeValuesTest, AFailureAtAnyCommandStoresNoRowAndKeepsTheTypedRows) {
    // Begin, the first row, the second row, commit.
    for (int n = 1; n <= 4; ++n) {
        lookUp("2001");
        w->cmdAddR->click();
        normalvaluestest::typeCell(w->grdEntry, 1, AgeCol::colAge, "INFANT");
        normalvaluestest::typeCell(w->grdEntry, 2, AgeCol::colAge, "TODDLER");
        // The nth command fails with deadlock; the window shows ERROR joined to the database text
        // with no space.
        conn->failCommand(n, "deadlock");
        dialogs().answer({MsgResult::Yes, MsgResult::OK});
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt, "ERRORdeadlock") << n;
        EXPECT_EQ(stored("Age IN ('INFANT', 'TODDLER')"), 0) << n;
        // The failure leaves add mode and both typed rows in place, so the save after the loop
        // sends them unchanged.
        EXPECT_EQ(entry(1, AgeCol::colAge), "INFANT") << "typed rows stay on screen: " << n;
        EXPECT_EQ(entry(2, AgeCol::colAge), "TODDLER") << n;
        EXPECT_EQ(entry(1, AgeCol::colAgeCode), "0") << n;
    }
    // Saved again as they stand, they are stored.
    save();
    EXPECT_EQ(stored("Age IN ('INFANT', 'TODDLER')"), 2);
}

TEST_F(AgeValuesTest, NoRowIsSavedWithoutTheExamTheListShows) {
    const int before = allRows();
    // Add before any exam was looked up.
    w->cmdAddR->click();
    normalvaluestest::typeCell(w->grdEntry, 1, AgeCol::colAge, "ORPHAN");
    // With no exam looked up the save is refused before any question, so no answer is queued.
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "You have to fill-up Exam first before saving.");
    EXPECT_EQ(dialogs().lastMessage().title, "Incomplete entry");
    // An exam code typed over the loaded one and never looked up.
    lookUp("2001");
    w->cmdAddR->click();
    normalvaluestest::typeCell(w->grdEntry, 1, AgeCol::colAge, "ORPHAN");
    // A code typed over the loaded exam and never looked up counts as no exam; the typed row stays
    // for a later save.
    w->txtExamID->setText("9999");
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "You have to fill-up Exam first before saving.");
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(entry(1, AgeCol::colAge), "ORPHAN");
    // Answering No to the question saves nothing either.
    w->txtExamID->setText("2001 ");
    dialogs().answer(MsgResult::No);
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().defaultButton, 2) << "No is the default";
    EXPECT_EQ(allRows(), before);
    // Yes stores it under the exam, without the trailing blank.
    save();
    EXPECT_EQ(stored("Age = 'ORPHAN' AND ExamID = '2001'"), 1);
}

TEST_F(AgeValuesTest, AnAgeGroupAlreadyInTheListIsShownAndLoaded) {
    lookUp("2001");
    // The queued answer for the age group look-up carries a longer name than the stored Age.
    labSearch->answers.push_back(sharedtest::record({{"AgeCode", "2"}, {"Age", "ADULT (13 YEARS AND ABOVE)"}}));
    w->txtAgeGroupID->setText("2");
    cataloguetest::pressKey(w->txtAgeGroupID, Qt::Key_Return);
    ASSERT_FALSE(labSearch->calls.empty());
    // Look-up kind 10 is asked with the exam's code as its text and the typed age code as its
    // filter.
    EXPECT_EQ(labSearch->calls.back().kind, 10);
    EXPECT_EQ(labSearch->calls.back().text, "2001") << "asked with the exam's code";
    EXPECT_EQ(labSearch->calls.back().filter, "2");
    EXPECT_EQ(w->txtAgeGroup->text(), "ADULT (13 YEARS AND ABOVE)");
    EXPECT_EQ(dialogs().lastMessage().prompt, "Age Code is already built under the selected exam. ");
    // Code 2 is stored under exam 2001, so its ADULT row is loaded into entry row 1, with its max
    // of 110.
    EXPECT_EQ(entry(1, AgeCol::colAge), "ADULT");
    EXPECT_EQ(entry(1, AgeCol::colMaxValue), "110");

    // A group not in the list loads nothing.
    dialogs().clearMessages();
    labSearch->answers.push_back(sharedtest::record({{"AgeCode", "NB"}, {"Age", "NEWBORN"}}));
    w->txtAgeGroupID->setText("NB");
    cataloguetest::pressKey(w->txtAgeGroupID, Qt::Key_Return);
    // NB is not stored under exam 2001: no message is shown and nothing is loaded, though the name
    // from the look-up still shows.
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(w->txtAgeGroup->text(), "NEWBORN");
}

}  // namespace
