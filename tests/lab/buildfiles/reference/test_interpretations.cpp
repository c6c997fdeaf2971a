// The interpretations build file against the stand-in: an exam's interpretations listed, edited and
// added under the table's next code, the code never typed over, and a failure at each command.
#include "lab/buildfiles/reference/frmBuildInterpretation.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using platform::MsgResult;

namespace {

// Fixture with three interpretations: codes 1 and 2 of exam 7001, with code 2 inactive, and code
// 57 of exam 7002. The highest code, 57, makes the next added code 58.
class InterpretationTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRows(conn, "Laboratory.tbLab_BuildInterpretations", {"Code", "ExamID", "Interpretation", "Active"},
                            {{1, "7001", "GROWTH OF\nE. COLI", 1}, {2, "7001", "NO GROWTH", 0}, {57, "7002", "SPUTUM", 1}});
        w = std::make_unique<lab::frmBuildInterpretation>();
        w->show();
    }
    // Looks the exam up by Enter in the exam box.
    void lookUp(const QString& code) {
        // The answer is queued before Enter, so the look-up that the key sets off takes it; the
        // exam's name is "EXAM " followed by its code.
        pickExam(code, "EXAM " + code);
        w->txtExamID->setText(code);
        cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    }
    // Saves; the look-up answers the relisting that follows with the same exam.
    void save() {
        // Queues an exam answer for the relisting after the save, and two OKs, one for each of the
        // two messages a save shows.
        pickExam(w->txtExamID->text(), "EXAM " + w->txtExamID->text());
        dialogs().answer(MsgResult::OK);
        dialogs().answer(MsgResult::OK);
        w->cmdSave->click();
    }
    int stored(const QString& where, const QVariantList& params = {}) {
        return support::rowCount(conn, "Laboratory.tbLab_BuildInterpretations", where, params);
    }
    std::unique_ptr<lab::frmBuildInterpretation> w;
};

// The cases share one table in order. The edits keep codes 1 and 2, and the adds take 58 and then
// 59, counted past 57, which belongs to exam 7002.
TEST_F(InterpretationTest, EditAndAddRoundTripsThroughTheStandIn) {
    struct Case {
        const char* name;
        bool add;
        int row;
        const char* text;
        bool active;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"edit the first, a line break kept", false, 0, "GROWTH OF\nKLEBSIELLA", true, "1"},
        {"edit the second, made active", false, 1, "NO GROWTH AFTER 48 HOURS", true, "2"},
        {"add: codes are counted over the whole table", true, 0, "MIXED FLORA", false, "58"},
        {"add again, with an apostrophe typed", true, 0, "GRAM`S STAIN", true, "59"},
    };
    for (const Case& c : cases) {
        lookUp("7001");
        ASSERT_GE(w->grdFormats->rowCount(), 2) << c.name;
        EXPECT_TRUE(w->cmdAdd->isEnabled());
        EXPECT_TRUE(w->txtCode->isReadOnly()) << "the code is never typed over";
        if (c.add) {
            w->cmdAdd->click();
            EXPECT_FALSE(w->chkStatus->isChecked()) << "a new interpretation starts inactive";
        } else {
            w->grdFormats->setCurrentCell(c.row, 0);
            w->cmdEdit->click();
        }
        EXPECT_EQ(w->txtCode->text(), c.code) << c.name;
        EXPECT_TRUE(w->rtfInterpretation->isEnabled());
        w->rtfInterpretation->clear();
        // The apostrophe case is typed key by key, so the window's key handling produces the
        // backtick that is stored as "GRAM`S STAIN".
        if (QString(c.text).contains('`')) {
            w->rtfInterpretation->setFocus();
            cataloguetest::typeText(w->rtfInterpretation, "GRAM'S STAIN");
        } else {
            w->rtfInterpretation->setPlainText(c.text);
        }
        w->chkStatus->setChecked(c.active);
        save();
        // The last two prompts are checked in order: the general message first, then the
        // interpretation one.
        const QStringList prompts = dialogs().prompts();
        ASSERT_GE(prompts.size(), 2) << c.name;
        EXPECT_EQ(prompts[prompts.size() - 2], "Successfully saved!") << c.name;
        EXPECT_EQ(prompts.last(), "Interpretation successfully saved!") << c.name;
        EXPECT_EQ(stored("Code = ? AND ExamID = '7001' AND Interpretation = ? AND Active = ?",
                         {QString(c.code).toInt(), c.text, c.active ? 1 : 0}),
                  1)
            << c.name;
        // Each save writes exactly one audit line naming the exam and code, for example "SAVED
        // INTERPRETATION 7001-58".
        EXPECT_EQ(auditLines(QStringLiteral("SAVED INTERPRETATION 7001-") + c.code), 1) << c.name;
        EXPECT_TRUE(w->cmdAdd->isEnabled()) << "relisted after the save";
    }
    EXPECT_EQ(stored("ExamID = '7002' AND Interpretation = 'SPUTUM'"), 1) << "the other exam's row is untouched";
}

