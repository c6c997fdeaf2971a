// The keyboard as X gives it with no window manager: a window of the menus that the main window
// shows without a modal loop (In-Patient Census, Ctrl+J) hands the keyboard back to the main window
// as it goes, whichever way it is closed, so that the main window's keys work at once, without a
// click on it first. Nothing else would: no window manager gives the keyboard to the window beneath.
#include "lab/cash/frmVerification.h"
#include "lab/patients/frmInPatientCensus.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/no_window_manager.h"

#include <QApplication>

namespace unlocktest {
namespace {

class KeyboardBack : public UnlockOnDemoRows {
protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        signIn(admin);
    }
};

TEST_F(KeyboardBack, InPatientCensusClosedAnyWayGivesTheKeyboardBackToTheMainWindow) {
    enum class Road { AltC, Esc, OkThenF9 };
    struct Row {
        const char* name;
        Road road;
    } rows[] = {
        {"Alt+C, Yes", Road::AltC},
        {"Esc, Yes", Road::Esc},
        {"Alt+O, F9 in the census's viewer, Yes", Road::OkThenF9},
    };
    const support::NoWindowManager bareX;
    lab::frmInPatientCensus& census = lab::frmInPatientCensus::instance();
    // The census's report, shown as it is read: F9 leaves it.
    int viewers = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) {
        ++viewers;
        support::NoWindowManager::pressAtKeyboard(Qt::Key_F9);
    });
    // Ctrl+F's window, left by its Cancel.
    int verifications = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmVerification"), [&](QWidget* w) {
        ++verifications;
        platform.dialogs().answer(platform::MsgResult::Yes);  // "Are you sure you want to exit?"
        static_cast<lab::frmVerification*>(w)->cmdView_Click(1);
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The user works in the main window: it has the keyboard.
        support::NoWindowManager::click(main);
        support::NoWindowManager::pressAtKeyboard(Qt::Key_J, Qt::ControlModifier);
        // What the window system had for the program, handed on.
        QCoreApplication::processEvents();
        ASSERT_TRUE(census.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &census);
        platform.dialogs().answer(platform::MsgResult::Yes);  // "Are you sure you want to exit?"
        switch (row.road) {
        case Road::AltC: support::NoWindowManager::pressAtKeyboard(Qt::Key_C, Qt::AltModifier); break;
        case Road::Esc: support::NoWindowManager::pressAtKeyboard(Qt::Key_Escape); break;
        case Road::OkThenF9: support::NoWindowManager::pressAtKeyboard(Qt::Key_O, Qt::AltModifier); break;
        }
        EXPECT_FALSE(census.isVisible());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Are you sure you want to exit?"));
        EXPECT_EQ(viewers, row.road == Road::OkThenF9 ? 1 : 0);
        viewers = 0;
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), main);
        // The main window's key, typed next, opens what it opens there.
        verifications = 0;
        support::NoWindowManager::pressAtKeyboard(Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(verifications, 1);
    }
}

}  // namespace
}  // namespace unlocktest
