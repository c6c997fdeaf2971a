// Opening the program's database at start-up: the embedded one is created and filled with the demo
// hospital on first start, the administrator's password is set then, and a first start that never
// finished is finished on the next.
#include "app/startup_database.h"

#include "backends/components/passwords.h"
#include "backends/localdb/localdb.h"
#include "tests/support/cheap_hashing.h"
#include "tests/support/earlier_layout.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QString kAdminPassword = QStringLiteral("Adm1n-password");

class StartupDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        support::useCheapPasswordHashes();
        // No settings file of the machine's user may point the test at a server.
        QStandardPaths::setTestModeEnabled(true);
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform.environment().setVariable(QStringLiteral("LAB_DATA_FOLDER"), folder());
    }
    QString folder() const { return dir.path() + QStringLiteral("/data"); }

    static int count(platform::Connection& c, const QString& sql) { return c.query(sql).value(0).toInt(); }
    static int users(platform::Connection& c) {
        return count(c, QStringLiteral("select count(*) from Password..tbPasswordMaster"));
    }
    static int hospitals(platform::Connection& c) {
        return count(c, QStringLiteral("select count(*) from Patient_Data..tbHospitalInfo"));
    }

    QTemporaryDir dir;
    support::PlatformScope platform;
};

TEST_F(StartupDatabase, FirstStartFillsTheDemoHospitalOnceAndSetsThePassword) {
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    int demoUsers = 0;
    {
        const app::OpenedDatabase opened = app::openDatabase();
        ASSERT_NE(opened.connection, nullptr);
        EXPECT_EQ(opened.serverName, QStringLiteral("(local)"));
        demoUsers = users(*opened.connection);
        EXPECT_GT(demoUsers, 0);
        EXPECT_EQ(hospitals(*opened.connection), 1);
        EXPECT_FALSE(components::checkLogin(*opened.connection, QStringLiteral("ADMIN"), kAdminPassword).isEmpty());
    }
    // The next start neither fills again nor asks: the environment's password is no longer read.
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), QString());
    const app::OpenedDatabase again = app::openDatabase();
    ASSERT_NE(again.connection, nullptr);
    EXPECT_EQ(users(*again.connection), demoUsers);
    EXPECT_EQ(hospitals(*again.connection), 1);
    EXPECT_TRUE(platform.dialogs().inputs().empty());
    EXPECT_FALSE(components::checkLogin(*again.connection, QStringLiteral("ADMIN"), kAdminPassword).isEmpty());
}

// The account that creates the demo hospital is one of its laboratory workstations (reception, walk-in
// patients), as the demo's own "labuser" is; an account the demo lists already keeps its own row.
TEST_F(StartupDatabase, TheAccountThatCreatesTheDemoHospitalIsAWorkstationUser) {
    const struct Case {
        const char* account;
        const char* reception;
        int walkIn;
        int rows;  // workstation rows of that name
    } cases[] = {
        {"newcomer", "Y", 1, 1},
        {"bbank", "B", 0, 1},  // the demo's blood bank stays the blood bank
        {"labuser", "Y", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        QDir(folder()).removeRecursively();
        platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
        platform.environment().setUserName(QString::fromLatin1(c.account));
        const app::OpenedDatabase opened = app::openDatabase();
        ASSERT_NE(opened.connection, nullptr);
        const platform::Recordset row = opened.connection->query(
            QStringLiteral("select Reception, AllowWalkIn from Laboratory..tbLabUserLogin where WindowsUser = ?"),
            {QString::fromLatin1(c.account)});
        ASSERT_EQ(row.recordCount(), c.rows);
        EXPECT_EQ(row.text(QStringLiteral("Reception")), c.reception);
        EXPECT_EQ(row.value(QStringLiteral("AllowWalkIn")).toInt(), c.walkIn);
        opened.connection->close();
    }
}

// The program stopped after creating the files and before filling them: the next start fills them,
// or no one could ever log in.
TEST_F(StartupDatabase, AFirstStartThatNeverFinishedIsFinishedOnTheNext) {
    localdb::LocalConnection::open({folder()})->close();
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    const app::OpenedDatabase opened = app::openDatabase();
    ASSERT_NE(opened.connection, nullptr);
    EXPECT_GT(users(*opened.connection), 0);
    EXPECT_EQ(hospitals(*opened.connection), 1);
    EXPECT_FALSE(components::checkLogin(*opened.connection, QStringLiteral("ADMIN"), kAdminPassword).isEmpty());
}

// Asked twice; a short or differing password is asked again; declining leaves the demo rows without
// passwords, and the next start asks again.
TEST_F(StartupDatabase, ThePasswordIsAskedUntilItIsGoodOrDeclined) {
    platform.dialogs().answerInput(QStringLiteral("short"));
    platform.dialogs().answerInput(kAdminPassword);
    platform.dialogs().answerInput(QStringLiteral("something else"));
    platform.dialogs().cancelInput();
    EXPECT_EQ(app::openDatabase().connection, nullptr);
    ASSERT_EQ(platform.dialogs().inputs().size(), 4u);
    for (const auto& input : platform.dialogs().inputs()) EXPECT_TRUE(input.password);
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList({QStringLiteral("The password must have at least 8 characters."),
                           QStringLiteral("The two passwords differ. Please type them again.")}));

    platform.dialogs().answerInput(kAdminPassword);
    platform.dialogs().answerInput(kAdminPassword);
    const app::OpenedDatabase opened = app::openDatabase();
    ASSERT_NE(opened.connection, nullptr);
    EXPECT_EQ(hospitals(*opened.connection), 1);
    EXPECT_FALSE(components::checkLogin(*opened.connection, QStringLiteral("ADMIN"), kAdminPassword).isEmpty());
}

}  // namespace

