// The older profile entry window against the stand-in, on the program's entry grid.
#include "backends/qtui/qt_entry_grid.h"
#include "lab/buildfiles/catalogue/frmLaboratoryProfile.h"
#include "lab/pricing/frmSearchExam.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using platform::MsgResult;

namespace {

// Seeds four exams, two specimens and specimen links: 4002 has two, with SERUM as the default,
// 2004 has SERUM only and 2005 has none. It also seeds one stored line, 2003 → 2004 with specimen
// 02. The window is then opened and the first child under the first tree node is clicked, which
// the tests expect to be 2003 - LIPID PROFILE.
class ProfileEntryTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        qtui::QtEntryGrid::install();
        support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID", "Form"},
                            {{"2003", "LIPID PROFILE", "CHEM", "C"}, {"2004", "TOTAL CHOLESTEROL", "CHEM", ""},
                             {"2005", "TRIGLYCERIDES", "CHEM", ""}, {"4002", "DENGUE NS1", "SERO", ""}});
        support::insertRows(conn, "Build_File.tbCoLabSpecimen", {"SpecimenID", "Specimen"}, {{"01", "WHOLE BLOOD"}, {"02", "SERUM"}});
        support::insertRows(conn, "Build_File.tbCoLabExamSpecimen", {"LabExamID", "SpecimenID", "IsDefault"},
                            {{"4002", "01", 0}, {"4002", "02", 1}, {"2004", "02", 1}});
        support::insertRow(conn, "Build_File.tbCoLabProfile", {{"ExamID", "2003"}, {"ItemID", "2004"}, {"LineNo", 1}, {"SpecimenID", "02"}});
        w = std::make_unique<lab::frmLaboratoryProfile>();
        support::showAsMenuWindow(*w);
        QTreeWidgetItem* profile = w->tvwProfEntry->topLevelItem(0)->child(0);
        w->tvwProfEntry_NodeClick(profile);
    }
    // Any question asked while the window closes is answered Yes. The window is destroyed before
    // the base teardown runs.
    void TearDown() override {
        dialogs().answer(MsgResult::Yes);
        w->close();
        w.reset();
        CatalogueTest::TearDown();
    }
    // The exam search answers by picking the listed exam of that code, or by `how`.
    void searchAnswers(const QString& how) {
        // Registers how the next exam search window answers: "cancel" clicks its Cancel, "escape"
        // rejects it, and any other word selects the listed exam.
        dialogs().onModal(QStringLiteral("lab::frmSearchExam"), [how](QWidget* d) {
            auto* search = static_cast<lab::frmSearchExam*>(d);
            if (how == "cancel") search->cmdCancel_Click();
            else if (how == "escape") search->reject();
            else search->cmdSelect_Click();
        });
    }
    std::unique_ptr<lab::frmLaboratoryProfile> w;
};

// Row 2 takes the picked 2005 with its name. Row 3 is then searched for 4002, first by escaping
// and then by cancelling. Both times the code cell stays empty instead of getting the earlier
// pick, "Invalid Exam Code!" is shown, and the grid is left on column 3.
TEST_F(ProfileEntryTest, AnEscapedSearchWritesNothingAndACancelledOneSaysSo) {
    platform::EntryGrid& g = w->grdExams();
    EXPECT_EQ(w->lblCode->text(), "2003 - LIPID PROFILE");
    EXPECT_EQ(g.Get_CellText(1, 4), "SERUM");

    g.setRow(2);
    searchAnswers("pick");
    w->SearchExam("2005");
    EXPECT_EQ(g.Get_CellText(2, 1), "2005");
    EXPECT_EQ(g.Get_CellText(2, 2), "TRIGLYCERIDES");

    g.setRow(3);
    for (const char* how : {"escape", "cancel"}) {
        searchAnswers(how);
        dialogs().answer(MsgResult::OK);
        w->SearchExam("4002");
        EXPECT_EQ(g.Get_CellText(3, 1), "") << how << ": the earlier pick is not written again";
        EXPECT_EQ(dialogs().lastMessage().prompt, "Invalid Exam Code!") << how;
        EXPECT_EQ(g.Col(), 3);
    }
}

