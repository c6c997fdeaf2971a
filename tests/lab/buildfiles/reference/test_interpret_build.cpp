// The older interpretation window against the stand-in: interpretations listed and narrowed, loaded
// with their microbiology report field and saved back, added under the procedure's next code,
// deleted; the code never typed and an update never reaching another exam's interpretation.
#include "lab/buildfiles/reference/frmInterpretBuild.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

using platform::MsgResult;

namespace {

// Fixture seeding two exams and four interpretations. Codes 3 and 4 belong to exam 7001, with
// fields 6 and 9. Codes 5 and 12 belong to exam 1001: code 5 has no field and a text holding
// character 236 and a line feed, and code 12 has field 0.
class InterpretBuildTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Exam 7001 is under section "10" and 1001 under "HEMA". The tests expect 7001 to show the
        // report field box and 1001 not to show it.
        support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID"},
                            {{"7001", "CULTURE AND SENSITIVITY", "10"}, {"1001", "CBC", "HEMA"}});
        support::insertRows(conn, "Laboratory.tbLab_BuildInterpretations",
                            {"Code", "ExamID", "Description", "Interpretation", "Active", "Criteria1"},
                            {{3, "7001", "COLONY", "MORE THAN 100,000 CFU/ML", 1, 6},
                             {4, "7001", "ODD FIELD", "STORED WITH FIELD 9", 1, 9},
                             {5, "1001", "NORMAL CBC", QString("WITHIN NORMAL") + QChar(236) + QChar(10) + "LIMITS", 1, QVariant()},
                             {12, "1001", "ANEMIA", "LOW HEMOGLOBIN", 1, 0}});
        w = std::make_unique<lab::frmInterpretBuild>();
        support::showAsMenuWindow(*w);
    }
    // Queues one answer for the window's next exam look-up; it must be pushed before the click
    // that looks the exam up.
    void pickExamOf(const QString& code, const QString& name, const QString& section) {
        labSearch->answers.push_back(sharedtest::record({{"LabExamID", code}, {"LabExam", name}, {"SectionID", section}}));
    }
    // Finds the row whose first column holds the code, or returns -1 when there is none; edit()
    // turns -1 into a failed assertion.
    int rowOf(const QString& code) {
        for (int r = 0; r < w->grdTable->rowCount(); ++r)
            if (w->grdTable->item(r, 0)->text() == code) return r;
        return -1;
    }
    // Selects the row and presses Edit, as a user would, which loads it on the entry tab.
    void edit(const QString& code) {
        const int r = rowOf(code);
        ASSERT_GE(r, 0) << code.toStdString();
        w->grdTable->setCurrentCell(r, 0);
        w->cmdEdit->click();
    }
    // Counts stored interpretations that match the clause; an empty clause counts every row.
    int stored(const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, "Laboratory.tbLab_BuildInterpretations", where, params);
    }
    std::unique_ptr<lab::frmInterpretBuild> w;
};

