// The stand-in connection: opening, binding, procedures, transactions, the command log and the fault
// hook.
#include "backends/localdb/localdb.h"
#include "backends/localdb/schema.h"
#include "platform/money.h"
#include "tests/support/localdb_fixture.h"
#include "tests/backends/localdb/printers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using localdb::CommandLogEntry;
using localdb::LocalConnection;
using platform::DatabaseError;

namespace {

// Values of every kind a user function may return; fn_TestSample(i) returns the i-th.
const QVariantList& samples() {
    static const QVariantList values = {QDate(2026, 2, 3),
                                        QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                                        QTime(3, 4, 5),
                                        QVariant::fromValue(platform::Money::parse("12.5").value()),
                                        true,
                                        QVariant::fromValue(ushort(7)),
                                        QVariant::fromValue(qulonglong(8)),
                                        QByteArray("\x00\x01", 2),
                                        QStringLiteral("text"),
                                        QVariant()};
    return values;
}

int rowsComputed = 0;

// A tiny table of our own, so that these tests do not depend on the hospital's tables.
void makeScratch(LocalConnection& c) {
    c.execNative(QStringLiteral("CREATE TABLE Laboratory.tbScratch (Code varchar(20) COLLATE NOCASE, Name varchar(50) "
                                "COLLATE NOCASE, Amount money, Stamp datetime, Flag bit, Pic image)"));
}

const bool registered = [] {
    // Stores its two arguments in tbScratch and returns what it stored, as a procedure would.
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_TestStoreScratch"), {"@Code", "@Name"},
                                     [](LocalConnection& c, const QVariantList& args) {
                                         c.execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Name) VALUES (?, ?)"),
                                                   args);
                                         return c.query(QStringLiteral("SELECT Code, Name FROM Laboratory..tbScratch WHERE Code = ?"),
                                                        {args[0]});
                                     });
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_TestFailsHalfway"), 1,
                                     [](LocalConnection& c, const QVariantList& args) -> platform::Recordset {
                                         c.execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES (?)"), args);
                                         throw DatabaseError(QStringLiteral("halfway"));
                                     });
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_TestTwice"), 1,
                                    [](LocalConnection&, const QVariantList& a) { return QVariant(a[0].toLongLong() * 2); });
    // Counts the rows SQLite computes.
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_TestCountRow"), 1,
                                    [](LocalConnection&, const QVariantList& a) { ++rowsComputed; return a[0]; });
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_TestSample"), 1,
                                    [](LocalConnection&, const QVariantList& a) { return samples().value(a[0].toInt()); });
    return true;
}();

class LocalDb : public ::testing::Test {
protected:
    void SetUp() override {
        conn = support::freshDatabase();
        makeScratch(*conn);
    }
    std::shared_ptr<LocalConnection> conn;
};

// One file holds every database, each a name-space of its tables that the program names as it always
// did (Laboratory..tbX, Billing.dbo.tbY).
TEST_F(LocalDb, EveryDatabaseIsANameSpaceOfTheOneFile) {
    platform::Recordset rs = conn->queryNative(QStringLiteral("PRAGMA database_list"));
    QStringList names;
    for (const auto& row : rs.rows()) names << row[1].toString();
    names.removeAll(QStringLiteral("temp"));
    EXPECT_EQ(names, QStringList{QStringLiteral("main")});
    for (const auto& schema : localdb::detail::schemas())
        for (const auto& table : schema.tables) {
            const QString tsql = QStringLiteral("select count(*) as n from %1.dbo.%2").arg(schema.database, table.name);
            EXPECT_NO_THROW(conn->query(tsql)) << tsql.toStdString();
        }
    EXPECT_EQ(conn->defaultDatabase(), QStringLiteral("LABORATORY"));
    EXPECT_EQ(conn->commandTimeout(), 120);
    EXPECT_TRUE(conn->createdNow());
}

TEST_F(LocalDb, UnqualifiedNamesFindLaboratoryTables) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbScratch"), {{"Code", "A1"}, {"Name", "first"}});
    EXPECT_EQ(conn->query(QStringLiteral("Select Name from tbScratch where Code = ?"), {"a1"}).text("name"), "first");
}

