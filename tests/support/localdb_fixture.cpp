/*
 * Opens in-memory test databases with command logging and a fixed clock, and records each one
 * weakly so transactionOpen can ask every connection that is still alive whether it holds a
 * transaction. Inserts and counts go through the connection's native calls, with names quoted and
 * values bound.
 */
#include "tests/support/localdb_fixture.h"

#include <memory>
#include <vector>

namespace support {
namespace {

// Embedded double quotes are doubled before wrapping, so a"b becomes "a""b" and cannot close the
// identifier early.
QString quoted(QString name) { return u'"' + name.replace(u'"', QLatin1String("\"\"")) + u'"'; }

// "Laboratory.tbLabSetUp" -> "Laboratory"."tbLabSetUp"; names come from the test, values are bound.
QString quotedTable(const QString& table) {
    QStringList parts;
    // Brackets are stripped and empty parts skipped, so "Laboratory..tbX" becomes
    // "Laboratory"."tbX".
    for (QString p : table.split(u'.', Qt::SkipEmptyParts)) parts << quoted(p.remove(u'[').remove(u']'));
    return parts.join(u'.');
}

// Every database the fixture opened, for transactionOpen.
std::vector<std::weak_ptr<localdb::LocalConnection>>& opened() {
    // Weak pointers never keep a test's database alive; expired entries are pruned each time
    // freshDatabase runs.
    static std::vector<std::weak_ptr<localdb::LocalConnection>> connections;
    return connections;
}

}  // namespace

QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 7), QTime(9, 30, 0)); }

std::shared_ptr<localdb::LocalConnection> freshDatabase() {
    localdb::Options options;
    options.logCommands = true;
    auto conn = localdb::LocalConnection::open(options);
    conn->setClock(fixedNow());
    auto& all = opened();
    std::erase_if(all, [](const auto& c) { return c.expired(); });
    all.push_back(conn);
    return conn;
}

std::shared_ptr<localdb::LocalConnection> demoDatabase() {
    auto conn = freshDatabase();
    conn->loadDemoData();
    return conn;
}

bool transactionOpen() {
    // A connection that is still referenced but closed counts as having no transaction.
    for (const auto& weak : opened())
        if (const auto conn = weak.lock(); conn && conn->isOpen() && conn->inTransaction()) return true;
    return false;
}

void insertRow(localdb::LocalConnection& conn, const QString& table, const Fields& fields) {
    QStringList columns;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        columns << name;
        values << value;
    }
    insertRows(conn, table, columns, {values});
}

void insertRows(localdb::LocalConnection& conn, const QString& table, const QStringList& columns,
                const QVector<QVariantList>& rows) {
    QStringList cols, marks;
    for (const QString& c : columns) {
        cols << quoted(c);
        marks << QStringLiteral("?");
    }
    // The statement is built once, with one placeholder per column, then run for each row; each
    // row needs as many values as there are columns.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedTable(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const QVariantList& row : rows) conn.execNative(sql, row);
}

int rowCount(localdb::LocalConnection& conn, const QString& table, const QString& where, const QVariantList& params) {
    QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(quotedTable(table));
    // The condition is pasted in verbatim, so its values must come through params to be bound.
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    platform::Recordset rs = conn.queryNative(sql, params);
    // count(*) yields exactly one row, so column 0 is the answer: zero for an empty table.
    return rs.value(0).toInt();
}

QVector<localdb::CommandLogEntry> loggedCalls(const localdb::LocalConnection& conn, const QString& procedure) {
    QVector<localdb::CommandLogEntry> out;
    // Both sides are normalized, so differently qualified or cased names of one procedure compare
    // equal.
    const QString key = localdb::normalizedName(procedure);
    for (const auto& e : conn.commandLog())
        if (e.kind == localdb::CommandLogEntry::Kind::Call && localdb::normalizedName(e.text) == key) out << e;
    return out;
}

QVector<localdb::CommandLogEntry> loggedStatements(const localdb::LocalConnection& conn, const QString& fragment) {
    QVector<localdb::CommandLogEntry> out;
    // Only query and execute entries are searched; procedure calls are left to loggedCalls.
    for (const auto& e : conn.commandLog())
        if ((e.kind == localdb::CommandLogEntry::Kind::Query || e.kind == localdb::CommandLogEntry::Kind::Execute) &&
            e.text.contains(fragment, Qt::CaseInsensitive))
            out << e;
    return out;
}

}  // namespace support
