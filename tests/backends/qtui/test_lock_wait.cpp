// The lock screen in the program's own modal loops: a box asked by the locked session while it is
// up (a timer's, or one of a box the lock screen took the keyboard from) shows nothing until the
// lock screen is hidden; then it shows if the same session goes on, and ends as SessionEnded if
// another user's session began. The lock screen's own boxes show over it at once.
#include "backends/qtui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

// Answers each message box once it shows, as its user would, and notes whether the lock screen
// stood under it then.
class Answerer : public QObject {
public:
    explicit Answerer(const QWidget& lockScreen) : m_lockScreen(lockScreen) { qApp->installEventFilter(this); }
    int shown = 0, shownOverTheLock = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            ++shown;
            if (m_lockScreen.isVisible()) ++shownOverTheLock;
            QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const QWidget& m_lockScreen;
};

TEST(QtDialogsLock, ABoxOfTheLockedSessionWaitsForTheUnlockAndTheLockScreensOwnDoesNot) {
    struct Case {
        const char* name;
        bool own;          // asked by the lock screen itself
        bool anotherUser;  // the unlock begins another session
        int shown, shownOverTheLock;
        bool ended;
    };
    const Case cases[] = {
        {"the same user unlocks", false, false, 1, 0, false},
        {"another user unlocks", false, true, 0, 0, true},
        {"the lock screen's own box", true, false, 1, 1, false},
    };
    qtui::QtDialogs dialogs;
    platform::Dialogs* const before = platform::setDialogs(&dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog lockScreen;
        Answerer answerer(lockScreen);
        std::optional<MsgResult> answer;
        bool ended = false, waitedUnshown = false;
        // In the lock screen's loop: the box is asked (by a timer of the locked session, or by the
        // lock screen), and the unlock comes, posted before the box is asked.
        QTimer::singleShot(0, &lockScreen, [&] {
            if (!c.own) {
                QTimer::singleShot(0, &lockScreen, [&] {
                    waitedUnshown = answerer.shown == 0;
                    if (c.anotherUser) platform::endSession();
                    lockScreen.accept();
                });
            }
            try {
                std::optional<platform::LockScreenOwn> own;
                if (c.own) own.emplace();
                answer = platform::msgBox(QStringLiteral("The patient's age will be updated to 56."), MsgButtons::OK,
                                          MsgIcon::Information);
            } catch (const platform::SessionEnded&) {
                ended = true;
            }
            if (c.own) lockScreen.accept();
        });
        platform::showModalAcrossSessions(&lockScreen);
        EXPECT_FALSE(lockScreen.isVisible());
        EXPECT_EQ(answerer.shown, c.shown);
        EXPECT_EQ(answerer.shownOverTheLock, c.shownOverTheLock);
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(answer.has_value(), !c.ended);
        if (!c.own) {
            EXPECT_TRUE(waitedUnshown);
        }
    }
    platform::setDialogs(before);
}

}  // namespace
