// The ward communication window once the program has lost its locks on the data folder's file
// (something in it opened the file outside the database): its charge and its revoke are refused
// until the program is started again, and each says so in the database's own words, not as "Error
// encountered while saving data!" or "No order to revoke."; the ward's request stays pending.
#include "tests/lab/communications/comm_fixture.h"
#include "tests/support/lost_locks.h"


namespace commtest {
namespace {

using platform::MsgResult;

class CommOnLostLocks : public CommWindowTest {
protected:
    // The demo hospital in a data folder's file, as the running program has it.
    std::shared_ptr<localdb::LocalConnection> openDatabase() override { return data.open(); }
    support::DataFolder data;
};

// The request opened while the program still held its locks; then the locks are lost, and the
// user revokes an order, then charges the request.
TEST_F(CommOnLostLocks, TheChargeAndTheRevokeSayToStartAgain) {
    if (!data.locksHeld()) GTEST_SKIP() << "this system does not list the process's locks";
    const int masters = support::rowCount(conn, "Laboratory.tbLabMaster");
    open("2612015", "MED");
    ASSERT_EQ(w().requestCount(), 3) << platform.dialogs().prompts().join(" | ").toStdString();
    data.loseLocks();
    ASSERT_FALSE(data.locksHeld());
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"Revoke",
         [&] {
             w().grdInput->setRow(1);
             platform.dialogs().answer(MsgResult::Yes);  // "Revoke selected order?"
             w().Revoke();
         }},
        {"Charge && Print", [&] { w().cmdPrint->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.dialogs().clearMessages();
        c.press();
        const QStringList said = platform.dialogs().prompts();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.last().startsWith(QStringLiteral("This save was not made: the database file")))
            << said.join(" | ").toStdString();
        EXPECT_TRUE(said.last().endsWith(QStringLiteral("Close the program and start it again, then save again.")));
        EXPECT_FALSE(platform.dialogs().shown("successfully saved"));
        EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//-");
        EXPECT_TRUE(reportsOpened().isEmpty());
    }
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), masters);
}

}  // namespace
}  // namespace commtest

namespace commtest {
namespace {

// The charge commits, then the staging of its print-outs is refused until the program is started
// again: the user reads that the request is charged under its slip and what did not happen, never
// to save again (that would charge twice) nor that all was saved. Both tables, each way to charge.
TEST_F(CommWindowTest, PrintOutsRefusedAfterTheChargeSayWhatStands) {
    const auto documentsCommit = [&] {
        // The last commit of the charge: its print-outs' staging, after the charge itself.
        int last = 0;
        for (int i = 0; i < conn->commandLog().size(); ++i)
            if (conn->commandLog()[i].kind == localdb::CommandLogEntry::Kind::Commit) last = i + 1;
        return last;
    };
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "added exams" : "requested exams");
        const auto charge = [&](int failAt) {
            open("2612015", "MED");
            if (added) w().cmdAdd->click();
            conn->clearCommandLog();
            if (failAt > 0)
                conn->failCommand(failAt, QStringLiteral("This save was not made: the database file \"Hospital.db\" was "
                                                         "opened outside the database. Close the program and start it "
                                                         "again, then save again."),
                                  platform::DatabaseError::Kind::RestartNeeded);
            platform.dialogs().clearMessages();
            w().cmdPrint->click();
        };
        charge(0);
        const int at = documentsCommit();
        ASSERT_GT(at, 0);
        TearDown();
        SetUp();
        charge(at);
        const QString slip = w().chargeSlipNo();
        ASSERT_FALSE(slip.isEmpty());
        EXPECT_GT(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {slip}), 0);
        EXPECT_EQ(nurse("RQ2612-0101", "1001"), "P/" + slip + "/-");
        const QStringList said = platform.dialogs().prompts();
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("The request is charged under charge slip ") + slip + ","))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("could not be prepared for printing"))) << said[0].toStdString();
        EXPECT_TRUE(said[0].endsWith(QStringLiteral("Close the program and start it again."))) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("save again")));
        EXPECT_TRUE(reportsOpened().isEmpty());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace commtest
