// Whether this process still holds its POSIX locks on a file, as the system lists them.
//
// SQLite keeps a shared lock on a database file in write-ahead-log mode for as long as a connection
// has it open; that lock is what tells another process that the log is still in use. The system
// drops it, without a word to SQLite, when the process closes any other descriptor of the file. The
// system's list of the locks held through each of the process's own descriptors
// (/proc/self/fdinfo/<fd> on Linux) is the one place where the loss can be seen. That list names no
// process id, so it holds in a process id namespace whose /proc is its parent's too, where the ids
// of the system-wide list (/proc/locks) are not the ones the process knows itself by.
#pragma once

#include <QString>

#include <optional>

namespace localdb {

// True when this process holds a lock on `file` through one of its descriptors of it, false when it
// holds none; empty when the system does not tell (no /proc/self/fd, a file that cannot be found, a
// descriptor's list that cannot be read). Neither the file nor any of its companions is opened: the
// descriptors are matched to the file by fstat(), and only their lists under /proc are read.
std::optional<bool> processHoldsLock(const QString& file);

}  // namespace localdb