TEST_F(LocalDb, ValuesBindAndReadBackWithTheirTypes) {
    const QByteArray picture("\x00\x01\xff jpeg", 8);
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Amount, Stamp, Flag, Pic) VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("X"), QVariant::fromValue(platform::Money::parse("1234.5678").value()),
                   QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), true, picture});
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Stamp) VALUES (?, ?)"),
                  {QStringLiteral("Y"), QDate(2026, 2, 3)});
    platform::Recordset rs = conn->query(QStringLiteral("SELECT * FROM Laboratory..tbScratch ORDER BY Code"));
    EXPECT_EQ(platform::Money::fromVariant(rs.value("Amount")).toString(), "1234.5678");
    EXPECT_EQ(rs.value("Stamp").toString(), "2026-01-02 03:04:05");
    EXPECT_EQ(rs.value("Flag").toLongLong(), 1);
    EXPECT_EQ(rs.value("Pic").toByteArray(), picture);
    EXPECT_FALSE(rs.value("Name").isValid());
    EXPECT_TRUE(rs.isNull("Name"));
    rs.moveNext();
    EXPECT_EQ(rs.value("Stamp").toString(), "2026-02-03 00:00:00");
    EXPECT_EQ(rs.value("Stamp").toDateTime(), QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
}

// A user function's result is stored as the same value bound as a parameter would be.
TEST_F(LocalDb, AFunctionResultTakesTheFormOfABoundValue) {
    for (int i = 0; i < samples().size(); ++i) {
        SCOPED_TRACE(i);
        const platform::Recordset rs =
            conn->query(QStringLiteral("SELECT fn_TestSample(?) AS Returned, ? AS Bound"), {i, samples()[i]});
        EXPECT_EQ(rs.value("Returned").typeId(), rs.value("Bound").typeId());
        EXPECT_EQ(rs.value("Returned"), rs.value("Bound")) << rs.text("Returned").toStdString() << " vs "
                                                            << rs.text("Bound").toStdString();
    }
}

// A date column takes what the server's date columns take and refuses the rest when it is written,
// whether the value is bound, written in the statement or set by an update, instead of storing it
// and failing when it is read.
TEST_F(LocalDb, DateColumnsRefuseWhatIsNotADateWhenWritten) {
    const QString insert = QStringLiteral("INSERT INTO Build_File..tbCoHolidays (HolidayDate, HolidayName) VALUES (?, ?)");
    const QVariantList taken = {QDate(2026, 2, 3), QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)), QStringLiteral("2026-02-28"),
                                QStringLiteral("12/07/2026 2:05 PM"), QStringLiteral("1753-01-01"), QStringLiteral("")};
    for (const QVariant& v : taken)
        EXPECT_NO_THROW(conn->execute(insert, {v, "taken"})) << v.toString().toStdString();
    const QVariantList refused = {QStringLiteral("0000-00-00"), QStringLiteral("2026-02-30"), QStringLiteral("tomorrow"),
                                  QStringLiteral("1752-12-31"), QStringLiteral("10000-01-01"), QStringLiteral("12/32/2026"),
                                  QByteArray("\x01", 1)};
    for (const QVariant& v : refused) {
        EXPECT_THROW(conn->execute(insert, {v, "refused"}), DatabaseError) << v.toString().toStdString();
        EXPECT_THROW(conn->execute(QStringLiteral("UPDATE Build_File..tbCoHolidays SET HolidayDate = ?"), {v}), DatabaseError)
            << v.toString().toStdString();
    }
    try {
        conn->execute(QStringLiteral("INSERT INTO Build_File..tbCoHolidays (HolidayDate, HolidayName) VALUES ('tomorrow', 'x')"));
        ADD_FAILURE() << "'tomorrow' was stored";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Conversion failed when converting date and/or time from character string. "
                                   "(tbCoHolidays.HolidayDate)");
    }
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Build_File.tbCoHolidays")), taken.size());
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Build_File.tbCoHolidays"), QStringLiteral("HolidayName = 'refused'")), 0);
    // A null date or time is no date: NULL, never " 00:00:00" or "-1:-1:-1".
    for (const QVariant& none : {QVariant(QDate()), QVariant(QDateTime()), QVariant(QTime())})
        EXPECT_TRUE(conn->query(QStringLiteral("SELECT ? AS T"), {none}).isNull(0)) << none.typeName();
}

// Text with half a surrogate pair has no UTF-8 form: it is refused, not stored with a '?' in its place.
TEST_F(LocalDb, TextWithALoneSurrogateIsRefusedNotChanged) {
    const QString whole = QStringLiteral("Jos\u00e9 \U0001F600");
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code, Name) VALUES (?, ?)"), {"W", whole});
    EXPECT_EQ(conn->query(QStringLiteral("SELECT Name FROM tbScratch WHERE Code = 'W'")).text(0), whole);
    for (const QChar half : {QChar(0xD83D), QChar(0xDE00)}) {
        const QString broken = QStringLiteral("Jos") + half + QStringLiteral("e");
        EXPECT_THROW(conn->execute(QStringLiteral("INSERT INTO tbScratch (Code, Name) VALUES (?, ?)"), {"B", broken}), DatabaseError);
        EXPECT_THROW(conn->call(QStringLiteral("Lab_TestStoreScratch"), {"B", broken}), DatabaseError);
        EXPECT_THROW(conn->execute(QStringLiteral("INSERT INTO tbScratch (Code, Name) VALUES ('B', '%1')").arg(broken)),
                     DatabaseError);
    }
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 1);
}

