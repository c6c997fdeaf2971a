/*
 * Tests the SQL Server backend's helpers without a database server: building the connection
 * string, loading settings from an INI file and a scripted environment, checking the credentials
 * file, writing procedure calls, converting values for binding and cleaning up driver messages.
 * The SettingsSources fixture gives each settings test a temporary directory and a
 * FixedEnvironment that load() reads in place of the process environment. The connecting tests
 * open against loopback sockets that either refuse the connection or accept it and never answer.
 * They need Qt's QODBC driver and fail with a message where it is missing.
 */
#include "backends/sqlserver/sqlserver_connection.h"
#include "backends/sqlserver/sqlserver_settings.h"
#include "platform/money.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::DatabaseError;
using sqlserver::SettingsError;
using sqlserver::SqlServerSettings;

namespace {

// Opens with Truncate so a shorter text fully replaces an earlier one. Permissions are applied
// after close(), so a case can ask for a read-only mode and still have been written. A failed
// ASSERT here returns only from this helper.
void writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    ASSERT_TRUE(f.setPermissions(permissions));
}

// Read and write for the owner alone, the mode the credentials-file check accepts and the one
// tests restore between cases.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A local port nothing listens on: bound once by the system's choice, then released.
int closedLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Returning 0 signals failure; callers check it with ASSERT_GT(port, 0).
        if (fd >= 0) ::close(fd);
        return 0;
    }
    // sin_port is in network byte order, so ntohs gives the number the connection string needs.
    const int port = ntohs(addr.sin_port);
    ::close(fd);  // never listened: connecting is refused
    return port;
}

// A local port that takes connections (the kernel completes them) and never says a word, as a
// server that hangs does: only the login timeout ends the wait.
class SilentServer {
public:
    // listen() with a backlog of 8 lets the kernel finish the TCP handshake, but nothing ever
    // accepts or reads. On any failed step m_port stays 0, which the test asserts against.
    SilentServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
    }
    // Closing the listening socket at the end of the test releases the port and the pending
    // connection.
    ~SilentServer() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Copying is removed so that two objects never close the same descriptor.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace

// ---------------------------------------------------------------- connection string

TEST(SqlServerSettings, ConnectionStringForTheFreeTdsDriver) {
    // With only server, user and password set, the expected string shows the defaults: port 1433,
    // database LABORATORY, TDS 7.4, UTF-8 and required encryption. Only the password is wrapped in
    // braces.
    SqlServerSettings s;
    s.server = "labdb01";
    s.user = "labapp";
    s.password = "s3cret";
    EXPECT_EQ(sqlserver::connectionString(s),
              "DRIVER={FreeTDS};SERVER=labdb01;PORT=1433;DATABASE=LABORATORY;TDS_Version=7.4;ClientCharset=UTF-8;"
              "Encryption=require;UID=labapp;PWD={s3cret};");

    // Without a user: the integrated log-on, and no user or password attribute at all.
    s.user.clear();
    // An empty user switches to the integrated log-on, so the password set above must not appear
    // either.
    const QString integrated = sqlserver::connectionString(s);
    EXPECT_TRUE(integrated.contains("Trusted_Connection=Yes;"));
    EXPECT_FALSE(integrated.contains("UID="));
    EXPECT_FALSE(integrated.contains("PWD="));
}

// The driver ends a braced value at the first "};" and reads a doubled brace as two: server, user and
// database values that could end an attribute are refused, the password is braced as it stands.
TEST(SqlServerSettings, ValuesThatWouldEndAnAttributeAreRefusedOrBraced) {
    SqlServerSettings s;
    s.server = "labdb01";
    s.port = 14330;
    s.user = "lab app";
    // This password holds ";", "}" and "=" but no "};", so it is accepted and braced unchanged.
    s.password = "a;b}c=d";
    const QString cs = sqlserver::connectionString(s);
    EXPECT_TRUE(cs.contains("PORT=14330;"));
    EXPECT_TRUE(cs.contains("UID=lab app;"));
    EXPECT_TRUE(cs.endsWith("PWD={a;b}c=d};"));
    // Leading and trailing spaces stay inside the braces rather than being trimmed.
    s.password = " padded ";
    EXPECT_TRUE(sqlserver::connectionString(s).contains("PWD={ padded };"));

    // A pointer to member lets one loop set any of the four string fields to the refused value.
    struct Case {
        QString SqlServerSettings::*field;
        const char* value;
    };
    // Server, user and database are refused for a semicolon, a brace or a newline. The password is
    // refused only for "};" or a control character.
    const Case refused[] = {
        {&SqlServerSettings::server, "labdb01;PORT=1"},      {&SqlServerSettings::server, "{labdb01}"},
        {&SqlServerSettings::user, "labapp};PORT=14351;X={"}, {&SqlServerSettings::user, "lab\napp"},
        {&SqlServerSettings::database, "LAB};WSID=evil;X={"}, {&SqlServerSettings::database, "Lab;Test"},
        {&SqlServerSettings::password, "pw};PORT=1;X={"},      {&SqlServerSettings::password, "pw\x01"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.value);
        // Starting from the valid settings s means only the one field under test can cause the
        // refusal.
        SqlServerSettings bad = s;
        bad.*c.field = QString::fromUtf8(c.value);
        try {
            sqlserver::connectionString(bad);
            ADD_FAILURE() << "a connection string was built";
        } catch (const SettingsError& e) {
            // Both refused passwords begin with "pw", so this checks that the error never echoes
            // the password's text.
            if (c.field == &SqlServerSettings::password) {
                EXPECT_FALSE(e.message().contains("pw")) << "the password is named";
            }
        }
    }
}