namespace {
// A short password from the environment is refused as a typed one is; nobody gets it, and the next
// start asks again.
TEST_F(StartupDatabase, AShortPasswordFromTheEnvironmentIsRefused) {
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), QStringLiteral("short"));
    try {
        app::openDatabase();
        ADD_FAILURE() << "a 5-character password was taken";
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("LAB_ADMIN_PASSWORD must have at least 8 characters."));
    }
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    const app::OpenedDatabase opened = app::openDatabase();
    ASSERT_NE(opened.connection, nullptr);
    EXPECT_EQ(hospitals(*opened.connection), 1);
    EXPECT_TRUE(components::checkLogin(*opened.connection, QStringLiteral("ADMIN"), QStringLiteral("short")).isEmpty());
    EXPECT_FALSE(components::checkLogin(*opened.connection, QStringLiteral("ADMIN"), kAdminPassword).isEmpty());
}

// A data folder of the earlier layout (a file per database) from which a damaged file was moved out,
// as the program's message advised: the others are moved into the one file with their rows, the
// missing database starts empty, and the folder in use gets no second demo hospital.
TEST_F(StartupDatabase, AnEarlierFolderMissingAFileKeepsTheOthersRows) {
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    QStringList databases = localdb::databaseNames();
    databases.removeAll(QStringLiteral("Laboratory"));
    support::writeEarlierLayout(folder(), databases, [](sqlite3* db, const QString& database) {
        if (database == QLatin1String("Password"))
            support::bareExec(db, QStringLiteral("INSERT INTO tbPasswordMaster (EmployeeID, UserID, PasswordHash) VALUES ('ADMIN', 'ADMIN', 'x')"));
        if (database == QLatin1String("Patient_Data"))
            support::bareExec(db, QStringLiteral("INSERT INTO tbHospitalInfo (Company) VALUES ('ST. EXAMPLE')"));
    });
    const app::OpenedDatabase again = app::openDatabase();
    ASSERT_NE(again.connection, nullptr);
    EXPECT_EQ(users(*again.connection), 1);
    EXPECT_EQ(hospitals(*again.connection), 1);
    EXPECT_EQ(count(*again.connection, QStringLiteral("select count(*) from Laboratory..tbLabSetUp")), 0);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/Password.db")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Hospital.db")));
}
}  // namespace

namespace {
// The patients' records and the password hashes are the user's alone: a fresh data folder is
// 0700 and every database file in it 0600. The administrator's password does not stay in the
// program's environment once read.
TEST_F(StartupDatabase, AFreshDataFolderIsPrivateAndThePasswordLeavesTheEnvironment) {
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    const app::OpenedDatabase opened = app::openDatabase();
    ASSERT_NE(opened.connection, nullptr);
    EXPECT_TRUE(platform.environment().variable(QStringLiteral("LAB_ADMIN_PASSWORD")).isEmpty());

    const auto mode = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder()), 0700u);
    // The one database file and what SQLite keeps beside it while it is open (its write-ahead log).
    const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(files.contains(QStringLiteral("Hospital.db"))) << files.join(u' ').toStdString();
    for (const QString& file : files) EXPECT_EQ(mode(folder() + u'/' + file), 0600u) << file.toStdString();
}

// The first-start step belongs to a new data folder only: a folder in use whose password hashes were
// all emptied gives nobody the password of whoever starts the program next.
TEST_F(StartupDatabase, EmptiedPasswordHashesDoNotRunTheFirstStartAgain) {
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    {
        const app::OpenedDatabase opened = app::openDatabase();
        ASSERT_NE(opened.connection, nullptr);
        opened.connection->execute(QStringLiteral("update Password..tbPasswordMaster set PasswordHash = NULL"));
    }
    const QString intruder = QStringLiteral("intruder-password");
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), intruder);
    const app::OpenedDatabase again = app::openDatabase();
    ASSERT_NE(again.connection, nullptr);
    EXPECT_TRUE(platform.dialogs().inputs().empty());
    EXPECT_EQ(count(*again.connection,
                    QStringLiteral("select count(*) from Password..tbPasswordMaster where PasswordHash is not null")),
              0);
    EXPECT_TRUE(components::checkLogin(*again.connection, QStringLiteral("ADMIN"), intruder).isEmpty());
}
}  // namespace

namespace {

// A data folder that was there before the program (made by hand, or left readable by an older
// version) is made private to the user at start: the patients' records are his alone.
TEST_F(StartupDatabase, AnExistingDataFolderIsMadePrivateAtStart) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder(), open));
    platform.environment().setVariable(QStringLiteral("LAB_ADMIN_PASSWORD"), kAdminPassword);
    const app::OpenedDatabase opened = app::openDatabase();
    ASSERT_NE(opened.connection, nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

}  // namespace
