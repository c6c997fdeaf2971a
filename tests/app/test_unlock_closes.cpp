// The closing question of every window that asks one, as the program opens the window, left up
// when the lock comes and another user signs in: whichever way the window was being closed (Esc,
// its close box, its own Exit), the end of ADMIN's session stops at the close (nothing of it
// crosses Qt's own frames, which the test program fails), the window is closed by the unlock and
// named in its notice, nothing of ADMIN's shows or runs after it, and the window opens afresh.
// The main window's own question stays the main window's: it goes, the main window stays.
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/patients/frmPatientList.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shell/modShell.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace unlocktest {
namespace {

// How the user closes the window.
enum class Way { Esc, CloseBox, Exit };
const char* const kWays[] = {"Esc", "close box", "Exit"};

class UnlockCloses;

// A window with a closing question, as the program opens it.
struct Asker {
    const char* name;
    const char* className;  // the window's class, without its namespace
    std::function<void(UnlockCloses&)> open;  // from the main window, on to the window
    const char* exitButton = nullptr;               // the window's own Exit (none: the row has no such way)
    // Leaves the window with what makes it ask (tagged lines), once it is up.
    std::function<void(QWidget*)> prepare = {};
};

class UnlockCloses : public UnlockOnDemoRows {
public:
    // The main window's entry `index` of mode `mode`, as its label opens it.
    void openEntry(int mode, int index) {
        delivered = support::runAsEvent([&] { main->RunMenuEntry(mode, index); });
    }
    void openMenuItem(const char* name) {
        QAction* item = main->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        delivered = support::runAsEvent([item] { item->trigger(); });
    }
    // Drives a window the way passes on (the look-up list before the window it opens).
    void via(const char* className, std::function<void(QWidget*)> drive) {
        const QString cls = QString::fromLatin1(className);
        platform.dialogs().onModal(cls, std::move(drive));
        m_via << cls;
    }
    // Whether what the user did came back to the event delivery (no end of a session got that far).
    bool delivered = false;

protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        // At the first box shown once the close began (its question), the lock comes and MT01
        // signs in at the stand-by.
        auto fixture = platform.dialogs().whileShown;
        platform.dialogs().whileShown = [this, fixture](const support::RecordedMessage& m) {
            fixture(m);
            if (!m_closing || isNotice(m.prompt)) return;
            m_closing = false;
            m_question = m.prompt;
            lockAndUnlock(mt01);
        };
        signIn(admin);
    }

    // What one close left behind.
    struct Left {
        bool reached = false;
        QString window;  // as messages name it
        QPointer<QWidget> closed;
        QString question;
    };

    // ADMIN opens the window and closes it `way`; its question is left up, and MT01 unlocks.
    Left closeAndUnlock(const Asker& row, Way way) {
        Left left;
        const QString cls = QString::fromLatin1(row.className);
        const auto close = [&](QWidget* w) {
            left.reached = true;
            left.window = lab::WindowName(w);
            left.closed = w;
            if (row.prepare) row.prepare(w);
            m_closing = true;
            switch (way) {
            case Way::Esc: support::pressKey(w, Qt::Key_Escape); break;
            case Way::CloseBox: support::closeOnScreen(w); break;
            case Way::Exit:
                if (auto* exit = w->findChild<QPushButton*>(QString::fromLatin1(row.exitButton))) support::clickOnScreen(exit);
                break;
            }
        };
        platform.dialogs().onAnyOtherModal([&](QWidget* w) {
            if (!left.reached && QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1) == cls)
                close(w);
        });
        row.open(*this);
        // A window the main window shows without waiting on it (the in-patient census).
        if (!left.reached)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1) == cls)
                    delivered = support::runAsEvent([&] { close(w); }) && delivered;
        platform.dialogs().onAnyOtherModal(nullptr);
        for (const QString& c : std::exchange(m_via, {})) platform.dialogs().clearModalHandler(c);
        m_closing = false;
        left.question = std::exchange(m_question, {});
        return left;
    }

    // ADMIN signs in again at the stand-by (nothing is open: no notice).
    void startOver() {
        lockAndUnlock(admin);
        lab::G().gobjRights = std::make_shared<PassingRights>();
        atNotice = {};
        platform.dialogs().clearMessages();
    }

    QStringList faultsAfter(const Left& left, const QString& name) {
        QStringList faults;
        auto fault = [&](const QString& what) { faults << name + QStringLiteral(": ") + what; };
        if (!left.reached) {
            fault(QStringLiteral("the window did not come up; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | ")));
            return faults;
        }
        if (left.question.isEmpty()) {
            fault(QStringLiteral("no question was asked; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | ")));
            return faults;
        }
        if (!atNotice.shown) {
            fault(QStringLiteral("no notice; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | ")));
            return faults;
        }
        if (!atNotice.text.contains(left.window))
            fault(QStringLiteral("the notice does not name \"%1\": %2").arg(left.window, atNotice.text));
        if (!atNotice.text.contains(left.question.section(QLatin1Char('\n'), 0, 0).trimmed()))
            fault(QStringLiteral("the notice does not name the question: ") + atNotice.text);
        if (!atNotice.windows.isEmpty()) fault(QStringLiteral("shown under the notice: ") + atNotice.windows.join(QStringLiteral(", ")));
        if (const QStringList after = shownWindows(); !after.isEmpty()) fault(QStringLiteral("shown afterwards: ") + after.join(QStringLiteral(", ")));
        if (const QStringList said = messagesAfterNotice(); !said.isEmpty())
            fault(QStringLiteral("said after the notice: ") + said.join(QStringLiteral(" | ")));
        if (lab::currentUser().Employeecode() != QLatin1String("MT01")) fault(QStringLiteral("signed in: ") + lab::currentUser().Employeecode());
        // The program back at its loop: the window ADMIN left is let go of, its next opening is new.
        QApplication::processEvents();
        if (!left.closed.isNull()) fault(QStringLiteral("the window ADMIN left was not let go of"));
        return faults;
    }

