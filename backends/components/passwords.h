// Password hashes of the stand-in log-in: argon2id strings in libsodium's form
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), which carry their own salt and cost, so a hash made
// with any cost verifies. Passwords are never stored, logged or shown; only these hashes are.
#pragma once

#include "platform/database.h"

#include <QString>

namespace components {

// A fresh argon2id hash of the password (a new random salt each time). The cost is libsodium's
// interactive limits, or its minimum when the environment variable LAB_FAST_HASH is "1" (tests).
// An empty password raises std::invalid_argument; a failure of the hashing std::runtime_error.
QString hashPassword(const QString& password);

// True when `password` matches `hash`. An empty or malformed hash, or an empty password, never
// matches.
bool verifyPassword(const QString& hash, const QString& password);

// Stores the hash of `password` for one employee of Password..tbPasswordMaster; false when there is
// no such employee.
bool setPassword(platform::Connection& connection, const QString& employeeId, const QString& password);

// Gives every employee of Password..tbPasswordMaster the password (each with its own salt), as the
// first start does for the demo users with the administrator's chosen password. Returns the number
// of employees. Runs in one transaction: its own, or the caller's when one is open.
int setPasswordForAll(platform::Connection& connection, const QString& password);

// The employee code of the user whose log-in name (UserID) and password match, or an empty text.
// Inactive employees and those without a password never match.
QString checkLogin(platform::Connection& connection, const QString& userId, const QString& password);

// The employee code (as stored) when that employee's password matches, or an empty text; the same
// rules as checkLogin.
QString checkEmployeePassword(platform::Connection& connection, const QString& employeeId, const QString& password);

}  // namespace components
