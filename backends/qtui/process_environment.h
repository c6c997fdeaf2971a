// The environment of the running process: the user name, variables and the program folder.
#pragma once

#include "platform/settings.h"

#include <QStringList>

namespace qtui {

class ProcessEnvironment : public platform::Environment {
public:
    // The secrets the program can be given in its environment (the administrator's first password,
    // the SQL Server password).
    static QStringList secretNames() {
        return {QStringLiteral("LAB_ADMIN_PASSWORD"), QStringLiteral("LAB_SQLSERVER_PASSWORD")};
    }
    // Takes these variables out of the process's environment for good, first thing at start: each
    // value is kept for takeSecret and variable(), the variable is unset, and its bytes in the block
    // the process started with (which /proc/<pid>/environ shows for the whole run, whatever unsetenv
    // does) are overwritten. Call it before any other thread starts.
    static void withdrawSecrets(const QStringList& names = secretNames());

    // USERNAME, falling back to USER.
    QString userName() const override;
    QString variable(const QString& name) const override;
    QString takeSecret(const QString& name) override;
    // LAB_PROGRAM_FOLDER when set; else the folder above the executable's folder when it holds
    // Reports/ (any case); else the installed program's share/laboratory beside its bin/ when that
    // holds Reports/; else the executable's folder.
    QString programFolder() const override;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The rule of programFolder(), given the variable's value and the executable's folder.
QString resolveProgramFolder(const QString& configured, const QString& executableFolder);

}  // namespace qtui
