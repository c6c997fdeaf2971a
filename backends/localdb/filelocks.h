// Whether this process still holds its POSIX locks on a file, as the system lists them.
//
// SQLite keeps a shared lock on a database file in write-ahead-log mode for as long as a connection
// has it open; that lock is what tells another process that the log is still in use. The system
// drops it, without a word to SQLite, when the process closes any other descriptor of the file. The
// system's list of locks (/proc/locks on Linux) is the one place where the loss can be seen.
#pragma once

#include <QString>

#include <optional>

namespace localdb {

// True when this process holds a lock on `file`, false when it holds none; empty when the system does
// not tell (no /proc/locks, a file that cannot be found, a list that names other processes' ids than
// this process knows itself by).
std::optional<bool> processHoldsLock(const QString& file);

}  // namespace localdb