// The default port 1433 is left out of the description; 2433 is appended after a colon. An empty
// user reads as "integrated log-on".
TEST(SqlServerSettings, DescribeNamesServerDatabaseAndUserButNeverThePassword) {
    SqlServerSettings s;
    s.server = "labdb01";
    s.user = "labapp";
    s.password = "Zq9!pass";
    EXPECT_EQ(sqlserver::describe(s), "SQL Server labdb01, database LABORATORY, user labapp");
    s.port = 2433;
    s.user.clear();
    EXPECT_EQ(sqlserver::describe(s), "SQL Server labdb01:2433, database LABORATORY, integrated log-on");
    EXPECT_FALSE(sqlserver::describe(s).contains("Zq9!pass"));
}

// ---------------------------------------------------------------- settings sources

class SettingsSources : public ::testing::Test {
protected:
    // A failed temporary directory would make every path() below meaningless, so the test stops
    // here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Every file a settings test writes lives in this directory and is removed with it.
    QString path(const char* name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    // Only variables set through setVariable are seen by load(), so the tests start from an empty
    // environment.
    support::FixedEnvironment env;
};

TEST_F(SettingsSources, DefaultsWhenNothingIsSet) {
    // A missing file is not an error: load() returns the defaults, and configured() is false with
    // nothing set.
    const SqlServerSettings s = SqlServerSettings::load(path("missing.ini"), env);
    EXPECT_FALSE(s.configured());
    EXPECT_EQ(s.port, 1433);
    EXPECT_EQ(s.database, "LABORATORY");
    EXPECT_EQ(s.commandTimeout, 120);
    EXPECT_GT(s.loginTimeout, 0);
    EXPECT_LE(s.loginTimeout, 10);
}

TEST_F(SettingsSources, FileGivesTheValuesAndTheEnvironmentOverridesThem) {
    writeFile(path("sqlserver.ini"), "[sqlserver]\nserver=filehost\nport=1500\ndatabase=LABTEST\nuser=fileuser\n",
              kOwnerOnly);
    // The file names a user, so a password must come from somewhere. Without this variable, load()
    // refuses (see the last case of BadValuesAreRefusedWithAClearMessage).
    env.setVariable("LAB_SQLSERVER_PASSWORD", "pw");

    SqlServerSettings s = SqlServerSettings::load(path("sqlserver.ini"), env);
    EXPECT_EQ(s.server, "filehost");
    EXPECT_EQ(s.port, 1500);
    EXPECT_EQ(s.database, "LABTEST");
    EXPECT_EQ(s.user, "fileuser");
    EXPECT_EQ(s.password, "pw");
    EXPECT_EQ(s.encryption, SqlServerSettings::Encryption::Required);  // unless the file relaxes it
    // "Request" in the file selects Requested. The next write restores the first file, so the
    // override checks start from the same values.
    writeFile(path("sqlserver.ini"), "[sqlserver]\nserver=filehost\nencryption=Request\n", kOwnerOnly);
    EXPECT_EQ(SqlServerSettings::load(path("sqlserver.ini"), env).encryption, SqlServerSettings::Encryption::Requested);
    writeFile(path("sqlserver.ini"), "[sqlserver]\nserver=filehost\nport=1500\ndatabase=LABTEST\nuser=fileuser\n",
              kOwnerOnly);

    env.setVariable("LAB_SQLSERVER_SERVER", "envhost");
    env.setVariable("LAB_SQLSERVER_PORT", "1600");
    env.setVariable("LAB_SQLSERVER_USER", "envuser");
    s = SqlServerSettings::load(path("sqlserver.ini"), env);
    EXPECT_EQ(s.server, "envhost");
    EXPECT_EQ(s.port, 1600);
    // No LAB_SQLSERVER_DATABASE is set, so the file's value survives while the other three are
    // overridden.
    EXPECT_EQ(s.database, "LABTEST");  // not overridden: the file's
    EXPECT_EQ(s.user, "envuser");
}

TEST_F(SettingsSources, BadValuesAreRefusedWithAClearMessage) {
    struct Case {
        const char* file;
        const char* variable;
        const char* value;
        const char* message;
    };
    // A port over 65535 is refused like one that is not a number. A password in the file together
    // with one in the environment is refused too.
    const Case cases[] = {
        {"[sqlserver]\nserver=h\nport=abc\n", nullptr, nullptr, "not a port number"},
        {"[sqlserver]\nserver=h\nencryption=off\n", nullptr, nullptr, "write require (the default) or request"},
        {"[sqlserver]\nserver=h\nca_file=/no/such/ca.pem\n", nullptr, nullptr, "cannot be read"},
        {"[sqlserver]\nserver=h\ndatabase=LAB};WSID=x;X={\n", nullptr, nullptr, "not allowed there"},
        {"[sqlserver]\nserver=h\n", "LAB_SQLSERVER_PORT", "70000", "LAB_SQLSERVER_PORT is not a port number"},
        {"[sqlserver]\nserver=h\nuser=u\npassword=p\n", "LAB_SQLSERVER_PASSWORD", "p", "must not hold the password"},
        {"[sqlserver]\nserver=h\nuser=u\n", nullptr, nullptr, "No password for the database user u"},
    };
    // Each case rewrites bad.ini and uses a fresh environment, so a variable from an earlier case
    // cannot carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(path("bad.ini"), c.file, kOwnerOnly);
        support::FixedEnvironment e;
        if (c.variable) e.setVariable(c.variable, c.value);
        try {
            SqlServerSettings::load(path("bad.ini"), e);
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& err) {
            EXPECT_TRUE(err.message().contains(c.message)) << err.message().toStdString();
        }
    }
}

