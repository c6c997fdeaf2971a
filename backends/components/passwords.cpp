#include "backends/components/passwords.h"

#include <sodium.h>

#include "platform/audittext.h"
#include "platform/vb.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <atomic>
#include <cmath>

#include <optional>
#include <stdexcept>

namespace components {
namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("The password library could not be initialised.");
}

HashCost g_hashCost = HashCost::Interactive;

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

std::atomic<quint64> g_checks{0};

}  // namespace

// Hashes of random passwords that were thrown away, one per cost. Made once, here, rather than at
// the first log-on of each run: making one costs as much as the check itself, and the first log-on
// would pay for two. Nobody can sign in with them whatever he types: they stand in only where no
// employee goes with the check.
const QString& standInHash() {
    static const QString interactive = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$gcC/BWENyGMPpZenST1AqA$aZmakgsiFYf2OKU4lehpfqloGPJiF33nmNlN0Wp58ig");
    static const QString minimum =
        QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$sfRnp70uFFIEGOLlDXTdDQ$3qhCAOkRiDd9duxobKFau2ay7ccWRL3xnYuh5sVS/Cs");
    return g_hashCost == HashCost::Minimum ? minimum : interactive;
}

namespace {

// The one check of a password for one key: against the active employee's hash, or the stand-in's.
QString checkBy(platform::Connection& connection, const QString& sql, const QString& key, const QString& password) {
    if (key.trimmed().isEmpty() || password.isEmpty()) return {};
    const QString& standIn = standInHash();
    platform::Recordset rs = connection.query(sql, {key.trimmed()});
    QString employee, hash = standIn;
    for (; !rs.eof(); rs.moveNext()) {
        if (!isActive(rs.value(QStringLiteral("Active"))) || rs.text(QStringLiteral("PasswordHash")).trimmed().isEmpty())
            continue;
        employee = rs.text(QStringLiteral("EmployeeID"));
        hash = rs.text(QStringLiteral("PasswordHash"));
        break;
    }
    const bool matches = verifyPassword(hash, password);
    return matches && !employee.isEmpty() ? employee : QString();
}

QDateTime serverNow(platform::Connection& connection) {
    return vb::CDate(connection.query(QStringLiteral("SELECT getdate() AS Now")).value(0));
}

void markMustChange(platform::Connection& connection, const QString& employeeId) {
    connection.execute(QStringLiteral("DELETE FROM Password..tbPasswordMustChange WHERE EmployeeID = ?"), {employeeId});
    connection.execute(QStringLiteral("INSERT INTO Password..tbPasswordMustChange (EmployeeID) VALUES (?)"), {employeeId});
}

// The line through the one rule of the audit trail's columns: the user ID was typed at the log-in
// or the rights prompt, and a line break or a direction override in it must not reach User Logs.
void writeAudit(const AuditLine& audit, platform::Connection& connection, const QString& userId, const QString& remarks) {
    if (!audit) return;
    try {
        audit(connection, platform::auditColumn(userId, platform::kAuditUserWidth),
              platform::auditColumn(remarks, platform::kAuditRemarkWidth));
    } catch (const std::exception&) {
        // The audit trail never stops a log-on; the failure itself is counted in the table.
    }
}

}  // namespace

void setHashCost(HashCost cost) { g_hashCost = cost; }

QString hashPassword(const QString& password) {
    if (password.isEmpty()) throw std::invalid_argument("The password must not be empty.");
    ensureSodium();
    const SecretBytes secret(password);
    const bool fast = g_hashCost == HashCost::Minimum;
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
    ++g_checks;
    return crypto_pwhash_str_verify(h.constData(), secret.data(), secret.size()) == 0;
}

quint64 passwordChecks() { return g_checks; }

