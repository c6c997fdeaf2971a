// The connection's own work (binding, reading rows, result sets, transactions, errors) through Qt's
// ODBC driver, with SQLite's ODBC driver standing in for the server. Skipped where that driver is
// not installed (package libsqliteodbc).
#include "backends/sqlserver/sqlserver_connection.h"
#include "platform/money.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSettings>
#include <QTemporaryDir>

using platform::DatabaseError;
using platform::Money;
using sqlserver::SqlServerConnection;
using sqlserver::SqlServerSettings;

namespace {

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
        c = SqlServerConnection::openOdbc(settings, odbc);
        c->execute("CREATE TABLE tbExam (ExamID TEXT, Name TEXT, Rate NUMERIC, Taken DATE, Posted TIMESTAMP, "
                   "Stat BIT, Picture BLOB)");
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
