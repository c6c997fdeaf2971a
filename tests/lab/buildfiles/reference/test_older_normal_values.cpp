// The older one-row normal values window against the stand-in: a row loaded from the list (status
// read from its own column), changed or added under the table's next code with seven values and
// an audit line, a save refused without its exam, and a failure at each command keeping the row.
#include "lab/buildfiles/reference/frmBuildNormalValues.h"
#include "tests/lab/buildfiles/reference/exam_window_fixture.h"
#include "tests/lab/buildfiles/reference/normal_values_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using platform::MsgResult;

namespace {

// Tests the older normal values window on the combined exam-window and normal-values fixtures,
// which supply w and the look-up and counting helpers used here. Each test loads exam 2001, whose
// list has two rows, and then picks a row or presses Add. It types into row 1 of the entry grid
// and saves through save(). Stored rows are counted with a filter, and the Lab_BF_SaveAgeNValues
// calls logged on the connection are checked for their parameter count.
class OlderNormalValuesTest : public examwindowtest::ExamWindowTest<normalvaluestest::NormalValuesTest, lab::frmBuildNormalValues> {
protected:
    // Queues an exam answer for the trimmed exam code now typed, then an OK for the message the
    // save shows.
    void save() {
        pickExam(w->txtExamID->text().trimmed(), "EXAM " + w->txtExamID->text().trimmed());
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
    }
    // Row 1 of the entry grid holds the row being entered: column 2 is the age, 3 the minimum, 4
    // the maximum, 5 the range and 6 the unit.
    QString entry(int col) { return w->grdEntry->CellText(1, col); }
};

TEST_F(OlderNormalValuesTest, RowsRoundTripThroughTheStandIn) {
    struct Case {
        const char* name;
        int listRow;  // -1: Add
        const char* age;
        const char* max;
        bool active;
        const char* code;
        const char* where;
    };
    // Run in order, each reloading exam 2001: the first edit takes list row 1 (code 2, stored
    // inactive), the second takes list row 0 (code 1), and Add proposes code 8. The doubled
    // apostrophe in the where clause matches the stored INFANT'S.
    const std::vector<Case> cases = {
        {"edit the inactive row: made active, its converted values and sort index kept", 1, "ADULT (F)", "105", true, "2",
         "Age = 'ADULT (F)' AND MinValue = '70' AND MaxValue = '105' AND Status = '1' AND ConvMinValue = '3.9' "
         "AND ConvRangeValue = '3.9 - 6.1' AND SortOrder = 2"},
        {"edit the first row: made inactive", 0, "CHILD", "99", false, "1",
         "Age = 'CHILD' AND MaxValue = '99' AND Status = '0' AND ConvMaxValue = '5.6'"},
        {"add: the next code over the whole table, the apostrophe kept", -1, "INFANT'S", "80", true, "8",
         "Age = 'INFANT''S' AND MaxValue = '80' AND Status = '1' AND ConvMinValue = '' AND SortOrder IS NULL"},
    };
    for (const Case& c : cases) {
        lookUp("2001");
        ASSERT_EQ(w->grdFormats->rowCount(), 2) << c.name;
        if (c.listRow >= 0) {
            w->grdFormats->setCurrentCell(c.listRow, 0);
            // The click handler is called directly after the current cell moves; it loads the
            // chosen row into the code box, the entry grid and the status box.
            w->grdFormats_Click();
            EXPECT_EQ(w->txtCode->text(), c.code) << c.name;
            EXPECT_EQ(entry(2), w->grdFormats->item(c.listRow, 2)->text());
            EXPECT_EQ(entry(5), w->grdFormats->item(c.listRow, 5)->text()) << "the range is filled, never sent";
            // Only list row 0 is active, so the box is checked for that row alone.
            EXPECT_EQ(w->chkStatus->isChecked(), c.listRow == 0) << "the status comes from the Status column";
            w->cmdEdit->click();
        } else {
            w->cmdAdd->click();
            EXPECT_EQ(w->txtCode->text(), c.code) << c.name;
            EXPECT_EQ(entry(2), "");
        }
        // Edit and Add both open the entry frame, hide Add and enable Save.
        EXPECT_TRUE(w->fraEntry->isEnabled());
        EXPECT_FALSE(w->cmdAdd->isVisible());
        EXPECT_TRUE(w->cmdSave->isEnabled());
        w->grdEntry->setCellText(1, 2, c.age);
        w->grdEntry->setCellText(1, 3, "70");
        w->grdEntry->setCellText(1, 4, c.max);
        w->grdEntry->setCellText(1, 6, "mg/dL");
        w->chkStatus->setChecked(c.active);
        save();
        EXPECT_EQ(dialogs().lastMessage().prompt, "Normal Value successfully saved!") << c.name;
        // The converted values, the sort order and the other unedited fields must come through the
        // save as the where clause lists them.
        EXPECT_EQ(stored(QStringLiteral("AgeCode = %1 AND ExamID = '2001' AND ").arg(c.code) + c.where), 1) << c.name;
        // Edits and adds alike send seven values in the latest save call.
        EXPECT_EQ(support::loggedCalls(conn, "Lab_BF_SaveAgeNValues").last().params.size(), 7);
        EXPECT_EQ(auditLines(QStringLiteral("BUILD NORMAL VALUES ") + c.code), 1) << c.name;
        EXPECT_TRUE(w->cmdAdd->isVisible()) << "back to browse";
        EXPECT_FALSE(w->cmdSave->isEnabled());
    }
    // Exam 2002's single row is untouched by every save made on 2001.
    EXPECT_EQ(stored("ExamID = '2002'"), 1);
}

TEST_F(OlderNormalValuesTest, AKeyInTheListLoadsTheRowCurrentWhenItGoesDownAndEscCloses) {
    lookUp("2001");
    EXPECT_EQ(w->txtCode->text(), "1") << "the first row is loaded with the list";
    w->grdFormats->setCurrentCell(1, 0);
    // Up moves from row 1 to row 0, yet the fields then show row 1: code 2, age ADULT and status
    // 0.
    cataloguetest::pressKey(w->grdFormats, Qt::Key_Up);
    EXPECT_EQ(w->grdFormats->currentRow(), 0);
    EXPECT_EQ(w->txtCode->text(), "2") << "the row the key left, not the one it moved to";
    EXPECT_EQ(entry(2), "ADULT");
    EXPECT_FALSE(w->chkStatus->isChecked()) << "its status \"0\"";
    w->cmdAdd->click();
    // Pressed in the exam box while a new row is being entered.
    cataloguetest::pressKey(w->txtExamID, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible()) << "Esc closes the window, whatever is being entered";
}

TEST_F(OlderNormalValuesTest, AFailureAtAnyCommandStoresNothingAndKeepsTheRow) {
    // Begin, the row, the audit line, commit.
    for (int n = 1; n <= 4; ++n) {
        lookUp("2001");
        w->cmdAdd->click();
        w->grdEntry->setCellText(1, 2, "INFANT");
        conn->failCommand(n, "deadlock");
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt,
                  n == 3 ? cataloguetest::auditLineFailed(cataloguetest::kDatabaseBusy) : QStringLiteral("ERRORdeadlock"))
            << n;
        EXPECT_EQ(stored("Age = 'INFANT'"), 0) << n;
        // 8 is the code Add proposes, so no audit line may carry it.
        EXPECT_EQ(auditLines("BUILD NORMAL VALUES 8"), 0) << n;
        EXPECT_EQ(entry(2), "INFANT") << "the typed row stays: " << n;
        EXPECT_TRUE(w->cmdSave->isEnabled()) << n;
    }
}