TEST_F(SettingsSources, PasswordFromTheCredentialsFileUnlessTheEnvironmentHasOne) {
    writeFile(path("pw"), "from-file\n", kOwnerOnly);
    env.setVariable("LAB_SQLSERVER_SERVER", "h");
    env.setVariable("LAB_SQLSERVER_USER", "u");
    env.setVariable("LAB_SQLSERVER_CREDENTIALS", path("pw"));
    // An empty path means no settings file: server, user and credentials path all come from the
    // environment. The trailing newline is not part of the password.
    EXPECT_EQ(SqlServerSettings::load({}, env).password, "from-file");
    env.setVariable("LAB_SQLSERVER_PASSWORD", "from-env");
    EXPECT_EQ(SqlServerSettings::load({}, env).password, "from-env");
}

TEST_F(SettingsSources, CredentialsFileOthersCanReadIsRefused) {
    struct Case {
        QFile::Permissions permissions;
        bool accepted;
    };
    // Accepted only when group and others hold neither read nor write; the owner alone reading is
    // enough.
    const Case cases[] = {
        {QFile::ReadOwner, true},
        {kOwnerOnly, true},
        {kOwnerOnly | QFile::ReadGroup, false},
        {kOwnerOnly | QFile::ReadOther, false},
        {QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false},
        {kOwnerOnly | QFile::WriteGroup, false},  // others could put a password of their choosing in it
        {kOwnerOnly | QFile::WriteOther, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.permissions));
        // Only the first line counts, with its CRLF removed; the semicolon stays in the password.
        writeFile(path("pw"), "Secr3t;x\r\nsecond line ignored\n", c.permissions);
        if (c.accepted) {
            EXPECT_EQ(sqlserver::readCredentialsFile(path("pw")), "Secr3t;x");
        } else {
            try {
                sqlserver::readCredentialsFile(path("pw"));
                ADD_FAILURE() << "accepted";
            } catch (const SettingsError& e) {
                EXPECT_TRUE(e.message().contains("can be read or changed by other users")) << e.message().toStdString();
                EXPECT_FALSE(e.message().contains("Secr3t"));
            }
        }
        // Restores owner read and write so the next case's writeFile can open the file even after
        // a ReadOwner-only case.
        QFile(path("pw")).setPermissions(kOwnerOnly);
    }
    EXPECT_THROW(sqlserver::readCredentialsFile(path("no-such-file")), SettingsError);

    // A link is not followed, even to a good file; a file of another user is refused.
    writeFile(path("pw"), "Secr3t\n", kOwnerOnly);
    // On Unix QFile::link creates a symbolic link. It points at a file that would be accepted, so
    // only the link itself can cause the refusal.
    ASSERT_TRUE(QFile::link(path("pw"), path("link")));
    try {
        sqlserver::readCredentialsFile(path("link"));
        ADD_FAILURE() << "the link was followed";
    } catch (const SettingsError& e) {
        EXPECT_TRUE(e.message().contains("symbolic link")) << e.message().toStdString();
    }
    // chown to another uid succeeds only with enough privilege. Otherwise the ownership check is
    // skipped rather than failed.
    if (::chown(QFile::encodeName(path("pw")).constData(), 65534, 65534) == 0) {
        try {
            sqlserver::readCredentialsFile(path("pw"));
            ADD_FAILURE() << "another user's file was read";
        } catch (const SettingsError& e) {
            EXPECT_TRUE(e.message().contains("belongs to another user")) << e.message().toStdString();
        }
    }
}

