// The main window's load and activation against stand-in rows, the workstation switches, the exit
// question, the idle lock with a fixed clock, lock and unlock, and the layout at 1024 x 768.
#include "shell_fixture.h"

#include "lab/shared/guardedwindows.h"
#include "lab/shared/modGlobal.h"
#include "tests/support/scripted_connection.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QDialog>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

void addLogin(const std::shared_ptr<localdb::LocalConnection>& conn, const QString& user, const QString& reception,
              int walkIn) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabUserLogin"),
                       {{QStringLiteral("WindowsUser"), user},
                        {QStringLiteral("Reception"), reception},
                        {QStringLiteral("AllowWalkIn"), walkIn}});
}

void addSetup(const std::shared_ptr<localdb::LocalConnection>& conn, bool autoLock, const QString& minutes) {
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabSetUp"),
                       {{QStringLiteral("AutoLock"), autoLock ? 1 : 0}, {QStringLiteral("AutoLockTime"), minutes}});
}

// How often the activation asked for the workstation's log-in row.
int loginQueries(const std::shared_ptr<localdb::LocalConnection>& conn) {
    return int(support::loggedCalls(conn, QStringLiteral("Lab_GetUserLogin")).size());
}

// A mouse movement with no button held, as the window system sends it to `target`.
void moveOver(QWidget* target) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

}  // namespace

TEST_F(ShellTest, ActivationReadsTheWindowsUsersLogInRow) {
    struct Case {
        const char* reception;  // nullptr: no log-in row
        QString dept;
        bool bloodBank;
        bool wardPolls;  // in-patient, ER and out-patient polls still on
        bool walkIn;
    };
    const Case cases[] = {
        {"Y", "LB", false, true, true},
        {"N", "LB", false, false, false},
        {"B", "BBK", true, true, true},
        {nullptr, "", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reception ? c.reception : "no row");
        lab::releaseWindow<frmLABMain>();
        lab::resetGlobals();
        lab::G().components = factory;
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabUserLogin"));
        if (c.reception) addLogin(conn, QStringLiteral("labuser"), QString::fromLatin1(c.reception), c.walkIn ? 1 : 0);
        signIn({"A"});
        frmLABMain& w = loadMain();
        auto& g = lab::G();
        EXPECT_EQ(g.gstrWindowsUser, QStringLiteral("labuser"));
        EXPECT_EQ(support::loggedCalls(conn, QStringLiteral("Lab_GetUserLogin")).back().params,
                  QVariantList{QStringLiteral("labuser")});
        EXPECT_EQ(g.gstrDeptCode, c.dept);
        EXPECT_EQ(w.mblnBloodBank, c.bloodBank);
        EXPECT_EQ(g.gblnAllowWalkIn, c.walkIn);
        EXPECT_EQ(w.tmrComm->isActive(), c.wardPolls);
        EXPECT_EQ(w.tmrCommER->isActive(), c.wardPolls);
        EXPECT_EQ(w.tmrCommOPD->isActive(), c.wardPolls);
        EXPECT_TRUE(w.tmrCommPackage->isActive());  // the package poll goes on for every row
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Visual Talvor - Laboratory Department"));
        EXPECT_EQ(w.sBarPanels[0]->text(), QStringLiteral("TSV   F3 - Print/View Patient's Info"));
        EXPECT_EQ(w.sBarPanels[3]->text(), QStringLiteral("LABSERVER"));
    }
}

TEST_F(ShellTest, WorkstationSwitchesHaveTheirDefaultsAndOnRules) {
    struct Case {
        QString value;  // empty: never saved
        bool notifyOn;  // Agent / NotifyRequest / NotifyCashCom
        bool entryOn;   // IPDRequest / OPDRequest / CashAssessment
    };
    const Case cases[] = {{"1", true, true}, {"01", true, false}, {"0", false, false}, {"1.0", true, false}, {"x", false, false}};
    auto& reg = platform.registry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        for (const char* key : {"Agent", "NotifyRequest", "NotifyCashCom", "IPDRequest", "OPDRequest", "CashAssessment"})
            reg.saveSetting("LABORATORY", "Settings", key, c.value);
        shell::ReadNoticeSwitches();
        shell::ReadEntrySwitches();
        const auto& g = shell::workstation();
        EXPECT_EQ(g.gblnAgentOn, c.notifyOn);
        EXPECT_EQ(g.gblnNotifyRequest, c.notifyOn);
        EXPECT_EQ(g.gblnNotifyCashCom, c.notifyOn);
        EXPECT_EQ(g.gblnIPDRequest, c.entryOn);
        EXPECT_EQ(g.gblnOPDRequest, c.entryOn);
        EXPECT_EQ(g.gblnCashAssessment, c.entryOn);
    }
    // A workstation that never saved them: polling and all entries, no agent, no cash polling.
    reg.clear();
    shell::ReadNoticeSwitches();
    shell::ReadEntrySwitches();
    const auto& g = shell::workstation();
    EXPECT_FALSE(g.gblnAgentOn);
    EXPECT_TRUE(g.gblnNotifyRequest);
    EXPECT_FALSE(g.gblnNotifyCashCom);
    EXPECT_TRUE(g.gblnIPDRequest && g.gblnOPDRequest && g.gblnCashAssessment);
    // They live in the shell, and a reset of the shared state puts them back too.
    lab::resetGlobals();
    EXPECT_FALSE(g.gblnNotifyRequest || g.gblnIPDRequest || g.gblnOPDRequest || g.gblnCashAssessment);
}