TEST_F(LocalDb, TextComparesWithoutRegardToCase) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"AutoLock", 1}, {"AutoLockTime", "5"}, {"CashBasis", "a"}});
    EXPECT_EQ(conn->query(QStringLiteral("SELECT * FROM LABORATORY..TBLABSETUP WHERE CashBasis = 'A'")).recordCount(), 1);
}

TEST_F(LocalDb, ExecuteReturnsRowsAffected) {
    support::insertRows(conn, QStringLiteral("Laboratory.tbScratch"), {"Code", "Name"}, {{"A", "x"}, {"B", "x"}, {"C", "y"}});
    EXPECT_EQ(conn->execute(QStringLiteral("UPDATE Laboratory..tbScratch SET Name = ? WHERE Name = ?"), {"z", "x"}), 2);
    EXPECT_EQ(conn->execute(QStringLiteral("DELETE Laboratory..tbScratch where Name = ?"), {"z"}), 2);
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 1);
}

TEST_F(LocalDb, PlaceholderCountMustMatchTheValues) {
    EXPECT_THROW(conn->query(QStringLiteral("SELECT * FROM tbScratch WHERE Code = ?")), DatabaseError);
    EXPECT_THROW(conn->query(QStringLiteral("SELECT * FROM tbScratch"), {1}), DatabaseError);
}

TEST_F(LocalDb, UnsupportedTextIsRefusedNotGuessed) {
    try {
        conn->query(QStringLiteral("EXEC Lab_Something 'x'"));
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith("unsupported T-SQL: ")) << e.description().toStdString();
    }
}

TEST_F(LocalDb, SqlProcedureFileRunsWithItsArguments) {
    // Lab_GetDatePart 4 gives the weekday of the server clock; the fixed clock is a Monday (2).
    for (const QString& name : {QStringLiteral("Lab_GetDatePart"), QStringLiteral("Laboratory..Lab_GetDatePart"),
                                QStringLiteral("LABORATORY.dbo.lab_getdatepart"), QStringLiteral("[Laboratory]..[Lab_GetDatePart]")}) {
        platform::Recordset rs = conn->call(name, {4});
        ASSERT_FALSE(rs.eof()) << name.toStdString();
        EXPECT_EQ(rs.value(0).toInt(), 2) << name.toStdString();
    }
}

TEST_F(LocalDb, ProcedureArgumentCountIsChecked) {
    try {
        conn->call(QStringLiteral("Laboratory..Lab_GetDatePart"));
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Procedure or function 'Lab_GetDatePart' expects parameter '@DatePart', which was not supplied.");
    }
    try {
        conn->call(QStringLiteral("Laboratory..Lab_GetDatePart"), {1, 2});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Procedure or function Lab_GetDatePart has too many arguments specified.");
    }
}

TEST_F(LocalDb, NativeProcedureArgumentsAreCheckedByName) {
    try {
        conn->call(QStringLiteral("Lab_TestStoreScratch"), {"only the code"});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Procedure or function 'Lab_TestStoreScratch' expects parameter '@Name', which was not supplied.");
    }
    EXPECT_THROW(conn->call(QStringLiteral("Lab_TestFailsHalfway"), {1, 2}), DatabaseError);
}

TEST_F(LocalDb, LeftOutParametersTakeTheirDefaults) {
    platform::Recordset rs = conn->call(QStringLiteral("Lab_TestStoreScratchSql"), {"D1", "x"});
    EXPECT_EQ(rs.text("Kind"), "plain");
    EXPECT_EQ(rs.value("Count").toInt(), 3);
    EXPECT_TRUE(rs.isNull("Note"));
    rs = conn->call(QStringLiteral("Lab_TestStoreScratchSql"), {"D2", "y", "given", 7, "n"});
    EXPECT_EQ(rs.text("Kind"), "given");
    EXPECT_EQ(rs.value("Count").toInt(), 7);
    EXPECT_EQ(rs.text("Note"), "n");
}

TEST_F(LocalDb, UnknownProcedureIsNamedAsWritten) {
    try {
        conn->call(QStringLiteral("Laboratory..Lab_NoSuchThing"), {1});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Could not find stored procedure 'Laboratory..Lab_NoSuchThing'.");
    }
}

