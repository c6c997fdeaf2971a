// Password hashes of the stand-in log-in: argon2id strings in libsodium's form
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), which carry their own salt and cost, so a hash made
// with any cost verifies. Passwords are never stored, logged or shown; only these hashes are.
#pragma once

#include "platform/database.h"

#include <QString>

#include <functional>

namespace components {

// The cost of the hashes made from now on: libsodium's interactive limits, which the program always
// uses; the minimum only where the test support asks for it. A hash of either cost verifies.
enum class HashCost { Interactive, Minimum };
void setHashCost(HashCost cost);

// A fresh argon2id hash of the password (a new random salt each time), at the cost set above.
// An empty password raises std::invalid_argument; a failure of the hashing std::runtime_error.
QString hashPassword(const QString& password);

// True when `password` matches `hash`. An empty or malformed hash, or an empty password, never
// matches.
bool verifyPassword(const QString& hash, const QString& password);
// The hash that an unknown or inactive user's password is checked against, of the cost set above,
// so that the answer takes as long as for a known user with a wrong password.
const QString& standInHash();
// How many password checks ran in this process: each check of a typed password is exactly one, an
// unknown or inactive user's (checked against a stand-in hash) included, so that the answer takes
// as long whether the user exists or not.
quint64 passwordChecks();

// Stores the hash of `password` for one employee of Password..tbPasswordMaster, set by someone else:
// the employee must choose his own at the next log-on. False when there is no such employee.
bool setPassword(platform::Connection& connection, const QString& employeeId, const QString& password);

// Gives every employee of Password..tbPasswordMaster the password (each with its own salt), as the
// first start does for the demo users with the administrator's chosen password; all but `chosenBy`
// (an employee code) must choose their own at their next log-on. Returns the number of employees.
// Runs in one transaction: its own, or the caller's when one is open.
int setPasswordForAll(platform::Connection& connection, const QString& password, const QString& chosenBy);

// The employee code of the user whose log-in name (UserID) and password match, or an empty text.
// Inactive employees and those without a password never match.
QString checkLogin(platform::Connection& connection, const QString& userId, const QString& password);

// ---- The log-on guard

// Failed log-ons per typed user ID, known or not: the first may be retried at once, after the n-th
// in a row (n >= 2) the next try waits 2^(n-2) seconds (at most kLongestWait); the kMaxFailures-th
// locks the user ID out for kLockOutMinutes. A good log-on clears the count; an empty password is
// refused without counting. Times are the server's.
inline constexpr int kMaxFailures = 5;
inline constexpr int kLockOutMinutes = 15;
inline constexpr int kLongestWait = 30;

// One line of the user-action log, written by whoever the program wires in (typed user ID, remarks),
// both as platform::auditColumn gives them: one line each, within their columns.
using AuditLine = std::function<void(platform::Connection&, const QString& userId, const QString& remarks)>;

struct LogOnResult {
    QString employeeId;  // empty when refused
    QString message;     // why it was refused, as the log-in window says it
    bool mustChangePassword = false;
};
// A log-on through the guard: a user ID that is locked out or must still wait is refused without a
// check; otherwise the password is checked (checkLogin), and a failure counts and is written to the
// audit trail ("FAILED LOG-ON", and "LOCKED OUT AFTER n FAILED LOG-ONS" when it locks).
LogOnResult logOn(platform::Connection& connection, const QString& userId, const QString& password,
                  const AuditLine& audit = {});

// The same guard for the rights prompt, where an employee ID is typed: its failures count against
// that employee's log-in name (a lock-out holds at both), and a further requirement (the right
// code asked) that is not met fails exactly as a wrong password does, with one message for both
// (kRightsPromptRefusal), so that the prompt never tells a guesser that a password was right.
enum class LogOnBy { UserId, EmployeeId };
struct LogOnAttempt {
    QString typed;  // the user ID or the employee ID
    QString password;
    LogOnBy by = LogOnBy::UserId;
    std::function<bool(const QString& employeeId)> alsoRequired;  // none: the password alone
    AuditLine audit;
};
inline const QString kRightsPromptRefusal =
    QStringLiteral("Invalid employee ID or password, or no right to this function.");
LogOnResult guardedLogOn(platform::Connection& connection, const LogOnAttempt& attempt);

// Whether the employee must choose a new password before signing in.
bool mustChangePassword(platform::Connection& connection, const QString& employeeId);
// The employee's own new password: at least kMinimumPasswordLength characters and not the old
// one. Returns an empty text when stored (the mark to change it is cleared), else what is wrong.
inline constexpr int kMinimumPasswordLength = 8;
QString changeOwnPassword(platform::Connection& connection, const QString& employeeId, const QString& oldPassword,
                          const QString& newPassword);

// The employee code (as stored) when that employee's password matches, or an empty text; the same
// rules as checkLogin.
QString checkEmployeePassword(platform::Connection& connection, const QString& employeeId, const QString& password);

}  // namespace components
