// The hospital's databases live in one SQLite file, each a name-space of its tables: the table
// tbLabMaster of the database Laboratory is the table "Laboratory.tbLabMaster" of that file. One
// commit is then one file, which write-ahead logging keeps atomic while readers never block it.
// SQLite text is still written as if each database were attached under its own name; this unit
// rewrites it to the one file's names just before it is prepared. Internal.
#pragma once

#include <QHash>
#include <QString>

namespace localdb::detail {

// The one file's name of a database's table, index or trigger: "Laboratory.tbLabMaster".
QString spacedName(const QString& database, const QString& name);
// The same, quoted as an identifier.
QString quotedSpacedName(const QString& database, const QString& name);
// The database a name of the one file belongs to, and the name within it (empty when it belongs to
// none: a table a test made for itself).
bool splitSpacedName(const QString& spaced, QString* database, QString* name);

// Lower-cased table name -> the database where an unqualified name finds it (the first of the
// databases, in their order, that holds it).
using BareTables = QHash<QString, QString>;

// Rewrites SQLite text written with the databases as schemas into the one file's names:
//   Laboratory.tbX, "Laboratory"."tbX", [Laboratory].tbX  -> "Laboratory.tbX"
//   tbX (a table of a database, written without it)        -> "<its database>.tbX"
//   Laboratory.sqlite_master                               -> main.sqlite_master
//   PRAGMA Laboratory.table_info(tbX)                      -> PRAGMA main.table_info("Laboratory.tbX")
// A name written without its database that the same text names with one takes that one; in a
// CREATE INDEX or CREATE TRIGGER the table after ON belongs to the database of the new object.
// Strings, comments and anything after a dot (a column) are left as they are.
QString toOneFile(const QString& sql, const BareTables& bare);

}  // namespace localdb::detail
