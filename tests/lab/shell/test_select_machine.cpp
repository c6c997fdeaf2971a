// The instrument choice: the section's instruments, the choice kept in the registry and named on
// the main window.
#include "shell_fixture.h"

#include "lab/shell/admin/frmSelectMachine.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

namespace shelltest {
namespace {

using lab::frmSelectMachine;

// Replaces the fixture's connection with the demo database before signing in with the letter "A",
// so the instrument lists below come from the demo data.
class SelectMachineTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        conn = support::demoDatabase();
        signIn({QStringLiteral("A")});
    }
    // The application name is the part that varies here, with section and key fixed, so each
    // stored value is read by passing its own name, such as TalvorInstrumentID.
    QString stored(const char* app) {
        return platform.registry().getSetting(QString::fromLatin1(app), "Laboratory", "LabMachineInterface");
    }
};

TEST_F(SelectMachineTest, TheChosenInstrumentIsKeptAndNamedOnTheMainWindow) {
    frmLABMain& main = loadMain();
    frmSelectMachine& w = frmSelectMachine::instance();
    struct Case {
        const char* section;
        int rows;
    } cases[] = {{"HEMA", 2}, {"", 6}, {"NONE", 0}};
    for (const Case& c : cases) {
        w.wSectionID = QString::fromLatin1(c.section);
        platform.dialogs().clearMessages();
        w.Form_Load();
        EXPECT_EQ(w.msfgSearch->rowCount(), c.rows) << c.section;
        EXPECT_EQ(platform.dialogs().shown("No Instrument Found"), c.rows == 0) << c.section;
        // Loading the form alone never sets OK.
        EXPECT_FALSE(w.OK);
    }
    w.wSectionID = QStringLiteral("HEMA");
    w.Form_Load();
    // Cancelling leaves OK false and stores no instrument.
    w.cmdCancel_Click();
    EXPECT_FALSE(w.OK);
    EXPECT_TRUE(stored("TalvorInstrumentID").isEmpty());

    w.Form_Load();
    // Row 1 is the second HEMA row, the one expected to hold HA01.
    w.msfgSearch->selectRow(1);
    w.cmdOK_Click();
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(stored("TalvorInstrumentID"), "HA01");
    EXPECT_EQ(stored("TalvorInstrumentName"), "HEMATOLOGY ANALYZER 5-PART");
    // The main window's label joins the stored id and name with " - ".
    EXPECT_EQ(main.Label1->text(), "Instrument Name: HA01 - HEMATOLOGY ANALYZER 5-PART");
}

// A worklist that records what it was given.
struct FakeWorklist : platform::Worklist {
    // Points at the factory's log, so every worklist it creates writes into one list that the test
    // reads after the call.
    QStringList* log;
    explicit FakeWorklist(QStringList* l) : log(l) {}
    void setSupervisorId(const QString& c) override { *log << QStringLiteral("supervisor ") + c; }
    void setEmployeecode(const QString& c) override { *log << QStringLiteral("employee ") + c; }
    void setEmployeeName(const QString&) override {}
    void setClerk(bool) override {}
    void Show_Worklist() override { *log << QStringLiteral("shown"); }
};
// Hands out FakeWorklists that share the factory's log; the log lives in the factory so it
// outlasts each worklist.
struct WorklistFactory : FakeFactory {
    QStringList log;
    std::unique_ptr<platform::Worklist> createWorklist() override { return std::make_unique<FakeWorklist>(&log); }
};

TEST_F(SelectMachineTest, TheWorklistKeyPassesAsSupervisorOnlyWhoPassedTheLastPrompt) {
    auto worklists = std::make_shared<WorklistFactory>();
    frmLABMain& main = loadMain();
    // Set after the main window is loaded; the key is expected to take this factory when it is
    // triggered.
    lab::G().components = worklists;
    QAction* key = main.findChild<QAction*>(QStringLiteral("mnuWorklist"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    // rights->valid stands for the result of the last rights prompt: false passes an empty
    // supervisor code, true passes ADMIN, and in both cases employee MT01 follows and the worklist
    // is shown.
    for (bool passed : {false, true}) {
        rights->valid = passed;
        worklists->log.clear();
        key->trigger();
        EXPECT_EQ(worklists->log, (QStringList{passed ? "supervisor ADMIN" : "supervisor ", "employee MT01", "shown"}));
    }
}

}  // namespace
}  // namespace shelltest
