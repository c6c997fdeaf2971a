// The connection's own work (binding, reading rows, result sets, transactions, errors) through Qt's
// ODBC driver, with SQLite's ODBC driver standing in for the server. Skipped where that driver is
// not installed (package libsqliteodbc).
#include "backends/sqlserver/sqlserver_connection.h"
#include "platform/money.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

using platform::DatabaseError;
using platform::Money;
using sqlserver::SqlServerConnection;
using sqlserver::SqlServerSettings;
using sqlserver::TransactionDialect;

namespace {

// SQLite's words for a savepoint. It has no XACT_STATE(): the tests write the state the server would
// report into tbXactState inside the transaction, so a rollback of the whole transaction reads as 0.
const TransactionDialect kSqliteDialect{"SAVEPOINT lab_command", "ROLLBACK TO lab_command", "RELEASE lab_command",
                                        "SELECT COALESCE(MAX(State), 0) FROM tbXactState"};

bool sqliteOdbcInstalled() {
    QSettings drivers(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    return drivers.childGroups().contains(QStringLiteral("SQLite3"));
}

}  // namespace

class OdbcStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sqliteOdbcInstalled()) GTEST_SKIP() << "SQLite's ODBC driver (libsqliteodbc) is not installed";
        ASSERT_TRUE(dir.isValid());
        settings.server = "standin";
        settings.user = "labapp";
        settings.password = "Never-Echoed-77";
        odbc = QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(dir.filePath("lab.db"));
        c = SqlServerConnection::openOdbc(settings, odbc, kSqliteDialect);
        c->execute("CREATE TABLE tbExam (ExamID TEXT, Name TEXT, Rate NUMERIC, Taken DATE, Posted TIMESTAMP, "
                   "Stat BIT, Picture BLOB)");
        c->execute("CREATE TABLE tbXactState (State INT)");
    }
    int count() { return c->query("SELECT COUNT(*) AS n FROM tbExam").value("n").toInt(); }

    QTemporaryDir dir;
    SqlServerSettings settings;
    QString odbc;
    std::unique_ptr<SqlServerConnection> c;
};

TEST_F(OdbcStandIn, BoundValuesAreStoredAndReadBackAsTheyWere) {
    const QByteArray picture("\xff\xd8\x00\x01jpeg", 8);
    EXPECT_EQ(c->execute("INSERT INTO tbExam (ExamID, Name, Rate, Taken, Posted, Stat, Picture) VALUES (?, ?, ?, ?, ?, ?, ?)",
                         {"CBC", "O'Brien; DROP TABLE tbExam --", QVariant::fromValue(Money::fromUnits(1505000)),
                          QDate(2026, 12, 7), QDateTime(QDate(2026, 12, 7), QTime(9, 30, 15)), true, picture}),
              1);
    EXPECT_EQ(c->execute("INSERT INTO tbExam (ExamID, Name, Rate) VALUES (?, ?, ?)", {"FBS", QVariant(), 80}), 1);

    platform::Recordset rs = c->query("SELECT * FROM tbExam WHERE Name = ?", {"O'Brien; DROP TABLE tbExam --"});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("examid"), "CBC");  // field names without case
    EXPECT_EQ(Money::fromVariant(rs.value("Rate")), Money::fromUnits(1505000));
    EXPECT_EQ(rs.value("Picture").toByteArray(), picture);
    EXPECT_EQ(count(), 2);  // the text went in as a value, never as a command

    rs = c->query("SELECT ExamID, Name FROM tbExam WHERE ExamID = ?", {"FBS"});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_TRUE(rs.isNull("Name"));
    EXPECT_EQ(rs.text("Name"), "");

    EXPECT_EQ(c->execute("UPDATE tbExam SET Rate = Rate + ?", {1}), 2);
    EXPECT_EQ(c->query("SELECT ExamID FROM tbExam WHERE ExamID = ?", {"none"}).recordCount(), 0);
}

