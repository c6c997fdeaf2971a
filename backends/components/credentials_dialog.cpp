/*
 * Builds the password prompt's widgets in code and wires OK and Cancel through
 * platform::inSession. OK, and any button a derived window adds, ends in runCheck. runCheck turns
 * the check's answer or its exception into accepting, rejecting or a message.
 */
#include "backends/components/credentials_dialog.h"

#include "platform/database.h"
#include "platform/dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace components {

CredentialsDialog::CredentialsDialog(const QString& title, const QString& userCaption, Check check, QWidget* parent)
    : QDialog(parent), m_title(title), m_check(std::move(check)) {
    setWindowTitle(m_title);
    setMinimumWidth(320);
    setModal(true);

    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    // A user ID is limited to 20 characters.
    txtUserID->setMaxLength(20);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button, so Enter in either field runs the check.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(userCaption, txtUserID);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(cmdOK);
    m_buttons->addWidget(cmdCancel);
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(form);
    m_layout->addLayout(m_buttons);

    connect(cmdOK, &QPushButton::clicked, this, platform::inSession([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    txtUserID->setFocus();
}

// Clears the password field when the window is destroyed, however it was closed.
CredentialsDialog::~CredentialsDialog() { txtPassword->clear(); }

void CredentialsDialog::cmdOK_Click() { runCheck(m_check); }

void CredentialsDialog::runCheck(const Check& check) {
    QString problem;
    try {
        problem = check(txtUserID->text(), txtPassword->text());
    } catch (const platform::DatabaseError& e) {
        if (e.kind() == platform::DatabaseError::Kind::RestartNeeded) {
            txtPassword->clear();
            m_stopped = std::current_exception();
            reject();
            return;
        }
        problem = e.description();
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    } catch (...) {
        // An exception of unknown type still yields a message instead of escaping the handler.
        problem = QStringLiteral("The password could not be checked.");
    }
    // The typed password is not kept, whatever the outcome.
    txtPassword->clear();
    if (problem.isEmpty()) {
        accept();
        return;
    }
    // The user ID is kept, and focus returns to the emptied password field for the next try.
    platform::msgBox(problem, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, m_title);
    txtPassword->setFocus();
}

void CredentialsDialog::cmdCancel_Click() {
    txtPassword->clear();
    reject();
}

}  // namespace components
