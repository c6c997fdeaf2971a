// A data folder's database file as the running program has it, and the way its locks are lost: the
// file opened and closed outside the database (as a desktop plugin or a file dialog that reads each
// file's content does), which drops every lock the process held on it without a word to SQLite.
#pragma once

#include "backends/localdb/localdb.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace support {

struct DataFolder {
    // The database in the folder: empty, or the demo hospital at the fixed clock, its commands logged.
    std::shared_ptr<localdb::LocalConnection> openEmpty() const;
    std::shared_ptr<localdb::LocalConnection> open() const;
    // The folder's database file, by its canonical path.
    QString file() const;
    // Whether the system shows this process holding its lock on the file: a test of what follows the
    // loss skips where the system does not tell.
    bool locksHeld() const;
    // Opens the file, reads a little and closes it, outside the database: the process holds no lock
    // on it any more.
    void loseLocks() const;

    QTemporaryDir folder;
};

}  // namespace support
