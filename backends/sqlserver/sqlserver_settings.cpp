/*
 * Builds the SQL Server connection settings and the text handed to the FreeTDS ODBC driver. load()
 * starts from the defaults, takes server, port, database, user, encryption and CA file from the
 * ini file's [sqlserver] group, lets non-blank environment variables override them, and takes the
 * password only from the environment or a credentials file. Configured settings pass
 * checkConnectionValues, whose character rules let connectionString() and freeTdsConfiguration()
 * splice values into their text without escaping. With a CA file the connection string names the
 * FreeTDS section that freeTdsConfiguration() writes for the same settings, instead of a host and
 * port.
 */
#include "backends/sqlserver/sqlserver_settings.h"

#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlserver {

namespace {

// Trims before parsing, so " 1433 " gives 1433, while "0", "65536" or "14x" throw with `source`
// and the untrimmed text.
int parsePort(const QString& text, const QString& source) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw SettingsError(QStringLiteral("%1 is not a port number: \"%2\"").arg(source, text));
    return port;
}

// Other_Control is the Unicode Cc category, so tab, newline and NUL all count.
bool hasControlCharacter(const QString& value) {
    for (QChar c : value)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// The password in braces: the driver reads a braced value up to the first "};" and takes every
// other character as it stands (checkConnectionValues keeps "};" out).
QString bracedPassword(const QString& password) { return QLatin1Char('{') + password + QLatin1Char('}'); }

// A missing or blank value means Required, and the match ignores case, so "Request" gives
// Requested.
SqlServerSettings::Encryption parseEncryption(const QString& text, const QString& file) {
    const QString value = text.trimmed().toLower();
    if (value.isEmpty() || value == QLatin1String("require")) return SqlServerSettings::Encryption::Required;
    if (value == QLatin1String("request")) return SqlServerSettings::Encryption::Requested;
    throw SettingsError(QStringLiteral("The encryption in %1 is \"%2\"; write require (the default) or request.")
                            .arg(file, text.trimmed()));
}

}  // namespace

QString SqlServerSettings::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/sqlserver.ini");
}

SqlServerSettings SqlServerSettings::load(const QString& file, const platform::Environment& environment) {
    SqlServerSettings s;
    // An empty or absent file is not an error: the defaults stand and only the environment fills
    // them in.
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            throw SettingsError(QStringLiteral("Cannot read the settings file %1").arg(file));
        ini.beginGroup(QStringLiteral("sqlserver"));
        // Either key name is refused, so a password can never come from the file.
        if (ini.contains(QStringLiteral("password")) || ini.contains(QStringLiteral("pwd")))
            throw SettingsError(QStringLiteral("The settings file %1 must not hold the password; set "
                                               "LAB_SQLSERVER_PASSWORD or LAB_SQLSERVER_CREDENTIALS instead.")
                                    .arg(file));
        s.server = ini.value(QStringLiteral("server")).toString().trimmed();
        const QString port = ini.value(QStringLiteral("port")).toString();
        // A blank port keeps the default. Server and user below take the file's value even when it
        // is blank.
        if (!port.trimmed().isEmpty()) s.port = parsePort(port, QStringLiteral("The port in %1").arg(file));
        const QString database = ini.value(QStringLiteral("database")).toString().trimmed();
        if (!database.isEmpty()) s.database = database;
        s.user = ini.value(QStringLiteral("user")).toString().trimmed();
        s.encryption = parseEncryption(ini.value(QStringLiteral("encryption")).toString(), file);
        s.caFile = ini.value(QStringLiteral("ca_file")).toString().trimmed();
        // The name is checked here because it is written as one line of the FreeTDS configuration,
        // and the file must exist as a readable regular file.
        if (!s.caFile.isEmpty() && (hasControlCharacter(s.caFile) || !QFileInfo(s.caFile).isReadable() ||
                                    !QFileInfo(s.caFile).isFile()))
            throw SettingsError(QStringLiteral("The CA file \"%1\" named in %2 cannot be read.").arg(s.caFile, file));
    }

    const auto env = [&](const char* name) { return environment.variable(QString::fromLatin1(name)); };
    // An environment value wins only when it is not blank, so an empty variable leaves the file's
    // value in place.
    if (!env("LAB_SQLSERVER_SERVER").trimmed().isEmpty()) s.server = env("LAB_SQLSERVER_SERVER").trimmed();
    if (!env("LAB_SQLSERVER_PORT").trimmed().isEmpty())
        s.port = parsePort(env("LAB_SQLSERVER_PORT"), QStringLiteral("LAB_SQLSERVER_PORT"));
    if (!env("LAB_SQLSERVER_DATABASE").trimmed().isEmpty()) s.database = env("LAB_SQLSERVER_DATABASE").trimmed();
    if (!env("LAB_SQLSERVER_USER").trimmed().isEmpty()) s.user = env("LAB_SQLSERVER_USER").trimmed();

    // LAB_SQLSERVER_PASSWORD wins over the credentials file, and it is not trimmed: spaces are
    // part of the password.
    if (!env("LAB_SQLSERVER_PASSWORD").isEmpty())
        s.password = env("LAB_SQLSERVER_PASSWORD");
    else if (!env("LAB_SQLSERVER_CREDENTIALS").isEmpty())
        s.password = readCredentialsFile(env("LAB_SQLSERVER_CREDENTIALS"));

    // An empty user means integrated log-on (Trusted_Connection in connectionString), which needs
    // no password. A named user without one is refused.
    if (s.configured() && !s.user.isEmpty() && s.password.isEmpty())
        throw SettingsError(QStringLiteral("No password for the database user %1: set LAB_SQLSERVER_PASSWORD or "
                                           "LAB_SQLSERVER_CREDENTIALS.")
                                .arg(s.user));
    // Settings that are not configured come back unchecked.
    if (s.configured()) checkConnectionValues(s);
    return s;
}

