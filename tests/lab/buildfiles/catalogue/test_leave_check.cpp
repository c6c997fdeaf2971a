// The check a build file runs when the user leaves a box (Tab or a click elsewhere): a check whose
// message another user's unlock closed ends there, never in Qt's own frames, and the next leaving of
// the box checks again (the window is the same one the next time it opens).
#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "tests/support/keyboard.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/menu_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

TEST(LeaveCheck, ACheckWhoseMessageAnUnlockClosedChecksAgainAtTheNextLeaving) {
    support::PlatformScope platform;
    QWidget window;
    auto* medicareType = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(medicareType);
    layout->addWidget(next);
    int checks = 0;
    buildfile::ValidateOnLeave(medicareType, {}, [&] {
        ++checks;
        platform::msgBox(QStringLiteral("Medicare type is not valid."));
        return false;
    });
    // Another user unlocks under the first message only.
    platform.dialogs().whileShown = [&](const support::RecordedMessage&) {
        if (checks == 1) platform::endSession();
    };
    support::showAsMenuWindow(window);
    for (int leaving = 1; leaving <= 2; ++leaving) {
        SCOPED_TRACE(leaving);
        medicareType->setFocus();
        support::pressKey(&window, Qt::Key_Tab);
        EXPECT_EQ(checks, leaving);
        QApplication::processEvents();  // the failed check gives the box the keyboard back
    }
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList({QStringLiteral("Medicare type is not valid."), QStringLiteral("Medicare type is not valid.")}));
}

}  // namespace