TEST_F(InterpretationTest, AnotherExamNeverTakesOverTheLoadedCode) {
    lookUp("7002");
    ASSERT_EQ(w->txtCode->text(), "57");
    // Exam 9001 has no seeded rows, so no code is loaded and code 57 of exam 7002 is dropped from
    // the box.
    lookUp("9001");  // an exam without interpretations
    EXPECT_TRUE(w->txtCode->text().isEmpty()) << "the previous exam's code is dropped";
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    w->cmdEdit->click();
    w->rtfInterpretation->setPlainText("OVERWRITE");
    save();
    EXPECT_EQ(stored("Interpretation = 'OVERWRITE'"), 0);
    EXPECT_EQ(stored("Code = 57 AND ExamID = '7002' AND Interpretation = 'SPUTUM'"), 1);

    // Even a code of another exam sent to the procedure does not move that interpretation.
    EXPECT_THROW(conn->call("Lab_BF_SaveInterpretation", {"57", "9001", "OVERWRITE", "1"}), platform::DatabaseError);
    EXPECT_EQ(stored("Code = 57 AND ExamID = '7002' AND Interpretation = 'SPUTUM'"), 1);

    // The next code taken by another workstation for another exam between Add and Save: the save
    // fails and says so, rather than reporting a text saved that was not.
    lookUp("7001");
    w->cmdAdd->click();
    ASSERT_EQ(w->txtCode->text(), "58");
    // The row is inserted straight into the table between Add and Save, taking the 58 the window
    // showed, for exam 7002.
    conn->execNative("INSERT INTO Laboratory.tbLab_BuildInterpretations (Code, ExamID, Interpretation, Active) "
                     "VALUES (58, '7002', 'TAKEN MEANWHILE', 1)");
    w->rtfInterpretation->setPlainText("MINE");
    dialogs().clearMessages();
    save();
    EXPECT_FALSE(dialogs().shown("Successfully saved!"));
    EXPECT_FALSE(dialogs().shown("Interpretation successfully saved!"));
    EXPECT_TRUE(dialogs().prompts().first().startsWith("ERROR")) << dialogs().prompts().join("|").toStdString();
    EXPECT_EQ(stored("Code = 58 AND ExamID = '7002' AND Interpretation = 'TAKEN MEANWHILE'"), 1);
    EXPECT_EQ(stored("Interpretation = 'MINE'"), 0);
    EXPECT_EQ(auditLines("SAVED INTERPRETATION 7001-58"), 0);

    // Esc leaves the edit without closing the window.
    lookUp("7001");
    w->cmdEdit->click();
    // Esc ends the edit: Save and the text box are disabled, while the window stays open.
    cataloguetest::pressKey(w->rtfInterpretation, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->rtfInterpretation->isEnabled());
}

// Before any exam is chosen: four columns with empty headings, no rows, only Exit enabled, and
// Active ticked.
TEST_F(InterpretationTest, OpensWithFourBlankColumnsAndOnlyCancelAvailable) {
    ASSERT_EQ(w->grdFormats->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        const QTableWidgetItem* heading = w->grdFormats->horizontalHeaderItem(c);
        EXPECT_TRUE(heading && heading->text().isEmpty()) << "column " << c << " has no heading before an exam";
    }
    EXPECT_EQ(w->grdFormats->rowCount(), 0);
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->cmdExit->isEnabled());
    EXPECT_TRUE(w->chkStatus->isChecked());
}

// Code 2 is stored inactive. Overwriting its flag cell with "maybe" or an empty text loads its
// code and text but leaves the box ticked, as it was after code 1.
TEST_F(InterpretationTest, AnActiveFlagThatIsNoTruthValueLeavesActiveAsItWas) {
    lookUp("7001");
    ASSERT_TRUE(w->chkStatus->isChecked());
    // As a server may send the flag: a text that reads as no truth value, or none at all.
    for (const char* flag : {"maybe", ""}) {
        w->grdFormats->item(1, 3)->setText(flag);
        w->grdFormats->setCurrentCell(1, 0);
        EXPECT_EQ(w->txtCode->text(), "2") << flag;
        EXPECT_EQ(w->rtfInterpretation->toPlainText(), "NO GROWTH") << flag;
        EXPECT_TRUE(w->chkStatus->isChecked()) << flag;
        // Moving back to row 0 keeps the box ticked from code 1, and makes the next selection of
        // row 1 a change of row that loads it again.
        w->grdFormats->setCurrentCell(0, 0);
    }
}

// For n from 1 to 4, command n fails. Each run adds again as 58, since nothing was stored before,
// and must store neither the text nor the audit line.
TEST_F(InterpretationTest, AFailureAtAnyCommandOfTheSaveStoresNeitherTheTextNorTheAuditLine) {
    // Begin, save, audit line, commit.
    for (int n = 1; n <= 4; ++n) {
        lookUp("7001");
        w->cmdAdd->click();
        w->rtfInterpretation->setPlainText("CONTAMINATED SPECIMEN");
        conn->failCommand(n, "deadlock");
        save();
        EXPECT_TRUE(dialogs().prompts().contains("ERRORdeadlock")) << n;
        EXPECT_EQ(stored("Interpretation = 'CONTAMINATED SPECIMEN'"), 0) << n;
        EXPECT_EQ(auditLines("SAVED INTERPRETATION 7001-58"), 0) << n;
    }
}

}  // namespace