// ---------------------------------------------------------------- commands

TEST(SqlServerCommands, ProcedureCallsAreSentAsExecWithOneMarkerPerArgument) {
    // Each argument adds one "?", joined by ", ". Zero arguments give the bare EXEC, surrounding
    // spaces are trimmed and bracketed name parts are kept.
    EXPECT_EQ(sqlserver::procedureCommand("Laboratory..Lab_CheckClearance", 2),
              "EXEC Laboratory..Lab_CheckClearance ?, ?");
    EXPECT_EQ(sqlserver::procedureCommand("sp_Lab_Get_RefNum", 3), "EXEC sp_Lab_Get_RefNum ?, ?, ?");
    EXPECT_EQ(sqlserver::procedureCommand("Lab_GetUserLogin", 0), "EXEC Lab_GetUserLogin");
    EXPECT_EQ(sqlserver::procedureCommand("[Laboratory].dbo.[Lab Proc]", 1), "EXEC [Laboratory].dbo.[Lab Proc] ?");
    EXPECT_EQ(sqlserver::procedureCommand("  LABORATORY.dbo.Lab_X ", 1), "EXEC LABORATORY.dbo.Lab_X ?");

    // These throw DatabaseError, not SettingsError: the name comes from a caller, not from the
    // settings.
    for (const char* bad : {"", "Lab_X; DROP TABLE tbX", "Lab_X 'a'", "Lab_X--", "[Lab]]X]", "a.b.c.d.e", "Lab_X ?",
                            "1abc"}) {
        EXPECT_THROW(sqlserver::procedureCommand(bad, 1), DatabaseError) << bad;
    }
}

TEST(SqlServerCommands, ValuesAreBoundWithTheirOwnTypes) {
    // Money is bound as text with four decimals. fromUnits(1234567) gives "123.4567" and
    // -fromUnits(100) gives "-0.0100".
    EXPECT_EQ(sqlserver::bindable(QVariant::fromValue(platform::Money::fromUnits(1234567))), QVariant("123.4567"));
    EXPECT_EQ(sqlserver::bindable(QVariant::fromValue(-platform::Money::fromUnits(100))), QVariant("-0.0100"));

    // An untyped null becomes a null typed as QString, giving the driver a type to bind.
    const QVariant null = sqlserver::bindable(QVariant());
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.metaType(), QMetaType::fromType<QString>());

    // The last entry is a null typed as QDate, which keeps its type and stays null rather than
    // being turned into a string.
    const QVariant kept[] = {QVariant(QDate(2026, 12, 7)), QVariant(QDateTime(QDate(2026, 12, 7), QTime(9, 30))),
                             QVariant(true), QVariant(QByteArray("\x00\xff", 2)), QVariant(42), QVariant(1.5),
                             QVariant(QString("O'Brien")), QVariant(QMetaType::fromType<QDate>())};
    for (const QVariant& v : kept) {
        const QVariant b = sqlserver::bindable(v);
        EXPECT_EQ(b.metaType(), v.metaType()) << v.typeName();
        EXPECT_EQ(b, v) << v.typeName();
    }
}

