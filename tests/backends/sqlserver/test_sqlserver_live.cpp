// Runs only where a SQL Server is configured (LAB_SQLSERVER_SERVER and friends); skipped otherwise.
#include "backends/sqlserver/sqlserver_connection.h"
#include "platform/money.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>

using platform::DatabaseError;
using sqlserver::SqlServerConnection;
using sqlserver::SqlServerSettings;

namespace {

// Copies the six LAB_SQLSERVER_ variables from the process into a FixedEnvironment and loads with
// no settings file. It returns nullptr only when no server is configured, so the tests skip. A
// configured server that cannot be reached throws from open() and fails the test.
std::unique_ptr<SqlServerConnection> openConfigured() {
    support::FixedEnvironment env;
    for (const char* name : {"LAB_SQLSERVER_SERVER", "LAB_SQLSERVER_PORT", "LAB_SQLSERVER_DATABASE", "LAB_SQLSERVER_USER",
                             "LAB_SQLSERVER_PASSWORD", "LAB_SQLSERVER_CREDENTIALS"})
        env.setVariable(name, qEnvironmentVariable(name));
    const SqlServerSettings settings = SqlServerSettings::load({}, env);
    if (!settings.configured()) return nullptr;
    return SqlServerConnection::open(settings);
}

}  // namespace

TEST(SqlServerLive, ValuesRoundTripAndProceduresGiveTheirLastResultSet) {
    auto c = openConfigured();
    if (!c) GTEST_SKIP() << "no SQL Server configured";

    const QDateTime when(QDate(2026, 12, 7), QTime(9, 30, 15));
    // A single SELECT echoes one bound value of each kind. The money cast exercises the text form
    // bindable() gives Money, and QVariant() binds a null.
    platform::Recordset rs = c->query("SELECT ? AS d, ? AS ts, ? AS b, ? AS bin, CAST(? AS money) AS m, ? AS n",
                                      {QDate(2026, 12, 7), when, true, QByteArray("\x01\x00\xff", 3),
                                       QVariant::fromValue(platform::Money::fromUnits(1234567)), QVariant()});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("d").toDate(), QDate(2026, 12, 7));
    EXPECT_EQ(rs.value("ts").toDateTime(), when);
    EXPECT_TRUE(rs.value("b").toBool());
    EXPECT_EQ(rs.value("bin").toByteArray(), QByteArray("\x01\x00\xff", 3));
    EXPECT_EQ(platform::Money::fromVariant(rs.value("m")), platform::Money::fromUnits(1234567));
    EXPECT_TRUE(rs.isNull("n"));

    // sp_executesql runs two SELECTs; call() keeps only the last result set, so "two" is there and
    // "one" is not.
    rs = c->call("sp_executesql", {QStringLiteral("SELECT 1 AS one; SELECT 2 AS two")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("two").toInt(), 2);

    try {
        // The description begins with the server's own words, with no driver prefix before them.
        c->call("Lab_NoSuchProcedure_h4", {1});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith("Could not find stored procedure")) << e.description().toStdString();
    }
}

// A procedure's rows stream on a connection of their own, past the row counts of what it did first;
// a procedure that gives two results with rows says so once the first is read.
TEST(SqlServerLive, AProceduresResultStreamsAndASecondResultIsAnError) {
    auto c = openConfigured();
    if (!c) GTEST_SKIP() << "no SQL Server configured";
    // With NOCOUNT off, the INSERT sends a row count before the rows; the cursor must pass it to
    // reach "n".
    auto rows = c->openCallCursor("sp_executesql", {QStringLiteral("SET NOCOUNT OFF; DECLARE @t TABLE (n int); "
                                                                   "INSERT @t VALUES (1), (2), (3); SELECT n FROM @t ORDER BY n")});
    EXPECT_EQ(rows->fieldNames(), QStringList{"n"});
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value("n").toInt(), 1);
    // The program's connection still answers while the cursor's rows are only partly read.
    EXPECT_EQ(c->query("SELECT 5 AS five").value("five").toInt(), 5);  // the program's connection goes on
    // After one row has been read, readAll() returns the remaining two.
    EXPECT_EQ(rows->readAll().recordCount(), 2);

    auto two = c->openCallCursor("sp_executesql", {QStringLiteral("SELECT 1 AS one; SELECT 2 AS two")});
    ASSERT_TRUE(two->next());
    // Once the first result's single row is read, the second result with rows makes next() throw.
    EXPECT_THROW(two->next(), DatabaseError);
}

TEST(SqlServerLive, TransactionsFollowTheServerAndASecondConnectionOpens) {
    auto c = openConfigured();
    if (!c) GTEST_SKIP() << "no SQL Server configured";
    c->beginTrans();
    // @@TRANCOUNT shows the server's own count, not the connection's idea of it.
    EXPECT_EQ(c->query("SELECT @@TRANCOUNT AS n").value("n").toInt(), 1);
    c->rollbackTrans();
    EXPECT_EQ(c->query("SELECT @@TRANCOUNT AS n").value("n").toInt(), 0);
    // No transaction is open after the rollback, so a commit is an error.
    EXPECT_THROW(c->commitTrans(), DatabaseError);

    // The second connection uses the same settings, so its description matches.
    auto other = c->openAnother();
    EXPECT_TRUE(other->isOpen());
    EXPECT_EQ(other->describe(), c->describe());
}

TEST(SqlServerLive, AFailedCommandLeavesNothingHalfWrittenAndATransactionTheServerEndedIsTold) {
    auto c = openConfigured();
    if (!c) GTEST_SKIP() << "no SQL Server configured";
    // A global temporary table outlives the prepared statement that makes it.
    const QString table = QStringLiteral("##lab_exam_%1").arg(QCoreApplication::applicationPid());
    c->execute(QStringLiteral("CREATE TABLE %1 (ExamID varchar(10))").arg(table));
    const auto count = [&] { return c->query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).value("n").toInt(); };
    // The INSERT succeeds and the division by zero then fails the batch.
    const QString failsPartWay = QStringLiteral("INSERT INTO %1 VALUES ('HALF'); SELECT 1/0 AS x").arg(table);

    // The batch's first row goes with it; the caller's row and transaction stay.
    c->beginTrans();
    c->execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table), {"KEPT"});
    EXPECT_THROW(c->call("sp_executesql", {failsPartWay}), DatabaseError);
    // Without XACT_ABORT the error leaves the transaction open; the count of 1 after commit shows
    // KEPT stayed and HALF did not.
    EXPECT_TRUE(c->inTransaction());
    c->commitTrans();
    EXPECT_EQ(count(), 1);

    // Under XACT_ABORT the same error rolls the whole transaction back on the server.
    c->execute("SET XACT_ABORT ON");
    c->beginTrans();
    c->execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table), {"LOST"});
    EXPECT_THROW(c->call("sp_executesql", {failsPartWay}), DatabaseError);
    EXPECT_FALSE(c->inTransaction());
    try {
        // The commit reports the ended transaction instead of claiming a save.
        c->commitTrans();
        ADD_FAILURE() << "a commit of an ended transaction succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith("The transaction was ended by the server: ")) << e.description().toStdString();
    }
    // Restores the setting, since it stays on this connection for later commands.
    c->execute("SET XACT_ABORT OFF");
    // Still 1: LOST went with the rolled-back transaction.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(c->query("SELECT @@TRANCOUNT AS n").value("n").toInt(), 0);
    c->execute(QStringLiteral("DROP TABLE %1").arg(table));
}