// The cases run in order on one window and one table, so each case sees the saves of the ones
// before it. The New case runs last and is stored as 13, one past the highest code, 12.
TEST_F(InterpretBuildTest, LoadEditSaveRoundTripsKeepTheReportField) {
    struct Case {
        const char* name;
        const char* code;          // loaded, or "" for New
        bool fieldShown;           // after loading
        const char* fieldText;     // after loading
        const char* pick;          // field picked before saving, "" none
        const char* description;   // typed
        int savedCode;
        int savedField;
        const char* savedDescription;
        const char* savedExam;
    };
    const std::vector<Case> cases = {
        {"a colony count loads and saves back with 6", "3", true, "Colony Count", "", "COLONY COUNT", 3, 6, "COLONY COUNT", "7001"},
        {"a field outside 2 to 7 shows empty and saves 0", "4", true, "", "", "ODD FIELD", 4, 0, "ODD FIELD", "7001"},
        {"another field picked", "3", true, "Colony Count", "Site", "SITE", 3, 5, "SITE", "7001"},
        {"no field: hidden, saved with 0; an apostrophe becomes a backtick", "5", false, "", "", "PATIENT'S CBC", 5, 0,
         "PATIENT`S CBC", "1001"},
        {"New keeps the listing's exam and numbers after the highest code", "", false, "", "", "NEW ONE", 13, 0, "NEW ONE", "1001"},
    };
    for (const Case& c : cases) {
        if (*c.code) {
            // The listing is refreshed before the row is looked up, because each save empties the
            // exam box.
            w->cmdRefresh->click();
            edit(c.code);
            EXPECT_EQ(w->entryMode(), "EDIT");
            EXPECT_EQ(w->tabBuild->currentIndex(), 1) << c.name;
            EXPECT_EQ(w->txtCode->text(), c.code) << c.name;
            // isVisibleTo checks visibility within the window. The field box is shown for codes 3
            // and 4, which belong to exam 7001, and hidden for code 5, which belongs to exam 1001.
            EXPECT_EQ(w->cmbMicro->isVisibleTo(w.get()), c.fieldShown) << c.name;
            // Code 4's field is 9, outside 2 to 7, so the box loads empty and the save stores 0.
            EXPECT_EQ(w->cmbMicro->currentText(), c.fieldText) << c.name;
        } else {
            // The answer is queued before the search, which takes it. The search narrows the
            // listing to exam 1001's two rows, codes 5 and 12.
            pickExamOf("1001", "CBC", "HEMA");
            w->txtExamName[0]->setText("CB");
            w->cmdSearchExam[0]->click();
            EXPECT_EQ(w->grdTable->rowCount(), 2) << "listed by exam";
            w->cmdNew->click();
            // A new entry shows "NEW" until it is saved. The stored code is 13, one past the
            // highest code.
            EXPECT_EQ(w->txtCode->text(), "NEW");
            EXPECT_EQ(w->txtExamName[1]->text(), "CBC");
            EXPECT_FALSE(w->cmbMicro->isVisibleTo(w.get()));
            w->txtInterpretation->setPlainText("SEE REMARKS");
        }
        EXPECT_TRUE(w->txtCode->isReadOnly()) << "the code is never typed over";
        // Picking "Site" is expected to store field 5.
        if (*c.pick) w->cmbMicro->setCurrentText(c.pick);
        w->txtDescription->setText(c.description);
        // One OK is queued for the "saved" message.
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
        EXPECT_EQ(dialogs().lastMessage().prompt, "The entry has been saved.") << c.name;
        // Exactly one row holding the expected code, exam, description and field shows the save
        // wrote that row with all four values.
        EXPECT_EQ(stored("Code = ? AND ExamID = ? AND Description = ? AND Criteria1 = ?",
                         {c.savedCode, c.savedExam, c.savedDescription, c.savedField}),
                  1)
            << c.name;
        // After a save, the window is back on the listing tab with an empty exam box.
        EXPECT_EQ(w->tabBuild->currentIndex(), 0) << c.name;
        EXPECT_TRUE(w->txtExamCode->text().isEmpty()) << c.name;
    }
    // Code 5 was seeded with character 236 and a line feed inside its text. Once code 5 has been
    // saved, its text is stored without both characters.
    EXPECT_EQ(stored("Code = 5 AND Interpretation = 'WITHIN NORMALLIMITS'"), 1) << "the stray characters are dropped";
    // The count is the four seeded rows plus the one added by New; the edits added no rows.
    EXPECT_EQ(stored(""), 5);
}