// The specimen list opens for row 3 and disables the exam frame. The grid then moves to row 4
// before Enter (13) is sent, so the choice must still land in row 3, the row that asked. Exam 2005
// has no specimen link, so its row gets "0" and "None" with no list shown.
TEST_F(ProfileEntryTest, SpecimensAreChosenForTheRowThatAskedAndTheSaveKeepsRowNumbers) {
    platform::EntryGrid& g = w->grdExams();
    g.setRows(8);
    g.setCellText(3, 1, "4002");
    g.setRow(3);
    w->LoadSpecimens("4002", "");
    ASSERT_TRUE(w->fraSpecimen->isVisibleTo(w.get()));
    EXPECT_FALSE(w->fraExams->isEnabled());
    g.setRow(4);  // the grid moved on after the Enter
    w->lvwSpecimen->setCurrentItem(w->lvwSpecimen->topLevelItem(1));
    const QString chosen = w->lvwSpecimen->topLevelItem(1)->text(0);
    w->lvwSpecimen_KeyPress(13);
    EXPECT_EQ(g.Get_CellText(3, 3), chosen);
    EXPECT_FALSE(w->fraSpecimen->isVisibleTo(w.get()));
    EXPECT_TRUE(w->fraExams->isEnabled());

    g.setRow(5);
    g.setCellText(5, 1, "2005");
    w->LoadSpecimens("2005", "X");  // the exam takes no specimen at all
    EXPECT_EQ(g.Get_CellText(5, 3), "0");
    EXPECT_EQ(g.Get_CellText(5, 4), "None");

    // Clears the log so only this save's calls are counted. Three lines are sent, and each keeps
    // its grid row number: 1, 3 and 5, not 1 to 3.
    conn->clearCommandLog();
    dialogs().answer(MsgResult::OK);
    w->cmdLABProfile[0]->click();
    const auto calls = support::loggedCalls(conn, "LAB_AddProfileEntry");
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].params, (QVariantList{"2003", "2004", "1", "02"}));
    EXPECT_EQ(calls[1].params[2], "3");
    EXPECT_EQ(calls[2].params, (QVariantList{"2003", "2005", "5", "0"}));
    EXPECT_EQ(dialogs().lastMessage().prompt, "Profile Successfully Saved!");

    // A save here is five commands. Before each round the delete drops the lines the successful
    // save added, so each round starts from the single seeded 2004 line. Failing command n must
    // leave that one line and show the error text.
    for (int n = 1; n <= 5; ++n) {  // begin, three members, commit
        conn->execNative("DELETE FROM Build_File.tbCoLabProfile WHERE ItemID <> '2004'");
        conn->failCommand(n, "disk I/O error");
        dialogs().answer(MsgResult::OK);
        w->cmdLABProfile[0]->click();
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabProfile", "ExamID = '2003'"), 1) << n;
        EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("disk I/O error")) << n;
    }
}

// 2003 is seeded with Form "C" and is refused as already a profile, which clears the code box and
// leaves the classification frame open. 4002 is then saved with optForm[1] checked, which is
// expected to store Form 'P' and make specimen 01 its default. The tree then shows a second
// profile and the frame closes.
TEST_F(ProfileEntryTest, AnExamIsMarkedAsAProfileOnlyOnce) {
    pickExam("2003", "LIPID PROFILE");
    dialogs().answer(MsgResult::OK);
    w->cmdAdd->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Exam is already a profile!");
    EXPECT_TRUE(w->txtExamCode->text().isEmpty());
    EXPECT_TRUE(w->fraClassification->isEnabled());

    pickExam("4002", "DENGUE NS1");
    w->PickProfileExam();
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    w->optForm[1]->setChecked(true);
    w->txtSpecimenID->setText("01");
    dialogs().answer(MsgResult::Yes);
    w->cmdSave->click();
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExamID = '4002' AND Form = 'P'"), 1);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExamSpecimen", "LabExamID = '4002' AND SpecimenID = '01' AND IsDefault = 1"), 1);
    EXPECT_EQ(w->tvwProfEntry->topLevelItem(0)->childCount(), 2);
    EXPECT_FALSE(w->fraClassification->isEnabled());
}

}  // namespace
