// One running instance per user: a lock file in the user's runtime folder. The lock names the
// owning process, so a lock left by a process that died (a crash, a power cut) counts as stale and
// the next start takes it over.
#pragma once

#include "platform/settings.h"

#include <QLockFile>
#include <QString>

#include <memory>

namespace qtui {

class LockFileInstance : public platform::InstanceLock {
public:
    // `path`: the lock file; empty: "laboratory-<user>.lock" in the user's runtime folder.
    explicit LockFileInstance(const QString& path = {});
    ~LockFileInstance() override;

    bool tryLock() override;
    void unlock() override;
    const QString& path() const { return m_path; }

    static QString defaultPath(const QString& userName);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace qtui
