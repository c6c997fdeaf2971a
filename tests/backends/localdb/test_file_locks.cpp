// The data folder's file stays locked as SQLite needs it for as long as the program has it open,
// whatever else opens it: a second connection of the program's, a second start of the program, a
// tool at a shell. A save said done is in the file after a restart.
#include "backends/localdb/filelocks.h"
#include "backends/localdb/localdb.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/outside_process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using localdb::LocalConnection;

QString walOf(const QString& folder) { return folder + QStringLiteral("/Hospital.db-wal"); }

int savedMarks(const QString& folder) {
    auto c = LocalConnection::open({folder});
    return support::rowCount(c, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("AutoLock = 7"));
}

// Another process on the same data folder: a second start of the program opens it and closes it
// again (it is refused after its log-in), then a tool at a shell reads it (sqlite3, a backup). Each
// closes the file as the last user would when it finds no lock of another process on it.
TEST(OutsideProcess, DISABLED_OpensAndClosesTheDataFolder) {
    const QString folder = support::outsideValue("LAB_TEST_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    {
        auto second = LocalConnection::open({folder});
        second->query(QStringLiteral("select count(*) from Laboratory..tbLabSetUp"));
        second->close();
    }
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Hospital.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The program's connection with a second one open beside it (each way the program opens one), then
// another process opens and closes the folder: the write-ahead log the program writes into is still
// there, and the saves made before and after are both in the file when it is opened again.
TEST(FileLocks, AnotherProcessOpeningTheFolderNeverTakesTheProgramsSavesAway) {
    using Opener = std::function<std::shared_ptr<platform::Connection>(LocalConnection&, const QString&)>;
    const std::vector<std::pair<const char*, Opener>> seconds = {
        {"no second connection", nullptr},
        {"a second connection opened from the program's (a window's list, a component, a report viewer)",
         [](LocalConnection& c, const QString&) { return std::shared_ptr<platform::Connection>(c.openAnother()); }},
        {"the same folder opened again in the process",
         [](LocalConnection&, const QString& folder) { return std::shared_ptr<platform::Connection>(LocalConnection::open({folder})); }},
    };
    for (const auto& [name, openSecond] : seconds) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto conn = LocalConnection::open({dir.path()});
        conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {7});
        std::shared_ptr<platform::Connection> second;
        if (openSecond) {
            second = openSecond(*conn, dir.path());
            second->query(QStringLiteral("select count(*) from Laboratory..tbLabSetUp"));
        }

        QProcessEnvironment values;
        values.insert(QStringLiteral("LAB_TEST_FOLDER"), dir.path());
        ASSERT_TRUE(support::runOutsideProcess(QStringLiteral("OutsideProcess.DISABLED_OpensAndClosesTheDataFolder"), values));

        EXPECT_TRUE(QFileInfo::exists(walOf(dir.path())))
            << "another process took the write-ahead log away while the program still writes into it";
        conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {7});
        if (second) second->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {7});
        second.reset();
        conn->close();
        EXPECT_EQ(savedMarks(dir.path()), openSecond ? 3 : 2);
    }
}

}  // namespace

namespace {

// Once something in the process has opened and closed the file outside SQLite, the process no
// longer holds its lock on it, and a save may go into a log that another program deletes: every
// commit from then on is refused, on every connection of the file, with a message that says to
// start again, and nothing of it is kept. What was saved before stays.
TEST(FileLocks, ASaveAfterTheFileWasOpenedBehindTheDatabasesBackIsRefusedAndSaid) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto conn = LocalConnection::open({dir.path()});
    const QString file = QDir(dir.path()).canonicalPath() + QStringLiteral("/Hospital.db");
    if (localdb::processHoldsLock(file) != true) GTEST_SKIP() << "this system does not list the process's locks";
    auto list = conn->openAnother();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {7});

    {
        QFile behind(dir.filePath(QStringLiteral("Hospital.db")));
        ASSERT_TRUE(behind.open(QIODevice::ReadOnly));
        behind.read(16);
    }
    ASSERT_EQ(localdb::processHoldsLock(file), false);

    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"a statement", [&] { conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {8}); }},
        {"a transaction",
         [&] {
             platform::Transaction t(*conn);
             conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {8});
             t.commit();
         }},
        {"another connection of the program",
         [&] { list->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {8}); }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        try {
            save();
            ADD_FAILURE() << "a save was said done without the file's lock";
        } catch (const platform::DatabaseError& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("This save was not made"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("start it again"))) << e.description().toStdString();
            // The kind the windows recognise, to show this text instead of their own words.
            EXPECT_EQ(e.kind(), platform::DatabaseError::Kind::RestartNeeded);
        }
        EXPECT_FALSE(conn->inTransaction());
    }
    list.reset();
    conn->close();
    auto again = LocalConnection::open({dir.path()});
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("AutoLock = 7")), 1);
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("AutoLock = 8")), 0);
    // Started again, the program holds its lock and saves as ever.
    again->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {9});
    EXPECT_EQ(localdb::processHoldsLock(file), true);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- where the system's list misleads

