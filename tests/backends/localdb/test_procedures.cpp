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

namespace {

// The name and prefix searches narrow by an index range before their LIKE decides: they find exactly
// what the LIKE alone finds, wildcards and case included.
TEST(PrefixSearches, FindWhatTheirLikeFinds) {
    auto conn = support::freshDatabase();
    const QVector<QVariantList> people = {{"H1", "SMITH", "JOHN"}, {"H2", "SMITHSON", "JANE"}, {"H3", "smith", "ann"},
                                          {"H4", "DELA CRUZ", "JUAN"}};
    support::insertRows(conn, QStringLiteral("Patient_Data.tbMaster"), {"HospNum", "LastName", "FirstName"}, people);
    for (const QVariantList& p : people)
        support::insertRow(conn, QStringLiteral("Patient_Data.tbPatient"),
                           {{"IDNum", p[0].toString() + "A"}, {"HospNum", p[0]}, {"AdmDate", support::fixedNow()}, {"RoomID", "101"}});
    support::insertRows(conn, QStringLiteral("Build_File.tbCoDoctor"), {"DoctorID", "LastName", "FirstName"},
                        {{"D1", "SANTOS", "ANA"}, {"SA9", "REYES", "JOSE"}, {"D3", "CRUZ", "SANTIAGO"}});

    struct Case {
        const char* procedure;
        QVariantList args;
        const char* found;  // the first column of the rows, in order
    } cases[] = {
        {"sp_Lab_Get_RefNum", {"5", "SMITH, J", ""}, "H1A"},
        {"sp_Lab_Get_RefNum", {"5", "smith", ""}, "H1A H2A H3A"},
        {"sp_Lab_Get_RefNum", {"5", "SMITH,", ""}, "H1A H3A"},
        {"sp_Lab_Get_RefNum", {"5", "SMI_H, A", ""}, "H3A"},
        {"sp_Lab_Get_RefNum", {"5", "%CRUZ", ""}, "H4A"},
        {"sp_Lab_Get_RefNum", {"5", "", ""}, "H4A H1A H2A H3A"},
        {"sp_Lab_Get_RefNum", {"5", "ZZ", ""}, ""},
        {"Lab_SearchDoctor", {"1", "sa"}, "SA9 D1"},
        {"Lab_SearchDoctor", {"1", "cruz"}, "D3"},
        {"Lab_SearchDoctor", {"1", "%IAGO"}, ""},
    };
    for (const Case& c : cases) {
        platform::Recordset rs = conn->call(QString::fromLatin1(c.procedure), c.args);
        QStringList found;
        for (; !rs.eof(); rs.moveNext()) found << rs.text(0);
        EXPECT_EQ(found.join(u' '), QString::fromLatin1(c.found)) << c.procedure << " " << c.args[1].toString().toStdString();
    }
}

}  // namespace
