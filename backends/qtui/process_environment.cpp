#include "backends/qtui/process_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qtui {

QString ProcessEnvironment::userName() const {
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

QString ProcessEnvironment::variable(const QString& name) const { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

QString ProcessEnvironment::takeSecret(const QString& name) {
    const QByteArray key = name.toLocal8Bit();
    const QString value = qEnvironmentVariable(key.constData());
    qunsetenv(key.constData());
    return value;
}

QString ProcessEnvironment::programFolder() const {
    return resolveProgramFolder(qEnvironmentVariable("LAB_PROGRAM_FOLDER"), QCoreApplication::applicationDirPath());
}

QString resolveProgramFolder(const QString& configured, const QString& executableFolder) {
    if (!configured.isEmpty()) return QDir::cleanPath(QDir(configured).absolutePath());
    QDir above(executableFolder);
    if (above.cdUp() && QFileInfo(above.filePath(QStringLiteral("reports"))).isDir())
        return QDir::cleanPath(above.absolutePath());
    return QDir::cleanPath(QDir(executableFolder).absolutePath());
}

}  // namespace qtui
