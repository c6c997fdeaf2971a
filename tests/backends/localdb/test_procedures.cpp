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
