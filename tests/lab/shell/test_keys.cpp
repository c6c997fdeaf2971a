// The main window's keys: each key, the user's letters and the prompt's answer, and what opens or
// what is said.
#include "shell_fixture.h"

#include <QAction>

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
        shell::registerWindowFactory(QString::fromLatin1(name), [this, name] {
            opened << QString::fromLatin1(name);
            static QMap<QString, QPointer<FakeWindow>> windows;
            auto& w = windows[QString::fromLatin1(name)];
            if (!w) w = new FakeWindow;
            return static_cast<QWidget*>(w.data());
        });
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
    EXPECT_FALSE(w.tmrNotice->isActive());  // the notice list switches it on again when it closes
}

}  // namespace
}  // namespace shelltest
