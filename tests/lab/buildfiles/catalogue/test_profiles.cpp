// The profiles and instrument order build files against the stand-in, on the program's entry grid.
#include "backends/qtui/qt_entry_grid.h"
#include "lab/buildfiles/catalogue/frmBuildInstrumentValues.h"
#include "lab/buildfiles/catalogue/frmBuildLabProfile.h"
#include "lab/buildfiles/catalogue/frmBuildLabSection.h"
#include "lab/pricing/pricing.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using platform::MsgResult;

namespace {

class ProfilesTest : public cataloguetest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        qtui::QtEntryGrid::install();
        QVector<QVariantList> exams{{"2003", "LIPID PROFILE", "CHEM", "C", "Active"}};
        for (int i = 1; i <= 45; ++i)
            exams.push_back({QString::number(3000 + i), QStringLiteral("MEMBER %1").arg(i), "CHEM", "", "Active"});
        support::insertRows(conn, "Build_File.tbCoLabExam", {"LabExamID", "LabExam", "SectionID", "Form", "Status"}, exams);
        support::insertRow(conn, "Build_File.tbCoLabSpecimen", {{"SpecimenID", "02"}, {"Specimen", "SERUM"}});
        QVector<QVariantList> members;
        for (int i = 1; i <= 40; ++i) members.push_back({"2003", QString::number(3000 + i), i, i % 2 ? "02" : ""});
        support::insertRows(conn, "Build_File.tbCoLabProfile", {"ExamID", "ItemID", "LineNo", "SpecimenID"}, members);
    }
    // Counts the stored lines of one profile, whatever their LineNo.
    int stored(const QString& profile) { return support::rowCount(conn, "Build_File.tbCoLabProfile", "ExamID = ?", {profile}); }
};

// All 40 lines load, and grid row 41 is empty. One member is then added at row 41 and row 10 is
// cleared. The save packs the lines: still 40 rows, with 3010 gone, 3011 moved to LineNo 10 and
// 3041 stored as LineNo 40.
TEST_F(ProfilesTest, AProfileOfFortyMembersLoadsAndSavesWhole) {
    lab::frmBuildLabProfile w;
    granted(&w);
    support::showAsMenuWindow(w);
    ASSERT_EQ(w.grdFormats->rowCount(), 1);
    EXPECT_EQ(w.txtFormatID->text(), "2003");
    EXPECT_TRUE(w.optForm[0]->isChecked());
    platform::EntryGrid& g = w.members().grid();
    EXPECT_EQ(g.Get_CellText(40, 1), "3040");
    EXPECT_EQ(g.Get_CellText(36, 2), "MEMBER 36");
    EXPECT_EQ(g.Get_CellText(39, 4), "SERUM");
    EXPECT_EQ(g.Get_CellText(41, 1), "");

    w.cmdEdit2->click();
    g.setCellText(41, 1, "3041");  // one more at the end
    g.setCellText(10, 1, "");      // and a gap: the lines after it are still members
    w.cmdSave2->click();
    EXPECT_EQ(dialogs().lastMessage().prompt, "Profile Successfully Saved!");
    EXPECT_EQ(stored("2003"), 40);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabProfile", "ExamID = '2003' AND ItemID = '3041' AND LineNo = 40"), 1);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabProfile", "ExamID = '2003' AND ItemID = '3010'"), 0);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabProfile", "ExamID = '2003' AND ItemID = '3011' AND LineNo = 10"), 1);
    EXPECT_EQ(support::loggedCalls(conn, "LAB_AddProfileEntry").last().params,
              (QVariantList{"2003", "3041", "40", "", "MT01"}));

    // Charge posting expands the profile into what was saved.
    const platform::Recordset expanded = conn->call("laboratory..lab_getprofile", {"2003"});
    EXPECT_EQ(expanded.recordCount(), 40);
}

TEST_F(ProfilesTest, AFailureAtAnyCommandOfSaveDetailsLeavesTheStoredListAsItWas) {
    lab::frmBuildLabProfile w;
    granted(&w);
    support::showAsMenuWindow(w);
    // 1 + 1 + 40 + 1 = 43 commands for a 40-line save. Each is failed once in the loop below.
    const int commands = 1 + 1 + 40 + 1;  // begin, delete, the members, commit
    // Each round puts 3045 on row 2 and fails command n. Afterwards the error must show, 40 lines
    // must still be stored, and 3002, which the edit replaced, must still be among them.
    for (int n = 1; n <= commands; ++n) {
        w.cmdEdit2->click();
        w.members().grid().setCellText(2, 1, "3045");
        conn->failCommand(n, "lost connection");
        w.cmdSave2->click();
        EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("lost connection")) << n;
        EXPECT_EQ(stored("2003"), 40) << n;
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabProfile", "ItemID = '3002'"), 1) << n;
    }
}