TEST_F(OlderNormalValuesTest, NoRowIsSavedWithoutTheExamTheListShows) {
    // Counted over the whole table, so a row added under any exam would show.
    const int before = allRows();
    // Edit is open before any exam is loaded.
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    w->cmdEdit->click();
    w->grdEntry->setCellText(1, 2, "ORPHAN");
    // No exam answer is queued and no exam is loaded yet.
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "You have to fill-up Exam first before saving.");
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(auditLines("BUILD NORMAL VALUES "), 0);
    // A new exam typed empties the list and the entry grid at once.
    lookUp("2001");
    ASSERT_EQ(w->grdFormats->rowCount(), 2);
    // 200 is not looked up, so the list and the entry grid are cleared at once.
    w->txtExamID->setText("200");
    EXPECT_EQ(w->grdFormats->rowCount(), 0);
    EXPECT_EQ(entry(2), "");
    w->cmdEdit->click();
    w->grdEntry->setCellText(1, 2, "ORPHAN");
    w->cmdSave->click();
    EXPECT_EQ(allRows(), before);

    // Another exam's row code is never taken over: the row is stored as a new one.
    lookUp("2002");
    // Code 1 belongs to exam 2001; typing it here must not make the edit overwrite that row.
    w->txtCode->setText("1");
    w->cmdEdit->click();
    w->grdEntry->setCellText(1, 2, "NEWBORN");
    save();
    EXPECT_EQ(stored("AgeCode = 1 AND ExamID = '2001' AND Age = 'CHILD'"), 1);
    // The edit is stored as a new row under the table's next code, 8, for exam 2002, while 2001's
    // code 1 keeps its age CHILD.
    EXPECT_EQ(stored("AgeCode = 8 AND ExamID = '2002' AND Age = 'NEWBORN'"), 1);
}

}  // namespace

namespace {

TEST_F(OlderNormalValuesTest, TheEmptyListShowsNoHeadings) {
    // Before any exam is loaded, all eight columns have empty headings.
    ASSERT_EQ(w->grdFormats->columnCount(), 8);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(w->grdFormats->model()->headerData(c, Qt::Horizontal).toString(), "") << c;
    lookUp("2001");
    EXPECT_EQ(w->grdFormats->model()->headerData(0, Qt::Horizontal).toString(), "AgeCode") << "a bound list names its fields";
}

}  // namespace