TEST_F(LocalDb, NativeProcedureRunsAndIsLoggedOnce) {
    conn->clearCommandLog();
    platform::Recordset rs = conn->call(QStringLiteral("Lab_TestStoreScratch"), {"K1", "native"});
    EXPECT_EQ(rs.text("Name"), "native");
    ASSERT_EQ(conn->commandLog().size(), 1);  // the procedure's own statements are not the program's
    EXPECT_EQ(conn->commandLog()[0].kind, CommandLogEntry::Kind::Call);
    EXPECT_EQ(support::loggedCalls(conn, QStringLiteral("Laboratory..Lab_TestStoreScratch")).size(), 1);
}

TEST_F(LocalDb, FailingProcedureLeavesNothingHalfWritten) {
    EXPECT_THROW(conn->call(QStringLiteral("Lab_TestFailsHalfway"), {"H"}), DatabaseError);
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 0);
    EXPECT_FALSE(conn->inTransaction());
}

// A procedure of SQL that fails part-way leaves nothing of itself, whether it is one statement (which
// runs without a savepoint of its own once prepared) or several, called alone or inside a caller's
// transaction, whose earlier work stays. Each call runs twice: its first run prepares the body.
TEST_F(LocalDb, FailingSqlProcedureLeavesNothingOfItself) {
    conn->execNative(QStringLiteral("CREATE UNIQUE INDEX Laboratory.uxScratchCode ON tbScratch (Code)"));
    for (const char* code : {"A", "B", "C", "B1"})
        support::insertRow(conn, QStringLiteral("Laboratory.tbScratch"), {{"Code", code}, {"Name", "copy"}});
    struct Case {
        const char* procedure;
        QVariantList args;
    };
    const Case cases[] = {{"Laboratory..Lab_TestCopyScratchSql", {"A", "1"}},     // fails at its second row
                          {"Laboratory..Lab_TestTwoWritesSql", {"N", "B"}}};      // fails at its second statement
    for (const Case& c : cases) {
        for (const bool insideCaller : {false, true}) {
            for (int run = 1; run <= 2; ++run) {
                SCOPED_TRACE(::testing::Message() << c.procedure << (insideCaller ? " inside" : " alone") << " run " << run);
                if (insideCaller) {
                    conn->beginTrans();
                    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code, Name) VALUES (?, 'caller')"), {"K"});
                }
                EXPECT_THROW(conn->call(QString::fromLatin1(c.procedure), c.args), DatabaseError);
                EXPECT_EQ(conn->inTransaction(), insideCaller);
                if (insideCaller) {
                    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch"), QStringLiteral("Name = 'caller'")), 1);
                    conn->rollbackTrans();
                }
                EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 4);
            }
        }
    }
    // Once nothing stands in the way, the same calls write all they should.
    conn->call(QStringLiteral("Laboratory..Lab_TestCopyScratchSql"), {"A", "2"});
    conn->call(QStringLiteral("Laboratory..Lab_TestTwoWritesSql"), {"N", "Z"});
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch"), QStringLiteral("Name = 'copied'")), 4);
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 10);
}

// In a transaction its caller rolls back whole on failure, a procedure runs without a savepoint of
// its own: what it wrote before it failed stays until the rollback, and the transaction can no longer
// be committed, so nothing half-written is ever saved. The next transaction is an ordinary one again.
TEST_F(LocalDb, AFailedProcedureInATransactionRolledBackWholeIsNeverCommitted) {
    conn->execNative(QStringLiteral("CREATE UNIQUE INDEX Laboratory.uxScratchCode ON tbScratch (Code)"));
    support::insertRow(conn, QStringLiteral("Laboratory.tbScratch"), {{"Code", "B"}, {"Name", "stored"}});
    for (const bool commitAfter : {true, false}) {
        SCOPED_TRACE(commitAfter ? "commit tried" : "rolled back");
        conn->beginTransRolledBackWhole();
        conn->execute(QStringLiteral("INSERT INTO tbScratch (Code, Name) VALUES (?, 'caller')"), {"K"});
        EXPECT_THROW(conn->call(QStringLiteral("Laboratory..Lab_TestTwoWritesSql"), {"N", "B"}), DatabaseError);
        ASSERT_TRUE(conn->inTransaction());
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch"), QStringLiteral("Code = 'N'")), 1);
        if (commitAfter) {
            try {
                conn->commitTrans();
                ADD_FAILURE() << "a transaction holding half a procedure was committed";
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(e.description().contains("Lab_TestTwoWritesSql")) << e.description().toStdString();
            }
        } else {
            conn->rollbackTrans();
        }
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 1);
    }
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code, Name) VALUES (?, 'caller')"), {"K"});
    EXPECT_THROW(conn->call(QStringLiteral("Laboratory..Lab_TestTwoWritesSql"), {"N", "B"}), DatabaseError);
    conn->commitTrans();
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 2);
}

