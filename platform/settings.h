// Per-user settings, the environment and the program folder.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform {

// Per-user settings keyed as the laboratory always kept them: application, section, key
// (for example "LABORATORY", "Settings", "Agent").
class Registry {
public:
    virtual ~Registry() = default;
    virtual QString getSetting(const QString& application, const QString& section, const QString& key,
                               const QString& defaultValue = {}) const = 0;
    virtual void saveSetting(const QString& application, const QString& section, const QString& key,
                             const QString& value) = 0;
    virtual void deleteSetting(const QString& application, const QString& section, const QString& key) = 0;
};

class Environment {
public:
    virtual ~Environment() = default;
    // The workstation's user name: USERNAME, falling back to USER.
    virtual QString userName() const = 0;
    virtual QString variable(const QString& name) const = 0;
    // A variable that holds a secret: its value, after which it is gone from the environment, so
    // that neither a later reader nor a program started from this one finds it.
    virtual QString takeSecret(const QString& name) { return variable(name); }
    // The program's own folder, holding Reports/, Agents/ and Pictures/.
    virtual QString programFolder() const = 0;
    // The workstation's clock (the server's is getdate()).
    virtual QDateTime now() const = 0;
};

// The rule of one running instance per user and workstation. A crashed instance must not leave the
// lock stuck.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // True when this process now holds the lock (or already held it).
    virtual bool tryLock() = 0;
    virtual void unlock() = 0;
};

// The folder `name` (e.g. "Reports") under `folder` as it is spelt on the disk, whatever its case
// there; `folder`/`name` when there is none.
QString subfolder(const QString& folder, const QString& name);

Registry& registry();
// The setters do not take ownership; each returns the one installed before (nullptr when none was).
Registry* setRegistry(Registry* registry);
Environment& environment();
Environment* setEnvironment(Environment* environment);

}  // namespace platform
