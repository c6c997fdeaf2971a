#include "backends/qtui/process_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace qtui {

namespace {

QMutex g_secretsLock;
QHash<QString, QString>& withdrawn() {
    static QHash<QString, QString> values;
    return values;
}

// Where the environment block the process started with lies ([start, end) of its memory): what
// /proc/<pid>/environ shows for the process's whole life. Fields 50 and 51 of /proc/self/stat.
bool startingEnvironment(quintptr* start, quintptr* end) {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) return false;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');  // from field 3 (the state) on
    if (fields.size() < 49) return false;
    bool ok1 = false, ok2 = false;
    *start = quintptr(fields[47].toULongLong(&ok1));
    *end = quintptr(fields[48].trimmed().toULongLong(&ok2));
    return ok1 && ok2 && *start < *end;
}

}  // namespace

void ProcessEnvironment::withdrawSecrets(const QStringList& names) {
    QMutexLocker lock(&g_secretsLock);
    quintptr start = 0, end = 0;
    const bool bounded = startingEnvironment(&start, &end);
    for (const QString& name : names) {
        const QByteArray key = name.toLocal8Bit();
        const QByteArray prefix = key + '=';
        // Every "NAME=value" of the variable (a process may be started with it twice).
        std::vector<char*> entries;
        for (char** e = environ; e && *e; ++e)
            if (std::strncmp(*e, prefix.constData(), size_t(prefix.size())) == 0) entries.push_back(*e);
        if (entries.empty()) continue;
        if (!withdrawn().contains(name)) withdrawn().insert(name, QString::fromLocal8Bit(entries.front() + prefix.size()));
        ::unsetenv(key.constData());
        // Gone from the list, the text is still in the starting block: its bytes are overwritten
        // there. A value set later by the process itself lives elsewhere and the C library may
        // keep it for reuse, so it is left alone.
        for (char* entry : entries) {
            const auto at = reinterpret_cast<quintptr>(entry);
            const size_t length = std::strlen(entry);
            if (bounded && at >= start && at + length <= end) std::memset(entry + prefix.size(), 0, length - size_t(prefix.size()));
        }
    }
}

QString ProcessEnvironment::userName() const {
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

QString ProcessEnvironment::variable(const QString& name) const {
    {
        QMutexLocker lock(&g_secretsLock);
        const auto it = withdrawn().constFind(name);
        if (it != withdrawn().constEnd()) return it.value();
    }
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString ProcessEnvironment::takeSecret(const QString& name) {
    {
        QMutexLocker lock(&g_secretsLock);
        if (withdrawn().contains(name)) return withdrawn().take(name);
    }
    const QByteArray key = name.toLocal8Bit();
    const QString value = qEnvironmentVariable(key.constData());
    withdrawSecrets({name});
    QMutexLocker lock(&g_secretsLock);
    withdrawn().remove(name);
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