bool setPassword(platform::Connection& connection, const QString& employeeId, const QString& password) {
    const QString hash = hashPassword(password);
    std::optional<platform::Transaction> trans;
    if (!connection.inTransaction()) trans.emplace(connection);
    if (connection.execute(QStringLiteral("UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                           {hash, employeeId.trimmed()}) == 0)
        return false;
    markMustChange(connection, employeeId.trimmed());
    if (trans) trans->commit();
    return true;
}

int setPasswordForAll(platform::Connection& connection, const QString& password, const QString& chosenBy) {
    if (password.isEmpty()) throw std::invalid_argument("The password must not be empty.");
    platform::Recordset rs = connection.query(QStringLiteral("SELECT EmployeeID FROM Password..tbPasswordMaster"));
    // Inside the caller's transaction when there is one (the first start's).
    std::optional<platform::Transaction> trans;
    if (!connection.inTransaction()) trans.emplace(connection);
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString employee = rs.text(QStringLiteral("EmployeeID")).trimmed();
        connection.execute(QStringLiteral("UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                           {hashPassword(password), employee});
        if (employee.compare(chosenBy.trimmed(), Qt::CaseInsensitive) != 0) markMustChange(connection, employee);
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

// ---- The log-on guard

LogOnResult logOn(platform::Connection& connection, const QString& userId, const QString& password,
                  const AuditLine& audit) {
    return guardedLogOn(connection, {userId, password, LogOnBy::UserId, {}, audit});
}

LogOnResult guardedLogOn(platform::Connection& connection, const LogOnAttempt& attempt) {
    const bool byEmployee = attempt.by == LogOnBy::EmployeeId;
    const QString& password = attempt.password;
    const AuditLine& audit = attempt.audit;
    const QString refused = byEmployee ? kRightsPromptRefusal : QStringLiteral("Invalid user ID or password.");
    const QString idName = byEmployee ? QStringLiteral("employee ID") : QStringLiteral("user ID");
    // The one name the password check looks the user up by, and so the one the failures count
    // under: without the blanks around it, cut to the column's 20 characters and stripped again, so
    // that no blanks added to a locked-out name (before a last letter that the cut drops) reach
    // the check under a name the guard has not seen.
    const QString typed = attempt.typed.trimmed().left(20).trimmed();
    // Failures count per log-in name: an employee ID typed at the rights prompt counts against its
    // employee's log-in name, so that one lock-out holds at both; an unknown one counts as typed.
    QString key = typed;
    if (byEmployee && !key.isEmpty()) {
        const platform::Recordset owner =
            connection.query(QStringLiteral("SELECT UserID FROM Password..tbPasswordMaster WHERE EmployeeID = ?"), {key});
        if (!owner.eof() && !owner.text(0).trimmed().isEmpty()) key = owner.text(0).trimmed().left(20).trimmed();
    }
    LogOnResult result;
    // Nothing typed is no guess: refused at once, whoever the user, and not counted.
    if (password.isEmpty()) {
        result.message = refused;
        return result;
    }
    const QDateTime now = serverNow(connection);
    platform::Recordset row = connection.query(
        QStringLiteral("SELECT Failures, LastFailure, LockedUntil FROM Password..tbPasswordLogOnFailures WHERE UserID = ?"),
        {key});
    int failures = row.eof() ? 0 : row.value(0).toInt();
    const QDateTime lastFailure = row.eof() ? QDateTime() : vb::CDate(row.value(1));
    const QDateTime lockedUntil = row.eof() ? QDateTime() : vb::CDate(row.value(2));
    if (lockedUntil.isValid()) {
        if (now < lockedUntil) {
            result.message = QStringLiteral("This %1 is locked after %2 failed log-ons. Try again after %3, or ask the "
                                            "administrator.")
                                 .arg(idName)
                                 .arg(kMaxFailures)
                                 .arg(lockedUntil.toString(QStringLiteral("hh:mm")));
            return result;
        }
        failures = 0;  // the lock-out is over: a new count
    } else if (failures > 1 && lastFailure.isValid()) {
        const int wait = std::min(kLongestWait, 1 << std::min(failures - 2, 16));
        const qint64 left = now.secsTo(lastFailure.addSecs(wait));
        if (left > 0) {
            result.message =
                QStringLiteral("Too many failed log-ons for this %1. Wait %2 second(s) and try again.").arg(idName).arg(left);
            return result;
        }
    }

    QString employee = byEmployee ? checkEmployeePassword(connection, typed, password) : checkLogin(connection, typed, password);
    // What else the log-on needs (the rights prompt's right code) fails as a wrong password does:
    // counted, written and told alike, so that a guesser never learns that a password was right.
    if (!employee.isEmpty() && attempt.alsoRequired && !attempt.alsoRequired(employee)) employee.clear();
    if (!employee.isEmpty()) {
        connection.execute(QStringLiteral("DELETE FROM Password..tbPasswordLogOnFailures WHERE UserID = ?"), {key});
        result.employeeId = employee;
        result.mustChangePassword = !byEmployee && mustChangePassword(connection, employee);
        return result;
    }

    ++failures;
    const bool lockOut = failures >= kMaxFailures;
    {
        std::optional<platform::Transaction> trans;
        if (!connection.inTransaction()) trans.emplace(connection);
        connection.execute(QStringLiteral("DELETE FROM Password..tbPasswordLogOnFailures WHERE UserID = ?"), {key});
        connection.execute(QStringLiteral("INSERT INTO Password..tbPasswordLogOnFailures (UserID, Failures, LastFailure, "
                                          "LockedUntil) VALUES (?, ?, ?, ?)"),
                           {key, failures, now, lockOut ? QVariant(now.addSecs(kLockOutMinutes * 60)) : QVariant()});
        if (trans) trans->commit();
    }
    writeAudit(audit, connection, key, byEmployee ? QStringLiteral("FAILED RIGHTS PROMPT LOG-ON") : QStringLiteral("FAILED LOG-ON"));
    result.message = refused;
    if (lockOut) {
        writeAudit(audit, connection, key, QStringLiteral("LOCKED OUT AFTER %1 FAILED LOG-ONS").arg(failures));
        result.message += QStringLiteral(" The %1 is now locked for %2 minutes.").arg(idName).arg(kLockOutMinutes);
    }
    return result;
}

bool mustChangePassword(platform::Connection& connection, const QString& employeeId) {
    return !connection.query(QStringLiteral("SELECT EmployeeID FROM Password..tbPasswordMustChange WHERE EmployeeID = ?"),
                             {employeeId.trimmed()})
                .eof();
}

QString changeOwnPassword(platform::Connection& connection, const QString& employeeId, const QString& oldPassword,
                          const QString& newPassword) {
    if (newPassword.size() < kMinimumPasswordLength)
        return QStringLiteral("The new password must have at least %1 characters.").arg(kMinimumPasswordLength);
    if (newPassword == oldPassword) return QStringLiteral("The new password must differ from the old one.");
    platform::Transaction trans(connection);
    connection.execute(QStringLiteral("UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                       {hashPassword(newPassword), employeeId.trimmed()});
    connection.execute(QStringLiteral("DELETE FROM Password..tbPasswordMustChange WHERE EmployeeID = ?"), {employeeId.trimmed()});
    trans.commit();
    return {};
}

}  // namespace components
