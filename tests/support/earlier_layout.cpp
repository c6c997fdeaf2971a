/*
 * Writes a data folder with one bare SQLite file per database, each holding the tables and indexes
 * that the local connection's schema lists under that database's name. Each file's schema goes in
 * inside one transaction. The caller's fill then writes rows on the same open handle. A failing
 * statement is recorded as a non-fatal test failure and the rest goes on.
 */
#include "tests/support/earlier_layout.h"

#include "backends/localdb/localdb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

namespace support {

// On error the test is marked failed with SQLite's message ("?" when there is none) and the SQL.
// It still returns, so the caller carries on.
void bareExec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << (err ? err : "?") << " in " << sql.toStdString();
        sqlite3_free(err);
    }
}

void writeEarlierLayout(const QString& folder, const QStringList& databases,
                        const std::function<void(sqlite3*, const QString&)>& fill) {
    QDir().mkpath(folder);
    auto model = localdb::LocalConnection::open();
    // DESC puts 'table' rows before 'index' rows, so each index is created after its table exists.
    platform::Recordset rs = model->queryNative(QStringLiteral(
        "SELECT name, sql FROM main.sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL ORDER BY type DESC"));
    // The checks of date columns call a function of the stand-in's; bare files go without them.
    static const QRegularExpression check(QStringLiteral(" CHECK \\(tsql_check_datetime\\([^()]*\\) IS NULL\\)"));
    // An empty list means every name localdb::databaseNames gives.
    for (const QString& db : databases.isEmpty() ? localdb::databaseNames() : databases) {
        sqlite3* file = nullptr;
        // ASSERT_EQ returns from this function when an open fails, so the later databases are not
        // written.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + u'/' + db + QStringLiteral(".db")).constData(), &file), SQLITE_OK);
        bareExec(file, QStringLiteral("BEGIN"));
        const QString prefix = u'"' + db + u'.';
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Schema names read "<db>.<name>", so this skips objects that belong to other
            // databases.
            if (!rs.text(0).startsWith(db + u'.')) continue;
            QString sql = rs.text(1);
            // Drops the database from quoted names: with db "D", "\"D.T\"" becomes "\"T\"".
            sql.replace(prefix, QStringLiteral("\""));
            sql.remove(check);
            bareExec(file, sql);
        }
        bareExec(file, QStringLiteral("COMMIT"));
        // Runs after COMMIT, so fill sees every table already created.
        if (fill) fill(file, db);
        sqlite3_close(file);
    }
}

}  // namespace support
