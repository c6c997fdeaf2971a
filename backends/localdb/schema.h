// The tables of each database, read from schema/<Database>.sql, and how they are brought up to date
// on an open connection. Internal.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct sqlite3;

namespace localdb::detail {

struct TableSchema {
    QString name;
    QStringList columnNames;
    QStringList columnDefinitions;  // as ADD COLUMN takes them (text columns with COLLATE NOCASE)
};

struct DatabaseSchema {
    QString database;
    QString version;                 // hash of the file text
    QStringList statements;          // CREATE ... IF NOT EXISTS, qualified with the database
    QVector<TableSchema> tables;
};

// Parsed once per process. A statement the loader cannot read raises DatabaseError naming the file.
const QVector<DatabaseSchema>& schemas();

// Rewrites one schema file (exposed for tests).
DatabaseSchema parseSchema(const QString& database, const QString& text);

// Brings every database of `db` up to date: creates missing tables and indexes and adds missing
// columns, keeping every row; records the version. Runs inside the caller's transaction. Returns
// true when Laboratory had no version yet (a new database).
bool applySchemas(sqlite3* db);
// The same with the given schemas (tests).
bool applySchemas(sqlite3* db, const QVector<DatabaseSchema>& list);

}  // namespace localdb::detail
