// The main window's keys: each key, the user's letters and the prompt's answer, and what opens or
// what is said.
#include "shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QWindow>

// The window system's delivery of a key to a window: the shortcut check first, then the key.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace shelltest {
namespace {

class KeysTest : public ShellTest {
protected:
    QAction* byKey(frmLABMain& w, const QKeySequence& key) {
        for (QAction* a : w.findChildren<QAction*>())
            if (a->shortcuts().contains(key)) return a;
        return nullptr;
    }
};

TEST_F(KeysTest, EachKeyOpensItsWindowBehindItsLettersOrPrompt) {
    conn = support::demoDatabase();
    auto user = signIn({});
    registerEverything();
    for (const char* name : {"frmRequestNumEntry", "frmDischargeNotice", "frmChargeSlipVerification"})
        registerFakeWindow(QString::fromLatin1(name));
    frmLABMain& w = loadMain();
    struct Case {
        QKeySequence key;
        const char* letters;
        int prompt;  // -1 none asked, 0 refused, 1 passed
        const char* right;
        const char* opens;     // a registered window or action, or a window class shown modally
        const char* message;   // what is said instead
    } cases[] = {
        {QKeySequence(Qt::Key_F4), "A", -1, "", "frmInpatientRequestEntry", ""},
        {QKeySequence(Qt::Key_F4), "", -1, "", "", ""},
        {QKeySequence(Qt::Key_F1), "", -1, "", "frmChargeSlipVerification", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F3), "", 1, "7", "lab::frmAddLabUser", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F3), "", 0, "7", "", "Access denied!"},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), "", 1, "5", "frmRequestNumEntry", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2), "", 1, "1", "frmRequestNumEntry", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2), "", 0, "1", "", "Access denied!"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12), "", -1, "", "frmDischargeNotice", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F5), "", -1, "", "lab::frmAutoLock", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F5), "", -1, "", "lab::frmAutoLock", ""},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12), "", -1, "", "frmDischargeNotice", ""},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), "", -1, "", "", "Not available yet: Worklist."},
    };
    for (const Case& c : cases) {
        const QString key = c.key.toString();
        SCOPED_TRACE(key.toStdString());
        user->letters.clear();
        for (const char* l = c.letters; *l; ++l) user->letters << QString(QLatin1Char(*l));
        rights->asked.clear();
        rights->answers.clear();
        if (c.prompt >= 0) rights->answers = {c.prompt == 1};
        opened.clear();
        platform.dialogs().clearMessages();
        const QString opens = QString::fromLatin1(c.opens);
        const int modalBefore = platform.dialogs().modalCount(opens);
        QAction* action = byKey(w, c.key);
        ASSERT_TRUE(action);
        action->trigger();
        if (c.prompt >= 0) {
            ASSERT_EQ(rights->asked.size(), 1u);
            EXPECT_EQ(rights->asked[0].right, QString::fromLatin1(c.right));
        }
        if (opens.startsWith(QLatin1String("lab::"))) {
            EXPECT_EQ(platform.dialogs().modalCount(opens), modalBefore + 1);
        } else if (!opens.isEmpty()) {
            EXPECT_EQ(opened, QStringList{opens});
        } else {
            EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
        }
        if (*c.message) {
            EXPECT_TRUE(platform.dialogs().shown(QString::fromLatin1(c.message)));
        }
    }
    EXPECT_TRUE(w.tmrNotice->isActive());  // the notice poll is on again once the notice list has closed
}

// A key as the keyboard gives it: the modifiers go down one by one, the key goes down and up, and the
// modifiers come up again.
void pressKey(QWindow* window, int key, Qt::KeyboardModifiers mods) {
    const std::pair<Qt::KeyboardModifier, int> order[] = {
        {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}, {Qt::ShiftModifier, Qt::Key_Shift}};
    Qt::KeyboardModifiers held;
    for (const auto& [mod, code] : order)
        if (mods & mod) qt_handleKeyEvent(window, QEvent::KeyPress, code, held |= mod);
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z && mods == Qt::NoModifier ? QString(QChar(key).toLower()) : QString();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
    for (auto it = std::rbegin(order); it != std::rend(order); ++it)
        if (mods & it->first) qt_handleKeyEvent(window, QEvent::KeyRelease, it->second, held &= ~it->first);
}

