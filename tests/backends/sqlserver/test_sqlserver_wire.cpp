// What the client sends through the installed ODBC driver (FreeTDS) to a server on loopback: a small
// listener answers the first message of the log-on as a server would and reads the log-on record
// that follows (user, password, database, workstation), so the values the settings give are seen
// as the server sees them.
#include "backends/sqlserver/sqlserver_connection.h"
#include "backends/sqlserver/sqlserver_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using platform::DatabaseError;
using sqlserver::SqlServerSettings;

namespace {

// One log-on record as the server received it.
struct LogOn {
    QString host, user, password, database;
};

// A listener on 127.0.0.1 that speaks the first steps of the server's protocol: it answers the
// pre-log-in message, saying whether it supports encryption, then reads the log-on record (sent in
// the clear when the client does not insist on encryption) and closes the connection.
class FakeServer {
public:
    // `encryption`: the byte the server answers with (2: not supported).
    explicit FakeServer(unsigned char encryption) : m_encryption(encryption) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return m_port; }
    int connections() const { return m_connections; }
    std::vector<LogOn> logOns() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logOns;
    }

private:
    // Waits for the client's bytes as long as it keeps the connection: the client ends the wait by
    // closing it (at the latest at its log-in timeout).
    static bool readFully(int fd, unsigned char* to, size_t n) {
        while (n > 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, -1) <= 0) return false;
            const ssize_t got = ::recv(fd, to, n, 0);
            if (got <= 0) return false;
            to += got;
            n -= size_t(got);
        }
        return true;
    }
    // One packet: its type and body (the 8-byte header taken off).
    static bool readPacket(int fd, int* type, std::vector<unsigned char>* body) {
        unsigned char header[8];
        if (!readFully(fd, header, 8)) return false;
        const size_t length = (size_t(header[2]) << 8) | header[3];
        if (length < 8) return false;
        body->assign(length - 8, 0);
        *type = header[0];
        return readFully(fd, body->data(), body->size());
    }
    void answerPreLogin(int fd) const {
        // Options: version (6 bytes) and encryption (1 byte), then the terminator and their data.
        const unsigned char payload[] = {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00, 0x01, 0xFF,
                                         0x0F, 0x00, 0x07, 0xD0, 0x00, 0x00, m_encryption};
        std::vector<unsigned char> packet = {0x04, 0x01, 0x00, static_cast<unsigned char>(8 + sizeof payload), 0, 0, 1, 0};
        packet.insert(packet.end(), payload, payload + sizeof payload);
        (void)::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    }
    static LogOn decode(const std::vector<unsigned char>& b) {
        // After 36 bytes of fixed fields: offset and length (in characters) of each text, in order
        // host, user, password, application, server, extension, library, language, database.
        const auto text = [&](int index, bool password) {
            const size_t at = 36 + 4 * size_t(index);
            if (at + 4 > b.size()) return QString();
            const size_t offset = b[at] | (b[at + 1] << 8), chars = b[at + 2] | (b[at + 3] << 8);
            if (offset + 2 * chars > b.size()) return QString();
            QString out;
            for (size_t i = 0; i < chars; ++i) {
                unsigned char lo = b[offset + 2 * i], hi = b[offset + 2 * i + 1];
                if (password) {  // each byte's halves swapped, then XOR 0xA5
                    lo ^= 0xA5, hi ^= 0xA5;
                    lo = static_cast<unsigned char>((lo >> 4) | (lo << 4));
                    hi = static_cast<unsigned char>((hi >> 4) | (hi << 4));
                }
                out += QChar(char16_t(lo | (hi << 8)));
            }
            return out;
        };
        return {text(0, false), text(1, false), text(2, true), text(8, false)};
    }
    void serve() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++m_connections;
            int type = 0;
            std::vector<unsigned char> body;
            if (readPacket(fd, &type, &body) && type == 0x12) {
                answerPreLogin(fd);
                if (readPacket(fd, &type, &body) && type == 0x10) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_logOns.push_back(decode(body));
                }
            }
            ::close(fd);
        }
    }

    unsigned char m_encryption;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<LogOn> m_logOns;
    std::thread m_thread;
};

constexpr unsigned char kEncryptionNotSupported = 0x02;

SqlServerSettings settingsFor(const FakeServer& server) {
    SqlServerSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.user = QStringLiteral("labapp");
    s.password = QStringLiteral("Pw-Never-Shown-42");
    // The listener always answers and closes: no test here waits for the timeout, which only bounds
    // the wait of a client whose listener's thread a loaded machine has not run yet.
    s.loginTimeout = 60;
    return s;
}

// Opens (it never succeeds against the listener) and gives the message.
QString refusal(const SqlServerSettings& s) {
    try {
        sqlserver::SqlServerConnection::open(s);
    } catch (const DatabaseError& e) {
        return e.description();
    }
    ADD_FAILURE() << "connected";
    return {};
}

class Wire : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "libqt6sql6-odbc is missing";
        if (::access("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", F_OK) != 0 &&
            ::access("/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so", F_OK) != 0)
            GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    }
};

