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

// The log-in window: user id and password, OK and Cancel. OK runs the check it is given; a wrong
// answer says so and leaves the window open for another try (with the password box emptied).
class frmLogin : public CredentialsDialog {
    Q_OBJECT
public:
    explicit frmLogin(Check check, QWidget* parent = nullptr);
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
    // Empty text when the user signed in; otherwise the message to show.
    QString tryLogin(const QString& userId, const QString& password);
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