// Text binds as it was typed, in any script; a text, even a null one, is text (empty), and only a
// value that holds nothing binds as NULL.
TEST_F(LocalDb, TextOfAnyScriptBindsAsTyped) {
    const QVariantList names = {QStringLiteral("Peña, José"), QStringLiteral("plain"), QStringLiteral(""), QVariant(QString()),
                                QStringLiteral("名前"), QVariant()};
    int n = 0;
    for (const QVariant& name : names) {
        const QString code = QStringLiteral("U%1").arg(++n);
        conn->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Name) VALUES (?, ?)"), {code, name});
        const platform::Recordset rs = conn->query(QStringLiteral("SELECT Name FROM Laboratory..tbScratch WHERE Code = ?"), {code});
        EXPECT_EQ(rs.isNull("Name"), !name.isValid()) << n;
        EXPECT_EQ(rs.text("Name"), name.toString()) << n;
    }
}

TEST_F(LocalDb, UserFunctionsAreCalledByQualifiedName) {
    for (const QString& sql : {QStringLiteral("SELECT Laboratory.dbo.fn_TestTwice(?) as V"),
                               QStringLiteral("SELECT LABORATORY..FN_TESTTWICE(?) as V"), QStringLiteral("SELECT fn_TestTwice(?) as V")})
        EXPECT_EQ(conn->query(sql, {21}).value("V").toInt(), 42) << sql.toStdString();
}

// Nothing a user types becomes SQL text: each hostile value is stored and read back as it was typed.
TEST_F(LocalDb, TypedValuesNeverBecomeSql) {
    const QStringList hostile = {QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE tbScratch; --"),
                                 QStringLiteral("%_["), QStringLiteral("x' OR '1'='1")};
    int n = 0;
    for (const QString& v : hostile) {
        const QString code = QStringLiteral("S%1").arg(++n);
        conn->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Name) VALUES (?, ?)"), {code, v});
        EXPECT_EQ(conn->query(QStringLiteral("SELECT Name FROM Laboratory..tbScratch WHERE Name = ?"), {v}).text("Name"), v);
        const QString pcode = QStringLiteral("P%1").arg(n);
        EXPECT_EQ(conn->call(QStringLiteral("Lab_TestStoreScratch"), {pcode, v}).text("Name"), v);
        const QString qcode = QStringLiteral("Q%1").arg(n);
        EXPECT_EQ(conn->call(QStringLiteral("Laboratory..Lab_TestStoreScratchSql"), {qcode, v}).text("Name"), v);
    }
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 3 * hostile.size());
    // A typed wildcard bound as a value is plain text: "%" equals no stored name.
    EXPECT_EQ(conn->query(QStringLiteral("SELECT Code FROM Laboratory..tbScratch WHERE Name = ?"), {"%"}).recordCount(), 0);
}

TEST_F(LocalDb, TransactionsCommitRollBackAndRefuseNesting) {
    conn->beginTrans();
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_THROW(conn->beginTrans(), DatabaseError);
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"T1"});
    conn->rollbackTrans();
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 0);
    EXPECT_THROW(conn->commitTrans(), DatabaseError);
    EXPECT_THROW(conn->rollbackTrans(), DatabaseError);

    {
        platform::Transaction t(*conn);
        conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"T2"});
        t.commit();
    }
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 1);
}

TEST_F(LocalDb, FailingCommandLeavesTheTransactionUsable) {
    conn->execNative(QStringLiteral("CREATE UNIQUE INDEX Laboratory.ixScratch ON tbScratch(Code)"));
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"U1"});
    EXPECT_THROW(conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"U1"}), DatabaseError);
    EXPECT_TRUE(conn->inTransaction());
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"U2"});
    conn->commitTrans();
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 2);
}

