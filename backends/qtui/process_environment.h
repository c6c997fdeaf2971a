// The environment of the running process: the user name, variables and the program folder.
#pragma once

#include "platform/settings.h"

namespace qtui {

class ProcessEnvironment : public platform::Environment {
public:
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
