// The connection to the hospital's SQL Server over Qt's ODBC driver and FreeTDS.
#pragma once

#include "backends/sqlserver/sqlserver_settings.h"
#include "platform/database.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <functional>
#include <memory>
#include <mutex>

class QSqlQuery;

namespace sqlserver {

// The statements by which the connection holds one command's work inside a transaction and asks the
// server after the transaction. SQL Server's unless another driver stands in for the server.
struct TransactionDialect {
    QString savepoint;   // marks where a command's work starts
    QString rollbackTo;  // takes that work back and keeps the transaction
    QString release;     // drops the mark once done with; empty where marks last until the end
    // One row, one integer, as XACT_STATE(): 1 open and committable, -1 open but only to be rolled
    // back, 0 none.
    QString state;
    // Makes %1 (a bracketed name) the session's database; empty where the stand-in has one only.
    QString use = {};

    static TransactionDialect sqlServer();
};

class SqlServerConnection : public platform::Connection {
public:
    // Opens a connection; a server that cannot be reached or refuses the log-on raises DatabaseError
    // "Cannot connect to the database server <server>: <reason>" within the login timeout.
    static std::unique_ptr<SqlServerConnection> open(const SqlServerSettings& settings);
    // The same over a connection string of another ODBC driver: tests stand an embedded database in
    // for the server with it. That string (which must hold no password) is kept for openAnother();
    // the server's own connection string is built for each open and dropped at once.
    static std::unique_ptr<SqlServerConnection> openOdbc(
        const SqlServerSettings& settings, const QString& odbcConnectionString,
        const TransactionDialect& dialect = TransactionDialect::sqlServer());
    ~SqlServerConnection() override;
    SqlServerConnection(const SqlServerConnection&) = delete;
    SqlServerConnection& operator=(const SqlServerConnection&) = delete;

    platform::Recordset query(const QString& sql, const QVariantList& params = {}) override;
    platform::Recordset call(const QString& procedure, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    // Streams on a connection of its own (the server sends one result at a time per connection, and
    // the program goes on with its commands while a report is read); inside a transaction, whose
    // changes only this connection sees, the rows are read whole here instead.
    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params = {}) override;
    // The same for a procedure: "EXEC <name> ?, ..." on a connection of its own, its first result with
    // columns streamed (a procedure that gives a second one raises DatabaseError once the first is
    // read); inside a transaction, read whole here through call().
    std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params = {}) override;
    // Inside a transaction every procedure call and statement runs under a savepoint: one that fails
    // leaves nothing of its work behind, and the transaction goes on. Should the failure have ended
    // the transaction on the server (or left it only to be rolled back), the rest is rolled back,
    // inTransaction() turns false and commitTrans() raises DatabaseError
    // "The transaction was ended by the server: <the failure>"; rollbackTrans() then has nothing
    // left to do.
    // Any thread: cancels on the server (SQLCancel) the statement running on this connection or on a
    // connection of its own that a cursor from it reads through, and refuses every later command.
    void interrupt() override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override { return m_inTransaction; }
    bool isOpen() const override;
    void close() override;
    // The same server and log-on, from the settings held in memory. On another thread too: the new
    // connection's QSqlDatabase is made there, under a name of its own.
    std::unique_ptr<platform::Connection> openAnother() const override;
    QString defaultDatabase() const override { return m_settings.database; }
    // "USE [name]" on the session; a second connection opened afterwards works there too.
    void setDefaultDatabase(const QString& name) override;
    int commandTimeout() const override { return m_settings.commandTimeout; }
    void setCommandTimeout(int seconds) override;
    QString describe() const override { return sqlserver::describe(m_settings); }

private:
    class StreamingCursor;
    struct Cancellation;
    class RunningStatement;
    // `sql` run on a connection of its own to the same database, its rows streamed.
    std::unique_ptr<platform::Cursor> streamOnOwnConnection(const QString& sql, const QVariantList& params, bool procedure);
    SqlServerConnection(const SqlServerSettings& settings, const QString& otherDriverString,
                        const TransactionDialect& dialect, const QString& name);
    static std::unique_ptr<SqlServerConnection> connect(const SqlServerSettings& settings,
                                                        const QString& otherDriverString,
                                                        const TransactionDialect& dialect);
    enum class CommandKind { Query, Procedure, Change };
    // Runs one command (under guarded()) and reads every result set it gives: a procedure keeps its
    // last one with columns, the others their first. `affected` takes the rows a change affected.
    platform::Recordset runCommand(CommandKind kind, const QString& sql, const QVariantList& params,
                                   int* affected = nullptr);
    // Prepares, binds and runs one command; throws DatabaseError with the server's text. `running`
    // holds the statement where interrupt() can reach it while it runs and its rows are read.
    void run(QSqlQuery& q, const QString& sql, const QVariantList& params, RunningStatement& running);
    void refuseIfCancelled(const QString& command) const;
    // Runs a command; inside a transaction, under a savepoint when it may change data, and a failure
    // is followed by asking the server whether the transaction is still there (see beginTrans).
    void guarded(bool changesData, const std::function<void()>& command);
    void afterFailure(bool marked, const QString& reason);
    void runPlain(const QString& sql);
    int transactionState();
    void requireOpen(const QString& command) const;
    [[noreturn]] void fail(const QSqlError& error, const QString& command) const;

    // Written on the connection's thread under m_settingsMutex, which openAnother() takes to read them
    // from another.
    SqlServerSettings m_settings;
    mutable std::mutex m_settingsMutex;
    // Shared with the connections that its cursors read through.
    std::shared_ptr<Cancellation> m_cancel;
    QString m_otherDriverString;  // empty: the server's, from m_settings
    TransactionDialect m_dialect;
    QString m_name;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    // Why the server ended the transaction the caller still has to commit or roll back.
    QString m_endedBy;
};

// The command text of a procedure call: "EXEC <name> ?, ?, ..." (one marker per argument). A name
// that is not a plain qualified identifier raises DatabaseError.
QString procedureCommand(const QString& procedure, int parameterCount);
// A value as it is bound: Money as its exact decimal text, an invalid QVariant as a text NULL;
// everything else as it stands.
QVariant bindable(const QVariant& value);
// The server's message without the driver's bracketed prefixes ("[FreeTDS][SQL Server]...").
QString serverMessage(const QSqlError& error);
QString stripDriverPrefixes(const QString& text);

}  // namespace sqlserver