TEST_F(OdbcStandIn, RollbackUndoesCommitKeepsAndMisuseIsAnError) {
    c->beginTrans();
    EXPECT_TRUE(c->inTransaction());
    EXPECT_THROW(c->beginTrans(), DatabaseError);  // one transaction at a time
    c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {"CBC"});
    c->rollbackTrans();
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(count(), 0);

    {
        platform::Transaction t(*c);
        c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {"CBC"});
        t.commit();
    }
    {
        platform::Transaction t(*c);  // left without commit: rolled back
        c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {"FBS"});
    }
    EXPECT_EQ(count(), 1);
    EXPECT_THROW(c->commitTrans(), DatabaseError);
    EXPECT_THROW(c->rollbackTrans(), DatabaseError);

    // A second connection to the same place sees what was committed.
    auto other = c->openAnother();
    EXPECT_EQ(other->query("SELECT COUNT(*) AS n FROM tbExam").value("n").toInt(), 1);
    EXPECT_EQ(other->describe(), c->describe());
}

TEST_F(OdbcStandIn, ServerErrorsKeepTheirTextAndTheCommandButNoValuesOrPassword) {
    try {
        c->query("SELECT * FROM tbNoSuchTable WHERE ExamID = ?", {"secret-patient-name"});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains("no such table")) << e.description().toStdString();
        EXPECT_FALSE(e.description().startsWith("[")) << e.description().toStdString();
        EXPECT_EQ(e.command(), "SELECT * FROM tbNoSuchTable WHERE ExamID = ?");
        EXPECT_FALSE(e.description().contains("secret-patient-name"));
        EXPECT_FALSE(e.description().contains("Never-Echoed-77"));
    }
    // The stand-in knows no EXEC: the call reaches the server as "EXEC <name> ?" and fails there.
    try {
        c->call("Laboratory..Lab_X", {1, 2});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.command(), "EXEC Laboratory..Lab_X ?, ?");
    }
    EXPECT_THROW(c->call("Lab_X; DELETE FROM tbExam", {}), DatabaseError);
}

// Start-up moves the shared connection to the laboratory's database whatever database the settings
// named; a second connection follows it, and only a plain database name is taken.
TEST_F(OdbcStandIn, TheDefaultDatabaseIsSetByNameOnlyAndFollowedByASecondConnection) {
    settings.database = "Patient_Data";
    auto elsewhere = SqlServerConnection::openOdbc(settings, odbc, kSqliteDialect);
    EXPECT_EQ(elsewhere->defaultDatabase(), "Patient_Data");
    elsewhere->setDefaultDatabase("LABORATORY");
    EXPECT_EQ(elsewhere->defaultDatabase(), "LABORATORY");
    EXPECT_TRUE(elsewhere->describe().contains("database LABORATORY")) << elsewhere->describe().toStdString();
    EXPECT_EQ(elsewhere->openAnother()->defaultDatabase(), "LABORATORY");
    for (const char* bad : {"", "LABORATORY]; DROP TABLE tbExam --", "[LABORATORY]", "Lab Oratory", "9Lab"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(elsewhere->setDefaultDatabase(bad), DatabaseError);
        EXPECT_EQ(elsewhere->defaultDatabase(), "LABORATORY");
    }
    EXPECT_EQ(sqlserver::TransactionDialect::sqlServer().use.arg("[LABORATORY]"), "USE [LABORATORY]");
}

// A cursor streams on a connection of its own, so the program's connection goes on answering while it
// is open; inside a transaction the rows are read whole on the program's connection, which alone
// sees the transaction's rows.
TEST_F(OdbcStandIn, ACursorStreamsBesideTheProgramsCommands) {
    for (int i = 0; i < 50; ++i) c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {QStringLiteral("E%1").arg(i), i});
    auto cursor = c->openCursor("SELECT ExamID, Rate FROM tbExam WHERE Rate >= ? ORDER BY Rate", {10});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->text("ExamID"), "E10");
    EXPECT_EQ(count(), 50);
    EXPECT_EQ(cursor->readAll().recordCount(), 39);
    EXPECT_FALSE(cursor->next());

    c->beginTrans();
    c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {"NEW", 99});
    EXPECT_EQ(c->openCursor("SELECT ExamID FROM tbExam WHERE Rate = ?", {99})->readAll().recordCount(), 1);
    c->rollbackTrans();
    EXPECT_THROW(c->openCursor("SELECT nothing FROM nowhere"), DatabaseError);
}