TEST_F(ShellTest, LoadSwitchesThePollsAndTheEntryItems) {
    auto& reg = platform.registry();
    reg.saveSetting("LABORATORY", "Settings", "NotifyRequest", "0");
    reg.saveSetting("LABORATORY", "Settings", "NotifyCashCom", "1");
    reg.saveSetting("LABORATORY", "Settings", "IPDRequest", "0");
    signIn({"F"});
    frmLABMain& w = loadMain(false);
    EXPECT_FALSE(w.tmrComm->isActive());
    EXPECT_FALSE(w.tmrCommPackage->isActive());
    EXPECT_TRUE(w.tmrNotifyCashCom->isActive());
    EXPECT_TRUE(w.tmrNotice->isActive());
    EXPECT_FALSE(w.mDER_InPatients->isEnabled());
    EXPECT_FALSE(w.mDER_Package->isEnabled());
    EXPECT_TRUE(w.mDER_Charge->isEnabled());
    EXPECT_TRUE(lab::G().gblnClerk);
    EXPECT_FALSE(w.mblnBonziLoaded);  // the agent is off
    EXPECT_EQ(w.mintMenuMode, 0);
    EXPECT_EQ(w.mintHighlighted, -1);
}

TEST_F(ShellTest, SayingOfTheDayAndAnnouncement) {
    support::insertRow(conn, QStringLiteral("Build_File.tbCosaying"),
                       {{QStringLiteral("mday"), QStringLiteral("12/07")},
                        {QStringLiteral("saying"), QString::fromUtf8("A merry heart\rdoeth good\xc3\xac")},
                        {QStringLiteral("verse"), QString::fromUtf8("Proverbs\xc3\xac 17:22")}});
    signIn({"A"});
    frmLABMain& w = loadMain();
    EXPECT_FALSE(w.lblSaying->isHidden());
    EXPECT_EQ(w.lblSaying->text(), QStringLiteral("A merry heart doeth good"));
    EXPECT_EQ(w.lblVerse->text(), QStringLiteral("Proverbs 17:22"));
    const QString text = w.lblTmpAnnounce->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Signed in as Teodoro S. Villaran.") + QString(50, ' ')));
    EXPECT_EQ(text.size(), 400);

    // The marquee grows the text into the band, then rotates it one character per tick (the user
    // moves the mouse meanwhile: a turn without input ends at rest).
    w.mintMarqueePos = 0;
    w.mblnMarqueeRotating = false;
    for (int i = 0; i < 400; ++i) w.tmrMarquee_Timer();
    moveOver(w.imgImage1);
    EXPECT_EQ(w.lblAnnounce->text(), text.right(399));
    w.tmrMarquee_Timer();
    EXPECT_TRUE(w.mblnMarqueeRotating);
    EXPECT_EQ(w.lblAnnounce->text(), text.right(1) + text.left(399));
}

TEST_F(ShellTest, ExitAsksAndOnlyYesEndsTheProgram) {
    signIn({"A"});
    frmLABMain& w = loadMain();
    conn->clearCommandLog();

    platform.dialogs().answer(platform::MsgResult::No);
    EXPECT_FALSE(w.Form_QueryUnload());
    const auto question = platform.dialogs().lastMessage();
    EXPECT_EQ(question.prompt, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_EQ(question.title, QStringLiteral("Message"));
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(question.icon, platform::MsgIcon::Question);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_TRUE(conn->commandLog().isEmpty());
    EXPECT_EQ(programEnds, 0);
    EXPECT_NE(lab::G().gobjCurrentUser, nullptr);

    platform.dialogs().answer(platform::MsgResult::Yes);
    EXPECT_TRUE(w.Form_QueryUnload());
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("EXITED LAB MODULE")});
    EXPECT_EQ(auditEmployees(), QStringList{QStringLiteral("MT01")});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(lab::G().gobjCurrentUser, nullptr);
    EXPECT_EQ(lab::G().gobjCodeSearch, nullptr);
    EXPECT_FALSE(w.tmrMarquee->isActive());
}

// The user closes the main window and answers the question: No keeps everything as it was; Yes ends
// the program with its audit line and no other box, although the question's closing activates the
// main window once more after the user was let go of.
TEST_F(ShellTest, TheExitEndsOnItsQuestionAloneWhateverTheWindowSystemActivatesAfterIt) {
    signIn({"A"});
    frmLABMain& w = frmLABMain::instance();
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    support::ScriptedDialogs& boxes = platform.dialogs();
    boxes.boxesTakeActivation = true;
    const int before = loginQueries(conn);

    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(w.close());
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(loginQueries(conn), before + 1);  // the activation after the question, for the same user
    EXPECT_EQ(programEnds, 0);

    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(w.close());
    QApplication::processEvents();
    EXPECT_EQ(boxes.prompts().join(QLatin1Char('|')).toStdString(),
              "Are you sure you want to exit?|Are you sure you want to exit?");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("EXITED LAB MODULE")});
    EXPECT_EQ(loginQueries(conn), before + 1);  // no activation after the exit
    QApplication::setActiveWindow(nullptr);
}

