// Data folders, the schema loader and upgrades in place.
#include "backends/localdb/localdb.h"
#include "backends/localdb/schema.h"
#include "tests/backends/localdb/printers.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <functional>

using localdb::LocalConnection;
using platform::DatabaseError;

namespace {

TEST(SchemaLoader, QualifiesNamesAndComparesTextWithoutCase) {
    const auto s = localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE IF NOT EXISTS tbA (\n"
        "  Code varchar(10) NOT NULL DEFAULT '', -- the code\n"
        "  Qty int, Amount money, Note text, Flag char(1) COLLATE BINARY, [Odd Name] nvarchar(5),\n"
        "  PRIMARY KEY (Code)\n"
        ");\n"
        "CREATE INDEX IF NOT EXISTS ixA ON tbA(Qty, Code);\n"
        "CREATE UNIQUE INDEX ixB ON tbA (Amount);\n"));
    ASSERT_EQ(s.statements.size(), 3);
    EXPECT_EQ(s.statements[0],
              "CREATE TABLE IF NOT EXISTS \"Billing\".\"tbA\" (Code varchar(10) NOT NULL DEFAULT '' COLLATE NOCASE, Qty int, "
              "Amount money, Note text COLLATE NOCASE, Flag char(1) COLLATE BINARY, [Odd Name] nvarchar(5) COLLATE NOCASE, "
              "PRIMARY KEY (Code))");
    EXPECT_EQ(s.statements[1], "CREATE INDEX IF NOT EXISTS \"Billing\".\"ixA\" ON \"tbA\" (Qty, Code)");
    EXPECT_EQ(s.statements[2], "CREATE UNIQUE INDEX IF NOT EXISTS \"Billing\".\"ixB\" ON \"tbA\" (Amount)");
    ASSERT_EQ(s.tables.size(), 1);
    EXPECT_EQ(s.tables[0].columnNames, (QStringList{"code", "qty", "amount", "note", "flag", "odd name"}));
}

TEST(SchemaLoader, RefusesWhatItCannotRead) {
    EXPECT_THROW(localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral("CREATE TABLE Billing.tbA (a int);")),
                 DatabaseError);
    EXPECT_THROW(localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral("INSERT INTO tbA VALUES (1);")),
                 DatabaseError);
}

TEST(SchemaLoader, EverySchemaFileLoads) {
    // The files other parts of the program add to: each must parse and create cleanly.
    for (const auto& s : localdb::detail::schemas()) EXPECT_FALSE(s.version.isEmpty()) << s.database.toStdString();
    auto conn = support::freshDatabase();
    EXPECT_GT(conn->queryNative(QStringLiteral("SELECT count(*) FROM Laboratory.sqlite_master WHERE type = 'table'")).value(0).toInt(), 1);
}

class DataFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    localdb::Options options() const { return {dir.path() + QStringLiteral("/data")}; }
};

TEST_F(DataFolder, CreatesTheFilesOnFirstStartAndKeepsRows) {
    {
        auto conn = LocalConnection::open(options());
        EXPECT_TRUE(conn->createdNow());
        for (const QString& db : localdb::databaseNames())
            EXPECT_TRUE(QFile::exists(options().dataFolder + u'/' + db + QStringLiteral(".db"))) << db.toStdString();
        support::insertRow(*conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"AutoLock", 1}, {"AutoLockTime", "5"}});
    }
    auto again = LocalConnection::open(options());
    EXPECT_FALSE(again->createdNow());
    EXPECT_EQ(again->query(QStringLiteral("select AutoLockTime from Laboratory..tbLabSetUp")).text(0), "5");
    EXPECT_TRUE(again->describe().contains(QStringLiteral("data")));
}

