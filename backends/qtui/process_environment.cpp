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
    const auto holdsReports = [](const QString& folder) {
        return QFileInfo(platform::subfolder(folder, QStringLiteral("Reports"))).isDir();
    };
    // A folder laid out as the laboratory keeps it (the program in bin/ beside Reports/), then the
    // installed layout: the program in <prefix>/bin, its files in <prefix>/share/laboratory.
    const QString above = QDir::cleanPath(QDir(executableFolder).absoluteFilePath(QStringLiteral("..")));
    if (holdsReports(above)) return above;
    // The same folder as the install rules of the root CMakeLists.txt.
    const QString shared = QDir(above).filePath(QStringLiteral("share/laboratory"));
    if (holdsReports(shared)) return shared;
    return QDir::cleanPath(QDir(executableFolder).absolutePath());
}

}  // namespace qtui