TEST(SqlServerCommands, DriverPrefixesAreStrippedFromServerMessages) {
    // Bracketed prefixes are removed wherever they start a part. When two parts are joined, each
    // gets a closing period, as in the third case. A single part keeps its own ending, as in the
    // fourth.
    const std::pair<const char*, const char*> cases[] = {
        {"[FreeTDS][SQL Server]Could not find stored procedure 'Lab_X'.",
         "Could not find stored procedure 'Lab_X'."},
        {"[unixODBC][FreeTDS][SQL Server]Invalid object name 'tbX'. [FreeTDS][SQL Server]Statement(s) could not be "
         "prepared.",
         "Invalid object name 'tbX'. Statement(s) could not be prepared."},
        {"[FreeTDS][SQL Server]Unable to connect to data source [FreeTDS][SQL Server]Unable to connect: Adaptive "
         "Server is unavailable",
         "Unable to connect to data source. Unable to connect: Adaptive Server is unavailable."},
        {"[FreeTDS][SQL Server]Login failed for user 'labapp'", "Login failed for user 'labapp'"},
        {"Invalid column name '[x]'.", "Invalid column name '[x]'."},  // brackets inside the text stay
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(sqlserver::stripDriverPrefixes(in), out) << in;

    // A QSqlError carrying only driver text; serverMessage still strips the prefixes from it.
    const QSqlError onlyDriver("[unixODBC][Driver Manager]Data source name not found", QString(),
                               QSqlError::ConnectionError);
    EXPECT_EQ(sqlserver::serverMessage(onlyDriver), "Data source name not found");
}

// ---------------------------------------------------------------- connecting

TEST(SqlServerConnection, AClosedPortFailsWithAClearMessageAndNoPassword) {
    // The test fails instead of skipping, so a machine without the ODBC plugin is noticed.
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable("QODBC")) << "libqt6sql6-odbc is missing";
    const int port = closedLocalPort();
    ASSERT_GT(port, 0);
    SqlServerSettings s;
    s.server = "127.0.0.1";
    s.port = port;
    s.user = "labapp";
    s.password = "Pw-Never-Shown-42";
    // The refusal comes at once; the short login timeout only bounds the run if it does not.
    s.loginTimeout = 2;
    try {
        sqlserver::SqlServerConnection::open(s);
        FAIL() << "connected to a closed port";
    } catch (const DatabaseError& e) {
        // After server and port, the description must carry the driver's reason with its bracketed
        // prefixes removed.
        const QString expected = QStringLiteral("Cannot connect to the database server 127.0.0.1:%1: ").arg(port);
        EXPECT_TRUE(e.description().startsWith(expected)) << e.description().toStdString();
        EXPECT_GT(e.description().size(), expected.size()) << "the driver's reason is missing";
        EXPECT_FALSE(e.description().contains("[FreeTDS]"));
        EXPECT_FALSE(e.description().contains("Pw-Never-Shown-42"));
        // what() is checked as well as description(), since either can reach a log.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Pw-Never-Shown-42"));
    }
    // A failed open leaves no registered connection behind.
    for (const QString& name : QSqlDatabase::connectionNames()) EXPECT_FALSE(name.startsWith("lab_sqlserver_"));
}

// Without the login timeout the driver would wait for the silent server's answer for good (CTest's
// own time limit would then end this test).
TEST(SqlServerConnection, AServerThatNeverAnswersFailsAtTheLoginTimeout) {
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable("QODBC")) << "libqt6sql6-odbc is missing";
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    SqlServerSettings s;
    s.server = "127.0.0.1";
    s.port = server.port();
    s.user = "labapp";
    s.password = "Pw-Never-Shown-42";
    // The kernel completes the connection, so the failure can only come from the one-second login
    // timeout.
    s.loginTimeout = 1;
    try {
        sqlserver::SqlServerConnection::open(s);
        FAIL() << "connected to a server that never answered";
    } catch (const DatabaseError& e) {
        const QString expected = QStringLiteral("Cannot connect to the database server 127.0.0.1:%1: ").arg(server.port());
        EXPECT_TRUE(e.description().startsWith(expected)) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains("Pw-Never-Shown-42"));
    }
}

TEST(SqlServerConnection, NoServerIsAClearMessageToo) {
    try {
        // Default settings have an empty server. open() throws this exact text, and the test does
        // not need the QODBC driver.
        sqlserver::SqlServerConnection::open(SqlServerSettings{});
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.description(), "Cannot connect to the database server: no server is set.");
    }
}