// This test executable run as `test` inside `unshare` with `options` (a user namespace of its own
// and what else the case needs), its output and errors read together. Empty when the system lets
// no such process start (no unshare, no user namespaces): the child says "started" first.
std::optional<QString> runUnshared(const QStringList& options, const QString& shell, const QString& test,
                                   const QString& folder) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LAB_TEST_FOLDER"), folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The program, found before /proc may be hidden, runs under a shell that first does `shell`.
    const QString run = QStringLiteral("exec \"$0\" --gtest_filter=%1 --gtest_also_run_disabled_tests").arg(test);
    child.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user")} + options +
                    QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                shell.isEmpty() ? run : shell + QStringLiteral(" && ") + run,
                                QCoreApplication::applicationFilePath()});
    if (!child.waitForStarted(-1)) return std::nullopt;
    child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!output.contains(QStringLiteral("started\n"))) return std::nullopt;
    return output;
}

// Inside a process id namespace whose /proc is still its parent's: the system-wide list of locks
// names this process by an id it does not know itself by.
TEST(OutsideProcess, DISABLED_SavesInAProcessIdNamespace) {
    std::printf("started\n");
    std::fflush(stdout);
    const QString folder = support::outsideValue("LAB_TEST_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    // The id /proc gives this process is not the one it has: the case this process stands for.
    std::printf("%s\n", QFileInfo(QStringLiteral("/proc/self")).symLinkTarget().section(u'/', -1) ==
                                QString::number(::getpid())
                            ? "same ids"
                            : "other ids");
    auto conn = LocalConnection::open({folder});
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {7});
    {
        QFile behind(QDir(folder).filePath(QStringLiteral("Hospital.db")));
        ASSERT_TRUE(behind.open(QIODevice::ReadOnly));
        behind.read(16);
    }
    try {
        conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {8});
        std::printf("saved\n");
    } catch (const platform::DatabaseError& e) {
        std::printf("refused: %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
}

// The last guard does not rest on process ids: in a process id namespace without a /proc of its
// own (a container, a sandbox), a save after the file was opened behind the database's back is
// refused and said, as anywhere, and is not in the file afterwards.
TEST(FileLocks, TheGuardHoldsInAProcessIdNamespaceWhoseProcIsItsParents) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::optional<QString> output = runUnshared({QStringLiteral("--pid"), QStringLiteral("--fork")}, {},
                                                      QStringLiteral("OutsideProcess.DISABLED_SavesInAProcessIdNamespace"),
                                                      dir.path());
    if (!output) GTEST_SKIP() << "this system starts no process in namespaces of its own";
    if (!output->contains(QStringLiteral("other ids"))) GTEST_SKIP() << "the namespace did not change the process's id";
    EXPECT_TRUE(output->contains(QStringLiteral("refused: This save was not made"))) << output->toStdString();
    EXPECT_FALSE(output->contains(QStringLiteral("\nsaved\n"))) << output->toStdString();
    auto again = LocalConnection::open({dir.path()});
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("AutoLock = 7")), 1);
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("AutoLock = 8")), 0);
}

// With no /proc at all the program cannot see its locks.
TEST(OutsideProcess, DISABLED_OpensWithoutProc) {
    std::printf("started\n");
    std::fflush(stdout);
    const QString folder = support::outsideValue("LAB_TEST_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    auto conn = LocalConnection::open({folder});
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbLabSetUp (AutoLock) VALUES (?)"), {7});
}

// Where the guard cannot watch the locks (here: /proc hidden), the log says so when the data
// folder is opened, naming the file; the program works on.
TEST(FileLocks, AGuardThatCannotWatchTheLocksSaysSoInTheLogAtTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::optional<QString> output =
        runUnshared({QStringLiteral("--mount")}, QStringLiteral("mount -t tmpfs none /proc"),
                    QStringLiteral("OutsideProcess.DISABLED_OpensWithoutProc"), dir.path());
    if (!output) GTEST_SKIP() << "this system starts no process in namespaces of its own";
    EXPECT_TRUE(output->contains(QStringLiteral("The locks on the database file")) &&
                output->contains(QStringLiteral("cannot be seen on this system")))
        << output->toStdString();
    EXPECT_TRUE(output->contains(QStringLiteral("[  PASSED  ] 1 test"))) << output->toStdString();
    auto again = LocalConnection::open({dir.path()});
    EXPECT_EQ(support::rowCount(again, QStringLiteral("Laboratory.tbLabSetUp"), QStringLiteral("AutoLock = 7")), 1);
}

}  // namespace