TEST(ElapseTimerTest, DisplayModes) {
    struct Case {
        qint64 seconds;
        long mode;
        const char* text;
    };
    const Case cases[] = {
        {7, 1, "07"},     {127, 1, "07"},           {300, 2, "5"},          {4500, 2, "75"},
        {3600, 2, "00"},  {3660, 2, "61"},          {3599, 2, "59"},        {7300, 3, "2"},
        {7, 4, "07"},     {307, 4, "5 min 07"},     {3907, 4, "1 hr 5 min 07"}, {10, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(shell::ElapseTimer::Format(c.seconds, c.mode), QString::fromLatin1(c.text));
    }
}

TEST_F(ShellTest, IdleLockComesAfterTheConfiguredMinutesOnly) {
    struct Case {
        QString limit;
        int idleMinutes;
        bool locks;
    };
    const Case cases[] = {{"15", 2, false}, {"15", 14, false}, {"15", 15, true},
                          {"60", 60, false},  // sixty minutes read "00"
                          {"60", 61, true},   {"abc", 500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 after %2").arg(c.limit).arg(c.idleMinutes).toStdString());
        lab::releaseWindow<frmLABMain>();
        lab::releaseWindow<frmStandBy>();
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabSetUp"));
        addSetup(conn, true, c.limit);
        conn->setClock(support::fixedNow());
        signIn({"A"});
        frmLABMain& w = loadMain();
        EXPECT_TRUE(w.tmrIdle->isActive());
        const int before = platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy"));
        conn->setClock(support::fixedNow().addSecs(c.idleMinutes * 60));
        w.tmrIdle_Timer();
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")) - before, c.locks ? 1 : 0);
        // Once the stand-by has gone, the idle check counts again.
        EXPECT_TRUE(w.tmrIdle->isActive());
    }
}

// Input to any window of the program holds the idle lock off; another window of the program left
// in front (a dialog) does not: idle time counts across them all, and the stand-by window then
// covers them.
TEST_F(ShellTest, InputAnywhereHoldsTheIdleLockOffAndAnotherWindowInFrontDoesNot) {
    addSetup(conn, true, QStringLiteral("15"));
    signIn({"A"});
    frmLABMain& w = loadMain();
    conn->setClock(support::fixedNow().addSecs(14 * 60));
    w.UserActivity();  // what the application-wide input filter calls
    conn->setClock(support::fixedNow().addSecs(28 * 60));
    w.tmrIdle_Timer();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 0);

    QDialog left;  // a dialog of the program left open in front
    left.show();
    w.Form_Deactivate();
    EXPECT_TRUE(w.tmrIdle->isActive());
    bool covered = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
        auto* standBy = static_cast<frmStandBy*>(window);
        QWidget* curtain = standBy->curtain();
        ASSERT_NE(curtain, nullptr);
        covered = curtain->isVisible() && curtain->isFullScreen() &&
                  curtain->geometry() == QGuiApplication::primaryScreen()->geometry();
        standBy->cmdOK_Click();
    });
    conn->setClock(support::fixedNow().addSecs(29 * 60 + 30));
    w.tmrIdle_Timer();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 1);
    EXPECT_TRUE(covered);
    EXPECT_TRUE(left.isVisible());  // what was open is still there after the unlock
    ASSERT_NE(frmStandBy::instance().curtain(), nullptr);
    EXPECT_FALSE(frmStandBy::instance().curtain()->isVisible());

    // Without a set-up row there is no idle lock at all.
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabSetUp"));
    w.Form_Activate();
    EXPECT_FALSE(shell::workstation().gblnAutoLock);
    EXPECT_EQ(shell::workstation().gstrAutoLockTime, QStringLiteral("0"));
    EXPECT_FALSE(w.tmrIdle->isActive());
}

TEST_F(ShellTest, UnlockByAnotherUserReplacesTheUserAndHisRights) {
    auto first = signIn({"F"});
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{QStringLiteral("EmployeeID"), first->code}, {QStringLiteral("RightCode"), 11}});
    modGlobal::LoadCanVerifyRight(first->code);
    frmLABMain& w = loadMain();
    ASSERT_TRUE(lab::G().gblnClerk);
    ASSERT_TRUE(lab::G().gblnCanVerify);

    auto cancelled = std::make_shared<FakeUser>();
    cancelled->connects = false;
    auto second = std::make_shared<FakeUser>();
    second->code = QStringLiteral("RC01");
    second->letters = {"C"};
    second->connection = conn;
    factory->users = {cancelled, second};
    conn->clearCommandLog();

    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
        auto* standBy = static_cast<frmStandBy*>(window);
        standBy->cmdOK_Click();  // cancelled: still locked, the first user still signed in
        EXPECT_TRUE(standBy->isVisible());
        EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), first->code);
        standBy->cmdOK_Click();
        EXPECT_FALSE(standBy->isVisible());
    });
    w.mnuLock_Click();

    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("RC01"));
    EXPECT_EQ(lab::G().gcnnMain, conn);
    EXPECT_FALSE(lab::G().gblnClerk);
    EXPECT_FALSE(lab::G().gblnCanVerify);
    // The failed try, then the end of the first user's session beside the new log-on.
    EXPECT_EQ(auditRemarks(), (QStringList{QStringLiteral("LOCKED LAB MODULE"), QStringLiteral("FAILED UNLOCK OF LAB MODULE"),
                                           QStringLiteral("LOGGED OFF LAB MODULE"), QStringLiteral("LOGGED ON LAB MODULE")}));
    EXPECT_EQ(auditEmployees(), (QStringList{first->code, first->code, first->code, QStringLiteral("RC01")}));
    EXPECT_FALSE(w.mnuLock->isChecked());
    EXPECT_EQ(second->deptCode, QStringLiteral("3"));
    EXPECT_EQ(second->parent, nullptr);
}

// The band under the menu says who is signed in: after another user unlocks, it names him at once,
// with the marquee at rest as when it moves, not only once the mouse has passed over it.
TEST_F(ShellTest, AfterAnUnlockTheBandNamesTheNewUserAtOnce) {
    signIn({"A"});
    frmLABMain& w = loadMain();
    const auto bandStartsWith = [&](const QString& name) {
        return w.lblAnnounce->text().trimmed().startsWith(QStringLiteral("Signed in as ") + name);
    };
    for (const bool rotating : {false, true}) {
        SCOPED_TRACE(rotating ? "the marquee turned part of the way" : "the marquee at rest");
        // The band as it stands for the user signed in: grown in whole, or turned a few characters.
        w.tmrMarquee->stop();
        w.mblnMarqueeRotating = rotating;
        w.mintMarqueePos = rotating ? int(w.lblTmpAnnounce->text().size()) - 3 : int(w.lblTmpAnnounce->text().size());
        w.showMarqueeFrame();
        const QString before = lab::currentUser().EmployeeName();
        ASSERT_TRUE(rotating || bandStartsWith(before));

        auto next = std::make_shared<FakeUser>();
        next->code = rotating ? QStringLiteral("RC01") : QStringLiteral("ST01");
        next->name = rotating ? QStringLiteral("Rosa C. Cruz") : QStringLiteral("Lorna P. Santos");
        next->letters = {"A"};
        next->connection = conn;
        factory->users = {next};
        platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                                   [](QWidget* window) { static_cast<frmStandBy*>(window)->cmdOK_Click(); });
        w.mnuLock_Click();
        QApplication::processEvents();
        EXPECT_FALSE(w.lblAnnounce->text().contains(before));
        EXPECT_TRUE(w.lblAnnounce->text().contains(QStringLiteral("Signed in as ") + next->name));
        if (!rotating) {
            EXPECT_TRUE(bandStartsWith(next->name));
        }
    }
}

