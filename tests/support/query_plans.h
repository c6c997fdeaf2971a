// What SQLite plans for the stand-in's statements: every look-up, list and report command must be
// served by an index on each table that grows with the hospital's work (requests, results, charges,
// patients, admissions, audit lines), so that it costs the same at a million rows as at a thousand.
#pragma once

#include "backends/localdb/localdb.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace support {

// A table read whole: by a full scan, or to build an automatic index or a filter first.
struct FullScan {
    QString table;   // as the schema names it
    QString detail;  // the plan's own line
};

// The tables that stay small whatever the hospital's work: settings rows and code lists kept by
// hand. A full scan of them costs nothing; every other table counts as growing.
const QStringList& tablesThatDoNotGrow();

// The full scans of growing tables in the plans of each statement of `sqliteSql` (SQLite text, one
// or more statements; `?1 ... ?n` are bound with sample text).
QVector<FullScan> growingTableScans(localdb::LocalConnection& conn, const QString& sqliteSql, int parameterCount);

// The same for a statement as the program sends it (T-SQL with `?`).
QVector<FullScan> growingTableScansOfStatement(localdb::LocalConnection& conn, const QString& tsql);

// True when SQLite sorts the rows of a statement as the program sends it (T-SQL with `?`) before it
// can give the first one ("USE TEMP B-TREE FOR ORDER BY"): no index gives its order, so a report over
// it shows nothing until the whole range is read and sorted.
bool sortsBeforeTheFirstRow(localdb::LocalConnection& conn, const QString& tsql);

// "table: plan line" for each scan, one per line, for a failure message.
QString describe(const QVector<FullScan>& scans);

}  // namespace support
