// The stand-in of the rights prompt: asks for an employee id and password and passes when the
// password matches that employee's hash and the employee holds the asked right code for the
// department (Password..tbPasswordRights).
#pragma once

#include "backends/components/stand_in_components.h"
#include "platform/components.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace components {

class frmRightsPrompt : public QDialog {
    Q_OBJECT
public:
    // Returns an empty text when the prompt passed, else the message to show.
    using Check = std::function<QString(const QString& employeeId, const QString& password)>;

    frmRightsPrompt(const QString& title, Check check, QWidget* parent = nullptr);
    ~frmRightsPrompt() override;

    QLabel* lblTitle;
    QLineEdit* txtUserID;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QString m_title;
    Check m_check;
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