// A server that cannot encrypt never gets the log-on record, with its user and password, unless the
// settings file relaxes encryption on purpose.
TEST_F(Wire, TheLogOnIsNeverSentInTheClearUnlessTheSettingsSaySo) {
    FakeServer server(kEncryptionNotSupported);
    ASSERT_GT(server.port(), 0);
    SqlServerSettings s = settingsFor(server);
    const QString message = refusal(s);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to the database server 127.0.0.1:%1: ").arg(server.port())))
        << message.toStdString();
    EXPECT_GE(server.connections(), 1);
    EXPECT_TRUE(server.logOns().empty());

    s.encryption = SqlServerSettings::Encryption::Requested;
    refusal(s);
    ASSERT_EQ(server.logOns().size(), 1u);
    EXPECT_EQ(server.logOns()[0].user, QStringLiteral("labapp"));
}

// Values that would end an attribute of the driver's connection string cannot redirect the log-on
// (and its password) to another port, nor set another attribute; a password with braces and
// semicolons arrives as it was typed.
TEST_F(Wire, ConnectionValuesCannotInjectAttributesAndThePasswordArrivesIntact) {
    FakeServer server(kEncryptionNotSupported), other(kEncryptionNotSupported);
    ASSERT_GT(server.port(), 0);
    ASSERT_GT(other.port(), 0);
    const QString redirect = QStringLiteral("};PORT=%1;X={").arg(other.port());
    SqlServerSettings base = settingsFor(server);
    base.encryption = SqlServerSettings::Encryption::Requested;  // the listener cannot encrypt

    struct Case {
        QString SqlServerSettings::*field;
        QString value;
    };
    const Case hostile[] = {
        {&SqlServerSettings::user, QStringLiteral("labapp") + redirect},
        {&SqlServerSettings::database, QStringLiteral("LABORATORY};WSID=evil;X={")},
        {&SqlServerSettings::database, QStringLiteral("LABORATORY") + redirect},
        {&SqlServerSettings::server, QStringLiteral("127.0.0.1;PORT=%1").arg(other.port())},
        {&SqlServerSettings::password, QStringLiteral("pw") + redirect},
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.value.toStdString());
        SqlServerSettings s = base;
        s.*c.field = c.value;
        const QString message = refusal(s);
        EXPECT_FALSE(message.contains(QStringLiteral("pw};"))) << message.toStdString();
    }
    EXPECT_EQ(other.connections(), 0);
    EXPECT_TRUE(server.logOns().empty());

    const QString passwords[] = {QStringLiteral("a}b;c=d"), QStringLiteral("ends}"), QStringLiteral("{starts"),
                                 QStringLiteral(" padded "), QStringLiteral("x;UID=sa;PWD=y"), QStringLiteral("pässwörd€")};
    for (const QString& password : passwords) {
        SqlServerSettings s = base;
        s.password = password;
        const QString message = refusal(s);
        EXPECT_TRUE(message.contains(QStringLiteral("Unexpected EOF"))) << message.toStdString();
    }
    const std::vector<LogOn> seen = server.logOns();
    ASSERT_EQ(seen.size(), std::size(passwords));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].password, passwords[i]);
        EXPECT_EQ(seen[i].user, QStringLiteral("labapp"));
        EXPECT_EQ(seen[i].database, QStringLiteral("LABORATORY"));
    }
    EXPECT_EQ(other.connections(), 0);
}

// With a CA named, the driver reads the server, port, encryption and the CA from a configuration of
// its own, written for the open only: the log-on still reaches that server and port, and still not
// in the clear.
TEST_F(Wire, WithACaFileTheServerComesFromThePrivateConfigurationAndStillEncrypts) {
    FakeServer server(kEncryptionNotSupported);
    ASSERT_GT(server.port(), 0);
    QTemporaryDir dir;
    QFile ca(dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
    ca.write("-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n");
    ca.close();
    SqlServerSettings s = settingsFor(server);
    s.caFile = ca.fileName();
    const QString conf = sqlserver::freeTdsConfiguration(s);
    EXPECT_TRUE(conf.contains(QStringLiteral("ca file = ") + ca.fileName())) << conf.toStdString();
    EXPECT_TRUE(conf.contains(QStringLiteral("check certificate hostname = yes")));
    EXPECT_FALSE(conf.contains(s.password));
    EXPECT_FALSE(sqlserver::connectionString(s).contains(QStringLiteral("SERVER=")));

    qunsetenv("FREETDSCONF");
    refusal(s);
    EXPECT_GE(server.connections(), 1);
    EXPECT_TRUE(server.logOns().empty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("FREETDSCONF"));

    s.encryption = SqlServerSettings::Encryption::Requested;
    refusal(s);
    ASSERT_EQ(server.logOns().size(), 1u);
    EXPECT_EQ(server.logOns()[0].password, s.password);
    EXPECT_EQ(server.logOns()[0].database, QStringLiteral("LABORATORY"));
}

// The driver's reason is shown as it worded it: a short password is not masked out of its words.
TEST_F(Wire, TheDriversReasonIsNotMaskedWordByWord) {
    FakeServer server(kEncryptionNotSupported);
    SqlServerSettings s = settingsFor(server);
    s.encryption = SqlServerSettings::Encryption::Requested;
    s.password = QStringLiteral("x");
    const QString message = refusal(s);
    EXPECT_TRUE(message.contains(QStringLiteral("Unexpected EOF from the server"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("****")));
}

}  // namespace
