// The stand-in of the rights prompt: asks for an employee id and password and passes when the
// password matches that employee's hash and the employee holds the asked right code for the
// department (Password..tbPasswordRights).
#pragma once

#include "backends/components/credentials_dialog.h"
#include "backends/components/stand_in_components.h"
#include "platform/components.h"

#include <QString>

class QLabel;

namespace components {

// The prompt: the title in bold over an employee id and a password, OK and Cancel.
class frmRightsPrompt : public CredentialsDialog {
    Q_OBJECT
public:
    frmRightsPrompt(const QString& title, Check check, QWidget* parent = nullptr);

    QLabel* lblTitle;
};

class StandInRightsPrompt : public platform::RightsPrompt {
public:
    explicit StandInRightsPrompt(ConnectionSource source);

    void setConnection(std::shared_ptr<platform::Connection> connection) override { m_connection = std::move(connection); }
    void setPasswordDeptCode(const QString& code) override { m_deptCode = code; }
    void setPasswordRightCode(const QString& code) override { m_rightCode = code; }
    void setPasswordtitle(const QString& title) override { m_title = title; }
    void ShowMain() override;
    bool Valid() const override { return m_valid; }
    QString Employeecode() const override { return m_employeeCode; }

    // The check behind the prompt, without the window: empty text when it passes.
    QString check(const QString& employeeId, const QString& password);

private:
    platform::Connection& connection();

    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_deptCode, m_rightCode, m_title;
    bool m_valid = false;
    QString m_employeeCode;
};

}  // namespace components
