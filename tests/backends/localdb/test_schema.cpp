// Data folders, the schema loader and upgrades in place.
#include "backends/localdb/localdb.h"
#include "backends/localdb/schema.h"
#include "tests/backends/localdb/printers.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
              "CREATE TABLE IF NOT EXISTS \"Billing.tbA\" (Code varchar(10) NOT NULL DEFAULT '' COLLATE NOCASE, Qty int, "
              "Amount money, Note text COLLATE NOCASE, Flag char(1) COLLATE BINARY, [Odd Name] nvarchar(5) COLLATE NOCASE, "
              "PRIMARY KEY (Code))");
    EXPECT_EQ(s.statements[1], "CREATE INDEX IF NOT EXISTS \"Billing.ixA\" ON \"Billing.tbA\" (Qty, Code)");
    EXPECT_EQ(s.statements[2], "CREATE UNIQUE INDEX IF NOT EXISTS \"Billing.ixB\" ON \"Billing.tbA\" (Amount)");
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

TEST_F(DataFolder, CreatesTheFileOnFirstStartAndKeepsRows) {
    {
        auto conn = LocalConnection::open(options());
        EXPECT_TRUE(conn->createdNow());
        // Every database in the one file.
        EXPECT_TRUE(QFile::exists(options().dataFolder + QStringLiteral("/Hospital.db")));
        for (const QString& db : localdb::databaseNames())
            EXPECT_FALSE(QFile::exists(options().dataFolder + u'/' + db + QStringLiteral(".db"))) << db.toStdString();
        support::insertRow(*conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"AutoLock", 1}, {"AutoLockTime", "5"}});
    }
    auto again = LocalConnection::open(options());
    EXPECT_FALSE(again->createdNow());
    EXPECT_EQ(again->query(QStringLiteral("select AutoLockTime from Laboratory..tbLabSetUp")).text(0), "5");
    EXPECT_TRUE(again->describe().contains(QStringLiteral("data")));
}

// A folder left by a start that ended without closing its database (its write-ahead log and index
// still beside the file), with every file readable by others: at the next start the log and the index
// are made the user's alone, as the database file is, and the saves they hold are read.
TEST_F(DataFolder, ALogAndIndexLeftBesideTheFileAreMadePrivateAtStart) {
    const QString left = dir.path() + QStringLiteral("/left");
    {
        auto conn = LocalConnection::open(options());
        support::insertRow(*conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"AutoLock", 1}, {"AutoLockTime", "7"}});
        // The three files as a start that was killed leaves them, the last save still in the log.
        ASSERT_TRUE(QDir().mkpath(left));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QString name = QStringLiteral("Hospital.db") + QLatin1String(suffix);
            ASSERT_TRUE(QFile::copy(options().dataFolder + u'/' + name, left + u'/' + name)) << name.toStdString();
            ASSERT_TRUE(QFile::setPermissions(left + u'/' + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
    }
    auto again = LocalConnection::open(localdb::Options{left});
    EXPECT_EQ(again->query(QStringLiteral("select AutoLockTime from Laboratory..tbLabSetUp")).text(0), "7");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString name = QStringLiteral("Hospital.db") + QLatin1String(suffix);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(left + u'/' + name).constData(), &st), 0) << name.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name.toStdString();
    }
}

