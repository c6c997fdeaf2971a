// Per-user settings on QSettings: one INI file per application name in the user's configuration
// folder, a group per section. Names match without regard to case, as the workstation registry
// always did, so "LABORATORY" and "Laboratory" are the same application.
#pragma once

#include "platform/settings.h"

#include <QString>

namespace qtui {

class QtRegistry : public platform::Registry {
public:
    // `folder`: where the files live; empty: the user's configuration folder for this program.
    explicit QtRegistry(const QString& folder = {});

    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue = {}) const override;
    // Throws std::runtime_error when the value cannot be written.
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override;
    void deleteSetting(const QString& application, const QString& section, const QString& key) override;

    const QString& folder() const { return m_folder; }
    QString fileFor(const QString& application) const;

private:
    QString m_folder;
};

}  // namespace qtui
