#include "backends/sqlserver/sqlserver_connection.h"

#include "platform/money.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <atomic>

namespace sqlserver {

using platform::DatabaseError;
using platform::Recordset;

namespace {

const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");

// Every row of the result set the query stands on.
Recordset materialise(QSqlQuery& q) {
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) row[i] = q.value(i);
        rows.push_back(std::move(row));
    }
    return Recordset(names, std::move(rows));
}

// Qt's ODBC driver has no command timeout of its own: set it on the prepared statement.
void applyCommandTimeout(const QSqlQuery& q, int seconds) {
    const QSqlResult* result = q.result();
    if (!result) return;
    QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "SQLHANDLE") != 0) return;
    SQLHANDLE statement = *static_cast<SQLHANDLE*>(handle.data());
    if (!statement) return;
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)),
                   SQL_IS_UINTEGER);
}

QString redact(QString text, const QString& password) {
    if (!password.isEmpty()) text.replace(password, QStringLiteral("****"));
    return text;
}

}  // namespace

// ---------------------------------------------------------------- free helpers

QString stripDriverPrefixes(const QString& text) {
    // Each diagnostic record starts with the names of the layers that passed it on:
    // "[unixODBC][FreeTDS][SQL Server]Invalid object name 'x'."
    static const QRegularExpression prefixes(QStringLiteral("(?:^|\\s)(?:\\[[^\\[\\]]*\\])+"));
    QStringList records;
    qsizetype from = 0;
    auto it = prefixes.globalMatch(text);
    while (true) {
        const bool more = it.hasNext();
        const QRegularExpressionMatch m = more ? it.next() : QRegularExpressionMatch();
        const QString record = text.mid(from, (more ? m.capturedStart() : text.size()) - from).simplified();
        if (!record.isEmpty()) records << record;
        if (!more) break;
        from = m.capturedEnd();
    }
    // Several records read as sentences; a single one stays exactly as the server worded it.
    if (records.size() > 1)
        for (QString& r : records)
            if (!r.endsWith(QLatin1Char('.')) && !r.endsWith(QLatin1Char('!')) && !r.endsWith(QLatin1Char('?')))
                r += QLatin1Char('.');
    return records.join(QLatin1Char(' '));
}

QString serverMessage(const QSqlError& error) {
    QString text = stripDriverPrefixes(error.databaseText());
    if (text.isEmpty()) text = stripDriverPrefixes(error.driverText());
    if (text.isEmpty()) text = QStringLiteral("Unknown database error");
    return text;
}

QString procedureCommand(const QString& procedure, int parameterCount) {
    // Names come from the program's text, but a call must never become a way to run other text.
    static const QRegularExpression qualified(
        QStringLiteral("^(?:\\[[^\\[\\]]+\\]|[A-Za-z_@#][A-Za-z0-9_@#$]*)"
                       "(?:\\.(?:\\[[^\\[\\]]+\\]|[A-Za-z_@#][A-Za-z0-9_@#$]*)?){0,3}$"));
    const QString name = procedure.trimmed();
    if (name.isEmpty() || !qualified.match(name).hasMatch())
        throw DatabaseError(QStringLiteral("Not a procedure name: %1").arg(procedure));
    QString sql = QStringLiteral("EXEC ") + name;
    for (int i = 0; i < parameterCount; ++i) sql += (i == 0 ? QStringLiteral(" ?") : QStringLiteral(", ?"));
    return sql;
}

QVariant bindable(const QVariant& value) {
    if (!value.isValid()) return QVariant(QMetaType::fromType<QString>());
    if (value.metaType() == QMetaType::fromType<platform::Money>()) return value.value<platform::Money>().toString();
    if (value.typeId() == QMetaType::QChar) return QString(value.toChar());
    return value;
}

// ---------------------------------------------------------------- SqlServerConnection

SqlServerConnection::SqlServerConnection(const SqlServerSettings& settings, const QString& connectionString,
                                         const QString& name)
    : m_settings(settings), m_connectionString(connectionString), m_name(name) {}

std::unique_ptr<SqlServerConnection> SqlServerConnection::open(const SqlServerSettings& settings) {
    return openOdbc(settings, connectionString(settings));
}

std::unique_ptr<SqlServerConnection> SqlServerConnection::openOdbc(const SqlServerSettings& settings,
                                                                   const QString& odbcConnectionString) {
    const QString where = serverLabel(settings);
    const auto cannot = [&](const QString& reason) {
        return DatabaseError(QStringLiteral("Cannot connect to the database server %1: %2")
                                 .arg(where, redact(reason, settings.password)));
    };
    if (settings.server.isEmpty())
        throw DatabaseError(QStringLiteral("Cannot connect to the database server: no server is set."));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw cannot(QStringLiteral("Qt's ODBC driver is not installed"));

    static std::atomic<int> counter{0};
    std::unique_ptr<SqlServerConnection> c(
        new SqlServerConnection(settings, odbcConnectionString, QStringLiteral("lab_sqlserver_%1").arg(++counter)));
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->m_name);
    c->m_db.setDatabaseName(odbcConnectionString);
    c->m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(qMax(1, settings.loginTimeout)));
    if (!c->m_db.open()) {
        const QString reason = serverMessage(c->m_db.lastError());
        throw cannot(reason);  // the destructor drops the half-made connection
    }
    // The connection string (with the password) is not needed once the connection is open.
    c->m_db.setDatabaseName(QString());
    return c;
}

SqlServerConnection::~SqlServerConnection() {
    if (m_db.isValid()) m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool SqlServerConnection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

void SqlServerConnection::close() {
    if (!isOpen()) return;
    if (m_inTransaction) m_db.rollback();
    m_inTransaction = false;
    m_db.close();
}

void SqlServerConnection::requireOpen(const QString& command) const {
    if (!isOpen()) throw DatabaseError(kClosed, command);
}

void SqlServerConnection::fail(const QSqlError& error, const QString& command) const {
    throw DatabaseError(redact(serverMessage(error), m_settings.password), command);
}

void SqlServerConnection::run(QSqlQuery& q, const QString& sql, const QVariantList& params) {
    requireOpen(sql);
    // A forward-only cursor: rows are read once into the Recordset, and several result sets follow
    // each other as the server sends them.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) fail(q.lastError(), sql);
    applyCommandTimeout(q, m_settings.commandTimeout);
    for (const QVariant& p : params) q.addBindValue(bindable(p));
    if (!q.exec()) fail(q.lastError(), sql);
}

namespace {
enum class Keep { First, Last };

// Reads every result set the command produced (row counts included), so that an error raised after
// the first rows still reaches the caller, and keeps the first or the last one that has columns.
Recordset drain(QSqlQuery& q, Keep keep, const std::function<void(const QSqlError&)>& fail) {
    Recordset kept;
    bool have = false;
    do {
        if (q.isSelect()) {
            Recordset rs = materialise(q);
            if (q.lastError().isValid()) fail(q.lastError());
            if (keep == Keep::Last || !have) kept = std::move(rs);
            have = true;
        }
    } while (q.nextResult());
    if (q.lastError().isValid()) fail(q.lastError());
    return kept;
}
}  // namespace

Recordset SqlServerConnection::query(const QString& sql, const QVariantList& params) {
    QSqlQuery q(m_db);
    run(q, sql, params);
    return drain(q, Keep::First, [&](const QSqlError& e) { fail(e, sql); });
}

Recordset SqlServerConnection::call(const QString& procedure, const QVariantList& params) {
    const QString sql = procedureCommand(procedure, int(params.size()));
    QSqlQuery q(m_db);
    run(q, sql, params);
    return drain(q, Keep::Last, [&](const QSqlError& e) { fail(e, sql); });
}

int SqlServerConnection::execute(const QString& sql, const QVariantList& params) {
    QSqlQuery q(m_db);
    run(q, sql, params);
    const int affected = q.numRowsAffected();
    drain(q, Keep::First, [&](const QSqlError& e) { fail(e, sql); });
    return affected;
}

void SqlServerConnection::beginTrans() {
    const QString command = QStringLiteral("BEGIN TRANSACTION");
    requireOpen(command);
    if (m_inTransaction) throw DatabaseError(QStringLiteral("A transaction is already active on this connection."), command);
    if (!m_db.transaction()) fail(m_db.lastError(), command);
    m_inTransaction = true;
}

void SqlServerConnection::commitTrans() {
    const QString command = QStringLiteral("COMMIT TRANSACTION");
    requireOpen(command);
    if (!m_inTransaction) throw DatabaseError(QStringLiteral("No transaction is active."), command);
    m_inTransaction = false;
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();  // leave nothing half-done behind, and the connection usable again
        fail(error, command);
    }
}

void SqlServerConnection::rollbackTrans() {
    const QString command = QStringLiteral("ROLLBACK TRANSACTION");
    requireOpen(command);
    if (!m_inTransaction) throw DatabaseError(QStringLiteral("No transaction is active."), command);
    m_inTransaction = false;
    if (!m_db.rollback()) fail(m_db.lastError(), command);
}

std::unique_ptr<platform::Connection> SqlServerConnection::openAnother() const {
    return openOdbc(m_settings, m_connectionString);
}

void SqlServerConnection::setCommandTimeout(int seconds) { m_settings.commandTimeout = qMax(0, seconds); }

}  // namespace sqlserver
