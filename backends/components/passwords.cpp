#include "backends/components/passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace components {
namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("The password library could not be initialised.");
}

bool fastHashing() { return qEnvironmentVariable("LAB_FAST_HASH") == QLatin1String("1"); }

// Wipes the bytes of a password copy when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool isActive(const QVariant& v) {
    // A missing flag counts as active; "0", 0 and false do not.
    if (v.isNull()) return true;
    const QString t = v.toString().trimmed();
    return !(t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

QString checkBy(platform::Connection& connection, const QString& sql, const QString& key, const QString& password) {
    if (key.trimmed().isEmpty() || password.isEmpty()) return {};
    platform::Recordset rs = connection.query(sql, {key.trimmed()});
    for (; !rs.eof(); rs.moveNext()) {
        if (!isActive(rs.value(QStringLiteral("Active")))) continue;
        if (verifyPassword(rs.text(QStringLiteral("PasswordHash")), password)) return rs.text(QStringLiteral("EmployeeID"));
    }
    return {};
}

}  // namespace

QString hashPassword(const QString& password) {
    if (password.isEmpty()) throw std::invalid_argument("The password must not be empty.");
    ensureSodium();
    const SecretBytes secret(password);
    const bool fast = fastHashing();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(),
                              fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Not enough memory to protect the password.");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password) {
    if (password.isEmpty()) return false;
    const QByteArray h = hash.trimmed().toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES || !h.startsWith("$argon2id$")) return false;
    ensureSodium();
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(h.constData(), secret.data(), secret.size()) == 0;
}

bool setPassword(platform::Connection& connection, const QString& employeeId, const QString& password) {
    const QString hash = hashPassword(password);
    return connection.execute(QStringLiteral("UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                              {hash, employeeId.trimmed()}) > 0;
}

int setPasswordForAll(platform::Connection& connection, const QString& password) {
    if (password.isEmpty()) throw std::invalid_argument("The password must not be empty.");
    platform::Recordset rs = connection.query(QStringLiteral("SELECT EmployeeID FROM Password..tbPasswordMaster"));
    // Inside the caller's transaction when there is one (the first start's).
    std::optional<platform::Transaction> trans;
    if (!connection.inTransaction()) trans.emplace(connection);
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        connection.execute(QStringLiteral("UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                           {hashPassword(password), rs.value(QStringLiteral("EmployeeID"))});
        ++n;
    }
    if (trans) trans->commit();
    return n;
}

QString checkLogin(platform::Connection& connection, const QString& userId, const QString& password) {
    return checkBy(connection,
                   QStringLiteral("SELECT EmployeeID, PasswordHash, Active FROM Password..tbPasswordMaster WHERE UserID = ?"),
                   userId, password);
}

QString checkEmployeePassword(platform::Connection& connection, const QString& employeeId, const QString& password) {
    return checkBy(connection,
                   QStringLiteral("SELECT EmployeeID, PasswordHash, Active FROM Password..tbPasswordMaster WHERE EmployeeID = ?"),
                   employeeId, password);
}

}  // namespace components