// An update that names a code not belonging to the chosen exam must leave every row as it was.
TEST_F(InterpretBuildTest, AnUpdateNeverReachesAnotherExamsInterpretation) {
    // The loaded interpretation's exam changed on the entry tab: the save names this exam and the
    // loaded code, which is not the exam's, and fails without touching either.
    edit("12");
    pickExamOf("7001", "CULTURE AND SENSITIVITY", "10");
    w->cmdSearchExam[1]->click();
    EXPECT_EQ(w->txtExamCode->text(), "7001");
    EXPECT_TRUE(w->cmbMicro->isVisibleTo(w.get())) << "a microbiology exam names its report field";
    w->txtDescription->setText("TAKEN OVER");
    w->cmdSave->click();
    EXPECT_FALSE(dialogs().shown("The entry has been saved.")) << "a refused update is not reported saved";
    EXPECT_EQ(stored("Description = 'TAKEN OVER'"), 0);
    EXPECT_EQ(stored("Code = 12 AND ExamID = '1001' AND Description = 'ANEMIA'"), 1);

    // Saving when neither New nor Edit was pressed: an update of the code box, empty here.
    w->close();
    support::showAsMenuWindow(*w);
    w->tabBuild->setCurrentIndex(1);
    w->txtDescription->setText("X");
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Please select an interpretation first.");

    // Delete during an insert: "NEW" is not a code.
    w->cmdNew->click();
    w->cmdDelete->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "The code provided for the interpretation to be deleted is invalid.");

    // Delete of another exam's code straight through the procedure fails and removes nothing.
    EXPECT_THROW(conn->call("LABORATORY..Lab_ViewInterpretation", {"", 6, "7001", "12"}), platform::DatabaseError);
    EXPECT_EQ(stored("Code = 12"), 1);
}

// Delete asks for confirmation: No keeps the row, while Yes followed by OK removes it.
TEST_F(InterpretBuildTest, DeleteAsksFirstAndCancelKeepsTheEntryOnNo) {
    edit("12");
    dialogs().answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(stored("Code = 12"), 1);
    // Two answers are queued in order: Yes to the confirmation, then OK to the success message.
    dialogs().answer({MsgResult::Yes, MsgResult::OK});
    w->cmdDelete->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Record Successfully Deleted!");
    EXPECT_EQ(stored("Code = 12"), 0);
    EXPECT_EQ(w->tabBuild->currentIndex(), 0);
    // After the deletion, the listing tab is shown but the entry fields still hold the deleted
    // row's values.
    EXPECT_EQ(w->txtDescription->text(), "ANEMIA") << "the entry keeps the deleted interpretation's values";
    EXPECT_EQ(rowOf("12"), -1);

    w->cmdRefresh->click();
    edit("3");
    // Cancel asks first. No stays on the entry tab with code 3 kept, and Yes returns to the
    // listing with the code box cleared.
    dialogs().answer(MsgResult::No);
    w->cmdCancel->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Current entry will not be saved! Do you want to continue?");
    EXPECT_EQ(w->tabBuild->currentIndex(), 1);
    EXPECT_EQ(w->txtCode->text(), "3");
    dialogs().answer(MsgResult::Yes);
    w->cmdCancel->click();
    EXPECT_EQ(w->tabBuild->currentIndex(), 0);
    EXPECT_TRUE(w->txtCode->text().isEmpty());
}

