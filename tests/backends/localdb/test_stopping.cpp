// Stopping a command: a report's reading that its user cancels from the window's thread, the limit on
// a report's running time wherever SQLite spends it, and a second connection opened on the thread that
// reads a report while the first goes on with its work.
#include "backends/localdb/localdb.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

using localdb::LocalConnection;
using platform::DatabaseError;

namespace {

const QString kCancelled = QStringLiteral("The command was cancelled.");
const QString kOverOneSecond = QStringLiteral(
    "The command ran for longer than the 1 seconds a command may take, and was stopped. Choose a shorter period or "
    "fewer rows, then try again.");

// The read the test stops has begun (set by fn_TestReadBegins on its first row), and the stop was asked
// for (set by the test), which that first row waits for: the stop comes while the statement runs.
std::atomic<bool> readBegun{false};
std::atomic<bool> stopAsked{false};

const bool stopFunctionsRegistered = [] {
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_TestReadBegins"), 1,
                                    [](LocalConnection&, const QVariantList& a) {
                                        if (!readBegun.exchange(true)) {
                                            readBegun.notify_all();
                                            stopAsked.wait(false);
                                        }
                                        return a[0];
                                    });
    // Counts the rows of tbStopScratch joined with itself `@Ways` times: a report procedure's long read.
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_TestCountJoined"), {QStringLiteral("@Ways")},
                                     [](LocalConnection& c, const QVariantList& args) {
                                         QStringList tables;
                                         for (int i = 0; i < args[0].toInt(); ++i)
                                             tables << QStringLiteral("Laboratory.tbStopScratch t%1").arg(i);
                                         return c.queryNative(QStringLiteral("SELECT count(*) AS n FROM ") + tables.join(u','));
                                     });
    return true;
}();

// `rows` rows in a table of the test's own.
void makeStopScratch(LocalConnection& c, int rows) {
    c.execNative(QStringLiteral("CREATE TABLE Laboratory.tbStopScratch (Code varchar(20))"));
    c.execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                                "INSERT INTO Laboratory.tbStopScratch (Code) SELECT 'S' || i FROM n"),
                 {rows});
}

// The description of the failure of `command`, or a note that it did not fail; `kind` gets its kind.
QString failureOf(const std::function<void()>& command, DatabaseError::Kind* kind = nullptr) {
    try {
        command();
    } catch (const DatabaseError& e) {
        if (kind) *kind = e.kind();
        return e.description();
    }
    return QStringLiteral("(it did not fail)");
}

// The window's thread cancels the report's reading while SQLite runs it: it stops at once with the
// cancel's words (the limit is far off), and so does everything asked of the connection afterwards,
// a cursor opened before the stop included.
TEST(LocalDbStops, AnInterruptFromAnotherThreadStopsTheReadAndEveryLaterCommand) {
    auto conn = support::freshDatabase();
    makeStopScratch(*conn, 300);
    conn->setCommandTimeout(600);
    readBegun = false;
    stopAsked = false;
    auto openedBefore = conn->openReadOnlyCursor(QStringLiteral("SELECT Code FROM Laboratory..tbStopScratch"));
    ASSERT_TRUE(openedBefore->next());
    auto reading = conn->openReadOnlyCursor(QStringLiteral(
        "SELECT count(*) AS n FROM Laboratory..tbStopScratch a, Laboratory..tbStopScratch b "
        "WHERE Laboratory.dbo.fn_TestReadBegins(b.Code) IS NOT NULL"));
    std::thread window([&] {
        readBegun.wait(false);
        conn->interrupt();
        stopAsked = true;
        stopAsked.notify_all();
    });
    DatabaseError::Kind kind = DatabaseError::Kind::OverTime;
    const QString stopped = failureOf([&] { reading->next(); }, &kind);
    window.join();
    EXPECT_EQ(stopped, kCancelled);
    EXPECT_EQ(kind, DatabaseError::Kind::Command);  // a cancel is no running out of time

    const std::vector<std::pair<const char*, std::function<void()>>> later = {
        {"cursor opened before", [&] { openedBefore->next(); }},
        {"report read", [&] { conn->openReadOnlyCursor(QStringLiteral("SELECT 1 AS n"))->next(); }},
        {"query", [&] { conn->query(QStringLiteral("SELECT count(*) FROM Laboratory..tbStopScratch")); }},
        {"execute", [&] { conn->execute(QStringLiteral("DELETE FROM Laboratory..tbStopScratch")); }},
        {"report procedure", [&] { conn->callForReport(QStringLiteral("Lab_TestCountJoined"), {1}); }},
        {"transaction", [&] { conn->beginTrans(); }},
    };
    for (const auto& [name, command] : later) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf(command), kCancelled);
    }
    // Nothing of what was refused ran.
    EXPECT_EQ(conn->openAnother()->query(QStringLiteral("SELECT count(*) FROM Laboratory..tbStopScratch")).value(0).toInt(), 300);
}

