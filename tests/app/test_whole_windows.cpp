// Every window of the program, opened on the demo hospital at 1280x900 as a user first meets it
// (with rows in it where it has a list), shows what it holds whole: each shown column of a list or
// grid is as wide as its heading and its values and lies inside the list's view, each label and box
// holds its text, each button and tab is on the screen and uncovered, and the window lies inside the
// screen. A window added to the registry later is held to the same.
#include "app/windows.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "tests/app/whole_windows.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QScreen>

namespace {

// The test program's screen is the one the windows are checked on, set before the application
// starts (the offscreen platform takes it from its configuration file).
const bool kScreenSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LAB_SOURCE_DIR "/tests/app/screen_1280x900.json");
    return true;
}();

class WholeWindows : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        app::registerLaboratoryWindows();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        shell::clearWindowRegistry();
        shell::clearActionRegistry();
        EntryTest::TearDown();
    }
};

TEST_F(WholeWindows, TheTestScreenIsTheLaboratorysScreen) {
    ASSERT_TRUE(kScreenSet);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 900));
}

// What a user does first in a window that opens empty, so that its lists show rows: a window on the
// charge-slip panel loads the first demo slip it accepts.
bool loadADemoSlip(QWidget* window, localdb::LocalConnection& conn) {
    auto* panel = window->findChild<lab::corrections::ChargeSlipPanel*>();
    if (!panel) return false;
    platform::Recordset slips = conn.queryNative(QStringLiteral(
        "SELECT RefNum FROM Laboratory.tbLabMaster GROUP BY RefNum HAVING count(*) >= 2 ORDER BY RefNum LIMIT 40"));
    for (slips.moveFirst(); !slips.eof() && panel->DataRows() == 0; slips.moveNext()) {
        panel->txtCSNum->setText(slips.text(0));
        modGlobal::RunTrapped([&] { panel->SearchAndLoad(); });
    }
    return panel->DataRows() > 0;
}

TEST_F(WholeWindows, EveryRegisteredWindowShowsWhatItHoldsWholeOnTheScreen) {
    wholewindows::Inspector inspector;
    QStringList withSlip;
    platform.dialogs().onAnyOtherModal([&](QWidget* w) {
        inspector.inspect(w);
        if (loadADemoSlip(w, *conn)) {
            withSlip << QString::fromLatin1(w->metaObject()->className());
            inspector.inspect(w);
        }
    });
    for (const QString& name : shell::registeredWindows()) {
        QWidget* window = shell::windowInstance(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        modGlobal::RunTrapped([&] { platform::showModal(window); });
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    EXPECT_GE(withSlip.size(), 2) << withSlip.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(inspector.faults().isEmpty()) << inspector.faults().join(QLatin1Char('\n')).toStdString();
}

}  // namespace

namespace {

// The lists and report launchers of the main window: every window they show on the way, each as it
// first comes up.
TEST_F(WholeWindows, EveryWindowTheMainWindowsActionsShowIsWholeOnTheScreen) {
    wholewindows::Inspector inspector;
    platform.dialogs().onAnyOtherModal([&](QWidget* w) { inspector.inspect(w); });
    for (const QString& name : shell::registeredActions()) {
        modGlobal::RunTrapped([&] { shell::runAction(name); });
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }
    EXPECT_GT(inspector.inspected().size(), 10);
    EXPECT_TRUE(inspector.faults().isEmpty()) << inspector.faults().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