// A procedure's cursor goes to the server as "EXEC <name> ?, ..." on a connection of its own (the
// stand-in knows no EXEC, so it fails there, naming the command), and through call() inside a
// transaction; the program's connection is untouched either way, and a name that is not one is
// refused before anything is sent.
TEST_F(OdbcStandIn, AProcedureCursorSendsItsCallOnItsOwnConnectionOrInsideTheTransaction) {
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction) {
            c->beginTrans();
            c->execute("INSERT INTO tbXactState (State) VALUES (1)");  // the server still holds it
        }
        c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {"CBC"});
        try {
            c->openCallCursor("Laboratory..Lab_X", {1, "two"});
            FAIL();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.command(), "EXEC Laboratory..Lab_X ?, ?");
        }
        EXPECT_EQ(c->inTransaction(), inTransaction);
        if (inTransaction) c->commitTrans();
    }
    EXPECT_EQ(count(), 2);
    EXPECT_THROW(c->openCallCursor("Lab_X; DELETE FROM tbExam", {}), DatabaseError);
    EXPECT_EQ(count(), 2);
}

TEST_F(OdbcStandIn, AClosedConnectionRefusesCommands) {
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(c->defaultDatabase(), "LABORATORY");
    EXPECT_EQ(c->commandTimeout(), 120);
    c->setCommandTimeout(30);
    EXPECT_EQ(c->commandTimeout(), 30);
    EXPECT_EQ(count(), 0);  // a command with the timeout set still runs
    c->close();
    EXPECT_FALSE(c->isOpen());
    try {
        c->query("SELECT 1");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Operation is not allowed when the object is closed.");
    }
    EXPECT_THROW(c->beginTrans(), DatabaseError);
}

// What a failed command inside a transaction leaves: its own work never stays, the caller's earlier
// work stays exactly while the server still holds the transaction, and a commit never reports the
// save of a transaction the server has ended.
TEST_F(OdbcStandIn, AFailedCommandInATransactionLeavesNothingHalfWrittenAndAnEndedTransactionIsTold) {
    struct Case {
        const char* what;
        const char* trigger;  // on tbExam, for the failing command
        int serverState;      // what the server reports while the transaction lives
        bool failsByCall;
        bool transactionLives;
        const char* failure;  // in the description of the error
    };
    const Case cases[] = {
        // FAIL keeps the rows the statement wrote before it: only the savepoint takes them back.
        {"a statement that fails part-way", "SELECT RAISE(FAIL, 'Rate missing') WHERE NEW.Rate IS NULL", 1, false, true,
         "Rate missing"},
        {"a procedure call that fails", nullptr, 1, true, true, "EXEC"},
        {"a failure that rolls the whole transaction back (deadlock, XACT_ABORT)",
         "SELECT RAISE(ROLLBACK, 'Chosen as the deadlock victim') WHERE NEW.Rate IS NULL", 1, false, false,
         "deadlock victim"},
        {"a failure that leaves the transaction only to be rolled back",
         "SELECT RAISE(FAIL, 'Rate missing') WHERE NEW.Rate IS NULL", -1, false, false, "Rate missing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->execute("DELETE FROM tbExam");
        c->execute("DELETE FROM tbXactState");
        c->execute("DROP TRIGGER IF EXISTS trgExam");
        if (k.trigger) c->execute(QStringLiteral("CREATE TRIGGER trgExam BEFORE INSERT ON tbExam BEGIN %1; END").arg(k.trigger));

        c->beginTrans();
        c->execute("INSERT INTO tbXactState (State) VALUES (?)", {k.serverState});
        c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {"KEPT", 10});
        try {
            if (k.failsByCall)
                c->call("Laboratory..Lab_SaveExam", {"CBC"});
            else
                c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES ('CBC', 1), ('FBS', 2), ('UA', NULL)");
            ADD_FAILURE() << "the command did not fail";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().contains(k.failure) || e.command().contains(k.failure))
                << e.description().toStdString();
        }
        EXPECT_EQ(c->inTransaction(), k.transactionLives);
        if (k.transactionLives) {
            c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {"AFTER", 20});
            EXPECT_NO_THROW(c->commitTrans());
            EXPECT_EQ(c->query("SELECT group_concat(ExamID) AS ids FROM tbExam").text("ids").toStdString(), "KEPT,AFTER");
        } else {
            try {
                c->commitTrans();
                ADD_FAILURE() << "a commit of an ended transaction succeeded";
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(e.description().startsWith("The transaction was ended by the server: "))
                    << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(k.failure)) << e.description().toStdString();
            }
            EXPECT_EQ(count(), 0);
            EXPECT_THROW(c->commitTrans(), DatabaseError);  // told once; then there is simply none
        }
        // The connection goes on as before: a new transaction saves what it is given.
        {
            platform::Transaction t(*c);
            c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {"NEXT", 30});
            t.commit();
        }
        EXPECT_EQ(c->query("SELECT COUNT(*) AS n FROM tbExam WHERE ExamID = ?", {"NEXT"}).value("n").toInt(), 1);
    }
}