// Another user unlocks while a window of the user before stands open behind its right: the notice
// that it was closed comes once the band names the user who unlocked, not over the name before.
TEST_F(ShellTest, TheNoticeOfWindowsClosedAtAnUnlockComesUnderTheNewUsersName) {
    signIn({"A"});
    frmLABMain& w = loadMain();
    QWidget held;
    held.setWindowTitle(QStringLiteral("User Logs"));
    held.show();
    lab::RightGrant grant;
    grant.deptCode = QStringLiteral("3");
    grant.rightCode = QStringLiteral("12");
    grant.title = QStringLiteral("User Logs");
    grant.holder = grant.approver = lab::currentUser().Employeecode();
    lab::GrantWindow(&held, grant);
    const QString before = lab::currentUser().EmployeeName();
    // The band at rest, grown in whole.
    w.tmrMarquee->stop();
    w.mblnMarqueeRotating = false;
    w.mintMarqueePos = int(w.lblTmpAnnounce->text().size());
    w.showMarqueeFrame();
    ASSERT_TRUE(w.lblAnnounce->text().contains(before));

    auto next = std::make_shared<FakeUser>();
    next->code = QStringLiteral("RC01");
    next->name = QStringLiteral("Rosa C. Cruz");
    next->letters = {"A"};
    next->connection = conn;
    factory->users = {next};
    next->initials = QStringLiteral("RCC");
    QString bandUnderNotice, statusUnderNotice;
    platform.dialogs().whileShown = [&](const support::RecordedMessage& m) {
        if (!m.prompt.contains(QStringLiteral("had these windows open"))) return;
        bandUnderNotice = w.lblAnnounce->text();
        statusUnderNotice = w.sBarPanels[0]->text();
    };
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                               [](QWidget* window) { static_cast<frmStandBy*>(window)->cmdOK_Click(); });
    w.mnuLock_Click();
    platform.dialogs().whileShown = nullptr;

    EXPECT_FALSE(held.isVisible());
    ASSERT_TRUE(platform.dialogs().shown(QStringLiteral("had these windows open under his own rights: User Logs.")));
    EXPECT_TRUE(bandUnderNotice.contains(QStringLiteral("Signed in as ") + next->name)) << bandUnderNotice.toStdString();
    EXPECT_FALSE(bandUnderNotice.contains(before)) << bandUnderNotice.toStdString();
    EXPECT_TRUE(statusUnderNotice.startsWith(QStringLiteral("RCC"))) << statusUnderNotice.toStdString();
    // The activation ran once, before the notice: none runs again as it closes.
    const int activations = w.activationCount();
    QApplication::processEvents();
    EXPECT_EQ(w.activationCount(), activations);
}

// An unlock whose log-in fails on the server says why, as every action does, and leaves the
// workstation locked for another try.
TEST_F(ShellTest, AFailedUnlockShowsTheServersDescriptionAndStaysLocked) {
    auto user = signIn({"A"});
    frmLABMain& w = loadMain();
    int tries = 0;
    user->onShowMain = [&] {
        if (tries++ == 0) throw platform::DatabaseError(QStringLiteral("Login timeout expired"));
    };
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
        auto* standBy = static_cast<frmStandBy*>(window);
        standBy->cmdOK_Click();
        const auto m = platform.dialogs().lastMessage();
        EXPECT_EQ(m.prompt, QStringLiteral("Login timeout expired"));
        EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
        EXPECT_TRUE(standBy->isVisible());
        standBy->cmdOK_Click();
        EXPECT_FALSE(standBy->isVisible());
    });
    w.mnuLock_Click();
}

// An unlock that fails after the log-in (here reading the new user's rights) changes nothing: the
// user who locked stays signed in on his connection with his rights, and no log-on line is written
// until an unlock succeeds.
TEST_F(ShellTest, AnUnlockThatFailsAfterTheLogInKeepsTheUserWhoLocked) {
    auto first = signIn({"F"});
    frmLABMain& w = loadMain();
    auto failing = std::make_shared<support::ScriptedConnection>();
    failing->failWith = QStringLiteral("Connection failure");
    auto broken = std::make_shared<FakeUser>();
    broken->code = QStringLiteral("RC01");
    broken->connection = failing;
    auto second = std::make_shared<FakeUser>();
    second->code = QStringLiteral("RC02");
    second->connection = conn;
    factory->users = {broken, second};
    conn->clearCommandLog();

    bool shown = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget* window) {
        shown = true;
        auto* standBy = static_cast<frmStandBy*>(window);
        standBy->cmdOK_Click();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Connection failure"));
        EXPECT_TRUE(standBy->isVisible());
        EXPECT_EQ(lab::G().gobjCurrentUser, first);
        EXPECT_EQ(lab::G().gcnnMain, conn);
        EXPECT_TRUE(lab::G().gblnClerk);
        EXPECT_EQ(auditRemarks(), (QStringList{QStringLiteral("LOCKED LAB MODULE"), QStringLiteral("FAILED UNLOCK OF LAB MODULE")}));
        for (const auto& c : failing->sent()) EXPECT_FALSE(c.procedure) << c.text.toStdString();
        standBy->cmdOK_Click();
        EXPECT_FALSE(standBy->isVisible());
    });
    w.mnuLock_Click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), second->code);
    EXPECT_FALSE(lab::G().gblnClerk);
    EXPECT_EQ(auditRemarks(), (QStringList{QStringLiteral("LOCKED LAB MODULE"), QStringLiteral("FAILED UNLOCK OF LAB MODULE"),
                                           QStringLiteral("LOGGED OFF LAB MODULE"), QStringLiteral("LOGGED ON LAB MODULE")}));
    EXPECT_EQ(auditEmployees(), (QStringList{first->code, first->code, first->code, QStringLiteral("RC02")}));
}