// A save that spans two databases commits or rolls back as a whole.
TEST_F(DataFolder, ATransactionSpansTheDatabases) {
    auto conn = LocalConnection::open(options());
    EXPECT_TRUE(QFile::exists(options().dataFolder + QStringLiteral("/Hospital.db")));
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

// The databases share one file with write-ahead logging, so a save is one commit of one file; a save
// that fails at any of its steps, between the writes to two databases included, leaves nothing in
// either.
TEST_F(DataFolder, AFailureBetweenTheWritesToTwoDatabasesLeavesNeither) {
    auto conn = LocalConnection::open(options());
    for (const QString& db : localdb::databaseNames())
        EXPECT_EQ(conn->queryNative(QStringLiteral("PRAGMA \"%1\".journal_mode").arg(db)).text(0).toLower(), "wal")
            << db.toStdString();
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
    EXPECT_FALSE(QFile::exists(options().dataFolder + QStringLiteral("/Hospital.db")));
}

// The names of the files made in a folder while it was watched (by the system, so that a file made
// and removed again is seen too).
class FilesMade {
public:
    explicit FilesMade(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~FilesMade() { ::close(m_fd); }
    QStringList names() const {
        QStringList made;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0) made << QString::fromLocal8Bit(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        return made;
    }

private:
    int m_fd;
};

// A file damaged in the middle (a header that reads well) is found when the program opens the
// folder, before anything is made or written: a first start that meets a truncated file makes no
// other file, and a folder in use with a page of garbage is left as it was. The check only reads:
// no write-ahead log or index is made beside the damaged file, not even for a moment.
TEST_F(DataFolder, ADamagedFileIsFoundBeforeAnythingIsMade) {
    QTemporaryDir source;
    {
        auto conn = LocalConnection::open({source.path()});
        conn->execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                        "INSERT INTO Laboratory.tbLabSetUp (AutoLock, AutoLockTime) "
                                        "SELECT 1, 'a fairly long set-up row value' FROM n"));
    }
    const auto truncated = [&](const QString& folder) {
        QFile in(source.filePath(QStringLiteral("Hospital.db")));
        QFile out(folder + QStringLiteral("/Hospital.db"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 2));
    };
    const auto garbagePage = [&](const QString& folder) {
        for (const QString& f : QDir(source.path()).entryList({QStringLiteral("*.db")}, QDir::Files))
            QFile::copy(source.filePath(f), folder + u'/' + f);
        QFile file(folder + QStringLiteral("/Hospital.db"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 4096);
        file.seek(file.size() - 4 * 4096);
        file.write(QByteArray(4096, '\xAB'));
    };
    const std::pair<const char*, std::function<void(const QString&)>> cases[] = {
        {"Hospital.db", truncated},
        {"Hospital.db", garbagePage},
    };
    for (const auto& [damaged, damage] : cases) {
        SCOPED_TRACE(damaged);
        QTemporaryDir folder;
        damage(folder.path());
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        const FilesMade made(folder.path());
        try {
            LocalConnection::open({folder.path()});
            ADD_FAILURE() << "opened a damaged folder";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(damaged))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("damaged"))) << e.description().toStdString();
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
        for (const QString& name : made.names())
            EXPECT_FALSE(name.startsWith(QLatin1String("Hospital.db"))) << "made beside the damaged file: " << name.toStdString();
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

// The demo hospital's doctors have numeric codes, as the laboratory's do: the manual back-log entry
// takes only a numeric doctor code, and the demo's charges name their doctors by those codes.
TEST(DemoDoctors, HaveNumericCodesAndTheChargesNameThem) {
    auto demo = support::demoDatabase();
    const platform::Recordset doctors = demo->queryNative(QStringLiteral("SELECT DoctorID FROM Build_File.tbCoDoctor"));
    ASSERT_GT(doctors.recordCount(), 5);
    QStringList codes;
    for (int i = 0; i < doctors.recordCount(); ++i) codes << doctors.row(i).value(0).toString();
    for (const QString& code : codes) {
        bool numeric = false;
        code.toLongLong(&numeric);
        EXPECT_TRUE(numeric) << code.toStdString();
    }
    const platform::Recordset named = demo->queryNative(
        QStringLiteral("SELECT DISTINCT DoctorID FROM Laboratory.tbLabMaster WHERE coalesce(DoctorID, '') NOT IN ('', '0')"));
    ASSERT_GT(named.recordCount(), 0);
    for (int i = 0; i < named.recordCount(); ++i)
        EXPECT_TRUE(codes.contains(named.row(i).value(0).toString())) << named.row(i).value(0).toString().toStdString();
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
    const QString file = options().dataFolder + QStringLiteral("/Hospital.db");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    try {
        LocalConnection::open(options());
        ADD_FAILURE() << "opened a read-only database file";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Hospital.db"))) << e.description().toStdString();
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
    auto v1 = localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral("CREATE TABLE IF NOT EXISTS tbA (Code varchar(5));"));
    auto v2 = localdb::detail::parseSchema(QStringLiteral("Billing"), QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tbA (Code varchar(5), Qty int NOT NULL, Name varchar(9) NOT NULL, Note text);\n"
        "CREATE TABLE IF NOT EXISTS tbB (K int);\nCREATE INDEX IF NOT EXISTS ixA ON tbA(Qty);"));
    localdb::detail::applySchemas(db, {v1});
    sqlite3_exec(db, "INSERT INTO \"Billing.tbA\" (Code) VALUES ('k1'), ('k2')", nullptr, nullptr, nullptr);
    localdb::detail::applySchemas(db, {v2});
    localdb::detail::applySchemas(db, {v2});  // the same version again changes nothing

    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Code, Qty, Name, Note FROM \"Billing.tbA\" WHERE Code = 'K1'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);  // found without regard to case: the text column is NOCASE
    EXPECT_EQ(sqlite3_column_int(st, 1), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "");
    EXPECT_EQ(sqlite3_column_type(st, 3), SQLITE_NULL);
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM \"Billing.tbA\", sqlite_master m WHERE m.name IN ('Billing.tbB', 'Billing.ixA')", -1,
                                 &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 4);  // two rows kept, times the new table and index
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

