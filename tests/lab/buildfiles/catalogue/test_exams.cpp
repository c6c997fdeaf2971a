// The exam master build file against the stand-in: load, edit and save round trip, the save's 41
// values, the add behind the rights prompt and the guarded save.
#include "lab/buildfiles/catalogue/frmBuildLabExams.h"
#include "lab/pricing/clsLoadExam.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::MsgResult;

namespace {

// Each test starts from one stored exam, 1001, and a window that has been granted and shown as the
// menu opens it. The row deliberately holds values that are not in the form the window shows: an
// unknown classification, a lower-case medicare type, and "Y " with a trailing space.
class ExamsTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        support::insertRow(conn, "Build_File.tbCoLabExam",
                           {{"LabExamID", "1001"}, {"LabExam", "COMPLETE BLOOD COUNT"}, {"SectionID", "HEMA"},
                            {"ShortName", "CBC"}, {"RateA", 350.0}, {"RateB", 385.0}, {"RateE", 350.0},
                            {"ProfFeeA", 150.5}, {"Status", "Active"}, {"Classification", "X"},
                            {"ProcedureType", "Y"}, {"Form", "C"}, {"MedicareType", "n"}, {"ProfID1", "8102"},
                            {"MarkupPercentage", 12.5}, {"MaxQty", 2}, {"Detail", 1}, {"HolidayMarkUp", 1},
                            {"EditNurseRequest", "Y"}, {"WholePage", "Y "}, {"LabGrp", "LRA"}});
        // The window is made after the row is inserted, so every look-up and every code it
        // computes sees exam 1001.
        w = std::make_unique<lab::frmBuildLabExams>();
        granted(w.get());
        support::showAsMenuWindow(*w);
    }
    // LoadExamProperties takes its answers from the scripted queues: first the exam look-up, then
    // reader 8102. So both are queued before the call, one pair for each load, which matters in
    // the loops below.
    void load(const QString& code) {
        pickExam(code, "COMPLETE BLOOD COUNT");
        pickDoctor("8102", "TERESITA", "MADRIGAL");
        w->LoadExamProperties(code);
    }
    std::unique_ptr<lab::frmBuildLabExams> w;
};