TEST_F(ShellTest, StationBoundUserGetsTheSectionPickerAfterUnlock) {
    auto u = signIn({"A"}, QStringLiteral("LAB1"));
    frmLABMain& w = loadMain();
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                               [](QWidget* window) { static_cast<frmStandBy*>(window)->cmdOK_Click(); });
    w.mnuLock_Click();
    EXPECT_EQ(lab::G().gstrUserStation, QStringLiteral("LAB1"));
    ASSERT_TRUE(lab::windowExists<frmLabMenu>());
    EXPECT_TRUE(frmLabMenu::instance().isVisible());
    // Esc after an unlock keeps the section picked before and the program running.
    lab::G().gstrUserSectionID = QStringLiteral("HEMA");
    w.show();
    frmLabMenu::instance().Form_Escape();
    EXPECT_EQ(lab::G().gstrUserSectionID, QStringLiteral("HEMA"));
    EXPECT_EQ(programEnds, 0);
}

// A station-bound user who unlocks and leaves the section picker with Esc keeps the section, but the
// window is his: the status bar names him, not whoever locked the workstation.
TEST_F(ShellTest, EscapeFromThePickerAfterUnlockShowsTheNewUser) {
    signIn({"A"}, QStringLiteral("LAB1"));
    frmLABMain& w = loadMain();
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.sBarPanels[0]->text().startsWith(QStringLiteral("TSV")));
    auto second = std::make_shared<FakeUser>();
    second->code = QStringLiteral("RC01");
    second->initials = QStringLiteral("RCL");
    second->stationCode = QStringLiteral("LAB1");
    second->connection = conn;
    factory->users = {second};
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                               [](QWidget* window) { static_cast<frmStandBy*>(window)->cmdOK_Click(); });
    w.mnuLock_Click();
    ASSERT_TRUE(frmLabMenu::instance().isVisible());
    QApplication::processEvents();
    // The window system does not hand the activation back to the main window when the picker
    // goes (as with no window manager): the window must refresh for the new user by itself.
    struct NoActivation : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ActivationChange; }
    } noActivation;
    w.installEventFilter(&noActivation);
    frmLabMenu::instance().Form_Escape();
    QApplication::processEvents();
    w.removeEventFilter(&noActivation);
    EXPECT_EQ(lab::G().gobjCurrentUser->Employeecode(), QStringLiteral("RC01"));
    EXPECT_TRUE(w.sBarPanels[0]->text().startsWith(QStringLiteral("RCL"))) << w.sBarPanels[0]->text().toStdString();
    EXPECT_EQ(programEnds, 0);
}

// Moving between groups leaves no highlight over a group button: "Data Entry" takes the click, and
// the label hovered before is highlighted again when the mouse comes back to it.
TEST_F(ShellTest, HighlightLeavesTheGroupButtonsClickable) {
    signIn({"A"});
    registerEverything();
    frmLABMain& w = loadMain(false);
    w.resize(1024, 768);
    w.show();
    QApplication::processEvents();
    moveOver(w.lblSubMenus[0]);
    ASSERT_TRUE(w.shpHighlight->isVisibleTo(w.picMainMenu));
    w.cmdMainMenu_Click(1);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        QPushButton* button = w.cmdMainMenu[mode];
        QWidget* hit = w.picMainMenu->childAt(button->geometry().center());
        EXPECT_EQ(hit, button) << (hit ? hit->objectName().toStdString() : "nothing");
    }
    w.cmdMainMenu[0]->click();
    EXPECT_EQ(w.mintMenuMode, 0);
    moveOver(w.lblSubMenus[0]);
    EXPECT_TRUE(w.shpHighlight->isVisibleTo(w.picMainMenu));
    EXPECT_EQ(w.shpHighlight->y(), w.lblSubMenus[0]->y());
}

TEST_F(ShellTest, AutoLockSettingsWindowKeepsItsOwnRegistryValues) {
    frmAutoLock& f = frmAutoLock::instance();
    platform.registry().saveSetting("Talvor Laboratory", "SetIdleTime", "SetIdle", "1");
    platform.registry().saveSetting("Talvor Laboratory", "SetIdleTime", "SetTime", "20");
    f.Form_Load();
    EXPECT_TRUE(f.chkAutoLock->isChecked());
    EXPECT_EQ(f.txtIdleTime->text(), QStringLiteral("20"));
    f.chkAutoLock->setChecked(false);
    f.txtIdleTime->setText(QStringLiteral("abc"));
    f.txtIdleTime_Validate();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Cannot Accept Non-Numeric Values"));
    EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("ALERT!"));
    EXPECT_EQ(f.txtIdleTime->text(), QStringLiteral("0"));
    f.cmdUpdate_Click();
    EXPECT_EQ(platform.registry().getSetting("Talvor Laboratory", "SetIdleTime", "SetIdle"), QStringLiteral("0"));
    EXPECT_EQ(platform.registry().getSetting("Talvor Laboratory", "SetIdleTime", "SetTime"), QStringLiteral("0"));
}

