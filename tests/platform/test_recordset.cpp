#include "platform/database.h"

#include <gtest/gtest.h>

using platform::DatabaseError;
using platform::Recordset;

TEST(Recordset, NavigatesBothWaysAndReadsFieldsWithoutCase) {
    Recordset rs({"ExamID", "Rate"}, {{QVariant("CBC"), QVariant(150)}, {QVariant("FBS"), QVariant()}});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("examid"), "CBC");
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("RATE"));
    EXPECT_EQ(rs.text("rate"), "");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value("ExamID"), DatabaseError);
    rs.moveLast();
    rs.movePrevious();
    EXPECT_EQ(rs.text(0), "CBC");
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.moveFirst();
    EXPECT_THROW(rs.value("NoSuchField"), DatabaseError);
}

// A result that carries its fields' shared index finds them as a searched one does: without regard
// to case, the first of two of the same name, and an unknown name refused with the server's text.
TEST(Recordset, SharedFieldIndexFindsWhatTheSearchFinds) {
    const QStringList names = {"ExamID", "RateA", "RateB", "MaleMinValue", "MaleMaxValue", "Código", "rateb", "", "X"};
    const QVector<QVector<QVariant>> rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const Recordset searched(names, rows);
    const Recordset indexed(std::make_shared<const platform::FieldIndex>(names), rows);
    EXPECT_EQ(indexed.fieldNames(), names);
    const QStringList asked = {"examid", "EXAMID", "RateA", "ratea", "RATEB", "rateb", "malemaxvalue", "MaleMinValue",
                               "CÓDIGO", "código", "", "x", "Rate", "RateC", "ExamIDs", "MaleMidValue"};
    for (const QString& name : asked) {
        EXPECT_EQ(indexed.fieldIndex(name), searched.fieldIndex(name)) << name.toStdString();
        if (searched.fieldIndex(name) >= 0) {
            EXPECT_EQ(indexed.value(name), searched.value(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(indexed.fieldIndex("rateb"), 2);
    try {
        indexed.value("RateC");
        ADD_FAILURE() << "an unknown field was read";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith("Item cannot be found in the collection")) << e.description().toStdString();
    }
    // A wide result, as an exam's record is: every field found at its place.
    QStringList wide;
    for (int i = 0; i < 70; ++i) wide << QStringLiteral("Column%1").arg(i);
    const platform::FieldIndex index(wide);
    for (int i = 0; i < wide.size(); ++i) EXPECT_EQ(index.find(wide[i].toUpper()), i);
}

TEST(Recordset, EmptyIsBothEofAndBof) {
    Recordset rs({"a"}, {});
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
}

// The check a server's report command passes before it runs: one statement that reads, where words
// inside strings, comments and bracketed names do not count.
TEST(ReadingStatement, OneReadingStatementPassesAnythingElseIsRefused) {
    const char* const reading[] = {
        "select a from tbX where b = ?",
        "SELECT a FROM tbX WHERE note = 'delete; drop table x' -- insert here\n",
        "select [Update], \"Exec\" from tbX /* set x = 1; */ where a like 'x''; delete'",
        "with t as (select a from tbX) select a from t;",
        "select replace(a, 'x', 'y') as A from tbX;  ",
    };
    for (const char* sql : reading) EXPECT_NO_THROW(platform::requireReadingStatement(QString::fromUtf8(sql))) << sql;
    const char* const refused[] = {
        "select a from tbX; delete from tbX",
        "select a from tbX;select 1",
        "select a from tbX; 'x'",
        "delete from tbX",
        "update tbX set a = 1",
        "select a into tbY from tbX",
        "exec sp_who",
        "select a from tbX where 1 = 1 waitfor delay '0:0:10'",
        "select * from openrowset('SQLNCLI', 'Server=x;', 'select 1')",
        "declare @x int select @x",
        "select a from tbX /* not closed",
        "select 'not closed",
        "(select a from tbX)",
        "",
    };
    for (const char* sql : refused) {
        try {
            platform::requireReadingStatement(QString::fromUtf8(sql));
            ADD_FAILURE() << sql << " passed";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().startsWith("A report's data command must be one statement that only reads: "))
                << e.description().toStdString();
        }
    }
}

// The server reads the text as T-SQL does: comments nest (a quote inside one is comment), a number
// stops where the server's does, and two SELECTs are two statements without a ';'. What the server
// would run as a second statement, or as a statement that changes something, never passes; the
// password hashes are refused however they are named.
TEST(ReadingStatement, TheTextIsReadAsTheServerReadsIt) {
    struct Case {
        const char* sql;
        const char* refusal;  // nullptr: passes
    };
    const Case cases[] = {
        {"SELECT 1 AS A /* /* */ ' */ ; DELETE FROM tbX --'", "it holds more than one statement"},
        {"SELECT 1 AS A /* /* */ ' */ DROP TABLE tbX --'", "\"DROP\" is not allowed"},
        {"SELECT 1 AS A DISABLE TRIGGER ALL ON tbX", "\"DISABLE\" is not allowed"},
        {"select 1 as a receive * from q", "\"RECEIVE\" is not allowed"},
        {"select next value for seqX as a", "\"NEXT\" is not allowed"},
        {"select 1eDROP table tbX", "\"DROP\" is not allowed"},
        {"select 1 as a select 2 as b", "it holds more than one statement"},
        {"with t as (select 1 as a) select a from t select 2", "it holds more than one statement"},
        {"select a from tbX where (b = 1", "its brackets do not match"},
        {"select a from tbX where b = 1)", "its brackets do not match"},
        {"select 1 /* open /* nested */ still open", "a comment is not closed"},
        {"SELECT PasswordHash FROM Password..tbPasswordMaster", "password hashes cannot be read"},
        {"select [passwordhash] as A from Password.dbo.tbPasswordMaster", "password hashes cannot be read"},
        {"select \"PASSWORDHASH\" as A from x", "password hashes cannot be read"},
        {"select * from Password..tbPasswordMaster", "password hashes cannot be read"},
        {"select x.* from (select m.* from [Password]..[tbPasswordMaster] m) x", "password hashes cannot be read"},
        {"select name, password_hash from sys.sql_logins", "password hashes cannot be read"},
        // The server ignores a delimited name's trailing blanks, and its case.
        {"select [PasswordHash ] as A from x", "password hashes cannot be read"},
        {"select \"PasswordHash  \" as A from x", "password hashes cannot be read"},
        {"select [Password_Hash ] as A from x", "password hashes cannot be read"},
        {"select * from Password..[tbPasswordMaster ]", "password hashes cannot be read"},
        {"select m.* from Password..\"TBPASSWORDMASTER \" m", "password hashes cannot be read"},
        // Hints that take locks a save would wait for.
        {"select a from tbX with (xlock)", "\"XLOCK\" is not allowed"},
        {"select a from tbX WITH (UPDLOCK, ROWLOCK)", "\"UPDLOCK\" is not allowed"},
        {"select a from tbX with (TabLockX)", "\"TABLOCKX\" is not allowed"},
        {"select a from tbX with (holdlock)", "\"HOLDLOCK\" is not allowed"},
        {"select a from tbX t with (tablock) join tbY y with (paglock) on y.a = t.a", "\"TABLOCK\" is not allowed"},
        {"select a from tbX with (serializable)", "\"SERIALIZABLE\" is not allowed"},
        {"select a from tbX with (repeatableread)", "\"REPEATABLEREAD\" is not allowed"},
        {"select a from tbX with (readcommittedlock)", "\"READCOMMITTEDLOCK\" is not allowed"},
        {"select a from tbX holdlock", "\"HOLDLOCK\" is not allowed"},
        // What passes: nested comments closed, set operators, sub-queries, counted rows, the
        // Password database's other columns.
        {"select 1 /* a /* nested */ drop; */ as A", nullptr},
        {"select a from tbX union all select b from tbY union select c from tbZ", nullptr},
        {"select a from tbX except select a from tbY;;", nullptr},
        {"select a from (select a from tbX) t where exists (select 1 from tbY where tbY.a = t.a)", nullptr},
        {"select count(*) as N, N'it''s' as T, 1e5 as F, 0x1F as H from tbX with (nolock)", nullptr},
        {"select EmployeeID, LastName from Password..tbPasswordMaster where EmployeeID = ?", nullptr},
        {"select a from tbX with (nolock, readpast)", nullptr},
        {"select 'PasswordHash ' as A, [Lock Hint] as B from tbX", nullptr},
        {"select case when a is null then 'x' else convert(varchar(10), a, 101) end as A from tbX order by 1 desc", nullptr},
        // Paging and sampling only read; FETCH, NEXT and TABLESAMPLE outside those clauses do not pass.
        {"select a from tbX order by a offset 10 rows fetch next 5 rows only", nullptr},
        {"select a from tbX order by a OFFSET ? ROW FETCH FIRST 1 ROW ONLY;", nullptr},
        // A count may be a variable or an expression in brackets, as the server takes it.
        {"select a from tbX order by a offset 10 rows fetch next (5) rows only", nullptr},
        {"select a from tbX order by a offset (@p - 1) * @n rows fetch first (@n) rows only", nullptr},
        {"select a from tbX order by a offset @skip rows fetch next @n rows only", nullptr},
        {"select a from tbX order by a offset 0 rows fetch next (? + (1)) rows only", nullptr},
        {"select a from tbX order by a offset 0 rows fetch next (select count(*) from tbY) rows only", nullptr},
        {"select a from tbX order by a offset 0 rows fetch next (5) rows", "\"FETCH\" is not allowed"},
        {"select a from tbX order by a offset 0 rows fetch next (5) from c", "\"FETCH\" is not allowed"},
        {"select a from tbX order by a offset 0 rows fetch next (5 rows only", "\"FETCH\" is not allowed"},
        {"select a from tbX order by a offset 0 rows fetch next (delete from tbY) rows only", "\"DELETE\" is not allowed"},
        {"select a from tbX order by a offset 0 rows fetch next (select 1 into tbY) rows only", "\"INTO\" is not allowed"},
        {"select a from (select a from tbX order by a offset 0 rows fetch next 3 rows only) t order by a offset 1 rows", nullptr},
        {"select a from tbX tablesample (10 percent)", nullptr},
        {"select a from tbX t TABLESAMPLE SYSTEM (100 ROWS) repeatable (7)", nullptr},
        {"select a from tbX order by a offset 1 rows fetch next from c", "\"FETCH\" is not allowed"},
        {"select a from tbX fetch next from c", "\"FETCH\" is not allowed"},
        {"select a from tbX order by a offset 1 rows select 2 fetch next 1 rows only", "it holds more than one statement"},
        {"select next value for seqX as a from tbX order by a offset 1 rows", "\"NEXT\" is not allowed"},
        {"select a from tbX tablesample", "\"TABLESAMPLE\" is not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            platform::requireReadingStatement(QString::fromUtf8(c.sql));
            EXPECT_EQ(c.refusal, nullptr) << "passed";
        } catch (const DatabaseError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.description().toStdString();
            EXPECT_EQ(e.description(), QStringLiteral("A report's data command must be one statement that only reads: ") +
                                           QString::fromUtf8(c.refusal));
        }
    }
}

// A failure's description told after a sentence of a message reads as sentences of its own: the
// stand-in's busy text, a bare clause of SQLite's, a description that is whole already, one that
// starts with a quoted name (left as it is), and nothing.
TEST(DescribedAsSentences, ADescriptionStandsAsWholeSentences) {
    const struct {
        const char* description;
        const char* said;
    } cases[] = {
        {"database is locked. Another workstation is saving to the database and has held it for longer than the "
         "command may wait: wait a moment, then try again.",
         "Database is locked. Another workstation is saving to the database and has held it for longer than the "
         "command may wait: wait a moment, then try again."},
        {"disk I/O error", "Disk I/O error."},
        {"  The server went away!  ", "The server went away!"},
        {"Invalid object name 'Billing..tbBillDailyBill'.", "Invalid object name 'Billing..tbBillDailyBill'."},
        {"\"/tmp/x.pdf\" cannot be written", "\"/tmp/x.pdf\" cannot be written."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::describedAsSentences(QString::fromUtf8(c.description)), QString::fromUtf8(c.said)) << c.description;
}
