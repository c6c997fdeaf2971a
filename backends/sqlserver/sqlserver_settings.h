// Where the hospital's SQL Server is and how to log on to it.
//
// Server, port, database and user come from a settings file and/or the environment (the
// environment wins); the password only from the environment or from a credentials file that its
// owner alone can read. The program never writes the password anywhere: it lives in memory, in
// these settings, and in the connection string only while a connection is being opened.
#pragma once

#include <QString>

#include <stdexcept>

namespace platform {
class Environment;
}

namespace sqlserver {

// A setting that cannot be used as it stands; the message says what to change.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct SqlServerSettings {
    // Whether the log-on and every command travel encrypted. Required unless the settings file
    // says `encryption=request` (encrypted when the server offers it, else in the clear).
    enum class Encryption { Required, Requested };

    QString server;
    int port = 1433;
    QString database = QStringLiteral("LABORATORY");
    QString user;      // empty: integrated (Kerberos) log-on
    QString password;  // never read from or written to the settings file
    int loginTimeout = 5;      // seconds to reach the server and log on
    int commandTimeout = 120;  // seconds a command may run
    Encryption encryption = Encryption::Required;
    // The CA file (PEM) that signed the server's certificate: when set, the certificate and the
    // server's name in it are checked against it, and a server that fails is refused.
    QString caFile;

    // True when a server is named: the program then uses SQL Server instead of its embedded stand-in.
    bool configured() const { return !server.isEmpty(); }

    // The settings file in the user's configuration folder ("sqlserver.ini").
    static QString defaultFile();
    // Reads the file's [sqlserver] group (server, port, database, user) when `file` exists, then
    // lets the environment override it: LAB_SQLSERVER_SERVER, LAB_SQLSERVER_PORT,
    // LAB_SQLSERVER_DATABASE, LAB_SQLSERVER_USER; the password from LAB_SQLSERVER_PASSWORD, else
    // from the file named by LAB_SQLSERVER_CREDENTIALS. The encryption only from the file's
    // `encryption` (require or request) and `ca_file`. Throws SettingsError on a bad port or
    // encryption value, a CA file that cannot be read, a
    // password in the settings file, a credentials file others can read or write, a user without
    // password, or a value the connection string cannot carry (see checkConnectionValues).
    static SqlServerSettings load(const QString& file, const platform::Environment& environment);
};

// The password held in a credentials file (its first line). Throws SettingsError when the file
// cannot be read, is a symbolic link or no regular file, belongs to another user, or when its group
// or other users have any right to it. The checks are made on the file as opened.
QString readCredentialsFile(const QString& path);

// Throws SettingsError when a value cannot travel in the driver's connection string as it stands:
// `{`, `}`, `;` or a control character in the server, user or database (they are checked, never
// quoted: the driver ends a quoted value at "};" and does not read a doubled brace), or a password
// holding "};" or a control character.
void checkConnectionValues(const SqlServerSettings& settings);

// The ODBC connection string for the FreeTDS driver (checked by checkConnectionValues first). It
// holds the password: build it only to open a connection, never keep, log or show it. With a CA
// file it names the section kFreeTdsSection of the driver's configuration instead of the server.
QString connectionString(const SqlServerSettings& settings);
// With a CA file, the driver's own configuration gives what its connection string cannot carry: a
// section with the server, port, protocol, encryption and the CA that checks the server's
// certificate and name. Empty without a CA file.
inline constexpr const char* kFreeTdsSection = "lab_sqlserver";
QString freeTdsConfiguration(const SqlServerSettings& settings);
// Where the settings point, for messages and the status line; never the password.
QString describe(const SqlServerSettings& settings);
// The server as messages name it: "host", or "host:port" for a port other than 1433.
QString serverLabel(const SqlServerSettings& settings);

}  // namespace sqlserver
