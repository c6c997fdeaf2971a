// A procedure's rows read through a cursor: what the procedure does before its last statement runs as
// a call runs it, and the last statement's rows are computed only as they are read.
#include "backends/localdb/localdb.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

using localdb::CommandLogEntry;
using localdb::LocalConnection;
using platform::DatabaseError;

namespace {

int rowsListed = 0;

const bool callCursorFunctions = [] {
    // Counts the rows the test procedures' listings compute, and refuses a code that holds "BAD".
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_TestListed"), 1, [](LocalConnection&, const QVariantList& a) {
        ++rowsListed;
        if (a[0].toString().contains(QLatin1String("BAD"))) throw DatabaseError(QStringLiteral("a bad row"));
        return a[0];
    });
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..Lab_TestListNative"), 1, [](LocalConnection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT Code FROM Laboratory..tbScratch WHERE Code >= ? ORDER BY Code"), a);
    });
    return true;
}();

class CallCursor : public ::testing::Test {
protected:
    void SetUp() override {
        conn = support::freshDatabase();
        conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbScratch (Code varchar(20), Name varchar(50))"));
        conn->execNative(QStringLiteral("CREATE UNIQUE INDEX Laboratory.ixScratchCode ON tbScratch(Code)"));
        QVector<QVariantList> rows;
        for (int i = 0; i < 500; ++i) rows.push_back({QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("row")});
        support::insertRows(conn, QStringLiteral("Laboratory.tbScratch"), {"Code", "Name"}, rows);
        conn->clearCommandLog();
    }
    int markers(const QString& code) {
        return conn->queryNative(QStringLiteral("SELECT count(*) FROM Laboratory.tbScratch WHERE Code = ?"), {code}).value(0).toInt();
    }
    std::shared_ptr<LocalConnection> conn;
};

// Both a body of several statements (its first writes) and a body of one stream the last statement:
// it has computed one row when the cursor opens and only the rows read after that, gives the rows a
// call gives, and leaves the procedure free for calls meanwhile and afterwards.
TEST_F(CallCursor, TheLastStatementStreamsAfterTheOnesBeforeItRan) {
    struct Case {
        const char* procedure;
        QVariantList params;
        const char* marker;  // the row the statements before the last write, or null
    } cases[] = {{"Laboratory..Lab_TestListScratchSql", {"K", "M1"}, "M1"}, {"Lab_TestCountScratchSql", {"K"}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        for (int run = 0; run < 2; ++run) {  // prepared at the first run, taken as prepared at the second
            conn->clearCommandLog();
            rowsListed = 0;
            auto cursor = conn->openCallCursor(QString::fromLatin1(c.procedure), c.params);
            EXPECT_EQ(rowsListed, 1);
            if (c.marker) {
                EXPECT_EQ(markers(QString::fromLatin1(c.marker)), 1);
            }
            EXPECT_EQ(cursor->fieldNames(), (QStringList{"Code", "Listed"}));
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(cursor->next());
            EXPECT_EQ(cursor->text("code"), "K002");
            EXPECT_EQ(rowsListed, 3);

            // The same procedure called meanwhile runs whole on statements of its own.
            const platform::Recordset whole = conn->call(QString::fromLatin1(c.procedure), {"K4"});
            EXPECT_EQ(whole.recordCount(), 100);
            const platform::Recordset rest = cursor->readAll();
            ASSERT_EQ(rest.recordCount(), 497);
            EXPECT_EQ(rest.row(0).value(0).toString(), "K003");
            EXPECT_FALSE(cursor->next());

            const auto& log = conn->commandLog();
            ASSERT_EQ(log.size(), 2);
            EXPECT_EQ(log[0].kind, CommandLogEntry::Kind::Call);
            EXPECT_EQ(log[0].text, QString::fromLatin1(c.procedure));
            EXPECT_EQ(log[0].params, c.params);
            if (c.marker) conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbScratch WHERE Name = 'marker'"));
        }
        EXPECT_EQ(conn->call(QString::fromLatin1(c.procedure), {"K49"}).recordCount(), 10);
    }
}

// A failure before the first row leaves nothing of the procedure's work, inside a transaction or
// not, and the transaction goes on; a row that fails further on is an error of the read, once the
// statements before it are done. The fault hook counts the call as one command.
TEST_F(CallCursor, AFailureBeforeTheFirstRowLeavesNothingHalfDone) {
    const QString proc = QStringLiteral("Lab_TestListScratchSql");
    support::insertRow(conn, QStringLiteral("Laboratory.tbScratch"), {{"Code", "BAD0"}, {"Name", "row"}});
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction) {
            conn->beginTrans();
            conn->execute(QStringLiteral("INSERT INTO Laboratory..tbScratch (Code, Name) VALUES (?, ?)"), {"KEEP", "row"});
        }
        try {
            conn->openCallCursor(proc, {"B", "M2"});
            FAIL() << "the first row is refused";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), "a bad row");
            EXPECT_EQ(e.command(), proc);
        }
        EXPECT_EQ(markers("M2"), 0);
        conn->failCommand(1);
        EXPECT_THROW(conn->openCallCursor(proc, {"K", "M3"}), DatabaseError);
        EXPECT_EQ(markers("M3"), 0);
        EXPECT_EQ(conn->inTransaction(), inTransaction);
        if (inTransaction) {
            conn->commitTrans();
            EXPECT_EQ(markers("KEEP"), 1);
            conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbScratch WHERE Code = 'KEEP'"));
        }
    }

    support::insertRow(conn, QStringLiteral("Laboratory.tbScratch"), {{"Code", "K100BAD"}, {"Name", "row"}});
    auto cursor = conn->openCallCursor(proc, {"K", "M4"});
    int read = 0;
    EXPECT_THROW(
        {
            while (cursor->next()) ++read;
        },
        DatabaseError);
    EXPECT_EQ(read, 101);
    EXPECT_EQ(markers("M4"), 1);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conn->call(proc, {"K499"}).recordCount(), 1);  // the procedure is free again
}

