#include "backends/sqlserver/sqlserver_settings.h"

#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace sqlserver {

namespace {

int parsePort(const QString& text, const QString& source) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw SettingsError(QStringLiteral("%1 is not a port number: \"%2\"").arg(source, text));
    return port;
}

// A value of the connection string: in braces when it holds a character that would end or start an
// attribute, with a closing brace doubled, as ODBC reads it.
QString attributeValue(const QString& value) {
    static const QString special = QStringLiteral(";{}=");
    bool needsBraces = value != value.trimmed();
    for (QChar c : value)
        if (special.contains(c)) needsBraces = true;
    if (!needsBraces) return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

}  // namespace

QString SqlServerSettings::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/sqlserver.ini");
}

SqlServerSettings SqlServerSettings::load(const QString& file, const platform::Environment& environment) {
    SqlServerSettings s;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            throw SettingsError(QStringLiteral("Cannot read the settings file %1").arg(file));
        ini.beginGroup(QStringLiteral("sqlserver"));
        if (ini.contains(QStringLiteral("password")) || ini.contains(QStringLiteral("pwd")))
            throw SettingsError(QStringLiteral("The settings file %1 must not hold the password; set "
                                               "LAB_SQLSERVER_PASSWORD or LAB_SQLSERVER_CREDENTIALS instead.")
                                    .arg(file));
        s.server = ini.value(QStringLiteral("server")).toString().trimmed();
        const QString port = ini.value(QStringLiteral("port")).toString();
        if (!port.trimmed().isEmpty()) s.port = parsePort(port, QStringLiteral("The port in %1").arg(file));
        const QString database = ini.value(QStringLiteral("database")).toString().trimmed();
        if (!database.isEmpty()) s.database = database;
        s.user = ini.value(QStringLiteral("user")).toString().trimmed();
    }

    const auto env = [&](const char* name) { return environment.variable(QString::fromLatin1(name)); };
    if (!env("LAB_SQLSERVER_SERVER").trimmed().isEmpty()) s.server = env("LAB_SQLSERVER_SERVER").trimmed();
    if (!env("LAB_SQLSERVER_PORT").trimmed().isEmpty())
        s.port = parsePort(env("LAB_SQLSERVER_PORT"), QStringLiteral("LAB_SQLSERVER_PORT"));
    if (!env("LAB_SQLSERVER_DATABASE").trimmed().isEmpty()) s.database = env("LAB_SQLSERVER_DATABASE").trimmed();
    if (!env("LAB_SQLSERVER_USER").trimmed().isEmpty()) s.user = env("LAB_SQLSERVER_USER").trimmed();

    if (!env("LAB_SQLSERVER_PASSWORD").isEmpty())
        s.password = env("LAB_SQLSERVER_PASSWORD");
    else if (!env("LAB_SQLSERVER_CREDENTIALS").isEmpty())
        s.password = readCredentialsFile(env("LAB_SQLSERVER_CREDENTIALS"));

    if (s.configured() && !s.user.isEmpty() && s.password.isEmpty())
        throw SettingsError(QStringLiteral("No password for the database user %1: set LAB_SQLSERVER_PASSWORD or "
                                           "LAB_SQLSERVER_CREDENTIALS.")
                                .arg(s.user));
    return s;
}

QString readCredentialsFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw SettingsError(QStringLiteral("Cannot read the credentials file %1").arg(path));
    if (st.st_mode & (S_IRGRP | S_IROTH))
        throw SettingsError(QStringLiteral("The credentials file %1 can be read by other users; make it readable "
                                           "by its owner only (chmod 600).")
                                .arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("Cannot read the credentials file %1: %2").arg(path, f.errorString()));
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

QString connectionString(const SqlServerSettings& s) {
    QString cs = QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;DATABASE=%3;")
                     .arg(attributeValue(s.server), QString::number(s.port), attributeValue(s.database));
    if (s.user.isEmpty())
        cs += QStringLiteral("Trusted_Connection=Yes;");
    else
        cs += QStringLiteral("UID=%1;PWD=%2;").arg(attributeValue(s.user), attributeValue(s.password));
    cs += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    return cs;
}

QString serverLabel(const SqlServerSettings& s) {
    return s.port == 1433 ? s.server : QStringLiteral("%1:%2").arg(s.server).arg(s.port);
}

QString describe(const SqlServerSettings& s) {
    const QString who = s.user.isEmpty() ? QStringLiteral("integrated log-on") : QStringLiteral("user %1").arg(s.user);
    return QStringLiteral("SQL Server %1, database %2, %3").arg(serverLabel(s), s.database, who);
}

}  // namespace sqlserver