TEST_F(OdbcStandIn, ATransactionTheServerEndedIsRolledBackQuietlyByItsOwner) {
    c->execute("CREATE TRIGGER trgExam BEFORE INSERT ON tbExam BEGIN "
               "SELECT RAISE(ROLLBACK, 'Chosen as the deadlock victim') WHERE NEW.Rate IS NULL; END");
    {
        platform::Transaction t(*c);
        c->execute("INSERT INTO tbXactState (State) VALUES (1)");
        c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {"CBC", 10});
        // A failed query ends the transaction too when the server says so.
        EXPECT_THROW(c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {"FBS"}), DatabaseError);
        EXPECT_FALSE(c->inTransaction());
        EXPECT_NO_THROW(c->rollbackTrans());  // nothing left to undo
    }
    EXPECT_EQ(count(), 0);
    EXPECT_THROW(c->rollbackTrans(), DatabaseError);  // and no transaction to roll back afterwards

    // A failed query inside a transaction the server still holds keeps it.
    c->beginTrans();
    c->execute("INSERT INTO tbXactState (State) VALUES (1)");
    c->execute("INSERT INTO tbExam (ExamID, Rate) VALUES (?, ?)", {"CBC", 10});
    EXPECT_THROW(c->query("SELECT * FROM tbNoSuchTable"), DatabaseError);
    EXPECT_TRUE(c->inTransaction());
    c->commitTrans();
    EXPECT_EQ(count(), 1);
}

// The window's thread cancels a report's reading: the cursor, which reads on a connection of its own,
// and every later command of the connection are refused with the cancel's words. Another connection
// is not touched.
TEST_F(OdbcStandIn, AnInterruptStopsTheCursorsReadingAndEveryLaterCommand) {
    for (int i = 0; i < 3; ++i) c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {QStringLiteral("E%1").arg(i)});
    auto other = c->openAnother();
    auto cursor = c->openCursor("SELECT ExamID FROM tbExam ORDER BY ExamID");
    ASSERT_TRUE(cursor->next());
    std::thread window([&] { c->interrupt(); });
    window.join();
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"cursor", [&] { cursor->next(); }},
        {"query", [&] { c->query("SELECT COUNT(*) FROM tbExam"); }},
        {"execute", [&] { c->execute("DELETE FROM tbExam"); }},
        {"cursor opened after", [&] { c->openCursor("SELECT ExamID FROM tbExam"); }},
        {"report procedure", [&] { c->callForReport("Laboratory..Lab_X", {}); }},
        {"transaction", [&] { c->beginTrans(); }},
    };
    for (const auto& [name, command] : refused) {
        SCOPED_TRACE(name);
        try {
            command();
            ADD_FAILURE() << "it ran";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), "The command was cancelled.");
        }
    }
    EXPECT_EQ(other->query("SELECT COUNT(*) AS n FROM tbExam").value("n").toInt(), 3);
}

// The thread that reads a report opens its own connection while the window's thread goes on with
// commands on the first: each works, and the new one reads what the first had committed.
TEST_F(OdbcStandIn, AnotherConnectionOpensOnAnotherThreadWhileTheFirstWorks) {
    c->execute("INSERT INTO tbExam (ExamID) VALUES (?)", {"CBC"});
    std::atomic<bool> done{false};
    int seen = -1;
    QString failure;
    std::thread reader([&] {
        try {
            for (int i = 0; i < 5; ++i) {
                auto other = c->openAnother();
                seen = other->query("SELECT COUNT(*) AS n FROM tbExam WHERE ExamID = ?", {"CBC"}).value("n").toInt();
            }
        } catch (const DatabaseError& e) {
            failure = e.description();
        }
        done = true;
    });
    while (!done) EXPECT_EQ(count(), 1);
    reader.join();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(seen, 1);
}
