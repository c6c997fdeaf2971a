/*
 * Keeps settings in INI files through QSettings, one file per application in the folder. Section
 * and key names are matched without case against those already stored, and the stored spelling is
 * reused, so "Name" and "NAME" reach one entry. Each write or removal creates what it needs,
 * syncs, narrows the file to its owner and throws std::runtime_error when QSettings reports an
 * error.
 */
#include "backends/qtui/qt_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace qtui {

namespace {

// The stored spelling of `name` among `existing`, matched without case; `name` itself when new.
QString storedName(const QStringList& existing, const QString& name) {
    // The first stored name that matches wins.
    for (const QString& e : existing)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return name;
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

void makeFilePrivate(const QString& file) {
    // Only a regular file is changed; a missing path or a folder is left alone.
    if (QFileInfo(file).isFile()) QFile::setPermissions(file, kOwnerOnly);
}

QtRegistry::QtRegistry(const QString& folder) : m_folder(folder) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry");
}

void QtRegistry::makePrivate() const {
    if (!QFileInfo(m_folder).isDir()) return;
    // The folder also needs the owner's execute bit, or its files could not be reached.
    QFile::setPermissions(m_folder, kOwnerOnly | QFileDevice::ExeOwner);
    const QDir folder(m_folder);
    // QDir::Hidden takes in hidden files named *.ini too.
    for (const QString& name : folder.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden))
        makeFilePrivate(folder.filePath(name));
}

QString QtRegistry::fileFor(const QString& application) const {
    // Lower case makes "LABORATORY" and "Laboratory" one file. Slashes, backslashes, colons and
    // control characters become '_', so "Lab/Results" gives "lab_results.ini" in this folder.
    QString name = application.trimmed().toLower();
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // A name left empty, "." or ".." becomes "_.ini".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("_");
    return QDir(m_folder).filePath(name + QStringLiteral(".ini"));
}

QString QtRegistry::getSetting(const QString& application, const QString& section, const QString& key,
                               const QString& defaultValue) const {
    QSettings s(fileFor(application), QSettings::IniFormat);
    s.beginGroup(storedName(s.childGroups(), section));
    const QString k = storedName(s.childKeys(), key);
    // A stored empty value comes back empty, not as the default.
    if (!s.contains(k)) return defaultValue;
    return s.value(k).toString();
}

void QtRegistry::saveSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    if (!QDir().mkpath(m_folder))
        throw std::runtime_error(QStringLiteral("Cannot create the settings folder %1").arg(m_folder).toStdString());
    QFile::setPermissions(m_folder, kOwnerOnly | QFileDevice::ExeOwner);
    QSettings s(fileFor(application), QSettings::IniFormat);
    s.beginGroup(storedName(s.childGroups(), section));
    s.setValue(storedName(s.childKeys(), key), value);
    s.endGroup();
    // The file exists only after sync, so its permissions and status are taken after it.
    s.sync();
    makeFilePrivate(s.fileName());
    if (s.status() != QSettings::NoError)
        throw std::runtime_error(
            QStringLiteral("Cannot write the setting %1 to %2").arg(key, s.fileName()).toStdString());
}

void QtRegistry::deleteSetting(const QString& application, const QString& section, const QString& key) {
    const QString file = fileFor(application);
    // A missing file is not created just to remove a key from it.
    if (!QFile::exists(file)) return;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(storedName(s.childGroups(), section));
    s.remove(storedName(s.childKeys(), key));
    s.endGroup();
    s.sync();
    makeFilePrivate(s.fileName());
    if (s.status() != QSettings::NoError)
        throw std::runtime_error(
            QStringLiteral("Cannot remove the setting %1 from %2").arg(key, s.fileName()).toStdString());
}

}  // namespace qtui