// Every visible control of the main window lies inside it, and no two overlap, at 1024 x 768 in each
// mode of the menu.
TEST_F(ShellTest, MainWindowLaysOutWithoutOverlapsAt1024x768) {
    signIn({"A"});
    registerEverything();
    frmLABMain& w = frmLABMain::instance();
    w.resize(1024, 768);
    w.show();
    w.Form_Activate();
    QApplication::processEvents();
    rights->answers = {true};
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        grantFinancialRight(QStringLiteral("MT01"));
        w.cmdMainMenu_Click(mode);
        QApplication::processEvents();
        ASSERT_EQ(w.mintMenuMode, mode);
        QVector<QRect> boxes;
        for (QPushButton* b : w.cmdMainMenu) boxes << b->geometry();
        for (auto* l : w.lblSubMenus)
            if (!l->isHidden()) boxes << l->geometry();
        for (int i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(w.picMainMenu->rect().contains(boxes[i])) << i;
            for (int j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
        }
        // The desktop side: header, instrument, saying, key panel and announcement band stack.
        QVector<QWidget*> desk = {w.fraHeader, w.Label1, w.fraShortcuts, w.pctAnnouncements};
        for (int i = 0; i < desk.size(); ++i) {
            const QRect a(desk[i]->mapTo(&w, QPoint(0, 0)), desk[i]->size());
            EXPECT_TRUE(w.rect().contains(a)) << desk[i]->objectName().toStdString();
            for (int j = i + 1; j < desk.size(); ++j) {
                const QRect b(desk[j]->mapTo(&w, QPoint(0, 0)), desk[j]->size());
                EXPECT_FALSE(a.intersects(b)) << desk[i]->objectName().toStdString() << " / "
                                              << desk[j]->objectName().toStdString();
            }
        }
        if (mode == 4) w.grab().save(QDir::temp().filePath(QStringLiteral("frmLABMain-build-files.png")));
    }
}

TEST_F(ShellTest, ActivationErrorShowsItsDescriptionAndSkipsTheRest) {
    addSetup(conn, true, QStringLiteral("15"));
    signIn({"A"});
    frmLABMain& w = loadMain(false);
    conn->failCommand(1, QStringLiteral("Could not find stored procedure 'Lab_GetUserLogin'."));
    w.Form_Activate();
    const auto m = platform.dialogs().lastMessage();
    EXPECT_EQ(m.prompt, QStringLiteral("Could not find stored procedure 'Lab_GetUserLogin'."));
    EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
    EXPECT_FALSE(w.tmrIdle->isActive());
    EXPECT_EQ(w.sBarPanels[3]->text(), QString());
    // The next activation runs every step again.
    w.Form_Activate();
    EXPECT_TRUE(w.tmrIdle->isActive());
    EXPECT_EQ(w.sBarPanels[3]->text(), QStringLiteral("LABSERVER"));
}

TEST_F(ShellTest, HolidayNoticeFollowsTheSignedInLine) {
    support::insertRow(conn, QStringLiteral("Build_File.tbCoHolidays"),
                       {{QStringLiteral("HolidayDate"), QStringLiteral("2026-12-07 00:00:00")},
                        {QStringLiteral("HolidayName"), QStringLiteral("Founding Day")},
                        {QStringLiteral("HolidayGreeting"), QString()}});
    signIn({"A"});
    frmLABMain& w = loadMain();
    EXPECT_TRUE(lab::G().gblnHoliday);
    EXPECT_TRUE(w.lblTmpAnnounce->text().startsWith(
        QStringLiteral("Signed in as Teodoro S. Villaran.") + QString(50, ' ') +
        QStringLiteral("Today is marked as holiday. Holiday Mark Up will be automatically applied.  Today is Founding Day.")));
    EXPECT_EQ(w.lblTmpAnnounce->text().size(), 400);
}

namespace {
class FakeDesign : public platform::ScreenDesign {
public:
    int arranged = 0;
    void ArrangeControls(QWidget*) override { ++arranged; }
};
class FactoryWithDesign : public FakeFactory {
public:
    std::unique_ptr<platform::ScreenDesign> createScreenDesign() override { return std::make_unique<FakeDesign>(); }
};
}  // namespace

TEST_F(ShellTest, WithTheScreenDesignThereIsNoSayingOfTheDay) {
    support::insertRow(conn, QStringLiteral("Build_File.tbCosaying"),
                       {{QStringLiteral("mday"), QStringLiteral("12/07")}, {QStringLiteral("saying"), QStringLiteral("Saying")}});
    auto designed = std::make_shared<FactoryWithDesign>();
    lab::G().components = designed;
    signIn({"A"});
    lab::G().components = designed;
    frmLABMain& w = loadMain();
    EXPECT_TRUE(w.mblnDesignLoaded);
    EXPECT_TRUE(w.lblSaying->isHidden());
    EXPECT_TRUE(support::loggedStatements(conn, QStringLiteral("tbCosaying")).isEmpty());
}

TEST_F(ShellTest, InputToAnyWindowOfTheProgramCountsAsActivity) {
    addSetup(conn, true, QStringLiteral("15"));
    signIn({"A"});
    frmLABMain& w = loadMain();
    const QDateTime first = w.mdteLastActivity;
    conn->setClock(support::fixedNow().addSecs(600));
    QLineEdit elsewhere;  // a control of some other window
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&elsewhere, &key);
    EXPECT_EQ(w.mdteLastActivity, support::fixedNow().addSecs(600));
    EXPECT_NE(w.mdteLastActivity, first);
}

// Only the idle check reads the last activity, and the activation that starts it sets it anew:
// while the check is off (no auto-lock), input asks the server nothing.
TEST_F(ShellTest, InputAsksNothingWhileTheIdleCheckIsOff) {
    for (const bool autoLock : {false}) {
        lab::releaseWindow<frmLABMain>();
        conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabSetUp"));
        addSetup(conn, autoLock, QStringLiteral("15"));
        signIn({"A"});
        frmLABMain& w = loadMain();
        ASSERT_FALSE(w.tmrIdle->isActive());
        conn->clearCommandLog();
        QLineEdit elsewhere;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&elsewhere, &key);
        w.Form_MouseMove();
        EXPECT_TRUE(conn->commandLog().isEmpty());
    }
}