// A new header for 3044 is saved with optForm[2] checked and Active unchecked. LAB_AddProfile is
// expected to get (3044, "", K, 0), and the exam row is expected to hold Form K and Status I. The
// list then has 2 rows and the profile list frame is enabled again.
TEST_F(ProfilesTest, TheHeaderIsSavedWithItsKindAndActiveFlag) {
    lab::frmBuildLabProfile w;
    granted(&w);
    support::showAsMenuWindow(w);
    w.cmdAdd->click();
    EXPECT_TRUE(w.fraFormat->isEnabled());
    EXPECT_FALSE(w.fraProfileList->isEnabled());
    pickExam("3044", "MEMBER 44");
    w.cmdSearchExam->click();
    w.optForm[2]->setChecked(true);
    w.chkActive->setChecked(false);
    dialogs().answer(MsgResult::Yes);
    w.cmdSave->click();
    EXPECT_EQ(support::loggedCalls(conn, "LAB_AddProfile").last().params, (QVariantList{"3044", "", "K", "0"}));
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbCoLabExam", "LabExamID = '3044' AND Form = 'K' AND Status = 'I'"), 1);
    EXPECT_EQ(w.grdFormats->rowCount(), 2);
    EXPECT_TRUE(w.fraProfileList->isEnabled());
    lab::clsLoadExam exam(conn);
    exam.LoadExam("3044");
    EXPECT_EQ(exam.Form(), "K");

    // Line removal renumbers every line.
    w.grdFormats->setCurrentCell(0, 0);  // by name: LIPID PROFILE first
    w.grdFormats_Click();
    ASSERT_EQ(w.txtFormatID->text(), "2003");
    platform::EntryGrid& g = w.members().grid();
    g.setRow(2);
    w.cmdEdit2->click();
    w.cmdDeleteExam->click();
    // Deleting row 2 (3002) moves 3003 up to row 2. Column 0 holds the line number, and it is
    // rewritten on every row, down to row 45.
    EXPECT_EQ(g.Get_CellText(2, 1), "3003");
    EXPECT_EQ(g.Get_CellText(2, 0), "2");
    EXPECT_EQ(g.Get_CellText(45, 0), "45");
}

// Adds instrument CA01 in section CHEM so the instrument list has exactly one entry. A newly added
// instrument shows an empty order, and clicking the profile list loads the profile's 40 members.
// The first save stores 40 rows for 2003/CA01, and the second save, with one line removed,
// replaces them with 39. Checking Manual shows MANUAL and an empty grid, and Add then shows the 39
// stored lines, 3002 to 3040.
TEST_F(ProfilesTest, AnInstrumentOrderIsSavedWholeAndReloadsForItsInstrument) {
    support::insertRow(conn, "Laboratory.tbLabInstrumentname",
                       {{"Code", "CA01"}, {"Description", "CHEMISTRY ANALYZER"}, {"SectionID", "CHEM"}});
    lab::frmBuildInstrumentValues w;
    granted(&w);
    support::showAsMenuWindow(w);
    EXPECT_EQ(w.txtProfileName->text(), "LIPID PROFILE");
    ASSERT_EQ(w.cboInstrument->count(), 1);
    w.cmdEdit2->click();
    w.cmdAddInstrument->click();
    EXPECT_EQ(w.txtInstrumentName->text(), "CA01");
    EXPECT_EQ(w.members().grid().Get_CellText(1, 1), "") << "nothing stored for the instrument yet";
    w.grdFormats_Click();  // the profile's own list
    EXPECT_EQ(w.members().grid().Get_CellText(40, 1), "3040");
    w.cmdSave2->click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabInstrumentValues", "ProfileID = '2003' AND InstrumentID = 'CA01'"), 40);

    // A shorter order replaces the longer one.
    w.cmdEdit2->click();
    w.members().grid().setRow(1);
    w.cmdDeleteExam->click();
    w.cmdSave2->click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabInstrumentValues", "ProfileID = '2003' AND InstrumentID = 'CA01'"), 39);
    w.cmdEdit2->click();  // the instrument is chosen while the member frame is open
    w.chkManual->setChecked(true);
    EXPECT_EQ(w.txtInstrumentName->text(), "MANUAL");
    EXPECT_EQ(w.members().grid().Get_CellText(1, 1), "");
    w.cmdAddInstrument->click();
    EXPECT_EQ(w.members().grid().Get_CellText(1, 1), "3002");
    EXPECT_EQ(w.members().grid().Get_CellText(39, 1), "3040");

    // A failure part-way keeps the stored order.
    w.members().grid().setRow(1);
    w.cmdDeleteExam->click();
    // The order now has 38 lines, so its save is 40 commands; failing command 20 lands among the
    // line writes.
    conn->failCommand(20, "timeout");
    w.cmdSave2->click();
    EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("timeout"));
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabInstrumentValues", "ProfileID = '2003' AND InstrumentID = 'CA01'"), 39);
}

