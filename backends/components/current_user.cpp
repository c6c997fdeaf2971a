/*
 * Logs a user in and keeps who they are. ShowMain clears the previous user, opens a connection
 * from the source and shows frmLogin, whose two buttons both call tryLogin. A passing log-on may
 * first force a password change, then loads the employee's name, initials, station and right
 * letters, and finally writes the connection values to the settings. Have_Rights answers from
 * those letters only while a log-in is in force.
 */
#include "backends/components/current_user.h"

#include "backends/components/passwords.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDebug>
#include <QPair>
#include <QPushButton>

#include <exception>

namespace components {

namespace {
const QString kLoginTitle = QStringLiteral("Log In");
}

// ---------------------------------------------------------------------------------------------
// frmLogin

frmLogin::frmLogin(Check check, Check changeCheck, QWidget* parent)
    : CredentialsDialog(kLoginTitle, QStringLiteral("User ID:"), std::move(check), parent),
      m_changeCheck(std::move(changeCheck)) {
    // Inserted at index 1 of the button row, just after the stretch, so it sits before OK.
    // autoDefault is off so Enter still runs OK.
    cmdChangePassword = new QPushButton(QStringLiteral("Change &Password..."), this);
    cmdChangePassword->setObjectName(QStringLiteral("cmdChangePassword"));
    cmdChangePassword->setAutoDefault(false);
    buttonRow()->insertWidget(1, cmdChangePassword);
    connect(cmdChangePassword, &QPushButton::clicked, this, platform::inSession([this] { cmdChangePassword_Click(); }));
}

// Runs the same log-on as OK, but always asks for a new password once the old one passes.
void frmLogin::cmdChangePassword_Click() { runCheck(m_changeCheck); }

// ---------------------------------------------------------------------------------------------
// StandInCurrentUser

StandInCurrentUser::StandInCurrentUser(ConnectionSource source) : m_source(std::move(source)) {}

bool StandInCurrentUser::Have_Rights(const QString& letter) const {
    // Both sides are trimmed and upper-cased, so " a " matches a stored "A". The answer is always
    // false when no user is logged in.
    return m_connected && m_letters.contains(letter.trimmed().toUpper());
}

void StandInCurrentUser::ShowMain() {
    // Everything is cleared before trying, so a failed log-in leaves no earlier user's rights or
    // names behind.
    m_connected = false;
    m_connection.reset();
    m_letters.clear();
    m_employeeCode.clear();
    m_employeeName.clear();
    m_initial.clear();
    m_userId.clear();
    m_station.clear();
    m_serverName.clear();

    try {
        // A missing opener and a connection that is not open are both reported as DatabaseError.
        // The error is shown and the dialog never opens.
        if (!m_source.open) throw platform::DatabaseError(QStringLiteral("No database has been set up for the log-in."));
        m_connection = m_source.open();
        if (!m_connection || !m_connection->isOpen())
            throw platform::DatabaseError(QStringLiteral("The database connection could not be opened."));
    } catch (const platform::DatabaseError& e) {
        m_connection.reset();
        platform::msgBox(e.description(), platform::MsgButtons::OK, platform::MsgIcon::Critical, kLoginTitle);
        return;
    }

    frmLogin dialog([this](const QString& userId, const QString& password) { return tryLogin(userId, password, false); },
                    [this](const QString& userId, const QString& password) { return tryLogin(userId, password, true); },
                    m_parent.data());
    platform::showModal(&dialog);
    // tryLogin sets m_connected before the dialog accepts. Checking both covers a dialog closed
    // with Cancel after a check passed, such as one that was rejected anyway.
    if (!m_connected || dialog.result() != QDialog::Accepted) {
        m_connected = false;
        m_connection.reset();
        // A log-on the database could not record until the program starts again: whoever asked
        // for the log-in says so, and offers what can be done (at start-up, the run ends; at an
        // unlock, the program's end), as a rights prompt that could not be checked does.
        if (dialog.stopped()) std::rethrow_exception(dialog.stopped());
        return;
    }
    rememberConnection();
}

QString StandInCurrentUser::tryLogin(const QString& userId, const QString& password, bool changeAsked) {
    // An empty or blank user ID is refused before the database is asked.
    if (userId.trimmed().isEmpty()) return QStringLiteral("Please enter your user ID.");
    // An empty employee ID marks a refused log-on, and its message is what the dialog shows.
    const LogOnResult result = logOn(*m_connection, userId, password, m_source.audit);
    if (result.employeeId.isEmpty()) return result.message;
    // A forced change and a Change Password press both go through changePassword. If it fails or
    // is cancelled, the log-in fails with that message and m_connected stays false.
    if (result.mustChangePassword || changeAsked) {
        const QString problem = changePassword(result.employeeId, password, result.mustChangePassword);
        if (!problem.isEmpty()) return problem;
    }
    // loadUser can throw DatabaseError, which runCheck shows as the dialog's message.
    loadUser(result.employeeId);
    m_connected = true;
    return {};
}

QString StandInCurrentUser::changePassword(const QString& employeeId, const QString& oldPassword, bool required) {
    const QString notChanged = required ? QStringLiteral("Your password was set by someone else: choose your own before "
                                                         "you sign in.")
                                        : QStringLiteral("The password was not changed.");
    // Repeats until a change is accepted or either prompt is cancelled. Each retry asks for both
    // entries again.
    for (;;) {
        bool ok = false;
        const QString why = required ? QStringLiteral("Your password was set by someone else; choose your own.\n")
                                     : QString();
        const QString first = platform::inputText(
            m_parent.data(), QStringLiteral("Change Password"),
            why + QStringLiteral("Type your new password (at least %1 characters):").arg(kMinimumPasswordLength), {}, true,
            &ok);
        // Cancelling either prompt returns notChanged, which the dialog shows as the reason the
        // log-in did not pass.
        if (!ok) return notChanged;
        const QString again = platform::inputText(m_parent.data(), QStringLiteral("Change Password"),
                                                            QStringLiteral("Type the new password again:"), {}, true, &ok);
        if (!ok) return notChanged;
        // A mismatch is caught here without touching the database. Any other problem text comes
        // from changeOwnPassword.
        QString problem = first == again ? changeOwnPassword(*m_connection, employeeId, oldPassword, first)
                                         : QStringLiteral("The two passwords differ. Please type them again.");
        if (problem.isEmpty()) return {};
        platform::msgBox(problem, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("Change Password"));
    }
}

void StandInCurrentUser::loadUser(const QString& employeeCode) {
    platform::Recordset rs = m_connection->query(
        QStringLiteral("SELECT EmployeeID, UserID, LastName, FirstName, MiddleName, Initial, Station "
                       "FROM Password..tbPasswordMaster WHERE EmployeeID = ?"),
        {employeeCode});
    // An employee ID with no master row is an error, not an empty user.
    if (rs.eof()) throw platform::DatabaseError(QStringLiteral("The user's record could not be read."));
    m_employeeCode = rs.text(QStringLiteral("EmployeeID")).trimmed();
    m_userId = rs.text(QStringLiteral("UserID")).trimmed();
    m_station = rs.text(QStringLiteral("Station")).trimmed();

    const QString first = rs.text(QStringLiteral("FirstName")).trimmed();
    const QString middle = rs.text(QStringLiteral("MiddleName")).trimmed();
    const QString last = rs.text(QStringLiteral("LastName")).trimmed();
    // Joins first name, middle initial and last name, skipping any empty part. For example, first
    // "Ann", middle "bell", last "Cole" gives "Ann B. Cole".
    QStringList name;
    if (!first.isEmpty()) name << first;
    if (!middle.isEmpty()) name << middle.left(1).toUpper() + QLatin1Char('.');
    if (!last.isEmpty()) name << last;
    m_employeeName = name.join(QLatin1Char(' '));

    m_initial = rs.text(QStringLiteral("Initial")).trimmed();
    // Without a stored initial, the first letter of each non-empty name part is taken and
    // upper-cased. For example, "Ann", "bell", "Cole" gives "ABC".
    if (m_initial.isEmpty()) {
        for (const QString& part : {first, middle, last})
            if (!part.isEmpty()) m_initial += part.at(0).toUpper();
    }

    // A server name given with the source wins. Otherwise the connection describes itself.
    m_serverName = m_source.serverName.isEmpty() ? m_connection->describe() : m_source.serverName;

    platform::Recordset letters = m_connection->query(
        QStringLiteral("SELECT RightLetter FROM Password..tbPasswordRightLetters WHERE EmployeeID = ?"), {m_employeeCode});
    // Letters are stored trimmed and upper-cased so Have_Rights can compare them directly.
    for (; !letters.eof(); letters.moveNext()) m_letters.insert(letters.text(0).trimmed().toUpper());
}

void StandInCurrentUser::rememberConnection() {
    // The per-user connection values that other windows read to open a connection of their own.
    // The password is never written: whoever needs a second connection asks the connection itself.
    try {
        const QString app = QStringLiteral("TALVOR Current User");
        const QString section = QStringLiteral("Connection");
        platform::Registry& reg = platform::registry();
        // Each value written is a rewrite of the settings file, flushed to the disk: a value that
        // holds already (the same user signing in again, the empty password) is left as it is.
        const QString absent = QStringLiteral("\x01<absent>");
        const QPair<QString, QString> values[] = {{QStringLiteral("User"), m_userId},
                                                  {QStringLiteral("Server"), m_serverName},
                                                  {QStringLiteral("Database"), m_connection->defaultDatabase()},
                                                  {QStringLiteral("Password"), QString()}};
        for (const auto& [key, value] : values)
            if (reg.getSetting(app, section, key, absent) != value) reg.saveSetting(app, section, key, value);
    } catch (const std::exception& e) {
        // A failure here is only logged, and the user stays logged in.
        qDebug() << "log-in: the connection values could not be written:" << e.what();
    }
}

}  // namespace components
