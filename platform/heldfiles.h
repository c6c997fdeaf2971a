// The files of the embedded database that this process holds open through SQLite.
//
// SQLite's locks on a database file are the process's POSIX locks, and the system drops every one of
// them as soon as the process closes any descriptor of that file, whoever opened it: a file dialog
// that reads each listed file to tell its type, a picture or export path the user happens to point at
// the database. Another process (a backup, `sqlite3` at a shell, a second start of the program) that
// then finds no lock takes itself for the last user, checkpoints and deletes the write-ahead log that
// this process still writes into, and the saves made since are lost. So while a database file is
// held, nothing but SQLite may open it, its write-ahead log, its shared-memory index or its journal.
// The backend registers what it holds; whatever lets a user choose a file asks `refusalToOpen` first.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::heldfiles {

// The database file `path` (canonical) is held by one more connection, or one fewer.
void add(const QString& path);
void remove(const QString& path);
bool isHeld(const QString& path);

// The file names SQLite keeps beside a database file: the file itself, its write-ahead log, its
// shared-memory index and its rollback journal.
QStringList companions(const QString& databaseFile);

// Why the file at `path`, chosen by a user to open or to write, must not be touched: empty when it
// may be. A held database file or one of its companions is refused by name, or as another name of
// the same file (a link), found by the file's identity without opening it.
QString refusalToOpen(const QString& path);

}  // namespace platform::heldfiles