// A rollback that fails leaves the transaction's fate unknown: the connection refuses every later
// command instead of letting writes join the dead transaction, and nothing of it is kept.
TEST_F(LocalDb, FailedRollbackRefusesEveryLaterCommand) {
    auto other = conn->openAnother();
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"R1"});
    conn->failCommand(1, QStringLiteral("disk on fire"));
    EXPECT_THROW(conn->rollbackTrans(), DatabaseError);
    const std::vector<std::function<void()>> later = {
        [&] { conn->query(QStringLiteral("SELECT Code FROM tbScratch")); },
        [&] { conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"R2"}); },
        [&] { conn->call(QStringLiteral("Lab_TestStoreScratch"), {"R3", "x"}); },
        [&] { conn->beginTrans(); },
        [&] { conn->commitTrans(); },
        [&] { conn->rollbackTrans(); },
    };
    for (size_t i = 0; i < later.size(); ++i) {
        try {
            later[i]();
            ADD_FAILURE() << "command " << i << " ran";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().contains("could not be ended. Disk on fire. None of its changes")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("start it again")) << e.description().toStdString();
        }
    }
    conn->close();
    EXPECT_EQ(other->query(QStringLiteral("SELECT count(*) FROM tbScratch")).value(0).toInt(), 0);
}

TEST_F(LocalDb, LogKeepsTheProgramsTextAndValues) {
    conn->clearCommandLog();
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES (?)"), {"L1"});
    conn->query(QStringLiteral("Select top 1 * from tbScratch"));
    conn->call(QStringLiteral("Laboratory..Lab_GetDatePart"), {1});
    conn->commitTrans();
    conn->execNative(QStringLiteral("SELECT 1"));  // fixtures are not the program's commands
    const auto& log = conn->commandLog();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0].kind, CommandLogEntry::Kind::Begin);
    EXPECT_EQ(log[1].kind, CommandLogEntry::Kind::Execute);
    EXPECT_EQ(log[1].text, "INSERT INTO Laboratory..tbScratch (Code) VALUES (?)");
    EXPECT_EQ(log[1].params, QVariantList{"L1"});
    EXPECT_EQ(log[2].kind, CommandLogEntry::Kind::Query);
    EXPECT_EQ(log[3].kind, CommandLogEntry::Kind::Call);
    EXPECT_EQ(log[3].text, "Laboratory..Lab_GetDatePart");
    EXPECT_EQ(log[3].params, QVariantList{1});
    EXPECT_EQ(log[4].kind, CommandLogEntry::Kind::Commit);
}

// A cursor computes only the rows it is asked for; the same statement meanwhile runs on copies of its
// own, and what the cursor has not read yet comes whole from readAll.
TEST_F(LocalDb, ACursorReadsOnlyTheRowsAskedFor) {
    QVector<QVariantList> rows;
    for (int i = 0; i < 500; ++i) rows.push_back({QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))});
    support::insertRows(conn, QStringLiteral("Laboratory.tbScratch"), {"Code"}, rows);
    const QString sql = QStringLiteral("SELECT Code, Laboratory.dbo.fn_TestCountRow(Code) AS Counted FROM tbScratch "
                                       "WHERE Code >= ?");
    rowsComputed = 0;
    auto cursor = conn->openCursor(sql, {"K"});
    EXPECT_EQ(cursor->fieldNames(), (QStringList{"Code", "Counted"}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->text("code"), "K002");
    EXPECT_EQ(rowsComputed, 3);

    EXPECT_EQ(conn->query(sql, {"K4"}).recordCount(), 100);
    auto second = conn->openCursor(sql, {"K49"});
    EXPECT_EQ(second->readAll().recordCount(), 10);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->text(0), "K003");
    const platform::Recordset rest = cursor->readAll();
    EXPECT_EQ(rest.recordCount(), 496);
    EXPECT_EQ(rest.row(0).value(0).toString(), "K004");
    EXPECT_FALSE(cursor->next());
    EXPECT_TRUE(cursor->atEnd());
    EXPECT_THROW(cursor->value(0), DatabaseError);
    EXPECT_EQ(cursor->rowsRead(), 500);
    EXPECT_EQ(conn->query(sql, {"K"}).recordCount(), 500);  // the statement is free again

    // A text of several statements gives the rows of its last, whether it ran before or not.
    const QString two = QStringLiteral("SELECT 1 AS n; SELECT Code FROM tbScratch WHERE Code = ?");
    for (const char* code : {"K007", "K008"}) {
        auto rows = conn->openCursor(two, {code});
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->text(0), code);
        conn->query(two, {code});
    }
}

