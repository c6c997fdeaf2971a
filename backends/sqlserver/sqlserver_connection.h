// The connection to the hospital's SQL Server over Qt's ODBC driver and FreeTDS.
#pragma once

#include "backends/sqlserver/sqlserver_settings.h"
#include "platform/database.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

class QSqlQuery;

namespace sqlserver {

class SqlServerConnection : public platform::Connection {
public:
    // Opens a connection; a server that cannot be reached or refuses the log-on raises DatabaseError
    // "Cannot connect to the database server <server>: <reason>" within the login timeout.
    static std::unique_ptr<SqlServerConnection> open(const SqlServerSettings& settings);
    // The same over a connection string of another ODBC driver: tests stand an embedded database in
    // for the server with it. The string is kept in memory only, for openAnother().
    static std::unique_ptr<SqlServerConnection> openOdbc(const SqlServerSettings& settings,
                                                         const QString& odbcConnectionString);
    ~SqlServerConnection() override;
    SqlServerConnection(const SqlServerConnection&) = delete;
    SqlServerConnection& operator=(const SqlServerConnection&) = delete;

    platform::Recordset query(const QString& sql, const QVariantList& params = {}) override;
    platform::Recordset call(const QString& procedure, const QVariantList& params = {}) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override { return m_inTransaction; }
    bool isOpen() const override;
    void close() override;
    // The same server and log-on, from the settings held in memory.
    std::unique_ptr<platform::Connection> openAnother() const override;
    QString defaultDatabase() const override { return m_settings.database; }
    int commandTimeout() const override { return m_settings.commandTimeout; }
    void setCommandTimeout(int seconds) override;
    QString describe() const override { return sqlserver::describe(m_settings); }

private:
    SqlServerConnection(const SqlServerSettings& settings, const QString& connectionString, const QString& name);
    // Prepares, binds and runs one command; throws DatabaseError with the server's text.
    void run(QSqlQuery& q, const QString& sql, const QVariantList& params);
    void requireOpen(const QString& command) const;
    [[noreturn]] void fail(const QSqlError& error, const QString& command) const;

    SqlServerSettings m_settings;
    QString m_connectionString;
    QString m_name;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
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
