#include "backends/components/rights_prompt.h"

#include "backends/components/passwords.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace components {

namespace {
const QString kDefaultTitle = QStringLiteral("Password");
}

frmRightsPrompt::frmRightsPrompt(const QString& title, Check check, QWidget* parent)
    : CredentialsDialog(title.isEmpty() ? kDefaultTitle : title, QStringLiteral("Employee ID:"), std::move(check), parent) {
    lblTitle = new QLabel(windowTitle(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    mainLayout()->insertWidget(0, lblTitle);
}

StandInRightsPrompt::StandInRightsPrompt(ConnectionSource source) : m_source(std::move(source)) {}

platform::Connection& StandInRightsPrompt::connection() {
    return m_source.resolve(m_connection, QStringLiteral("No database has been set up for the rights check."));
}

QString StandInRightsPrompt::check(const QString& employeeId, const QString& password) {
    if (employeeId.trimmed().isEmpty()) return QStringLiteral("Please enter your employee ID.");
    platform::Connection& conn = connection();
    // The log-in's own guard: slowed, locked out and written to the audit trail as a log-in is.
    const LogOnResult result = guardedLogOn(
        conn, {employeeId, password, LogOnBy::EmployeeId,
               [&](const QString& employee) {
                   return !conn.query(QStringLiteral("SELECT EmployeeID FROM Password..tbPasswordRights WHERE EmployeeID = ? "
                                                     "AND DeptCode = ? AND RightCode = ?"),
                                      {employee, m_deptCode.trimmed(), m_rightCode.trimmed()})
                               .eof();
               },
               m_source.audit});
    if (result.employeeId.isEmpty()) return result.message;
    m_valid = true;
    m_employeeCode = result.employeeId;
    return {};
}

void StandInRightsPrompt::ShowMain() {
    // A prompt that is not passed leaves the employee code of whoever passed the one before.
    m_valid = false;
    frmRightsPrompt dialog(m_title, [this](const QString& id, const QString& password) { return check(id, password); });
    platform::showModal(&dialog);
    if (dialog.result() != QDialog::Accepted) m_valid = false;
    // The check could not be made: the action that asked stops here and says why, instead of
    // going on as if the password had been wrong ("Access denied!").
    if (dialog.stopped()) std::rethrow_exception(dialog.stopped());
}

}  // namespace components