// A cursor left open when its connection closes says so instead of reading a dead statement.
// A report's data command comes from outside the program: one that would keep SQLite busy for longer
// than a command may take (the server's command timeout) is stopped, and says why; a quick one on the
// same connection reads as before.
TEST_F(LocalDb, AReportCommandIsStoppedAtTheCommandTimeout) {
    conn->execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                    "INSERT INTO Laboratory.tbScratch (Code) SELECT 'S' || i FROM n"));
    conn->setCommandTimeout(1);
    auto endless = conn->openReadOnlyCursor(QStringLiteral(
        "select count(*) as n from Laboratory..tbScratch a, Laboratory..tbScratch b, Laboratory..tbScratch c, Laboratory..tbScratch d"));
    try {
        endless->next();
        ADD_FAILURE() << "the command ran to its end";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The command ran for longer than the 1 seconds a command may take")))
            << e.description().toStdString();
    }
    auto quick = conn->openReadOnlyCursor(QStringLiteral("select count(*) as n from Laboratory..tbScratch"));
    ASSERT_TRUE(quick->next());
    EXPECT_EQ(quick->value(0).toInt(), 300);
}

TEST_F(LocalDb, ACursorOfAClosedConnectionSaysSo) {
    support::insertRows(conn, QStringLiteral("Laboratory.tbScratch"), {"Code"}, {{"A"}, {"B"}});
    auto cursor = conn->openCursor(QStringLiteral("SELECT Code FROM tbScratch"));
    ASSERT_TRUE(cursor->next());
    conn->close();
    EXPECT_THROW(cursor->next(), DatabaseError);
}

// The program's connection keeps no log; a test's keeps one, but only the latest commands, however
// many run.
TEST(LocalDbLog, OffInTheProgramAndBoundedWhenOn) {
    auto program = LocalConnection::open();
    for (int i = 0; i < 3; ++i) program->query(QStringLiteral("SELECT ? as n"), {i});
    EXPECT_TRUE(program->commandLog().isEmpty());
    EXPECT_FALSE(program->commandLogging());

    program->setCommandLogging(true);
    const int total = LocalConnection::commandLogLimit + 5;
    for (int i = 0; i < total; ++i) program->query(QStringLiteral("SELECT ? as n"), {i});
    const auto& log = program->commandLog();
    EXPECT_LE(log.size(), LocalConnection::commandLogLimit);
    EXPECT_GE(log.size(), LocalConnection::commandLogLimit / 2);
    EXPECT_EQ(log.last().params, QVariantList{total - 1});
    EXPECT_EQ(log.first().params, QVariantList{int(total - log.size())});  // in order, none skipped
}

// A save of three steps fails at each step in turn; every time nothing of it stays.
TEST_F(LocalDb, FaultHookFailsTheNthCommandWithoutRunningIt) {
    for (int step = 1; step <= 5; ++step) {
        conn->failCommand(step, QStringLiteral("disk on fire"));
        bool failed = false;
        try {
            platform::Transaction t(*conn);  // step 1
            conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"F1"});  // 2
            conn->call(QStringLiteral("Lab_TestStoreScratch"), {"F2", "x"});                  // 3
            conn->execute(QStringLiteral("UPDATE tbScratch SET Name = ?"), {"y"});               // 4
            t.commit();                                                                           // 5
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), "disk on fire");
            failed = true;
        }
        EXPECT_TRUE(failed) << step;
        EXPECT_FALSE(conn->inTransaction()) << step;
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 0) << step;
    }
    conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"ok"});  // the hook fired once only
}

TEST_F(LocalDb, GetdateFollowsTheSettableClock) {
    EXPECT_EQ(conn->query(QStringLiteral("SELECT getdate() as serverdate")).text("serverdate"), "2026-12-07 09:30:00");
    conn->setClock(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)));
    EXPECT_EQ(conn->query(QStringLiteral("select getdate() as Time")).text(0), "2027-01-01 00:00:01");
    conn->clearClock();
    // Back on the machine's clock: read between two readings of it, however slow the machine.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = conn->now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST_F(LocalDb, SecondConnectionSeesTheSameMemoryDatabases) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbScratch"), {{"Code", "M1"}});
    auto other = conn->openAnother();
    EXPECT_EQ(other->query(QStringLiteral("SELECT Code FROM Laboratory..tbScratch")).text(0), "M1");
    other->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code) VALUES (?)"), {"M2"});
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbScratch")), 2);
    EXPECT_EQ(other->query(QStringLiteral("SELECT getdate()")).text(0), "2026-12-07 09:30:00");
}

TEST_F(LocalDb, FreshDatabasesAreIndependent) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"AutoLock", 1}});
    auto second = support::freshDatabase();
    EXPECT_EQ(support::rowCount(second, QStringLiteral("Laboratory.tbLabSetUp")), 0);
}

TEST_F(LocalDb, ClosedConnectionRefusesCommands) {
    conn->close();
    EXPECT_FALSE(conn->isOpen());
    EXPECT_THROW(conn->query(QStringLiteral("SELECT 1")), DatabaseError);
}

}  // namespace