// Keys pressed in the window as the keyboard sends them: F2 acts only with Ctrl, Alt and Shift all
// held; F3, F5 and F12 with Ctrl and Alt, Shift or not; with fewer modifiers the window does nothing
// with them (another item may have the key). Every key, whatever it did, sets the last activity to
// the server's time, the keys that run an item included.
TEST_F(KeysTest, WindowKeysNeedTheirModifiersAndEveryKeyResetsTheIdleTime) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabSetUp"),
                       {{QStringLiteral("AutoLock"), 1}, {QStringLiteral("AutoLockTime"), QStringLiteral("15")}});
    signIn({});
    frmLABMain& w = frmLABMain::instance();
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    ASSERT_TRUE(w.tmrIdle->isActive());
    QStringList ran;
    for (QAction* a : w.findChildren<QAction*>())
        QObject::connect(a, &QAction::triggered, &w, [&ran, a] { ran << a->objectName(); });

    using M = Qt::KeyboardModifier;
    const Qt::KeyboardModifiers CA = M::ControlModifier | M::AltModifier, CAS = CA | M::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* runs;  // the item or key of the window that runs; empty: none
    } cases[] = {
        {Qt::Key_F2, CAS, "mnuKeyDeleteResult"},
        {Qt::Key_F2, CA, ""},
        {Qt::Key_F2, M::ControlModifier | M::ShiftModifier, ""},
        {Qt::Key_F2, M::AltModifier | M::ShiftModifier, ""},
        {Qt::Key_F3, CA, "mnuKeyUserRights"},
        {Qt::Key_F3, CAS, "mnuKeyUserRights"},
        {Qt::Key_F3, M::AltModifier, ""},
        {Qt::Key_F3, M::ControlModifier, "mRep_ListAssessment"},  // a menu item's key, not the window's
        {Qt::Key_F5, CA, "mnuAutoLockSettings"},
        {Qt::Key_F5, CAS, "mnuAutoLockSettings"},
        {Qt::Key_F5, M::AltModifier | M::ShiftModifier, ""},
        {Qt::Key_F12, CA, "mnuKeyDischargeNotices"},
        {Qt::Key_F12, CAS, "mnuKeyDischargeNotices"},
        {Qt::Key_F12, M::AltModifier, ""},
        {Qt::Key_F12, M::ControlModifier | M::ShiftModifier, "mnuWorklist"},
        {Qt::Key_A, M::ControlModifier, "mnuAbout"},  // an item that does nothing
        {Qt::Key_F4, M::NoModifier, "mDER_InPatients"},  // no letters: opens nothing
        {Qt::Key_X, M::NoModifier, ""},
        {Qt::Key_Escape, M::NoModifier, "mnuEscape"},  // the exit question, answered No
    };
    int minute = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.mods, Qt::Key(c.key))).toString().toStdString());
        ran.clear();
        const QDateTime now = support::fixedNow().addSecs(60 * ++minute);
        conn->setClock(now);
        if (c.key == Qt::Key_Escape) platform.dialogs().answer(platform::MsgResult::No);
        pressKey(w.windowHandle(), c.key, c.mods);
        EXPECT_EQ(ran, *c.runs ? QStringList{QString::fromLatin1(c.runs)} : QStringList());
        EXPECT_EQ(w.mdteLastActivity, now);
    }
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(w.isVisible());
    // The window's keys did what they do: F2 and F3 asked their prompts (refused), the others none.
    ASSERT_EQ(rights->asked.size(), 3u);
    EXPECT_EQ(rights->asked[0].right, QStringLiteral("1"));
    EXPECT_EQ(rights->asked[1].right, QStringLiteral("7"));
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmAutoLock")), 2);
    QApplication::setActiveWindow(nullptr);
    w.hide();
}

}  // namespace
}  // namespace shelltest