private:
    bool m_closing = false;
    QString m_question;
    QStringList m_via;
};

// The entry of the main window that opens the window.
std::function<void(UnlockCloses&)> entry(int mode, int index) {
    return [mode, index](UnlockCloses& t) { t.openEntry(mode, index); };
}

// Tags the line of `code` of the slip in a window of the charge-slip panel, as the user does before
// he takes it back: closing then asks.
std::function<void(QWidget*)> tagged(const char* slip, const char* code) {
    return [slip, code](QWidget* w) { tagSlipLine(w, slip, code); };
}

std::vector<Asker> askers() {
    return {
        {"List of Items/Exams", "frmItemsExams", entry(1, 3), "cmdLabExams(1)"},
        {"Cash Assessment (F6)", "frmAssessmentEntry", entry(0, 2), "cmdSave(4)"},
        {"In-Patient Requests (F4)", "frmInpatientRequestEntry", entry(0, 0), "cmdExit"},
        {"Out-Patient Requests (F5)", "frmOutpatientRequestEntry", entry(0, 1), "cmdExit"},
        {"Verification", "frmVerification", entry(1, 2), "cmdView(1)"},
        {"Request Cancellation (F8), lines tagged", "frmCancellation", entry(1, 5), "cmdClose", tagged("C5905L", "1001")},
        {"In-Patient Census", "frmInPatientCensus", entry(1, 6), "cmdDate(1)"},
        {"Change Specimen", "frmChangeSpecimen", entry(1, 7), "cmdExit"},
        {"Walk-In Master File", "frmWalkInUpdate", entry(1, 8), "cmdClose"},
        {"Request For Refund, lines tagged", "frmCashCancellationRequest", entry(1, 9), "cmdClose", tagged("LB690", "2001")},
        {"Result Editing", "frmPatientResultInquiry", entry(1, 0)},
        {"Patient's Information (F3)", "frmPatientInfo", [](UnlockCloses& t) { t.openMenuItem("mnuPatientInfo"); }, "cmdClose"},
        {"Manual Backlog Entry", "frmBackLogEntry", entry(4, 10), "cmdRequestEntry(4)"},
        {"Receivable Entry", "frmReceivableEntry", [](UnlockCloses& t) { t.openMenuItem("mFM_ReceivableEntry"); }, "cmdExit"},
        // F6's cash look-up finds no SANTOS; its list's "Add Walk-In Patient".
        {"Register Walk-in", "frmRegisterOPD",
         [](UnlockCloses& t) {
             t.via("lab::frmAssessmentEntry", [](QWidget* w) {
                 auto& cash = static_cast<lab::frmAssessmentEntry&>(*w);
                 cash.optPatientType[0]->setChecked(true);
                 support::typeKeys(cash.txtLName, QStringLiteral("SANTOS"));
                 support::pressKey(cash.txtLName, Qt::Key_Return);
             });
             t.via("lab::frmPatientList", [](QWidget* w) { support::clickOnScreen(static_cast<lab::frmPatientList*>(w)->cmdAddWalkIn); });
             t.openEntry(0, 2);
         },
         "cmdOPD(1)"},
        // A blood-bank request, as the pending list opens it.
        {"Blood-Bank Communication", "frmCommBBK",
         [](UnlockCloses& t) {
             t.delivered = unlocktest::openWardRequest("frmCommBBK", QStringLiteral("2612015"), QString());
         },
         "cmdExit"},
    };
}

