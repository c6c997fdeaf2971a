// Auto lock Settings: the idle time box puts "0" back when it is left holding no number. Update
// pressed while the box still has the keyboard (its access key, Enter on the window's default
// button, a click) runs that check first: no text that is no number is ever kept, the box's message
// comes first, and the press that followed it is not taken as Update.
#include "tests/lab/shell/shell_fixture.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace shelltest {
namespace {

// The three ways Update is pressed while the idle-time box has the keyboard.
struct Press {
    const char* name;
    std::function<void(frmAutoLock&)> press;
};
const Press presses[] = {
    {"Alt+U", [](frmAutoLock& f) { support::pressKey(&f, Qt::Key_U, Qt::AltModifier); }},
    {"Enter", [](frmAutoLock& f) { support::pressKey(&f, Qt::Key_Return); }},
    {"a click", [](frmAutoLock& f) { support::clickOnScreen(f.cmdUpdate); }},
};

TEST_F(ShellTest, AutoLockUpdateFromTheIdleTimeChecksItFirstHoweverItIsPressed) {
    for (const Press& c : presses) {
        SCOPED_TRACE(c.name);
        platform.registry().saveSetting("Talvor Laboratory", "SetIdleTime", "SetTime", "20");
        platform.dialogs().clearMessages();
        QString boxAfter;
        bool boxHasKeyboard = false;
        platform.dialogs().onModal(QStringLiteral("lab::frmAutoLock"), [&](QWidget* window) {
            auto& f = *qobject_cast<frmAutoLock*>(window);
            QApplication::setActiveWindow(&f);
            f.txtIdleTime->setFocus();
            f.txtIdleTime->selectAll();
            support::typeKeys(&f, QStringLiteral("abc"));
            c.press(f);
            boxAfter = f.txtIdleTime->text();
            boxHasKeyboard = f.txtIdleTime->hasFocus();
            f.cmdCancel->click();
        });
        platform::showModal(&frmAutoLock::instance());
        QApplication::setActiveWindow(nullptr);
        EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Cannot Accept Non-Numeric Values"});
        EXPECT_EQ(boxAfter, "0");
        EXPECT_TRUE(boxHasKeyboard);
        // The press that met the refusal updates nothing: the setting stays as it was.
        EXPECT_EQ(platform.registry().getSetting("Talvor Laboratory", "SetIdleTime", "SetTime"), "20");
    }
}

// A number typed is kept by the same presses, at once.
TEST_F(ShellTest, AutoLockUpdateFromTheIdleTimeKeepsANumberAtOnePress) {
    int minutes = 30;
    for (const Press& c : presses) {
        SCOPED_TRACE(c.name);
        const QString typed = QString::number(++minutes);
        platform.dialogs().onModal(QStringLiteral("lab::frmAutoLock"), [&](QWidget* window) {
            auto& f = *qobject_cast<frmAutoLock*>(window);
            QApplication::setActiveWindow(&f);
            f.txtIdleTime->setFocus();
            f.txtIdleTime->selectAll();
            support::typeKeys(&f, typed);
            c.press(f);
            f.cmdCancel->click();
        });
        platform::showModal(&frmAutoLock::instance());
        QApplication::setActiveWindow(nullptr);
        EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('|').toStdString();
        EXPECT_EQ(platform.registry().getSetting("Talvor Laboratory", "SetIdleTime", "SetTime"), typed);
    }
}

}  // namespace
}  // namespace shelltest