// A save that spans two databases commits or rolls back as a whole.
TEST_F(DataFolder, ATransactionSpansTheDatabases) {
    auto conn = LocalConnection::open(options());
    EXPECT_TRUE(QFile::exists(options().dataFolder + QStringLiteral("/Main.db")));
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {1});
    conn->execute(QStringLiteral("INSERT INTO Patient_Data..tbLastWalkInNum (lastopd, transnum) VALUES (?, ?)"), {"1", "2"});
    conn->rollbackTrans();
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp")), 0);
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Patient_Data.tbLastWalkInNum")), 0);
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {1});
    conn->execute(QStringLiteral("INSERT INTO Patient_Data..tbLastWalkInNum (lastopd, transnum) VALUES (?, ?)"), {"1", "2"});
    conn->commitTrans();
    conn->close();
    auto again = LocalConnection::open(options());
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp")), 1);
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Patient_Data.tbLastWalkInNum")), 1);
}

// SQLite makes a transaction atomic across attached files only with a rollback journal (never WAL),
// so every file keeps one; a save that fails at any of its steps, between the writes to two
// databases included, leaves nothing in either.
TEST_F(DataFolder, AFailureBetweenTheWritesToTwoDatabasesLeavesNeither) {
    auto conn = LocalConnection::open(options());
    for (const QString& db : localdb::databaseNames()) {
        const QString mode =
            conn->queryNative(QStringLiteral("PRAGMA \"%1\".journal_mode").arg(db)).text(0).toLower();
        EXPECT_NE(mode, "wal") << db.toStdString();
        EXPECT_NE(mode, "off") << db.toStdString();
    }
    for (int step = 1; step <= 4; ++step) {
        conn->failCommand(step);
        EXPECT_THROW(
            {
                platform::Transaction t(*conn);  // 1
                conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {1});  // 2
                conn->execute(QStringLiteral("INSERT INTO Patient_Data..tbLastWalkInNum (lastopd, transnum) VALUES (?, ?)"),
                              {"1", "2"});  // 3
                t.commit();                 // 4
            },
            platform::DatabaseError)
            << step;
        conn->close();
        conn = LocalConnection::open(options());
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp")), 0) << step;
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Patient_Data.tbLastWalkInNum")), 0) << step;
    }
}

TEST_F(DataFolder, SecondConnectionOnTheSameFiles) {
    auto conn = LocalConnection::open(options());
    auto other = conn->openAnother();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {1});
    EXPECT_EQ(other->query(QStringLiteral("select count(*) from Laboratory..tbLabSetUp")).value(0).toInt(), 1);
}

TEST_F(DataFolder, ADamagedFileIsNamedAndNothingIsWritten) {
    QDir().mkpath(options().dataFolder);
    const QString bad = options().dataFolder + QStringLiteral("/Billing.db");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a database at all, just some text that is long enough");
    }
    try {
        LocalConnection::open(options());
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Billing.db"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("backup"))) << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(options().dataFolder + QStringLiteral("/Laboratory.db")));
}

// A file damaged in the middle (a header that reads well) is found when the program opens the
// folder, before anything is made or written: a first start that meets a truncated file makes no
// other file, and a folder in use with a page of garbage is left as it was.
TEST_F(DataFolder, ADamagedFileIsFoundBeforeAnythingIsMade) {
    QTemporaryDir source;
    {
        auto conn = LocalConnection::open({source.path()});
        conn->execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                        "INSERT INTO Laboratory.tbLabSetUp (AutoLock, AutoLockTime) "
                                        "SELECT 1, 'a fairly long set-up row value' FROM n"));
    }
    const auto truncated = [&](const QString& folder) {
        QFile in(source.filePath(QStringLiteral("Password.db")));
        QFile out(folder + QStringLiteral("/Password.db"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 2));
    };
    const auto garbagePage = [&](const QString& folder) {
        for (const QString& f : QDir(source.path()).entryList({QStringLiteral("*.db")}, QDir::Files))
            QFile::copy(source.filePath(f), folder + u'/' + f);
        QFile file(folder + QStringLiteral("/Laboratory.db"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 4096);
        file.seek(file.size() - 4 * 4096);
        file.write(QByteArray(4096, '\xAB'));
    };
    const std::pair<const char*, std::function<void(const QString&)>> cases[] = {
        {"Password.db", truncated},
        {"Laboratory.db", garbagePage},
    };
    for (const auto& [damaged, damage] : cases) {
        SCOPED_TRACE(damaged);
        QTemporaryDir folder;
        damage(folder.path());
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            LocalConnection::open({folder.path()});
            ADD_FAILURE() << "opened a damaged folder";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(damaged))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("damaged"))) << e.description().toStdString();
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