#include "tests/support/earlier_layout.h"

#include <QCryptographicHash>

namespace {

// Every file of a folder, sub-folders included, with a hash of its bytes: what "left as it was" means.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(f));
        if (file.open(QIODevice::ReadOnly)) out.insert(f, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const auto& [name, hash] : folderContents(dir.filePath(sub)).asKeyValueRange()) out.insert(sub + u'/' + name, hash);
    return out;
}

// A folder of the earlier layout (a file per database) with rows in several databases, a column the
// present schema no longer has and a table it never had.
void earlierFolderWithRows(const QString& folder) {
    support::writeEarlierLayout(folder, {}, [](sqlite3* db, const QString& database) {
        if (database == QLatin1String("Laboratory")) {
            support::bareExec(db, QStringLiteral("INSERT INTO tbLabSetUp (AutoLock, AutoLockTime) VALUES (1, '15')"));
            support::bareExec(db, QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO tbLabMaster (HospNum, IDNum, ItemID, RefNum, RequestDate, SectionID, Amount) "
                "SELECT 'H' || i, 'A' || i, '1001', 'C' || i || 'L', '2026-11-30 08:00:00', 'HEM', 150.25 FROM n"));
            support::bareExec(db, QStringLiteral("ALTER TABLE tbLabMaster ADD COLUMN OldNote varchar(20)"));
            support::bareExec(db, QStringLiteral("UPDATE tbLabMaster SET OldNote = 'kept' WHERE RefNum = 'C7L'"));
            support::bareExec(db, QStringLiteral("CREATE TABLE tbRetired (Code varchar(5), Name varchar(20))"));
            support::bareExec(db, QStringLiteral("INSERT INTO tbRetired VALUES ('R1', 'retired list')"));
        } else if (database == QLatin1String("Patient_Data")) {
            support::bareExec(db, QStringLiteral("INSERT INTO tbLastWalkInNum (lastopd, transnum) VALUES ('41', '7')"));
        } else if (database == QLatin1String("Hemodialysis")) {
            support::bareExec(db, QStringLiteral("CREATE TABLE tbDialysisLog (Session int, Note text)"));
            support::bareExec(db, QStringLiteral("INSERT INTO tbDialysisLog VALUES (1, 'first'), (2, 'second')"));
        }
    });
}

TEST_F(DataFolder, AFolderOfTheEarlierLayoutIsMovedIntoOneFileWithEveryRow) {
    earlierFolderWithRows(options().dataFolder);
    const auto earlier = folderContents(options().dataFolder);
    {
        auto conn = LocalConnection::open(options());
        EXPECT_FALSE(conn->createdNow());
        EXPECT_FALSE(conn->holdsNoRows());
        EXPECT_EQ(conn->query(QStringLiteral("select AutoLockTime from Laboratory..tbLabSetUp")).text(0), "15");
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabMaster")), 300);
        EXPECT_EQ(conn->query(QStringLiteral("select sum(Amount) as s from Laboratory..tbLabMaster")).value(0).toDouble(), 300 * 150.25);
        EXPECT_EQ(conn->query(QStringLiteral("select OldNote from Laboratory..tbLabMaster where RefNum = ?"), {"C7L"}).text(0), "kept");
        EXPECT_EQ(conn->query(QStringLiteral("select Name from Laboratory..tbRetired")).text(0), "retired list");
        EXPECT_EQ(conn->query(QStringLiteral("select transnum from Patient_Data..tbLastWalkInNum")).text(0), "7");
        EXPECT_EQ(support::rowCount(conn, QStringLiteral("Hemodialysis.tbDialysisLog")), 2);
        // Written on as any folder: a new row in two databases at once.
        platform::Transaction t(*conn);
        conn->execute(QStringLiteral("insert into Laboratory..tbLabSetUp (AutoLock) values (?)"), {0});
        conn->execute(QStringLiteral("insert into Patient_Data..tbLastWalkInNum (lastopd, transnum) values (?, ?)"), {"42", "8"});
        t.commit();
    }
    // The earlier files are kept as they were, out of the folder's way; the next start moves nothing.
    const QString kept = options().dataFolder + QStringLiteral("/Earlier layout");
    for (const QString& db : localdb::databaseNames()) {
        const QString file = db + QStringLiteral(".db");
        EXPECT_FALSE(QFile::exists(options().dataFolder + u'/' + file)) << file.toStdString();
        EXPECT_EQ(folderContents(kept).value(file), earlier.value(file)) << file.toStdString();
        // Kept private, as every file of the data folder is, whatever mode it had before.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(kept + u'/' + file).constData(), &st), 0) << file.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file.toStdString();
    }
    auto again = LocalConnection::open(options());
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabMaster")), 300);
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp")), 2);
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Patient_Data.tbLastWalkInNum")), 2);
}

