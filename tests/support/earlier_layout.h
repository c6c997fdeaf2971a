// A data folder of the earlier layout, one SQLite file per database (Laboratory.db, Build_File.db
// ...), with the present tables, written with bare SQLite as an earlier version left it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace support {

// Writes `<database>.db` into `folder` for each of `databases` (all when empty), with the tables and
// indexes the stand-in has now, then lets `fill` write rows into each (bare SQLite, tables by their
// plain names).
void writeEarlierLayout(const QString& folder, const QStringList& databases = {},
                        const std::function<void(sqlite3*, const QString& database)>& fill = {});

// Runs SQLite text on a bare connection; fails the test on an error.
void bareExec(sqlite3* db, const QString& sql);

}  // namespace support