// A disk that fills up is named with the data folder and what to do, not in SQLite's words alone.
TEST_F(DataFolder, AFullDiskNamesTheFolder) {
    auto conn = LocalConnection::open(options());
    const int pages = conn->queryNative(QStringLiteral("PRAGMA Laboratory.page_count")).value(0).toInt();
    conn->execNative(QStringLiteral("PRAGMA Laboratory.max_page_count = %1").arg(pages + 2));
    try {
        platform::Transaction t(*conn);
        for (int i = 0; i < 100; ++i)
            conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock, AutoLockTime) VALUES (?, ?)"),
                          {1, QString(1000, u'x')});
        t.commit();
        ADD_FAILURE() << "the disk never filled";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("database or disk is full"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QDir(options().dataFolder).absolutePath())) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("free some space"))) << e.description().toStdString();
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabSetUp")), 0);
}

// A first start on a disk too small for the databases leaves the folder as it was: no empty files
// that a later start would take for a folder in use. It needs a small file system of its own, which
// only a machine that lets the tests mount one provides.
TEST_F(DataFolder, AFirstStartThatRunsOutOfDiskLeavesNothing) {
    const QString tiny = dir.path() + QStringLiteral("/tiny");
    ASSERT_TRUE(QDir().mkpath(tiny));
    if (::mount("tmpfs", QFile::encodeName(tiny).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(tiny)};
    try {
        LocalConnection::open({tiny + QStringLiteral("/data")});
        ADD_FAILURE() << "the databases fit in 64 KB";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("full"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(tiny)) << e.description().toStdString();
    }
    EXPECT_EQ(QDir(tiny).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(DataFolder, AFolderThatCannotBeCreatedIsNamed) {
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        LocalConnection::open({dir.path() + QStringLiteral("/file/data")});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("file/data"))) << e.description().toStdString();
    }
}

// Only databases without a single row count as empty: one row in any of them (the last attached
// included) is a database in use.
TEST(DataFolderRows, EmptyOnlyWithoutARowInAnyDatabase) {
    EXPECT_TRUE(support::freshDatabase()->holdsNoRows());
    EXPECT_FALSE(support::demoDatabase()->holdsNoRows());
    const std::pair<const char*, support::Fields> rows[] = {
        {"Laboratory.tbLabSetUp", {{"AutoLock", 1}}},
        {"Password.tbPasswordRights", {{"EmployeeID", "X"}, {"DeptCode", "3"}, {"RightCode", "1"}}},
        {"Inventory.tbInvStockCard", {{"ItemID", "X"}, {"TransDate", "2026-12-07"}}},
    };
    for (const auto& [table, fields] : rows) {
        auto conn = support::freshDatabase();
        support::insertRow(*conn, QString::fromLatin1(table), fields);
        EXPECT_FALSE(conn->holdsNoRows()) << table;
    }
}

