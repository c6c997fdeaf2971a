// Per-user settings on QSettings: one INI file per application name in the user's configuration
// folder, a group per section. Names match without regard to case, as the workstation registry
// always did, so "LABORATORY" and "Laboratory" are the same application. The settings name the last
// user and the folders a user worked in: the folder and its files are the user's alone (0700/0600),
// whatever the umask, as the data folder is.
#pragma once

#include "platform/settings.h"

#include <QString>

namespace qtui {

// Makes `file`, when it exists, readable and writable by its owner alone.
void makeFilePrivate(const QString& file);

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

    // Makes the folder and the files already in it private (those written by an older version, or by
    // hand); each write keeps its file so.
    void makePrivate() const;

    const QString& folder() const { return m_folder; }
    QString fileFor(const QString& application) const;

private:
    QString m_folder;
};

}  // namespace qtui