TEST_F(ExamsTest, LoadShowsTheRecordAndSaveSendsItBackAsStored) {
    load("1001");
    EXPECT_EQ(w->txtExamName->text(), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(w->txtSectionName->text(), "HEMATOLOGY");
    // The rate array is zero-based, so index 1 is RateB. The stored 385.0 is shown with two
    // decimals.
    EXPECT_EQ(w->txtRate[1]->text(), "385.00");
    // The reader's name is built from the queued doctor record as "DR. " + first name + last name.
    EXPECT_EQ(w->txtReader->text(), "DR. TERESITA MADRIGAL");
    EXPECT_TRUE(w->optClass[0]->isChecked());  // an unknown classification shows as Charging
    EXPECT_EQ(w->cboStat->currentText(), "Stat");
    EXPECT_EQ(w->cboMedType->currentText(), "N = Non-medicare");
    EXPECT_TRUE(w->chkDetail->isChecked());
    EXPECT_FALSE(w->fraProperties->isEnabled());
    EXPECT_TRUE(w->cmdEdit->isEnabled());

    // Clearing the log here means the count of loggedCalls below includes only the calls made by
    // the save.
    conn->clearCommandLog();
    w->cmdEdit->click();
    EXPECT_TRUE(w->fraProperties->isEnabled());
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    w->txtShortName->setText("CBC`S");
    // The answers are used in order: Yes to the confirmation, then OK to the success message.
    dialogs().answer({MsgResult::Yes, MsgResult::OK});
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Changes successfully saved!");

    const auto calls = support::loggedCalls(conn, "Lab_BF_Save_ExamProperties");
    ASSERT_EQ(calls.size(), 1);
    // Positions that were never set still go out, for example RateC and RateD as "0.00". ProfFeeA
    // goes out unformatted as "150.5". Position 36 shows mark-up 12.5 rounded half to even, giving
    // "12". Position 19 shows the unknown classification "X" saved as "C".
    const QStringList expected = {"1001", "COMPLETE BLOOD COUNT", "CBC`S", "HEMA", "350.00", "385.00", "0.00", "0.00",
                                  "350.00", "150.5", "0", "0", "0", "0", "N", "A", "N", "Y", "C", "N", "", "Y", "0",
                                  "0", "0", "Y", "C", "8102", "LRA", "1", "0", "", "", "0", "1", "12", "2", "Y", "N",
                                  "Y", "MT01"};
    ASSERT_EQ(calls[0].params.size(), 41);
    // The index is reported 1-based, so it matches the positions used in
    // SavedValuesFollowTheControls.
    for (int i = 0; i < 41; ++i) EXPECT_EQ(calls[0].params[i].toString(), expected[i]) << "argument " << i + 1;
    EXPECT_EQ(auditLines("UPDATE LAB EXAMS 1001"), 1);

    // The exam record, the price list and the entry windows read the exam as it was saved.
    lab::clsLoadExam exam(conn);
    // A separate reader on the same connection checks what was actually stored, not what the
    // window holds.
    exam.LoadExam("1001");
    EXPECT_EQ(exam.ShortName(), "CBC`S");
    EXPECT_TRUE(exam.Detail());
    EXPECT_EQ(exam.Status(), "Active");
    EXPECT_EQ(exam.Classification(), "C");
    EXPECT_EQ(exam.MaxQty(), "2");
    // After a successful save the window leaves editing and clears the exam ID.
    EXPECT_FALSE(w->fraProperties->isEnabled());
    EXPECT_TRUE(w->txtExamID->text().isEmpty());
}

// Each case reloads 1001 and reads SaveArguments without saving. Position is 1-based: for example,
// 16 is status ("A" when active, "I" when not), and 22 is stat/routine.
TEST_F(ExamsTest, SavedValuesFollowTheControls) {
    struct Case {
        const char* what;
        std::function<void(lab::frmBuildLabExams&)> set;
        int position;
        const char* sent;
    };
    const std::vector<Case> cases = {
        {"routine", [](auto& f) { f.cboStat->setCurrentIndex(1); }, 22, "N"},
        {"stat or routine", [](auto& f) { f.cboStat->setCurrentIndex(0); }, 22, ""},
        {"inactive", [](auto& f) { f.chkActive->setChecked(false); }, 16, "I"},
        {"result entry class", [](auto& f) { f.optClass[1]->setChecked(true); }, 19, "R"},
        {"single exam", [](auto& f) { f.optForm[3]->setChecked(true); }, 27, ""},
        {"package", [](auto& f) { f.optForm[1]->setChecked(true); }, 27, "K"},
        {"mark-up half to even", [](auto& f) { f.txtMarkupPercentage->setText("13.5"); }, 36, "14"},
        {"empty maximum quantity", [](auto& f) { f.txtMaxQty->clear(); }, 37, "0"},
        {"medicare lower case", [](auto& f) { f.cboMedType->setEditText("n = x"); }, 17, "N"},
        {"reader trimmed", [](auto& f) { f.txtReaderId->setText(" 8102 "); }, 28, "8102"},
    };
    for (const Case& c : cases) {
        load("1001");
        c.set(*w);
        EXPECT_EQ(w->SaveArguments().at(c.position - 1).toString(), c.sent) << c.what;
    }
}

TEST_F(ExamsTest, AFailureAtAnyCommandOfTheSaveLeavesNothingAndSaysSo) {
    // failCommand(n) makes the nth command of the save fail. Only n == 3, the audit line, gets its
    // own wording. The other failures use the window's "ERROR" prefix before the database's text.
    for (int n = 1; n <= 4; ++n) {  // begin, the save, the audit line, commit
        load("1001");
        w->cmdEdit->click();
        w->txtExamName->setText("CHANGED");
        conn->failCommand(n, "disk full");
        dialogs().answer(MsgResult::Yes);
        w->cmdSave->click();
        // The audit line's failure is said as its own, not in the window's words.
        EXPECT_EQ(dialogs().lastMessage().prompt,
                  n == 3 ? cataloguetest::auditLineFailed(QStringLiteral("The database said: disk full\n\nTry again; if it "
                                                                         "fails again, call the system administrator."))
                         : QStringLiteral("ERRORdisk full"))
            << n;
        // Even when the commit itself fails, the changed name is not stored and no audit line
        // remains.
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExam = 'CHANGED'"), 0) << n;
        EXPECT_EQ(auditLines("UPDATE LAB EXAMS 1001"), 0) << n;
        EXPECT_TRUE(w->cmdSave->isEnabled()) << "the window stays in editing, " << n;
        EXPECT_EQ(w->txtExamName->text(), "CHANGED");
        // Cancelling leaves editing, so the next iteration's Edit click starts from the loaded
        // state.
        w->cmdCancel->click();
    }
}

TEST_F(ExamsTest, AddNeedsTheRightThenTakesTheUsersEntryBeforeItSaves) {
    // With the right denied, Add asks for department 3, right 8 and leaves the exam ID empty.
    rights->valid = false;
    dialogs().answer(MsgResult::OK);
    w->cmdAdd->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Access denied!");
    EXPECT_EQ(rights->asked, QStringList{"3/8/Administrator Access"});
    EXPECT_TRUE(w->txtExamID->text().isEmpty());

    // This precondition matters: the loaded row ticks HolidayMarkUp, so the later check shows that
    // Add itself clears those boxes.
    load("1001");  // leaves ticks that a reset keeps
    w->cmdCancel->click();
    ASSERT_TRUE(w->chkHolidayMarkup->isChecked());
    rights->valid = true;
    w->cmdAdd->click();
    EXPECT_EQ(w->txtExamID->text(), "1002");
    EXPECT_TRUE(w->fraProperties->isEnabled());
    for (QCheckBox* c : {w->chkHolidayMarkup, w->chkEditRequest, w->chkResultWholePage, w->chkPFPatho, w->chkSendOut})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(support::loggedCalls(conn, "Lab_BF_Save_ExamProperties").size(), 0);

    dialogs().answer(MsgResult::OK);
    // The first OK answers the Incomplete Entry message, which blocks saving without a name.
    w->cmdSave->click();  // no name yet
    EXPECT_EQ(dialogs().lastMessage().title, "Incomplete Entry");
    w->txtExamName->setText("D-DIMER");
    w->txtSectionId->setText("HEMA");
    w->txtRate[0]->setText("900");
    w->cboMedType->setCurrentIndex(2);
    dialogs().answer({MsgResult::Yes, MsgResult::OK});
    w->cmdSave->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "New exam successfully added!");
    lab::clsLoadExam exam(conn);
    exam.LoadExam("1002");
    ASSERT_TRUE(exam.Found());
    EXPECT_EQ(exam.Exam(), "D-DIMER");
    EXPECT_EQ(exam.Status(), "Active");
    // The first rate field, index 0, is stored as RateA.
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExamID = '1002' AND RateA = 900"), 1);
}