// A data folder that takes no new files (SQLite's journals go beside the databases) is named at once,
// rather than failing at the first save. Root writes anywhere a mode allows, so it gets a folder of
// the kernel's, which takes no files from anyone.
TEST_F(DataFolder, AFolderThatCannotBeWrittenIsNamed) {
    QString folder = options().dataFolder;
    if (::geteuid() == 0) {
        folder = QStringLiteral("/proc/self");
        if (!QFileInfo(folder).isDir()) GTEST_SKIP() << "no folder that refuses root's files";
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    try {
        LocalConnection::open({folder});
        ADD_FAILURE() << "opened a folder that cannot be written";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be written"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QDir(folder).absolutePath())) << e.description().toStdString();
    }
    if (::geteuid() != 0) {
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A database file that cannot be written is named too (only where file modes bind: not for root).
TEST_F(DataFolder, AReadOnlyDatabaseFileIsNamed) {
    if (::geteuid() == 0) GTEST_SKIP() << "file modes do not bind root";
    LocalConnection::open(options())->close();
    const QString file = options().dataFolder + QStringLiteral("/Station.db");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    try {
        LocalConnection::open(options());
        ADD_FAILURE() << "opened a read-only database file";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Station.db"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("read-only"))) << e.description().toStdString();
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// An older database (a table and a column missing, an older version) is brought up to date in
// place; its rows stay.
TEST_F(DataFolder, UpgradeAddsTablesAndColumnsKeepingRows) {
    {
        auto conn = LocalConnection::open(options());
        support::insertRow(*conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"AutoLock", 1}, {"AutoLockTime", "15"}});
        conn->execNative(QStringLiteral("ALTER TABLE Laboratory.tbLabSetUp DROP COLUMN ChargeSlipSetup"));
        conn->execNative(QStringLiteral("DROP TABLE Laboratory.tbLabMarkUpOptions"));
        conn->execNative(QStringLiteral("ALTER TABLE Laboratory.tbLabSetUp DROP COLUMN CashBasis"));
        conn->execNative(QStringLiteral("UPDATE Laboratory._schema_version SET version = 'older'"));
    }
    auto conn = LocalConnection::open(options());
    EXPECT_FALSE(conn->createdNow());
    platform::Recordset rs = conn->query(QStringLiteral("select AutoLockTime, ChargeSlipSetup from Laboratory..tbLabSetUp"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("AutoLockTime"), "15");
    EXPECT_EQ(rs.value("ChargeSlipSetup").toInt(), 0);  // the column's default
    EXPECT_EQ(conn->query(QStringLiteral("select CashBasis from Laboratory..tbLabSetUp")).text(0), "2");
    EXPECT_NO_THROW(conn->query(QStringLiteral("select * from Laboratory..tbLabMarkUpOptions")));
    EXPECT_NE(conn->queryNative(QStringLiteral("SELECT version FROM Laboratory._schema_version")).text(0), "older");
}

}  // namespace

#include <sqlite3.h>

namespace {

// The loader's upgrade on its own: version 1 of a file, a row, then version 2 with a new table and
// new columns (one NOT NULL without a default).
TEST(SchemaLoader, UpgradeOfOneFileKeepsEveryRow) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db, "ATTACH DATABASE ':memory:' AS \"Billing\"", nullptr, nullptr, nullptr);
    auto v1 = localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral("CREATE TABLE IF NOT EXISTS tbA (Code varchar(5));"));
    auto v2 = localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tbA (Code varchar(5), Qty int NOT NULL, Name varchar(9) NOT NULL, Note text);\n"
        "CREATE TABLE IF NOT EXISTS tbB (K int);\nCREATE INDEX IF NOT EXISTS ixA ON tbA(Qty);"));
    localdb::detail::applySchemas(db, {v1});
    sqlite3_exec(db, "INSERT INTO Billing.tbA (Code) VALUES ('k1'), ('k2')", nullptr, nullptr, nullptr);
    localdb::detail::applySchemas(db, {v2});
    localdb::detail::applySchemas(db, {v2});  // the same version again changes nothing

    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Code, Qty, Name, Note FROM Billing.tbA WHERE Code = 'K1'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);  // found without regard to case: the text column is NOCASE
    EXPECT_EQ(sqlite3_column_int(st, 1), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "");
    EXPECT_EQ(sqlite3_column_type(st, 3), SQLITE_NULL);
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM Billing.tbA, Billing.sqlite_master m WHERE m.name IN ('tbB', 'ixA')", -1,
                                 &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 4);  // two rows kept, times the new table and index
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace
