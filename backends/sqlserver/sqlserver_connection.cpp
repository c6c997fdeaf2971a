#include "backends/sqlserver/sqlserver_connection.h"

#include "platform/money.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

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

const QString kCancelled = QStringLiteral("The command was cancelled.");

// The ODBC statement under a prepared query (Qt's ODBC driver), or null.
SQLHANDLE statementHandle(const QSqlQuery& q) {
    const QSqlResult* result = q.result();
    if (!result) return nullptr;
    QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "SQLHANDLE") != 0) return nullptr;
    return *static_cast<SQLHANDLE*>(handle.data());
}

// Qt's ODBC driver has no command timeout of its own: set it on the prepared statement.
void applyCommandTimeout(const QSqlQuery& q, int seconds) {
    SQLHANDLE statement = statementHandle(q);
    if (!statement) return;
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)),
                   SQL_IS_UINTEGER);
}

// A driver that echoes the connection string in a message would show the password with it: the
// attribute goes, the rest of the message stays as the driver worded it.
QString withoutPasswordAttribute(QString text) {
    static const QRegularExpression pwd(QStringLiteral("\\bPWD\\s*=\\s*(?:\\{.*?\\}(?=;|$)|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(pwd, QStringLiteral("PWD=..."));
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

TransactionDialect TransactionDialect::sqlServer() {
    // SQL Server keeps a savepoint until the transaction ends; a second one of the same name is
    // the one a rollback goes back to.
    return {QStringLiteral("SAVE TRANSACTION lab_command"), QStringLiteral("ROLLBACK TRANSACTION lab_command"), QString(),
            QStringLiteral("SELECT XACT_STATE()"), QStringLiteral("USE %1")};
}

// ---------------------------------------------------------------- cancelling

// The statements running on a connection and on those its cursors read through, which interrupt()
// cancels from another thread. ODBC allows SQLCancel on a statement that another thread is executing
// or fetching from; the lock keeps a statement from being freed while it is being cancelled.
struct SqlServerConnection::Cancellation {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::vector<SQLHANDLE> running;

    void cancel() {
        cancelled.store(true);
        std::lock_guard lock(mutex);
        for (SQLHANDLE statement : running) SQLCancel(statement);
    }
    // False, with nothing kept, once cancelled.
    bool add(SQLHANDLE statement) {
        std::lock_guard lock(mutex);
        if (cancelled.load()) return false;
        running.push_back(statement);
        return true;
    }
    void remove(SQLHANDLE statement) {
        std::lock_guard lock(mutex);
        const auto it = std::find(running.begin(), running.end(), statement);
        if (it != running.end()) running.erase(it);
    }
};

// One statement while it runs and its rows are read: declared after its QSqlQuery, so that it lets
// go of the statement before the query frees it.
class SqlServerConnection::RunningStatement {
public:
    RunningStatement() = default;
    ~RunningStatement() { release(); }
    RunningStatement(const RunningStatement&) = delete;
    RunningStatement& operator=(const RunningStatement&) = delete;
    bool hold(std::shared_ptr<Cancellation> cancel, SQLHANDLE statement) {
        release();
        if (!statement) return !cancel->cancelled.load();
        if (!cancel->add(statement)) return false;
        m_cancel = std::move(cancel);
        m_statement = statement;
        return true;
    }
    void release() {
        if (m_cancel) m_cancel->remove(m_statement);
        m_cancel.reset();
        m_statement = nullptr;
    }

private:
    std::shared_ptr<Cancellation> m_cancel;
    SQLHANDLE m_statement = nullptr;
};

// ---------------------------------------------------------------- SqlServerConnection

SqlServerConnection::SqlServerConnection(const SqlServerSettings& settings, const QString& otherDriverString,
                                         const TransactionDialect& dialect, const QString& name)
    : m_settings(settings), m_cancel(std::make_shared<Cancellation>()), m_otherDriverString(otherDriverString),
      m_dialect(dialect), m_name(name) {}

std::unique_ptr<SqlServerConnection> SqlServerConnection::open(const SqlServerSettings& settings) {
    return connect(settings, QString(), TransactionDialect::sqlServer());
}

std::unique_ptr<SqlServerConnection> SqlServerConnection::openOdbc(const SqlServerSettings& settings,
                                                                   const QString& odbcConnectionString,
                                                                   const TransactionDialect& dialect) {
    return connect(settings, odbcConnectionString, dialect);
}

std::unique_ptr<SqlServerConnection> SqlServerConnection::connect(const SqlServerSettings& settings,
                                                                  const QString& otherDriverString,
                                                                  const TransactionDialect& dialect) {
    const QString where = serverLabel(settings);
    const auto cannot = [&](const QString& reason) {
        return DatabaseError(
            QStringLiteral("Cannot connect to the database server %1: %2").arg(where, withoutPasswordAttribute(reason)));
    };
    if (settings.server.isEmpty())
        throw DatabaseError(QStringLiteral("Cannot connect to the database server: no server is set."));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw cannot(QStringLiteral("Qt's ODBC driver is not installed"));
    QString connectionText;
    try {
        connectionText = otherDriverString.isEmpty() ? connectionString(settings) : otherDriverString;
    } catch (const SettingsError& e) {
        throw cannot(e.message());
    }

    static std::atomic<int> counter{0};
    std::unique_ptr<SqlServerConnection> c(
        new SqlServerConnection(settings, otherDriverString, dialect, QStringLiteral("lab_sqlserver_%1").arg(++counter)));
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->m_name);
    c->m_db.setDatabaseName(connectionText);
    connectionText.fill(QLatin1Char(' '));
    c->m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(qMax(1, settings.loginTimeout)));
    bool opened = false;
    if (otherDriverString.isEmpty() && !settings.caFile.isEmpty()) {
        // What the connection string cannot carry (the CA) goes in a configuration of the driver's
        // own, private to this user, read while the connection opens.
        QTemporaryDir folder;
        QFile conf(folder.filePath(QStringLiteral("freetds.conf")));
        if (!folder.isValid() || !conf.open(QIODevice::WriteOnly) ||
            !conf.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            conf.write(freeTdsConfiguration(settings).toUtf8()) < 0 || !conf.flush())
            throw cannot(QStringLiteral("the driver's configuration could not be written (%1)").arg(conf.errorString()));
        conf.close();
        // The variable is the process's: two threads opening at once must not take each other's
        // configuration, or none.
        static std::mutex environment;
        std::lock_guard lock(environment);
        const QByteArray before = qgetenv("FREETDSCONF");
        const bool had = qEnvironmentVariableIsSet("FREETDSCONF");
        qputenv("FREETDSCONF", QFile::encodeName(conf.fileName()));
        opened = c->m_db.open();
        if (had) qputenv("FREETDSCONF", before);
        else qunsetenv("FREETDSCONF");
    } else {
        opened = c->m_db.open();
    }
    // The connection string (with the password) is not kept, opened or not: another connection
    // builds its own from the settings.
    c->m_db.setDatabaseName(QString());
    if (!opened) {
        const QString reason = serverMessage(c->m_db.lastError());
        throw cannot(reason);  // the destructor drops the half-made connection
    }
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
    m_endedBy.clear();
    m_db.close();
}

void SqlServerConnection::requireOpen(const QString& command) const {
    if (!isOpen()) throw DatabaseError(kClosed, command);
    refuseIfCancelled(command);
}

void SqlServerConnection::refuseIfCancelled(const QString& command) const {
    if (m_cancel->cancelled.load()) throw DatabaseError(kCancelled, command);
}

void SqlServerConnection::interrupt() { m_cancel->cancel(); }

void SqlServerConnection::fail(const QSqlError& error, const QString& command) const {
    // A statement that SQLCancel stopped fails with the driver's words for it, if any.
    refuseIfCancelled(command);
    throw DatabaseError(withoutPasswordAttribute(serverMessage(error)), command);
}

void SqlServerConnection::run(QSqlQuery& q, const QString& sql, const QVariantList& params, RunningStatement& running) {
    requireOpen(sql);
    // A forward-only cursor: rows are read once into the Recordset, and several result sets follow
    // each other as the server sends them.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) fail(q.lastError(), sql);
    if (!running.hold(m_cancel, statementHandle(q))) throw DatabaseError(kCancelled, sql);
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

Recordset SqlServerConnection::runCommand(CommandKind kind, const QString& sql, const QVariantList& params, int* affected) {
    Recordset rs;
    guarded(kind != CommandKind::Query, [&] {
        QSqlQuery q(m_db);
        RunningStatement running;
        run(q, sql, params, running);
        if (affected) *affected = q.numRowsAffected();
        rs = drain(q, kind == CommandKind::Procedure ? Keep::Last : Keep::First, [&](const QSqlError& e) { fail(e, sql); });
    });
    return rs;
}

Recordset SqlServerConnection::query(const QString& sql, const QVariantList& params) {
    return runCommand(CommandKind::Query, sql, params);
}

Recordset SqlServerConnection::call(const QString& procedure, const QVariantList& params) {
    return runCommand(CommandKind::Procedure, procedureCommand(procedure, int(params.size())), params);
}

// Reads the rows of one command as they are asked for, on the connection it owns. A procedure's
// result is the first with columns; what follows it (row counts, the procedure's own errors) is read
// once its rows are, and a second result with columns is an error rather than rows of another shape.
class SqlServerConnection::StreamingCursor : public platform::Cursor {
public:
    StreamingCursor(std::unique_ptr<SqlServerConnection> own, const QString& sql, const QVariantList& params,
                    bool procedure = false)
        : m_own(std::move(own)), m_query(m_own->m_db), m_sql(sql), m_procedure(procedure) {
        m_own->run(m_query, sql, params, m_running);
        if (m_procedure)
            while (!m_query.isSelect() && m_query.nextResult()) {
            }
        if (m_query.lastError().isValid()) m_own->fail(m_query.lastError(), m_sql);
        const QSqlRecord rec = m_query.record();
        QStringList names;
        for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
        setFieldNames(names);
    }

protected:
    bool fetch(QVector<QVariant>& row) override {
        m_own->refuseIfCancelled(m_sql);
        if (!m_query.isActive() || !m_query.isSelect() || !m_query.next()) {
            if (m_query.lastError().isValid()) m_own->fail(m_query.lastError(), m_sql);
            if (m_procedure) readRest();
            return false;
        }
        row.resize(fieldCount());
        for (int i = 0; i < row.size(); ++i) row[i] = m_query.value(i);
        return true;
    }

private:
    void readRest() {
        m_procedure = false;
        while (m_query.nextResult()) {
            if (m_query.isSelect())
                throw DatabaseError(QStringLiteral("The procedure returned more than one result set, so its rows "
                                                   "cannot be read one at a time."),
                                    m_sql);
        }
        if (m_query.lastError().isValid()) m_own->fail(m_query.lastError(), m_sql);
    }

    std::unique_ptr<SqlServerConnection> m_own;
    QSqlQuery m_query;
    RunningStatement m_running;  // after m_query: let go of before the query frees its statement
    QString m_sql;
    bool m_procedure;
};

std::unique_ptr<platform::Cursor> SqlServerConnection::openCursor(const QString& sql, const QVariantList& params) {
    requireOpen(sql);
    if (m_inTransaction) return Connection::openCursor(sql, params);
    return streamOnOwnConnection(sql, params, false);
}

std::unique_ptr<platform::Cursor> SqlServerConnection::openCallCursor(const QString& procedure, const QVariantList& params) {
    const QString sql = procedureCommand(procedure, int(params.size()));
    requireOpen(sql);
    if (m_inTransaction) return Connection::openCallCursor(procedure, params);
    return streamOnOwnConnection(sql, params, true);
}

std::unique_ptr<platform::Cursor> SqlServerConnection::streamOnOwnConnection(const QString& sql, const QVariantList& params,
                                                                             bool procedure) {
    refuseIfCancelled(sql);
    auto own = connect(m_settings, m_otherDriverString, m_dialect);
    // A stop of this connection stops the reading on that one too.
    own->m_cancel = m_cancel;
    own->setDefaultDatabase(m_settings.database);
    return std::make_unique<StreamingCursor>(std::move(own), sql, params, procedure);
}

int SqlServerConnection::execute(const QString& sql, const QVariantList& params) {
    int affected = 0;
    runCommand(CommandKind::Change, sql, params, &affected);
    return affected;
}

// Statements of the connection's own, without values or rows.
void SqlServerConnection::runPlain(const QString& sql) {
    refuseIfCancelled(sql);
    QSqlQuery q(m_db);
    if (!q.exec(sql)) fail(q.lastError(), sql);
}

int SqlServerConnection::transactionState() {
    refuseIfCancelled(m_dialect.state);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(m_dialect.state)) fail(q.lastError(), m_dialect.state);
    if (!q.next()) throw DatabaseError(QStringLiteral("The server did not tell the state of the transaction."), m_dialect.state);
    return q.value(0).toInt();
}

void SqlServerConnection::guarded(bool changesData, const std::function<void()>& command) {
    if (!m_inTransaction) {
        command();
        return;
    }
    bool marked = false;
    try {
        if (changesData) {
            runPlain(m_dialect.savepoint);
            marked = true;
        }
        command();
        if (marked && !m_dialect.release.isEmpty()) runPlain(m_dialect.release);
    } catch (const DatabaseError& e) {
        afterFailure(marked, e.description());
        throw;
    }
}

// The client cannot tell from the error alone: a deadlock, or any error under XACT_ABORT, rolls the
// whole transaction back on the server, and a later commit would then "succeed" with nothing saved.
void SqlServerConnection::afterFailure(bool marked, const QString& reason) {
    int state = 0;
    try {
        state = transactionState();
    } catch (const DatabaseError&) {
        // A transaction the server cannot vouch for is not one to commit.
    }
    if (state == 1) {
        if (!marked) return;
        try {
            runPlain(m_dialect.rollbackTo);
            if (!m_dialect.release.isEmpty()) runPlain(m_dialect.release);
            return;
        } catch (const DatabaseError&) {
            // The command's work cannot be taken back alone: the whole transaction goes.
        }
    }
    m_inTransaction = false;
    m_endedBy = reason;
    // Whatever is left of it goes, and the driver commits each command again. A driver that still
    // counts on the transaction the server ended refuses the rollback: it is given one to end.
    if (!m_db.rollback()) {
        QSqlQuery(m_db).exec(QStringLiteral("BEGIN TRANSACTION"));
        m_db.rollback();
    }
}

void SqlServerConnection::beginTrans() {
    const QString command = QStringLiteral("BEGIN TRANSACTION");
    requireOpen(command);
    if (m_inTransaction) throw DatabaseError(QStringLiteral("A transaction is already active on this connection."), command);
    m_endedBy.clear();
    if (!m_db.transaction()) fail(m_db.lastError(), command);
    m_inTransaction = true;
}

void SqlServerConnection::commitTrans() {
    const QString command = QStringLiteral("COMMIT TRANSACTION");
    requireOpen(command);
    if (!m_endedBy.isEmpty())
        throw DatabaseError(QStringLiteral("The transaction was ended by the server: ") + std::exchange(m_endedBy, {}),
                            command);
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
    if (!m_endedBy.isEmpty()) {
        m_endedBy.clear();  // the server has already rolled it back
        return;
    }
    if (!m_inTransaction) throw DatabaseError(QStringLiteral("No transaction is active."), command);
    m_inTransaction = false;
    if (!m_db.rollback()) fail(m_db.lastError(), command);
}

std::unique_ptr<platform::Connection> SqlServerConnection::openAnother() const {
    SqlServerSettings settings;
    {
        std::lock_guard lock(m_settingsMutex);
        settings = m_settings;
    }
    // A QSqlDatabase belongs to the thread that made it: connect() makes a new one here, never a
    // clone of this connection's.
    auto another = connect(settings, m_otherDriverString, m_dialect);
    // The connection string names the database of the settings; this one may have moved since.
    another->setDefaultDatabase(settings.database);
    return another;
}

void SqlServerConnection::setDefaultDatabase(const QString& name) {
    // A database name, never other text: it goes into the command as a bracketed identifier.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_@#$]{0,127}$"));
    const QString database = name.trimmed();
    if (!plain.match(database).hasMatch()) throw DatabaseError(QStringLiteral("Not a database name: %1").arg(name));
    requireOpen(QStringLiteral("USE"));
    if (!m_dialect.use.isEmpty()) runPlain(m_dialect.use.arg(QLatin1Char('[') + database + QLatin1Char(']')));
    std::lock_guard lock(m_settingsMutex);
    m_settings.database = database;
}

void SqlServerConnection::setCommandTimeout(int seconds) {
    std::lock_guard lock(m_settingsMutex);
    m_settings.commandTimeout = qMax(0, seconds);
}

}  // namespace sqlserver