QString readCredentialsFile(const QString& path) {
    // One open, without following a link; every check is made on what was opened, so that the file
    // cannot be swapped between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last path component is a symbolic link.
        if (error == ELOOP)
            throw SettingsError(QStringLiteral("The credentials file %1 is a symbolic link; name the file itself.").arg(path));
        throw SettingsError(
            QStringLiteral("Cannot read the credentials file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    QFile f;
    // With AutoCloseHandle the QFile owns fd from here, so every later throw closes it through f's
    // destructor.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw SettingsError(QStringLiteral("Cannot read the credentials file %1: %2").arg(path, f.errorString()));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw SettingsError(QStringLiteral("The credentials file %1 is not a regular file.").arg(path));
    if (st.st_uid != ::geteuid())
        throw SettingsError(QStringLiteral("The credentials file %1 belongs to another user; it must be your own.").arg(path));
    // Any group or other permission bit fails: mode 0640 is refused and 0600 passes.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw SettingsError(QStringLiteral("The credentials file %1 can be read or changed by other users; make it "
                                           "readable by its owner only (chmod 600).")
                                .arg(path));
    // Only the first line counts. "secret\r\n" gives "secret", and spaces and tabs are kept.
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QString password = QString::fromUtf8(line);
    // Clears the raw bytes read from the file. The returned QString holds its own copy.
    line.fill('\0');
    return password;
}

void checkConnectionValues(const SqlServerSettings& s) {
    // Braces and semicolons delimit keys and values in the connection string, so a server such as
    // "a;UID=x" would otherwise add a key of its own.
    const auto check = [](const QString& value, const QString& what) {
        for (QChar c : value)
            if (c == u'{' || c == u'}' || c == u';' || c.category() == QChar::Other_Control)
                throw SettingsError(QStringLiteral("The database %1 \"%2\" holds a character that is not allowed there "
                                                   "({, }, ; or a control character); correct the setting.")
                                        .arg(what, value));
    };
    check(s.server, QStringLiteral("server"));
    check(s.user, QStringLiteral("user"));
    check(s.database, QStringLiteral("name"));
    // The password goes in braces, so only "};" ends it early. A lone "}" or ";" is allowed.
    if (s.password.contains(QStringLiteral("};")) || hasControlCharacter(s.password))
        throw SettingsError(QStringLiteral("The database password holds \"};\" or a control character, which the ODBC "
                                           "driver cannot pass on; give the database user another password."));
}

QString freeTdsConfiguration(const SqlServerSettings& s) {
    // Without a CA file no section is needed: connectionString() then names the host and port
    // itself.
    if (s.caFile.isEmpty()) return {};
    // Checked again here because these settings need not come from load().
    checkConnectionValues(s);
    if (hasControlCharacter(s.caFile)) throw SettingsError(QStringLiteral("The CA file's name holds a control character."));
    return QStringLiteral("[%1]\n\thost = %2\n\tport = %3\n\ttds version = 7.4\n\tencryption = %4\n\tca file = %5\n"
                          "\tcheck certificate hostname = yes\n")
        .arg(QString::fromLatin1(kFreeTdsSection), s.server, QString::number(s.port),
             s.encryption == SqlServerSettings::Encryption::Required ? QStringLiteral("require") : QStringLiteral("request"),
             s.caFile);
}

// For server db01, port 1433, database lab, user u and password p}q this gives
// "DRIVER={FreeTDS};SERVER=db01;PORT=1433;DATABASE=lab;TDS_Version=7.4;ClientCharset=UTF-8;Encryption=require;UID=u;PWD={p}q};".
QString connectionString(const SqlServerSettings& s) {
    checkConnectionValues(s);
    QString cs = s.caFile.isEmpty()
                     ? QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;").arg(s.server, QString::number(s.port))
                     : QStringLiteral("DRIVER={FreeTDS};Servername=%1;").arg(QString::fromLatin1(kFreeTdsSection));
    cs += QStringLiteral("DATABASE=%1;").arg(s.database);
    cs += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;Encryption=%1;")
              .arg(s.encryption == SqlServerSettings::Encryption::Required ? QStringLiteral("require")
                                                                           : QStringLiteral("request"));
    // The password comes last: nothing the driver reads after it could be taken for a part of it.
    if (s.user.isEmpty())
        cs += QStringLiteral("Trusted_Connection=Yes;");
    else
        cs += QStringLiteral("UID=%1;PWD=%2;").arg(s.user, bracedPassword(s.password));
    return cs;
}

QString serverLabel(const SqlServerSettings& s) {
    // The default port 1433 is left out, giving "db01"; any other port is shown, as in
    // "db01:1444".
    return s.port == 1433 ? s.server : QStringLiteral("%1:%2").arg(s.server).arg(s.port);
}

// Built only from server, port, database and user, so the password never appears in the
// description.
QString describe(const SqlServerSettings& s) {
    const QString who = s.user.isEmpty() ? QStringLiteral("integrated log-on") : QStringLiteral("user %1").arg(s.user);
    return QStringLiteral("SQL Server %1, database %2, %3").arg(serverLabel(s), s.database, who);
}

}  // namespace sqlserver