// The mouse sends dozens of moves a second, and each one passes several handlers on its way up
// from the desk: the server is asked for its time at most once a second all the same.
TEST_F(ShellTest, ABurstOfInputAsksTheServerForItsTimeAtMostOnceASecond) {
    addSetup(conn, true, QStringLiteral("15"));
    signIn({"A"});
    frmLABMain& w = loadMain();
    const auto reads = [&] { return int(support::loggedStatements(conn, QStringLiteral("getdate")).size()); };
    const int before = reads();
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 50; ++i) {
        for (QWidget* target : {w.imgImage1, w.centralWidget(), static_cast<QWidget*>(&w)}) moveOver(target);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&w, &key);
    }
    const int asked = reads() - before;
    EXPECT_GE(asked, 1);
    // Bound by the burst's own length, so that a slow machine cannot fail it.
    EXPECT_LE(asked, 1 + int(burst.elapsed() / 1000));
}

// A move over the announcement band switches the marquee to the other state, once, over its text
// as over its edge; a move over the desk switches it on.
TEST_F(ShellTest, MovesOverTheBandSwitchTheMarqueeAndMovesOverTheDeskStartIt) {
    signIn({"A"});
    frmLABMain& w = loadMain();
    ASSERT_TRUE(w.tmrMarquee->isActive());
    const struct {
        QWidget* target;
        bool running;
    } steps[] = {{w.lblAnnounce, false}, {w.lblAnnounce, true}, {w.pctAnnouncements, false},
                 {w.imgImage1, true},    {w.imgImage1, true},   {&w, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.target->objectName().toStdString());
        moveOver(step.target);
        EXPECT_EQ(w.tmrMarquee->isActive(), step.running);
    }
}

TEST_F(ShellTest, CtrlLLocksAtOnce) {
    signIn({"A"});
    frmLABMain& w = loadMain();
    EXPECT_EQ(w.mnuLock->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(w.mnuLock->text(), QStringLiteral("Lock"));
    // The check mark shows while an idle lock is put up, not while "Lock" was chosen.
    QVector<bool> checked;
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"), [&](QWidget*) { checked << w.mnuLock->isChecked(); });
    w.mnuLock->trigger();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 1);
    addSetup(conn, true, QStringLiteral("0"));
    w.Form_Activate();
    w.tmrIdle_Timer();
    EXPECT_EQ(checked, (QVector<bool>{false, true}));
    EXPECT_FALSE(w.mnuLock->isChecked());
    EXPECT_FALSE(w.mnuLock->isCheckable());  // no empty check box beside the item
}

namespace {
class FakeCharacter : public platform::AgentCharacter {
public:
    void Show() override {}
    void Hide() override {}
    void setLeft(int) override {}
    void setSoundEffectsOn(bool) override {}
    void Play(const QString&) override {}
    void Speak(const QString&) override {}
    void MoveTo(int, int) override {}
    void setIdleOn(bool) override {}
};
class FakeAgent : public platform::DesktopAgent {
public:
    std::map<QString, std::unique_ptr<FakeCharacter>> loaded;
    void Load(const QString& id, const QString& path) override {
        if (!QFileInfo::exists(path)) throw std::runtime_error("no file");
        loaded[id] = std::make_unique<FakeCharacter>();
    }
    platform::AgentCharacter* Character(const QString& id) override {
        auto it = loaded.find(id);
        return it == loaded.end() ? nullptr : it->second.get();
    }
    void setDblClickHandler(DblClickHandler handler) override { doubleClick = std::move(handler); }
    static inline DblClickHandler doubleClick;  // what the main window does with a double-click
};
class FactoryWithAgent : public FakeFactory {
public:
    bool withAgent = true;
    std::unique_ptr<platform::DesktopAgent> createDesktopAgent() override {
        return withAgent ? std::make_unique<FakeAgent>() : nullptr;
    }
};
}  // namespace

TEST_F(ShellTest, AgentCharactersLoadOnlyWhenSwitchedOnAndPresent) {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Agents"));
    QFile bonzi(QDir(folder.path()).filePath(QStringLiteral("Agents/Bonzi.acs")));
    ASSERT_TRUE(bonzi.open(QIODevice::WriteOnly));
    bonzi.close();
    platform.environment().setProgramFolder(folder.path());
    struct Case {
        const char* agentSwitch;
        bool component;
        bool bonzi;
    };
    for (const Case& c : {Case{"1", true, true}, Case{"0", true, false}, Case{"1", false, false}}) {
        SCOPED_TRACE(std::string(c.agentSwitch) + (c.component ? " with agent" : " without agent"));
        lab::releaseWindow<frmLABMain>();
        auto f = std::make_shared<FactoryWithAgent>();
        f->withAgent = c.component;
        platform.registry().saveSetting("LABORATORY", "Settings", "Agent", c.agentSwitch);
        signIn({"A"});
        lab::G().components = f;
        frmLABMain& w = loadMain(false);
        EXPECT_EQ(w.mblnBonziLoaded, c.bonzi);
        EXPECT_FALSE(w.mblnMerlinLoaded);  // its file is missing
    }
}

// Double-clicking the request character is pressing the in-patient request button; the notice
// character does nothing.
TEST_F(ShellTest, DoubleClickingTheRequestCharacterPressesTheInpatientButton) {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Agents"));
    for (const char* file : {"Agents/Bonzi.acs", "Agents/Merlin.acs"}) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform.environment().setProgramFolder(folder.path());
    platform.registry().saveSetting("LABORATORY", "Settings", "Agent", "1");
    conn = support::demoDatabase();
    auto user = signIn({"A"});
    lab::G().components = std::make_shared<FactoryWithAgent>();
    FakeAgent::doubleClick = nullptr;
    frmLABMain& w = loadMain(false);
    ASSERT_TRUE(FakeAgent::doubleClick);
    w.tmrComm_Timer();
    ASSERT_FALSE(w.cmdCommunication->isHidden());

    // Nobody may open the list: the button goes, as when it is pressed.
    user->letters.clear();
    FakeAgent::doubleClick(QStringLiteral("Merlin"), 1, 0, 0, 0);
    EXPECT_FALSE(w.cmdCommunication->isHidden());
    FakeAgent::doubleClick(QStringLiteral("Bonzi"), 1, 0, 0, 0);
    EXPECT_TRUE(w.cmdCommunication->isHidden());
    EXPECT_TRUE(w.txtComm->isHidden());
    FakeAgent::doubleClick = nullptr;
}