// The instrument order's save fails at each of its commands in turn (begin, one line each, commit):
// every time the stored order is the one before, line for line.
TEST_F(ProfilesTest, AFailureAtEachCommandOfTheInstrumentOrderSaveKeepsTheStoredOrder) {
    support::insertRow(conn, "Laboratory.tbLabInstrumentname",
                       {{"Code", "CA01"}, {"Description", "CHEMISTRY ANALYZER"}, {"SectionID", "CHEM"}});
    lab::frmBuildInstrumentValues w;
    granted(&w);
    support::showAsMenuWindow(w);
    w.cmdEdit2->click();
    w.cmdAddInstrument->click();
    w.grdFormats_Click();
    w.cmdSave2->click();
    // Reads the stored lines as "Counter:ExamID" in Counter order. Comparing these lists catches a
    // change of order as well as a change of count.
    auto storedOrder = [&] {
        QStringList order;
        platform::Recordset rows = conn->queryNative(
            "SELECT Counter, ExamID FROM Laboratory.tbLabInstrumentValues WHERE ProfileID = '2003' AND InstrumentID = 'CA01' "
            "ORDER BY Counter");
        for (; !rows.eof(); rows.moveNext()) order << rows.text(0) + ":" + rows.text(1);
        return order;
    };
    const QStringList before = storedOrder();
    ASSERT_EQ(before.size(), 40);

    // The order to save: the first line taken away, 39 lines.
    w.cmdEdit2->click();
    w.members().grid().setRow(1);
    w.cmdDeleteExam->click();
    const int lines = 39;
    // 39 line writes plus begin and commit gives 41 commands.
    const int commands = lines + 2;
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        w.cmdEdit2->click();
        // Clears earlier messages so lastMessage can only come from this round's save.
        dialogs().clearMessages();
        conn->failCommand(n, QStringLiteral("timeout"));
        w.cmdSave2->click();
        EXPECT_TRUE(dialogs().lastMessage().prompt.startsWith("timeout"));
        EXPECT_EQ(storedOrder(), before);
        // No transaction may be left open after the failed save.
        EXPECT_FALSE(conn->inTransaction());
    }
    // The same save without a failure takes exactly those commands, and stores the 39 lines.
    w.cmdEdit2->click();
    conn->clearCommandLog();
    w.cmdSave2->click();
    // The 1-based position of the first Commit in the log. If it equals 41, the failure loop above
    // covered every command of this save.
    int commitAt = 0;
    for (int i = 0; i < conn->commandLog().size() && !commitAt; ++i)
        if (conn->commandLog()[i].kind == localdb::CommandLogEntry::Kind::Commit) commitAt = i + 1;
    EXPECT_EQ(commitAt, commands) << "the loop above failed every command of the save";
    EXPECT_EQ(storedOrder().size(), lines);
    // Counter 1 now holds 3002, since 3001 was the line taken away.
    EXPECT_EQ(storedOrder().value(0), "1:3002");
}

}  // namespace

namespace {

// Between two entries (Delete Exam off) Esc closes the profile windows, as it closes every other
// build file; while the cancel button can be pressed, Esc presses it: the sections' Cancel, which is
// never off, takes every Esc.
TEST_F(ProfilesTest, EscBetweenTwoEntriesClosesTheWindow) {
    // Activates the window, sends Esc to its focus widget (or to the window if nothing has focus),
    // and returns whether the window is still shown.
    auto escape = [](QWidget* w) {
        QApplication::setActiveWindow(w);
        cataloguetest::pressKey(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        return w->isVisible();
    };
    lab::frmBuildLabProfile profiles;
    granted(&profiles);
    support::showAsMenuWindow(profiles);
    // Delete Exam being disabled is what puts the window between two entries.
    ASSERT_FALSE(profiles.cmdDeleteExam->isEnabled());
    EXPECT_FALSE(escape(&profiles)) << "profiles";
    lab::frmBuildInstrumentValues instruments;
    granted(&instruments);
    support::showAsMenuWindow(instruments);
    ASSERT_FALSE(instruments.cmdDeleteExam->isEnabled());
    EXPECT_FALSE(escape(&instruments)) << "instrument values";
    lab::frmBuildLabSection sections;
    granted(&sections);
    support::showAsMenuWindow(sections);
    // The sections window has an entry open after Add. There, Esc must keep the window open and
    // cancel the entry, turning Save off and Add back on.
    sections.cmdAddFormat->click();
    ASSERT_TRUE(sections.cmdSaveFormat->isEnabled());
    EXPECT_TRUE(escape(&sections));
    EXPECT_FALSE(sections.cmdSaveFormat->isEnabled()) << "Esc cancelled the entry";
    EXPECT_TRUE(sections.cmdAddFormat->isEnabled());
}

}  // namespace
