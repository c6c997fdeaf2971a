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