// What cannot stream is read whole, as a call reads it: a C++ procedure, and a body whose last
// statement writes. Unknown names and missing values are refused as a call refuses them.
TEST_F(CallCursor, WhatCannotStreamIsReadWholeAndBadCallsAreRefused) {
    auto native = conn->openCallCursor(QStringLiteral("Lab_TestListNative"), {"K498"});
    EXPECT_EQ(native->readAll().recordCount(), 2);
    auto writes = conn->openCallCursor(QStringLiteral("Laboratory..Lab_TestTwoWritesSql"), {"W1", "W2"});
    EXPECT_EQ(writes->fieldCount(), 0);
    EXPECT_FALSE(writes->next());
    EXPECT_EQ(markers("W1") + markers("W2"), 2);
    EXPECT_THROW(conn->openCallCursor(QStringLiteral("Laboratory..Lab_TestTwoWritesSql"), {"W3", "W3"}), DatabaseError);
    EXPECT_EQ(markers("W3"), 0);

    try {
        conn->openCallCursor(QStringLiteral("Lab_NoSuchProcedure"), {});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Could not find stored procedure 'Lab_NoSuchProcedure'.");
    }
    try {
        conn->openCallCursor(QStringLiteral("Lab_TestListScratchSql"), {});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Procedure or function 'Lab_TestListScratchSql' expects parameter '@From', which was not supplied.");
    }
}

}  // namespace

namespace {

// The exam search lists the exams found by code and by name once each, in code order, whether read
// whole or streamed: a code and a name that both begin with the text, either alone, without regard
// to case, "_" and "%" as LIKE reads them, inactive exams left out, and the specimen modes.
TEST(ExamSearchProcedure, ExamsByCodeOrNameOnceEachInCodeOrder) {
    auto conn = support::freshDatabase();
    support::insertRows(conn, QStringLiteral("Build_File.tbCoLabExam"), {"LabExamID", "LabExam", "SectionID", "Status"},
                        {{"C100", "CALCIUM", "CHEM", "Active"},       // code and name begin with C
                         {"2001", "CBC", "HEMA", "Active"},           // name only
                         {"C200", "ALBUMIN", "CHEM", "Active"},       // code only
                         {"C300", "CREATININE", "CHEM", "I"},         // inactive
                         {"C_1", "C_TEST", "CHEM", "Active"},         // a literal "_"
                         {"CX1", "OTHER", "CHEM", "Active"}});
    support::insertRows(conn, QStringLiteral("Build_File.tbCoLabSpecimen"), {"SpecimenID", "Specimen"}, {{"01", "BLOOD"}, {"02", "SERUM"}});
    support::insertRows(conn, QStringLiteral("Build_File.tbCoLabExamSpecimen"), {"LabExamID", "SpecimenID"},
                        {{"C100", "01"}, {"2001", "01"}, {"C100", "02"}});
    struct Case {
        QVariantList args;
        QStringList codes;
    } cases[] = {
        {{"c", "", "0"}, {"2001", "C100", "C200", "C_1", "CX1"}},
        {{"C_", "", "0"}, {"2001", "C100", "C200", "C_1", "CX1"}},
        {{"C_T", "", "0"}, {"C_1"}},
        {{"CAL", "", "0"}, {"C100"}},
        {{"%", "", "0"}, {"2001", "C100", "C200", "C_1", "CX1"}},
        {{"Z", "", "0"}, {}},
        {{"C", "01", "1"}, {"2001", "C100"}},
        {{"C", "01", "2"}, {"C200", "C_1", "CX1"}},
        {{"C100", "", "1"}, {"01", "02"}},  // the specimens the exam takes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.value(0).toString().toStdString() + " " + c.args.value(2).toString().toStdString());
        QStringList whole, streamed;
        const platform::Recordset rs = conn->call(QStringLiteral("Laboratory..Lab_SearchLabExamNew"), c.args);
        for (const auto& row : rs.rows()) whole << row.value(0).toString();
        auto cursor = conn->openCallCursor(QStringLiteral("Laboratory..Lab_SearchLabExamNew"), c.args);
        while (cursor->next()) streamed << cursor->text(QStringLiteral("Code"));
        EXPECT_EQ(whole, c.codes);
        EXPECT_EQ(streamed, c.codes);
    }
}

}  // namespace
