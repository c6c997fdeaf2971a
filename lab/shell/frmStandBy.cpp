#include "lab/shell/frmStandBy.h"

#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace lab {

frmStandBy& frmStandBy::instance() {
    return runWindow<frmStandBy>([] { return new frmStandBy(); });
}

frmStandBy::frmStandBy() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmStandBy"));
    setWindowTitle(platform::programTitle());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(Frame1);
    lblStandBy = new QLabel(QStringLiteral("STAND BY"), Frame1);
    lblStandBy->setObjectName(QStringLiteral("lblStandBy"));
    lblStandBy->setAlignment(Qt::AlignCenter);
    QFont f = lblStandBy->font();
    f.setPointSize(24);
    f.setBold(true);
    lblStandBy->setFont(f);
    inner->addWidget(lblStandBy);
    layout->addWidget(Frame1);
    cmdOK = new QPushButton(QStringLiteral("&UNLOCK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, platform::inSession([this] { cmdOK_Click(); }));
    setFixedSize(320, 180);
}

void frmStandBy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // What the locked session would show meanwhile (a report's message) waits for the unlock.
    lab::WatchLockScreen(this);
    // Whatever the locked session left open (a dialog included) stays where it is, out of sight.
    if (!m_curtain) {
        m_curtain = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        m_curtain->setObjectName(QStringLiteral("StandByCurtain"));
        m_curtain->setAttribute(Qt::WA_DeleteOnClose);
        QPalette dark = m_curtain->palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x28, 0x30));
        m_curtain->setPalette(dark);
        m_curtain->setAutoFillBackground(true);
    }
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        m_curtain->setGeometry(screen->geometry());
    m_curtain->showFullScreen();
    raise();
    activateWindow();
    Form_Load();
}

frmStandBy::~frmStandBy() {
    if (m_curtain) m_curtain->close();
}

void frmStandBy::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (m_curtain) m_curtain->close();
}

void frmStandBy::Form_Load() {
    m_unlocked = false;
    m_endRequested = false;
    auto& g = lab::G();
    if (g.gobjCurrentUser) modGlobal::LogUserAction(g.gobjCurrentUser->Employeecode(), QStringLiteral("LOCKED LAB MODULE"));
}

void frmStandBy::cmdOK_Click() {
    // The log-in, its prompts and refusals are the lock screen's own: they show over it, where
    // nothing of the locked session does.
    const platform::LockScreenOwn own;
    try {
        auto& g = lab::G();
        // The signed-in user stays until another one has signed in: a cancelled log-in leaves the
        // workstation locked with everything behind it as it was.
        const QString locked = g.gobjCurrentUser ? g.gobjCurrentUser->Employeecode() : QString();
        std::shared_ptr<platform::CurrentUser> user;
        std::shared_ptr<platform::Connection> connection;
        QString employee;
        bool canVerify = false, clerk = false;
        try {
            user = shell::LogInCurrentUser(nullptr);
            if (user) {
                // Everything that can fail is read first: until the unlock succeeds, the user who
                // locked the workstation stays the current user, with his connection and rights, and
                // neither his log-off nor the new user's log-on is written.
                connection = modGlobal::ConnectionOf(*user);
                employee = user->Employeecode();
                canVerify = modGlobal::CanVerify(*connection, employee);
                clerk = user->Have_Rights(QStringLiteral("F")) || user->Have_Rights(QStringLiteral("J"));
            }
        } catch (...) {
            modGlobal::LogUserAction(locked, QStringLiteral("FAILED UNLOCK OF LAB MODULE"));
            throw;
        }
        if (!user) {
            modGlobal::LogUserAction(locked, QStringLiteral("FAILED UNLOCK OF LAB MODULE"));
            return;
        }
        // The session of whoever locked ends here, beside the new log-on.
        modGlobal::LogUserAction(locked, QStringLiteral("LOGGED OFF LAB MODULE"));
        g.gobjCurrentUser = user;
        g.gcnnMain = connection;
        // Another user: whatever the previous one had open above the main window was his, and
        // closes without saving (windows opened behind his rights, those of the menus, a report's
        // dates, a file dialog, a message, a prompt); nothing that waited on them runs on for the
        // user who unlocked.
        lab::ClosedAtUnlock closed;
        if (employee.compare(locked, Qt::CaseInsensitive) != 0)
            closed = lab::CloseWhatOthersLeftOpen(employee, {this, m_curtain.data()});
        // The components that work on the shared connection follow it to the new one.
        if (g.gobjCodeSearch) g.gobjCodeSearch->setConnection(g.gcnnMain);
        if (g.gobjLabSearch) g.gobjLabSearch->setConnection(g.gcnnMain);
        if (g.gobjRights) g.gobjRights->setConnection(g.gcnnMain);
        // The rights of the new user, not those of whoever locked the workstation.
        g.gblnCanVerify = canVerify;
        g.gblnClerk = clerk;
        modGlobal::LogUserAction(employee, QStringLiteral("LOGGED ON LAB MODULE"));
        m_unlocked = true;
        accept();
        // Said by the program once it has taken the new user in (its band names him), not over a
        // window that still names the user before.
        m_closedNotice = closedNotice(locked, closed);
    } catch (const std::exception& e) {
        if (const QString restart = platform::restartNeededText(e); !restart.isEmpty()) {
            offerToEnd(restart);
            return;
        }
        platform::showActionFailure(e);
    }
}