TEST_F(ExamsTest, EmptyMasterStartsAtOneAndTypedKeysAreFiltered) {
    conn->execNative("DELETE FROM Build_File.tbCoLabExam");
    w->GetNextExamCode();
    EXPECT_EQ(w->txtExamID->text(), "1");

    load("1001");
    w->cmdEdit->click();
    w->txtMarkupPercentage->clear();
    w->txtMarkupPercentage->setFocus();
    // Keys are sent one at a time through the window's key preview. The letter is dropped, so
    // "1a2" becomes "12".
    cataloguetest::typeText(w->txtMarkupPercentage, "1a2");
    EXPECT_EQ(w->txtMarkupPercentage->text(), "12");
    // An apostrophe is typed as a backtick. Only the end is checked, because the field already
    // holds the loaded short name.
    cataloguetest::typeText(w->txtShortName, "O'K");
    EXPECT_TRUE(w->txtShortName->text().endsWith("O`K"));
    // Ticking open quantity enables the maximum-quantity frame, and unticking it disables the
    // frame again.
    w->chkOpenQty->setChecked(true);
    EXPECT_TRUE(w->fraMaxQty->isEnabled());
    w->chkOpenQty->setChecked(false);
    EXPECT_FALSE(w->fraMaxQty->isEnabled());
}

}  // namespace
