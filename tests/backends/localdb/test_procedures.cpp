// The procedure files that the program's parts add: each one is well-formed and compiles against the
// schema.
#include "backends/localdb/localdb.h"
#include "backends/localdb/registry.h"
#include "tests/backends/localdb/printers.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

using platform::DatabaseError;

namespace {

TEST(ProcedureFiles, EachHasItsParameterLineAndCompiles) {
    auto conn = support::freshDatabase();
    // The tests' own procedure file writes to their scratch table.
    conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbScratch (Code varchar(20), Name varchar(50))"));
    const QStringList keys = localdb::detail::sqlProcedureKeys();
    EXPECT_FALSE(keys.isEmpty());
    for (const QString& key : keys) {
        const auto proc = localdb::detail::findSqlProcedure(key);
        ASSERT_TRUE(proc.has_value());
        EXPECT_TRUE(proc->error.isEmpty()) << proc->error.toStdString();
        for (const QString& p : proc->parameters) EXPECT_TRUE(p.startsWith(u'@')) << key.toStdString() << ": " << p.toStdString();
        QVariantList nulls;
        for (int i = 0; i < 99; ++i) nulls << QVariant();
        for (const QString& stmt : localdb::detail::splitScript(proc->body)) {
            try {
                conn->queryNative(QStringLiteral("EXPLAIN ") + stmt, nulls);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << key.toStdString() << ": " << e.description().toStdString();
            }
        }
    }
}

TEST(ProcedureFiles, UnregisteredUserFunctionReadsAsTheServerSaysIt) {
    auto conn = support::freshDatabase();
    try {
        conn->query(QStringLiteral("select Laboratory.dbo.fn_NobodyWroteThis(?) as x"), {1});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Cannot find either column \"dbo\" or the user-defined function or aggregate "
                                   "\"laboratory.dbo.fn_nobodywrotethis\", or the name is ambiguous.");
    }
}

}  // namespace

namespace {

// A parameter declared with a default may be left out, as on the server.
TEST(ProcedureFiles, ParametersWithDefaultsMayBeLeftOut) {
    auto conn = support::freshDatabase();
    EXPECT_NO_THROW(conn->call(QStringLiteral("Laboratory..Lab_MarkUpOptions_KQZLH"), {"0"}));
    try {
        conn->call(QStringLiteral("Laboratory..Lab_MarkUpOptions_KQZLH"));
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Procedure or function 'Lab_MarkUpOptions_KQZLH' expects parameter '@Mode', which was not supplied.");
    }
}

}  // namespace

namespace {

// The age the shared services ask the server for: whole years between two dates, whichever way the
// dates reach it (stored text, typed text, bound dates, the server clock).
TEST(SharedFunctions, AgeIsWholeYearsFromAnyDateForm) {
    auto conn = support::freshDatabase();  // the clock stands at 2026-12-07 09:30
    struct Case {
        QVariant born;
        QVariant at;
        QVariant age;
    };
    const Case cases[] = {
        {"2000-12-08", "2026-12-07", "25"},
        {"2000-12-07 23:59:59", "2026-12-07 00:00:00", "26"},
        {"12/07/2000", QVariant(), QVariant()},
        {QDate(2000, 12, 7), QDateTime(QDate(2026, 12, 7), QTime(9, 30)), "26"},
        {"12/8/2000", "2026-12-07T10:00:00", "25"},
        {"2030-01-01", "2026-12-07", "0"},
        {"not a date", "2026-12-07", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.born.toString().toStdString());
        const platform::Recordset rs =
            conn->query(QStringLiteral("Select Laboratory.dbo.fn_LabComputeAge (?,?) as Age"), {c.born, c.at});
        EXPECT_EQ(rs.value("Age"), c.age) << rs.text("Age").toStdString();
    }
    EXPECT_EQ(conn->query(QStringLiteral("select fn_LabComputeAge(?, getdate()) as Age"), {"12/07/2000"}).text("Age"), "26");
}

}  // namespace