QString frmStandBy::closedNotice(const QString& locked, const ClosedAtUnlock& closed) {
    if (closed.empty()) return {};
    QStringList lines;
    if (!closed.granted.isEmpty())
        lines << QStringLiteral("%1 had these windows open under his own rights: %2.")
                     .arg(locked, closed.granted.join(QStringLiteral(", ")));
    if (!closed.leftOpen.isEmpty())
        lines << QStringLiteral("%1 had left these open: %2.").arg(locked, closed.leftOpen.join(QStringLiteral(", ")));
    // True whatever they held: a save said done before the lock stays; nothing after it was done.
    if (closed.granted.isEmpty() && closed.leftOpen.isEmpty())
        lines << QStringLiteral("What %1 had saved stays saved, and nothing more of his was done.").arg(locked);
    else
        lines << QStringLiteral("They were closed as they stood: what %1 had saved stays saved, what was typed and not yet "
                                "saved was not kept, and nothing more of his was done.")
                     .arg(locked);
    if (!closed.notDone.isEmpty())
        lines << QStringLiteral("Not done: %1.").arg(closed.notDone.join(QStringLiteral("; ")));
    lines << QStringLiteral("Each window opens afresh. Open again from the menu what you need, as yourself.");
    return lines.join(QStringLiteral("\n\n"));
}

void frmStandBy::offerToEnd(const QString& refusal) {
    // Nobody can sign in until the program starts again, and the stand-by cannot be closed: the
    // one way on is the program's end, offered here rather than left to a kill.
    // The refusal is worded for a save window; here nothing is saved again after the restart.
    QString why = refusal;
    why.replace(QStringLiteral(", then save again."), QStringLiteral("."));
    const platform::MsgResult answer = platform::msgBox(
        QStringLiteral("The workstation was not unlocked: signing in is a save, and the database refused it.\n\n") +
            why + QStringLiteral("\n\nEnd the program now?"),
        platform::MsgButtons::YesNo, platform::MsgIcon::Critical, platform::programTitle());
    if (answer != platform::MsgResult::Yes) return;
    m_endRequested = true;
    m_unlocked = true;
    accept();
}

bool frmStandBy::takeEndRequest() { return std::exchange(m_endRequested, false); }

QString frmStandBy::takeClosedNotice() { return std::exchange(m_closedNotice, QString()); }

void frmStandBy::reject() {
    if (m_unlocked) QDialog::reject();
}

void frmStandBy::closeEvent(QCloseEvent* event) {
    if (m_unlocked) event->accept();
    else event->ignore();
}

}  // namespace lab