// The activation belongs to the program's own windows: another program in front neither stops the
// idle lock nor, when the user comes back, runs the activation again; a window of the program in
// front stops the idle lock, and the main window's return runs the activation once.
TEST_F(ShellTest, OnlyTheProgramsOwnWindowsDeactivateTheMainWindow) {
    addSetup(conn, true, QStringLiteral("15"));
    signIn({"A"});
    frmLABMain& w = frmLABMain::instance();
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    EXPECT_EQ(loginQueries(conn), 1);
    EXPECT_TRUE(w.tmrIdle->isActive());

    QApplication::setActiveWindow(nullptr);  // another program comes to the front
    QApplication::processEvents();
    EXPECT_TRUE(w.tmrIdle->isActive());
    conn->setClock(support::fixedNow().addSecs(20 * 60));  // and the user walks away
    w.tmrIdle_Timer();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmStandBy")), 1);
    conn->setClock(support::fixedNow());

    QApplication::setActiveWindow(&w);  // back to the laboratory, now and again
    QApplication::processEvents();
    const int afterLock = loginQueries(conn);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    EXPECT_EQ(loginQueries(conn), afterLock);

    QDialog other;  // a window of the program over the main window
    other.show();
    QApplication::processEvents();  // the window system's own activation of the new window
    QApplication::setActiveWindow(&other);
    EXPECT_TRUE(w.tmrIdle->isActive());  // idle time counts across the program's windows
    other.hide();
    QApplication::processEvents();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    EXPECT_EQ(loginQueries(conn), afterLock + 1);
    EXPECT_TRUE(w.tmrIdle->isActive());
    QApplication::setActiveWindow(nullptr);
}

// A modal window closes and the window system activates the main window: the activation runs once,
// not once more by the fallback for window systems that do not activate it.
TEST_F(ShellTest, ClosingAWindowOverTheMainWindowRunsTheActivationOnce) {
    signIn({"A"});
    registerEverything();
    frmLABMain& w = frmLABMain::instance();
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    const int before = loginQueries(conn);
    platform.dialogs().onModal(QStringLiteral("shelltest::FakeWindow"), [&](QWidget* window) {
        window->show();
        QApplication::setActiveWindow(window);
        window->hide();
        QApplication::setActiveWindow(&w);  // the window system's activation as it closes
    });
    w.mintMenuMode = 1;
    w.OpenSubMenuItem(8);  // the walk-in master file
    QApplication::processEvents();
    EXPECT_EQ(loginQueries(conn), before + 1);

    // Where nothing activates it (no window manager), the activation still runs once.
    platform.dialogs().clearModalHandler(QStringLiteral("shelltest::FakeWindow"));
    w.OpenSubMenuItem(8);
    QApplication::processEvents();
    EXPECT_EQ(loginQueries(conn), before + 2);
    QApplication::setActiveWindow(nullptr);
}

// Locked while another program was in front, unlocked by a station-bound user: after the section
// pick the main window runs its activation for the new user.
TEST_F(ShellTest, UnlockBehindAnotherProgramStillRefreshesForTheNewUser) {
    signIn({"A"});
    frmLABMain& w = frmLABMain::instance();
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);

    auto bound = std::make_shared<FakeUser>();
    bound->code = QStringLiteral("ST01");
    bound->stationCode = QStringLiteral("LAB1");
    bound->connection = conn;
    factory->users = {bound};
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                               [](QWidget* window) { static_cast<frmStandBy*>(window)->cmdOK_Click(); });
    w.mnuLock_Click();
    ASSERT_TRUE(frmLabMenu::instance().isVisible());
    const int before = loginQueries(conn);
    frmLabMenu::instance().grdLabSections_Pick();
    QApplication::processEvents();
    EXPECT_EQ(loginQueries(conn), before + 1);
    EXPECT_TRUE(w.sBarPanels[0]->text().startsWith(QStringLiteral("TSV")));
    QApplication::setActiveWindow(nullptr);
}

// The auto-lock settings window is a window over the main window too: when it closes, the
// activation runs again (and switches the idle lock back on), also where no window system does it.
TEST_F(ShellTest, ClosingTheAutoLockSettingsRunsTheActivationAgain) {
    addSetup(conn, true, QStringLiteral("15"));
    signIn({"A"});
    frmLABMain& w = frmLABMain::instance();
    w.show();
    QApplication::processEvents();
    const int before = loginQueries(conn);
    w.Form_Deactivate();
    QAction* settings = w.findChild<QAction*>(QStringLiteral("mnuAutoLockSettings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F5));
    settings->trigger();
    QApplication::processEvents();
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmAutoLock")), 1);
    EXPECT_EQ(loginQueries(conn), before + 1);
    EXPECT_TRUE(w.tmrIdle->isActive());
    QApplication::setActiveWindow(nullptr);
}

// A rights prompt passed with another employee's password: the audit trail names who approved what
// for whom. The user's own password writes nothing more.
TEST_F(ShellTest, APromptPassedForAnotherUserRecordsWhoApproved) {
    signIn({"A"});
    conn->clearCommandLog();
    rights->answers = {true, false};
    EXPECT_TRUE(shell::AskRights(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check")));
    EXPECT_FALSE(shell::AskRights(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check")));
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("APPROVED BUILD FILE ACCESS CHECK FOR MT01")});
    EXPECT_EQ(auditEmployees(), QStringList{QStringLiteral("ADMIN")});

    lab::G().gobjCurrentUser = std::make_shared<FakeUser>();
    std::static_pointer_cast<FakeUser>(lab::G().gobjCurrentUser)->code = QStringLiteral("ADMIN");
    conn->clearCommandLog();
    rights->answers = {true};
    EXPECT_TRUE(shell::AskRights(QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check")));
    EXPECT_TRUE(auditRemarks().isEmpty());
}
