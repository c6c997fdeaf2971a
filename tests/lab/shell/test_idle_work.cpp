// The idle lock and work running apart: a print-out read that lasts past the idle time holds the
// user's input (never seen as activity) while its caller waits for it, so the lock waits for the work
// instead of opening a stand-by window the work could not end under.
#include "shell_fixture.h"

#include "backends/reporting/ReportEngine.h"
#include "lab/shared/reportout.h"
#include "platform/reporting.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace shelltest;

namespace {

// A search through 300^4 pairings of tbSlow's rows that finds nothing and would take hours.
const char* kSlowReport = R"json({"title": "Slow Report", "database": "Laboratory",
  "data": {"sql": "select a.n as N from {db}..tbSlow a, {db}..tbSlow b, {db}..tbSlow c, {db}..tbSlow d where a.n * b.n * c.n * d.n < 0"},
  "columns": [{"field": "N", "heading": "Number", "width": 90}]})json";

TEST_F(ShellTest, TheIdleLockWaitsForAPrintOutReadApartAndComesAfterIt) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Reports")));
    QFile definition(QDir(program.path()).filePath(QStringLiteral("Reports/Slow.json")));
    ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
    definition.write(kSlowReport);
    definition.close();
    platform.environment().setProgramFolder(program.path());
    conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbSlow (n int)"));
    conn->execNative(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300) "
                                    "INSERT INTO Laboratory.tbSlow (n) SELECT i FROM k"));
    conn->setCommandTimeout(30);
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabSetUp"),
                       {{QStringLiteral("AutoLock"), 1}, {QStringLiteral("AutoLockTime"), QStringLiteral("1")}});
    conn->setClock(support::fixedNow());
    signIn({"A"});
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    frmLABMain& w = loadMain();
    ASSERT_TRUE(w.tmrIdle->isActive());
    int unlocks = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
        static_cast<frmStandBy*>(window)->cmdOK_Click();
        unlocks += window->isVisible() ? 0 : 1;
    });

    // The save's print-out is read; meanwhile the idle time passes and the idle check comes, twice.
    ASSERT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    bool reading = false;
    int standBysWhileReading = -1;
    QTimer check;
    int checks = 0;
    QObject::connect(&check, &QTimer::timeout, [&] {
        reading = modGlobal::WorkRunningApart();
        conn->setClock(support::fixedNow().addSecs(5 * 60));
        w.tmrIdle_Timer();
        if (++checks < 2) return;
        // The read ends: its user stops it, once its window shows, after a moment.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QLatin1String("ReportWork") || !top->isVisible()) continue;
            check.stop();
            standBysWhileReading = platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy"));
            top->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"))->click();
        }
    });
    check.start(10);
    EXPECT_THROW(modGlobal::ReadCurrentReport(), platform::ReportCancelled);
    EXPECT_TRUE(reading);
    EXPECT_EQ(standBysWhileReading, 0);
    EXPECT_TRUE(w.tmrIdle->isActive());

    // The next check after the read locks, and the stand-by window takes its answer.
    w.tmrIdle_Timer();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 1);
    EXPECT_EQ(unlocks, 1);
    // The program answers.
    bool answered = false;
    QMetaObject::invokeMethod(qApp, [&] { answered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered);
}

}  // namespace

namespace {

// After every unlock the idle lock counts again at once, whatever was left open in front: the user
// who locked and unlocked over his own window keeps it, another user's unlock closes it; either way
// the next idle minute locks the workstation again, by the idle check's own timer.
TEST_F(ShellTest, TheIdleLockCountsAgainAfterEveryUnlockWhateverIsOpen) {
    for (const bool sameUser : {true, false}) {
        SCOPED_TRACE(sameUser ? "the same user unlocks" : "another user unlocks");
        support::insertRow(conn, QStringLiteral("Laboratory.tbLabSetUp"),
                           {{QStringLiteral("AutoLock"), 1}, {QStringLiteral("AutoLockTime"), QStringLiteral("1")}});
        conn->setClock(support::fixedNow());
        auto first = signIn({"A"});
        frmLABMain& w = loadMain();
        ASSERT_TRUE(w.tmrIdle->isActive());
        auto next = first;
        if (!sameUser) {
            next = std::make_shared<FakeUser>();
            next->code = QStringLiteral("RC01");
            next->letters = {"A"};
            next->connection = conn;
        }
        int standBys = 0;
        platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
            ++standBys;
            factory->users = {next};
            static_cast<frmStandBy*>(window)->cmdOK_Click();
        });

        QDialog working;
        working.setWindowTitle(QStringLiteral("Export Report"));
        bool activeAfterUnlock = false, openAtTheSecondLock = !sameUser;
        platform.dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget* shown) {
            // Two idle minutes in front of the window: the idle check locks.
            conn->setClock(support::fixedNow().addSecs(2 * 60));
            w.tmrIdle_Timer();
            ASSERT_EQ(standBys, 1);
            activeAfterUnlock = w.tmrIdle->isActive();
            // What the unlock left to the event loop (an activation of the main window) runs now.
            QCoreApplication::processEvents();
            // A key typed at the unlock is activity; half a minute later nothing locks.
            support::pressKey(shown->isVisible() ? shown : static_cast<QWidget*>(&w), Qt::Key_A);
            conn->setClock(support::fixedNow().addSecs(2 * 60 + 30));
            w.tmrIdle_Timer();
            EXPECT_EQ(standBys, 1);
            EXPECT_EQ(shown->isVisible(), sameUser);
            // Past the idle minute again, the window still in front: the check's own timer locks
            // the workstation a second time.
            conn->setClock(support::fixedNow().addSecs(5 * 60));
            w.tmrIdle->setInterval(1);
            QDeadlineTimer deadline(10000);
            while (standBys < 2 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            openAtTheSecondLock = shown->isVisible();
        });
        const bool wentOn = support::runAsEvent([&] { platform::showModal(&working); });
        EXPECT_EQ(wentOn, sameUser);
        EXPECT_TRUE(activeAfterUnlock);
        EXPECT_EQ(standBys, 2);
        EXPECT_EQ(openAtTheSecondLock, sameUser);
        w.tmrIdle->stop();
        platform.dialogs().clearModalHandler(QStringLiteral("QDialog"));
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabSetUp"));
    }
}

}  // namespace
