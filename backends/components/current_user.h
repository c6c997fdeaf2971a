// The stand-in of the current-user component: a log-in window that checks the typed password
// against the argon2id hash in Password..tbPasswordMaster, then stands for the signed-in user.
#pragma once

#include "backends/components/credentials_dialog.h"
#include "backends/components/stand_in_components.h"
#include "platform/components.h"

#include <QPointer>
#include <QSet>
#include <QString>

namespace components {

// The log-in window: user id and password, OK, Change Password and Cancel. OK runs the check it is
// given; Change Password runs the other one (the log-in with a new password chosen on the way); a
// wrong answer says so and leaves the window open for another try (with the password box emptied).
class frmLogin : public CredentialsDialog {
    Q_OBJECT
public:
    frmLogin(Check check, Check changeCheck, QWidget* parent = nullptr);

    QPushButton* cmdChangePassword;
    void cmdChangePassword_Click();

private:
    Check m_changeCheck;
};

class StandInCurrentUser : public platform::CurrentUser {
public:
    explicit StandInCurrentUser(ConnectionSource source);

    void setPasswordDeptCode(const QString& code) override { m_deptCode = code; }
    QString PasswordDeptCode() const override { return m_deptCode; }
    void setHwndParentForm(QWidget* parent) override { m_parent = parent; }
    void ShowMain() override;
    bool Connected() const override { return m_connected; }
    std::shared_ptr<platform::Connection> SQLConnection() const override { return m_connection; }

    QString Employeecode() const override { return m_employeeCode; }
    QString EmployeeName() const override { return m_employeeName; }
    QString Initial() const override { return m_initial; }
    QString UserId() const override { return m_userId; }
    QString station() const override { return m_station; }
    QString servername() const override { return m_serverName; }
    bool Have_Rights(const QString& letter) const override;

private:
    // Empty text when the user signed in; otherwise the message to show. A user whose password
    // was set by someone else, or who asked to, chooses a new one on the way.
    QString tryLogin(const QString& userId, const QString& password, bool changeAsked);
    // Asks the new password twice and stores it; empty text when done.
    QString changePassword(const QString& employeeId, const QString& oldPassword, bool required);
    void loadUser(const QString& employeeCode);
    void rememberConnection();

    ConnectionSource m_source;
    QString m_deptCode;
    QPointer<QWidget> m_parent;
    std::shared_ptr<platform::Connection> m_connection;
    bool m_connected = false;
    QString m_employeeCode, m_employeeName, m_initial, m_userId, m_station, m_serverName;
    QSet<QString> m_letters;
};

}  // namespace components