// An empty one file beside a folder of the earlier layout (a first start that stopped before SQLite
// wrote a page) is taken for absent; an earlier file's write-ahead log and index go with it.
TEST_F(DataFolder, AnEmptyOneFileBesideTheEarlierLayoutIsTakenForAbsent) {
    const QString folder = options().dataFolder;
    earlierFolderWithRows(folder);
    {
        // An earlier file left in write-ahead-log mode keeps its log and index beside it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Billing.db")).constData(), &db), SQLITE_OK);
        support::bareExec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        int keep = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        support::bareExec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        sqlite3_close(db);
    }
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/Billing.db-wal")));
    QFile empty(folder + QStringLiteral("/Hospital.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    auto conn = LocalConnection::open(options());
    EXPECT_EQ(support::rowCount(conn, QStringLiteral("Laboratory.tbLabMaster")), 300);
    const QString kept = folder + QStringLiteral("/Earlier layout/");
    for (const char* file : {"Billing.db", "Billing.db-wal", "Laboratory.db"}) {
        EXPECT_TRUE(QFile::exists(kept + QString::fromLatin1(file))) << file;
        EXPECT_FALSE(QFile::exists(folder + u'/' + QString::fromLatin1(file))) << file;
    }
}

// Every file of the earlier layout is checked before anything is written: one damaged, missing its
// journal's roll-back, or a copy that cannot finish, and the folder is left exactly as it was, with a
// message that names the file and says what to do.
TEST_F(DataFolder, ADamagedFolderOfTheEarlierLayoutIsLeftUntouched) {
    const auto garbagePage = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 4 * 4096);
        f.seek(f.size() - 2 * 4096);
        f.write(QByteArray(4096, '\xAB'));
    };
    const auto truncated = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    };
    const auto notADatabase = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("this is not a database at all, just some text that is long enough");
    };
    const auto journalLeft = [](const QString& file) {
        QFile f(file + QStringLiteral("-journal"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(512, '\0'));
    };
    // A row the present schema refuses: the copy stops half-way, and nothing of it stays.
    const auto refusedRow = [](const QString& file) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        support::bareExec(db, QStringLiteral("DROP TABLE tbLabSetUp"));
        support::bareExec(db, QStringLiteral("CREATE TABLE tbLabSetUp (AutoLock bit, AutoLockTime varchar(10))"));
        support::bareExec(db, QStringLiteral("INSERT INTO tbLabSetUp VALUES (1, NULL)"));
        sqlite3_close(db);
    };
    const struct Case {
        const char* file;
        std::function<void(const QString&)> damage;
        const char* said;
    } cases[] = {
        {"Laboratory.db", garbagePage, "damaged"},
        {"Password.db", truncated, "damaged"},
        {"Billing.db", notADatabase, "damaged"},
        {"Station.db", journalLeft, "damaged"},
        {"Laboratory.db", refusedRow, "could not be moved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir folder;
        earlierFolderWithRows(folder.path());
        c.damage(folder.filePath(QString::fromLatin1(c.file)));
        const auto before = folderContents(folder.path());
        try {
            LocalConnection::open({folder.path()});
            ADD_FAILURE() << "opened a damaged folder";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.said))) << e.description().toStdString();
            if (QLatin1String(c.said) == QLatin1String("damaged")) {
                EXPECT_TRUE(e.description().contains(QLatin1String(c.file))) << e.description().toStdString();
            }
            EXPECT_TRUE(e.description().contains(QStringLiteral("Nothing was"))) << e.description().toStdString();
        }
        EXPECT_EQ(folderContents(folder.path()), before);
    }
}

}  // namespace