TEST_F(InterpretBuildTest, TheSearchTextIsSentInUpperCaseAndNarrowsTheListing) {
    EXPECT_EQ(w->grdTable->rowCount(), 4) << "opened: every interpretation";
    w->txtSearch->setFocus();
    // Text typed in lower case becomes upper case, both in the box and in the listing call.
    cataloguetest::typeText(w->txtSearch, "co");
    EXPECT_EQ(w->txtSearch->text(), "CO");
    const auto lists = support::loggedCalls(conn, "LABORATORY..LAB_ViewInterpretation");
    ASSERT_FALSE(lists.isEmpty());
    // With no exam chosen, the listing is called with the text and 1. Only code 3 is listed for
    // "CO".
    EXPECT_EQ(lists.last().params, (QVariantList{"CO", 1}));
    EXPECT_EQ(w->grdTable->rowCount(), 1);
    EXPECT_EQ(w->grdTable->item(0, 2)->text(), "CULTURE AND SENSITIVITY") << "the exam's name is listed";

    // Edit with a search text looks the code up with action 1.
    w->grdTable->setCurrentCell(0, 0);
    cataloguetest::pressKey(w->grdTable, Qt::Key_Return);
    QVariantList lookUp;
    // Only the call with four parameters is kept, which is the look-up; the listing calls carry
    // two or three.
    for (const auto& call : support::loggedCalls(conn, "Lab_ViewInterpretation"))
        if (call.params.size() == 4) lookUp = call.params;
    // The look-up carries the text, "1", an empty exam and the code.
    EXPECT_EQ(lookUp, (QVariantList{"CO", "1", "", "3"})) << "the listing by text alone names no exam";
    EXPECT_EQ(w->txtCode->text(), "3");

    // A character taken back relists too: Backspace widens the listing again.
    cataloguetest::typeText(w->txtSearch, "x");
    EXPECT_EQ(w->grdTable->rowCount(), 0) << "COX matches nothing";
    // Backspace is sent as a key press carrying character 8.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    QApplication::sendEvent(w->txtSearch, &backspace);
    EXPECT_EQ(w->txtSearch->text(), "CO");
    // Loading code 3 put exam 7001 in the exam box, so the relisting uses 2 with that exam.
    EXPECT_EQ(support::loggedCalls(conn, "LABORATORY..LAB_ViewInterpretation").last().params,
              (QVariantList{"CO", 2, "7001"}))
        << "by the exam that the loaded interpretation put in the exam box";
    EXPECT_EQ(w->grdTable->rowCount(), 1) << "relisted with what the box holds after Backspace";

    // The typing animation steps forward and back.
    w->txtInterpretation_KeyPress('a');
    w->txtInterpretation_KeyPress('b');
    EXPECT_EQ(w->pictureStep(), 2);
    w->txtInterpretation_KeyPress('.');
    w->txtInterpretation_KeyPress(QChar(8));
    EXPECT_EQ(w->pictureStep(), 12);
}

// Both 10000 and 1000 are seeded. If the code were cut to four digits, 10000 would read as 1000,
// so checking that 1000 is unchanged catches an update that reached the wrong row.
TEST_F(InterpretBuildTest, ACodeOfMoreThanFourDigitsIsLoadedAndUpdatedWhole) {
    support::insertRows(conn, "Laboratory.tbLab_BuildInterpretations",
                        {"Code", "ExamID", "Description", "Interpretation", "Active", "Criteria1"},
                        {{10000, "1001", "HIGH COUNT", "ABOVE RANGE", 1, 0}, {1000, "1001", "LOW COUNT", "BELOW RANGE", 1, 0}});
    w->cmdRefresh->click();
    edit("10000");
    EXPECT_EQ(w->txtCode->text(), "10000");
    w->txtDescription->setText("HIGH COUNT REVISED");
    dialogs().answer(MsgResult::OK);
    w->cmdSave->click();
    EXPECT_EQ(stored("Code = 10000 AND Description = 'HIGH COUNT REVISED'"), 1);
    EXPECT_EQ(stored("Code = 1000 AND Description = 'LOW COUNT'"), 1) << "the interpretation of a cut code is untouched";
}

// Runs once while adding and once while editing. Each time, command 1 of the save fails with
// "deadlock", and that error must be shown.
TEST_F(InterpretBuildTest, AFailedSaveStoresNothingAndIsNotReportedSaved) {
    for (bool adding : {true, false}) {
        w->cmdRefresh->click();
        if (adding) {
            w->cmdNew->click();
            w->txtExamName[1]->setText("CBC");
            w->txtExamCode->setText("1001");
            w->txtInterpretation->setPlainText("TEXT");
        } else {
            edit("12");
        }
        w->txtDescription->setText("FAILED");
        conn->failCommand(1, "deadlock");
        w->cmdSave->click();
        EXPECT_TRUE(dialogs().shown("deadlock")) << adding;
        EXPECT_FALSE(dialogs().shown("The entry has been saved.")) << adding;
        EXPECT_EQ(stored("Description = 'FAILED'"), 0) << adding;
        // Only the four seeded rows remain; the failed insert added none.
        EXPECT_EQ(stored(""), 4) << adding;
        // Messages are cleared so the second run does not see the first run's dialogs.
        dialogs().clearMessages();
    }
}

}  // namespace