namespace {

TEST(LocalDbDemo, DemoScriptsLoadInOneGo) {
    auto conn = support::demoDatabase();
    EXPECT_GT(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp")), 0);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_TRUE(conn->commandLog().isEmpty());  // the demo rows are not the program's commands
}

TEST(LocalDbDemo, RefusedInsideAnOpenTransaction) {
    auto conn = support::freshDatabase();
    conn->beginTrans();
    EXPECT_THROW(conn->loadDemoData(), DatabaseError);
    conn->rollbackTrans();
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp")), 0);
}

}  // namespace

namespace {

// In memory, a second connection reads what the first is writing inside its transaction (the
// shared in-memory databases cannot keep an older copy as files do) instead of failing on a lock.
TEST(LocalDbMemory, SecondConnectionReadsDuringATransaction) {
    auto conn = support::freshDatabase();
    auto other = conn->openAnother();
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {1});
    EXPECT_NO_THROW(other->query(QStringLiteral("select count(*) from Laboratory..tbLabSetUp")));
    conn->rollbackTrans();
    EXPECT_EQ(other->query(QStringLiteral("select count(*) from Laboratory..tbLabSetUp")).value(0).toInt(), 0);
}

}  // namespace

namespace {

// Files in a data folder. A reader never makes a commit fail there (write-ahead logging), so a
// commit is made to fail by a check SQLite makes only at the commit: a deferred foreign key that
// every new scratch row breaks.
class LocalDbFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        conn = LocalConnection::open(options());
        conn->setCommandTimeout(0);
        makeScratch(*conn);
    }
    // From now on every commit that keeps a new scratch row fails, until allowed again.
    void refuseCommits() {
        conn->execNative(QStringLiteral("CREATE TABLE IF NOT EXISTS Laboratory.tbScratchKeys (Code text PRIMARY KEY)"));
        conn->execNative(QStringLiteral("CREATE TABLE IF NOT EXISTS Laboratory.tbScratchRefs (Code text REFERENCES "
                                        "Laboratory.tbScratchKeys (Code) DEFERRABLE INITIALLY DEFERRED)"));
        conn->execNative(QStringLiteral("CREATE TRIGGER IF NOT EXISTS Laboratory.tbScratchGuard AFTER INSERT ON tbScratch "
                                        "BEGIN INSERT INTO tbScratchRefs (Code) VALUES (NEW.Code); END"));
        conn->execNative(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    void allowCommits() {
        conn->execNative(QStringLiteral("PRAGMA foreign_keys = OFF"));
        conn->execNative(QStringLiteral("DROP TRIGGER Laboratory.tbScratchGuard"));
    }
    localdb::Options options() const { return {dir.path(), /*logCommands=*/true}; }
    int keptRows() {
        conn->close();
        conn = LocalConnection::open(options());
        return support::rowCount(conn, QStringLiteral("Laboratory.tbScratch"));
    }

    QTemporaryDir dir;
    std::shared_ptr<LocalConnection> conn;
};

// After a commit that fails, the connection is outside a transaction with nothing of it kept, so the
// next save begins, commits and stays: whether the failing commit was the program's own or the one
// that ends a procedure called on its own.
TEST_F(LocalDbFiles, FailedCommitLeavesTheConnectionOutsideATransaction) {
    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"transaction",
         [&] {
             conn->beginTrans();
             conn->execute(QStringLiteral("INSERT INTO tbScratch (Code) VALUES (?)"), {"lost"});
             conn->commitTrans();
         }},
        {"procedure", [&] { conn->call(QStringLiteral("Lab_TestStoreScratch"), {"lost", "x"}); }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        refuseCommits();
        try {
            save();
            ADD_FAILURE() << "the commit succeeded";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().contains("FOREIGN KEY")) << e.description().toStdString();
        }
        EXPECT_FALSE(conn->inTransaction());
        allowCommits();

        conn->clearCommandLog();
        conn->call(QStringLiteral("Lab_TestStoreScratch"), {"kept", name});
        EXPECT_EQ(conn->commandLog().size(), 1);  // the procedure's own commands are still not logged
        platform::Transaction t(*conn);
        conn->execute(QStringLiteral("UPDATE tbScratch SET Name = ? WHERE Code = ?"), {"saved", "kept"});
        t.commit();
        EXPECT_EQ(keptRows(), 1);
        EXPECT_EQ(conn->query(QStringLiteral("SELECT Name FROM tbScratch")).text(0), "saved");
        conn->setCommandTimeout(0);
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbScratch"));
    }
}

}  // namespace