// Every window with a closing question, closed each way with its question left up when MT01
// unlocks: the unlock closes it, names it, and nothing of ADMIN's crosses, shows or runs after it.
TEST_F(UnlockCloses, AClosingQuestionLeftUpAtAnotherUsersUnlockLeavesTheClosingToTheUnlock) {
    QStringList faults;
    int cases = 0;
    for (const Asker& row : askers()) {
        for (const Way way : {Way::Esc, Way::CloseBox, Way::Exit}) {
            if (way == Way::Exit && !row.exitButton) continue;
            startOver();
            const QString name = QStringLiteral("%1, %2").arg(QString::fromLatin1(row.name), QString::fromLatin1(kWays[int(way)]));
            const Left left = closeAndUnlock(row, way);
            if (!delivered) faults << name + QStringLiteral(": the end of the session reached the event delivery");
            faults << faultsAfter(left, name);
            ++cases;
        }
    }
    EXPECT_EQ(cases, 47);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The main window's own question ("Are you sure you want to exit?", by Esc or its close box) left
// up when MT01 unlocks: the question goes and is named, the main window stays for MT01, and the
// program goes on.
TEST_F(UnlockCloses, TheMainWindowsExitQuestionLeftUpAtAnotherUsersUnlockLeavesTheMainWindowToTheNextUser) {
    QStringList faults;
    for (const Way way : {Way::Esc, Way::CloseBox}) {
        startOver();
        const QString name = QString::fromLatin1(kWays[int(way)]);
        bool asked = false;
        whileMessage(QStringLiteral("Are you sure you want to exit?"), [&] {
            asked = true;
            lockAndUnlock(mt01);
        });
        const bool delivered = support::runAsEvent([&] {
            if (way == Way::Esc) support::pressKey(main, Qt::Key_Escape);
            else support::closeOnScreen(main);
        });
        if (!delivered) faults << name + QStringLiteral(": the end of the session reached the event delivery");
        if (!asked) faults << name + QStringLiteral(": not asked; said: ") + platform.dialogs().prompts().join(QStringLiteral(" | "));
        if (!atNotice.text.contains(QStringLiteral("the message \"Are you sure you want to exit?\"")))
            faults << name + QStringLiteral(": the notice: ") + atNotice.text;
        if (!main->isVisible()) faults << name + QStringLiteral(": the main window is gone");
        if (!lab::G().gobjCurrentUser || lab::currentUser().Employeecode() != QLatin1String("MT01"))
            faults << name + QStringLiteral(": MT01 is not signed in");
        if (const QStringList said = messagesAfterNotice(); !said.isEmpty())
            faults << name + QStringLiteral(": said after the notice: ") + said.join(QStringLiteral(" | "));
        if (auditLinesAfterLogOn().contains(QStringLiteral("ADMIN EXITED LAB MODULE")) ||
            auditLinesAfterLogOn().contains(QStringLiteral("MT01 EXITED LAB MODULE")))
            faults << name + QStringLiteral(": the program's end was logged");
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace unlocktest
