#include "backends/components/rights_prompt.h"

#include "backends/components/passwords.h"
#include "platform/dialogs.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace components {

namespace {
const QString kDefaultTitle = QStringLiteral("Password");
}

frmRightsPrompt::frmRightsPrompt(const QString& title, Check check, QWidget* parent)
    : QDialog(parent), m_title(title.isEmpty() ? kDefaultTitle : title), m_check(std::move(check)) {
    setWindowTitle(m_title);
    setMinimumWidth(320);
    setModal(true);

    lblTitle = new QLabel(m_title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setMaxLength(20);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Employee ID:"), txtUserID);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmRightsPrompt::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRightsPrompt::cmdCancel_Click);
    txtUserID->setFocus();
}

frmRightsPrompt::~frmRightsPrompt() { txtPassword->clear(); }

void frmRightsPrompt::cmdOK_Click() {
    QString problem;
    try {
        problem = m_check(txtUserID->text(), txtPassword->text());
    } catch (const platform::DatabaseError& e) {
        problem = e.description();
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    }
    txtPassword->clear();
    if (problem.isEmpty()) {
        accept();
        return;
    }
    platform::msgBox(problem, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, m_title);
    txtPassword->setFocus();
}

void frmRightsPrompt::cmdCancel_Click() {
    txtPassword->clear();
    reject();
}

StandInRightsPrompt::StandInRightsPrompt(ConnectionSource source) : m_source(std::move(source)) {}

platform::Connection& StandInRightsPrompt::connection() {
    if (!m_connection && m_source.open) m_connection = m_source.open();
    if (!m_connection) throw platform::DatabaseError(QStringLiteral("No database has been set up for the rights check."));
    return *m_connection;
}

QString StandInRightsPrompt::check(const QString& employeeId, const QString& password) {
    if (employeeId.trimmed().isEmpty()) return QStringLiteral("Please enter your employee ID.");
    platform::Connection& conn = connection();
    const QString employee = checkEmployeePassword(conn, employeeId, password);
    if (employee.isEmpty()) return QStringLiteral("Invalid employee ID or password.");
    const platform::Recordset rights = conn.query(
        QStringLiteral("SELECT EmployeeID FROM Password..tbPasswordRights WHERE EmployeeID = ? AND DeptCode = ? AND RightCode = ?"),
        {employee, m_deptCode.trimmed(), m_rightCode.trimmed()});
    if (rights.eof()) return QStringLiteral("You have no right to this function.");
    m_valid = true;
    m_employeeCode = employee;
    return {};
}

void StandInRightsPrompt::ShowMain() {
    // A prompt that is not passed leaves the employee code of whoever passed the one before.
    m_valid = false;
    frmRightsPrompt dialog(m_title, [this](const QString& id, const QString& password) { return check(id, password); });
    platform::showModal(&dialog);
    if (dialog.result() != QDialog::Accepted) m_valid = false;
}

}  // namespace components
