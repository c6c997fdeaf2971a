// A fresh stand-in database per test, and small helpers to put fixture rows in and read the command
// log back.
#pragma once

#include "backends/localdb/localdb.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace support {

// What a save undone by its audit line adds to its message.
inline const QString kAuditLineFailed =
    QStringLiteral(" Its line in the audit trail could not be written, and nothing is saved without its line.");

// The server clock of every fresh database: Monday 2026-12-07 09:30:00.
QDateTime fixedNow();

// An in-memory database with every schema loaded, no demo rows and the fixed clock.
std::shared_ptr<localdb::LocalConnection> freshDatabase();
// The same, filled with the demo hospital.
std::shared_ptr<localdb::LocalConnection> demoDatabase();
// Whether a database that freshDatabase or demoDatabase opened, and that is still open, holds a
// transaction open now (and so the write lock of its file, once it wrote).
bool transactionOpen();

// Column name -> value, in order.
using Fields = QVector<QPair<QString, QVariant>>;

// Inserts one row into a qualified table ("Laboratory.tbLabSetUp"); values are bound, never pasted.
void insertRow(localdb::LocalConnection& conn, const QString& table, const Fields& fields);
inline void insertRow(const std::shared_ptr<localdb::LocalConnection>& conn, const QString& table, const Fields& fields) {
    insertRow(*conn, table, fields);
}
// Inserts several rows with the same columns.
void insertRows(localdb::LocalConnection& conn, const QString& table, const QStringList& columns,
                const QVector<QVariantList>& rows);
inline void insertRows(const std::shared_ptr<localdb::LocalConnection>& conn, const QString& table,
                       const QStringList& columns, const QVector<QVariantList>& rows) {
    insertRows(*conn, table, columns, rows);
}

// How many rows a qualified table holds (optionally under a SQLite condition with bound values).
int rowCount(localdb::LocalConnection& conn, const QString& table, const QString& where = {},
             const QVariantList& params = {});
inline int rowCount(const std::shared_ptr<localdb::LocalConnection>& conn, const QString& table,
                    const QString& where = {}, const QVariantList& params = {}) {
    return rowCount(*conn, table, where, params);
}

// The logged calls of one procedure, however its name was qualified ("Lab_X" matches
// "Laboratory..Lab_X" and "LABORATORY.dbo.lab_x").
QVector<localdb::CommandLogEntry> loggedCalls(const localdb::LocalConnection& conn, const QString& procedure);
inline QVector<localdb::CommandLogEntry> loggedCalls(const std::shared_ptr<localdb::LocalConnection>& conn,
                                                     const QString& procedure) {
    return loggedCalls(*conn, procedure);
}
// The logged statements (query and execute) whose text contains `fragment` (case-insensitive).
QVector<localdb::CommandLogEntry> loggedStatements(const localdb::LocalConnection& conn, const QString& fragment);
inline QVector<localdb::CommandLogEntry> loggedStatements(const std::shared_ptr<localdb::LocalConnection>& conn,
                                                          const QString& fragment) {
    return loggedStatements(*conn, fragment);
}

}  // namespace support