// A user function runs statements of its own inside the report's: when the limit runs out inside
// one of them, the report still says that it ran too long, not SQLite's word for the stop. The
// function (the format code's look-up) reads a table of many rows for each row of a long join.
TEST(LocalDbStops, TheLimitStoppingAUserFunctionsStatementSaysSo) {
    auto conn = support::freshDatabase();
    conn->execNative(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO Laboratory.tbLab_BuildFormFormats (Code, ValueType, FormType, Description) "
        "SELECT i, 'V', 'F', 'Format ' || i FROM n"));
    conn->setCommandTimeout(1);
    auto report = conn->openReadOnlyCursor(QStringLiteral(
        "SELECT Laboratory.dbo.fn_LabGetFormatCode('none', a.FormType) AS Code "
        "FROM Laboratory..tbLab_BuildFormFormats a, Laboratory..tbLab_BuildFormFormats b ORDER BY a.Code, b.Code"));
    DatabaseError::Kind kind = DatabaseError::Kind::Command;
    EXPECT_EQ(failureOf(
                  [&] {
                      while (report->next()) {
                      }
                  },
                  &kind),
              kOverOneSecond);
    // Of its kind, for a caller who can tell its user better what to do than choose another period.
    EXPECT_EQ(kind, DatabaseError::Kind::OverTime);
    // The limit was this command's: the next one reads.
    EXPECT_EQ(conn->queryReadOnly(QStringLiteral("SELECT Laboratory.dbo.fn_LabGetFormatCode('V', 'F') AS Code")).value(0).toInt(), 1);
}

// A procedure a report calls runs under the same limit as a report's statement, with the same
// message; the connection then goes on, and a report procedure that is quick answers as before.
TEST(LocalDbStops, AReportProcedureIsStoppedAtTheCommandTimeout) {
    auto conn = support::freshDatabase();
    makeStopScratch(*conn, 1000);
    conn->setCommandTimeout(1);
    DatabaseError::Kind kind = DatabaseError::Kind::Command;
    EXPECT_EQ(failureOf([&] { conn->callForReport(QStringLiteral("Laboratory..Lab_TestCountJoined"), {3}); }, &kind),
              kOverOneSecond);
    EXPECT_EQ(kind, DatabaseError::Kind::OverTime);
    EXPECT_EQ(conn->callForReport(QStringLiteral("Laboratory..Lab_TestCountJoined"), {1}).value(0).toInt(), 1000);
    const platform::Recordset form =
        conn->callForReport(QStringLiteral("Laboratory..Lab_Report_HistopathRequestForm"), {"0", "none"});
    EXPECT_EQ(form.fieldNames(), QStringList({"Part", "Item", "Line"}));
    // call() itself has no such limit: the program's own procedures run as long as the server lets them.
    EXPECT_EQ(conn->call(QStringLiteral("Laboratory..Lab_TestCountJoined"), {2}).value(0).toInt(), 1000 * 1000);
}

// The thread that reads a report opens its own connection while the window's thread goes on with
// commands on the first; each works, and the new one reads what the first had committed. In a data
// folder (the program's) and in memory (the tests').
TEST(LocalDbStops, AnotherConnectionOpensOnAnotherThreadWhileTheFirstWorks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& folder : {dir.path(), QString()}) {
        SCOPED_TRACE(folder.isEmpty() ? "memory" : "folder");
        auto conn = folder.isEmpty() ? support::freshDatabase() : LocalConnection::open({folder});
        makeStopScratch(*conn, 5);
        std::atomic<bool> done{false};
        int seen = -1;
        QString failure;
        std::thread reader([&] {
            try {
                for (int i = 0; i < 20; ++i) {
                    std::unique_ptr<platform::Connection> other = conn->openAnother();
                    auto cursor = other->openReadOnlyCursor(
                        QStringLiteral("SELECT count(*) AS n FROM Laboratory..tbStopScratch WHERE Code LIKE 'S%'"));
                    if (cursor->next()) seen = cursor->value(0).toInt();
                }
            } catch (const DatabaseError& e) {
                failure = e.description();
            }
            done = true;
        });
        int written = 0;
        while (!done) {
            conn->execute(QStringLiteral("INSERT INTO Laboratory..tbStopScratch (Code) VALUES (?)"), {QStringLiteral("M%1").arg(written)});
            ++written;
            conn->query(QStringLiteral("SELECT count(*) FROM Laboratory..tbStopScratch"));
        }
        reader.join();
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(seen, 5);
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbStopScratch"), QStringLiteral("Code LIKE 'M%'")), written);
        conn->close();
    }
}

}  // namespace
