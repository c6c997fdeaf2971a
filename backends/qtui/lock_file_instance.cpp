#include "backends/qtui/lock_file_instance.h"

#include "backends/qtui/process_environment.h"

#include <QDir>
#include <QStandardPaths>

namespace qtui {

QString LockFileInstance::defaultPath(const QString& userName) {
    QString safe;
    for (QChar c : userName) safe += (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    if (safe.isEmpty()) safe = QStringLiteral("user");
    // The runtime folder belongs to the user alone, so nobody else can plant the lock; the shared
    // temporary folder only where there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return QDir(folder).filePath(QStringLiteral("laboratory-%1.lock").arg(safe));
}

LockFileInstance::LockFileInstance(const QString& path)
    : m_path(path.isEmpty() ? defaultPath(ProcessEnvironment().userName()) : path) {}

LockFileInstance::~LockFileInstance() { unlock(); }

bool LockFileInstance::tryLock() {
    if (m_lock && m_lock->isLocked()) return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Staleness by the owner's process only, never by age: a program may run for weeks.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

void LockFileInstance::unlock() {
    if (m_lock) m_lock->unlock();
    m_lock.reset();
}

}  // namespace qtui
