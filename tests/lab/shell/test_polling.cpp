// The main window's polls against the demo hospital: each request kind, the blood bank's forms, a
// failing tick, the notice poll, the agent's announcements, the pending-list buttons and the next
// charge-slip number.
#include "shell_fixture.h"
#include "tests/support/scripted_connection.h"
#include "lab/shared/pendinglisting.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QHash>
#include <QMap>
#include <QPushButton>
#include <QStatusBar>
#include <QSet>
#include <QTimer>
#include <QTimerEvent>

namespace shelltest {

// The pending list of the ward communications, with the properties the main window hands it.
class FakePendingList : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CommType MEMBER CommType)
    Q_PROPERTY(bool RetrieveOPD MEMBER RetrieveOPD)
    Q_PROPERTY(bool BBKPending MEMBER BBKPending)
    Q_PROPERTY(modGlobal::PendingListing rstPending READ pending WRITE setPending)
public:
    QString CommType;
    bool RetrieveOPD = false, BBKPending = false;
    modGlobal::PendingListing rstPending;
    modGlobal::PendingListing pending() const { return rstPending; }
    void setPending(const modGlobal::PendingListing& rows) { rstPending = rows; }
    // The rows the list would show.
    int rowCount() const {
        auto rows = rstPending.take();
        int n = 0;
        while (rows->next()) ++n;
        return n;
    }
};

// The discharge-notice list: `Valid` says whether the user chose a patient to clear, `IdNum` the
// admission it gives back.
class FakeNoticeList : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString IdNum MEMBER IdNum)
public:
    bool Valid = false;
    QString IdNum;
};

// The clearance window, shown by an admission number.
class FakeClearance : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
public:
    QString IdNum;
};

namespace {

using platform::MsgIcon;

// A character that records what it was asked to do.
class FakeCharacter : public platform::AgentCharacter {
public:
    QStringList calls;
    void Show() override { calls << QStringLiteral("Show"); }
    void Hide() override { calls << QStringLiteral("Hide"); }
    void setLeft(int x) override { calls << QStringLiteral("Left %1").arg(x); }
    void setSoundEffectsOn(bool) override {}
    void Play(const QString& a) override { calls << QStringLiteral("Play ") + a; }
    void Speak(const QString& t) override { calls << QStringLiteral("Speak ") + t; }
    void MoveTo(int, int) override {}
    void setIdleOn(bool) override {}
};

class PollingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        conn = support::demoDatabase();
        user = signIn({QStringLiteral("A")});
        platform.registry().saveSetting("LABORATORY", "Settings", "NotifyCashCom", "1");
    }
    std::shared_ptr<FakeUser> user;
    struct Poll {
        const char* name;
        void (frmLABMain::*tick)();
        QTimer* frmLABMain::*timer;
        QPushButton* frmLABMain::*button;
        QLabel* frmLABMain::*label;
        const char* procedure;
        bool flashes;
        const char* clearWork;  // SQLite that takes the kind's work away
    };
    static const std::vector<Poll>& polls() {
        static const std::vector<Poll> list = {
            {"in-patient", &frmLABMain::tmrComm_Timer, &frmLABMain::tmrComm, &frmLABMain::cmdCommunication,
             &frmLABMain::txtComm, "Lab_CheckCommRequestsIPD", true,
             "UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE PatientType = 'I'"},
            {"ER", &frmLABMain::tmrCommER_Timer, &frmLABMain::tmrCommER, &frmLABMain::cmdERCommunication,
             &frmLABMain::lblERComm, "Lab_CheckCommRequestsER", true,
             "UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE StationID = 'ER'"},
            {"out-patient", &frmLABMain::tmrCommOPD_Timer, &frmLABMain::tmrCommOPD, &frmLABMain::cmdHMOCommunication,
             &frmLABMain::lblHMOComm, "Lab_CheckCommRequestsOPD", true,
             "UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE PatientType = 'O' AND StationID <> 'ER'"},
            {"package", &frmLABMain::tmrCommPackage_Timer, &frmLABMain::tmrCommPackage, &frmLABMain::cmdCommPackage,
             &frmLABMain::lblCommPackage, "Lab_CheckCommPackages", true,
             "UPDATE Station.tbNurseLogbook SET RequestPrintDate = '2026-12-07' WHERE Package IS NOT NULL"},
            {"cash", &frmLABMain::tmrNotifyCashCom_Timer, &frmLABMain::tmrNotifyCashCom, &frmLABMain::cmdCashCommunication,
             &frmLABMain::lblCashComm, "Lab_CashCommunication", false,
             "UPDATE Billing.tbCashAssessment SET PRINTED = 'Y'"},
        };
        return list;
    }
};

TEST_F(PollingTest, EachPollShowsItsKindWhileWorkWaitsAndRearmsItsTimer) {
    frmLABMain& w = loadMain();
    for (const Poll& p : polls()) {
        SCOPED_TRACE(p.name);
        w.tmrButton->stop();
        (w.*p.tick)();
        EXPECT_FALSE((w.*p.button)->isHidden());
        EXPECT_FALSE((w.*p.label)->isHidden());
        EXPECT_EQ(w.tmrButton->isActive(), p.flashes);
        EXPECT_TRUE((w.*p.timer)->isActive());
    }
    for (const Poll& p : polls()) {
        SCOPED_TRACE(p.name);
        conn->execNative(QString::fromLatin1(p.clearWork));
        w.tmrButton->start();
        (w.*p.tick)();
        EXPECT_TRUE((w.*p.button)->isHidden());
        EXPECT_TRUE((w.*p.label)->isHidden());
        EXPECT_EQ(w.tmrButton->isActive(), !p.flashes);
        EXPECT_TRUE((w.*p.timer)->isActive());
    }
}

TEST_F(PollingTest, TheWardCountsTakeTheBloodBanksFormAndTheErUserStaysLocal) {
    frmLABMain& w = loadMain();
    const QString windowsUser = lab::G().gstrWindowsUser;
    for (bool bloodBank : {false, true}) {
        w.mblnBloodBank = bloodBank;
        conn->clearCommandLog();
        w.tmrCommER_Timer();
        w.tmrComm_Timer();
        w.tmrCommOPD_Timer();
        const auto er = support::loggedCalls(conn, "Lab_CheckCommRequestsER");
        const auto ipd = support::loggedCalls(conn, "Lab_CheckCommRequestsIPD");
        const auto opd = support::loggedCalls(conn, "Lab_CheckCommRequestsOPD");
        ASSERT_EQ(er.size(), 1);
        ASSERT_EQ(ipd.size(), 1);
        ASSERT_EQ(opd.size(), 1);
        if (bloodBank) {
            EXPECT_EQ(er[0].params, (QVariantList{"BBK", ""}));
            EXPECT_EQ(ipd[0].params, (QVariantList{"BBK", ""}));
            EXPECT_EQ(opd[0].params, (QVariantList{"BBK", ""}));
        } else {
            EXPECT_EQ(er[0].params, (QVariantList{"LB", "", "Administrator"}));
            EXPECT_EQ(ipd[0].params, (QVariantList{"LB", "", windowsUser}));
            EXPECT_EQ(opd[0].params, (QVariantList{"LB", "", windowsUser}));
        }
        EXPECT_EQ(lab::G().gstrWindowsUser, windowsUser);
        // The blood bank waits for its own ward requests too.
        EXPECT_FALSE(w.cmdCommunication->isHidden()) << bloodBank;
    }
}

TEST_F(PollingTest, AFailingTickKeepsTheDisplayRearmsAndSaysSoWhenItRepeats) {
    frmLABMain& w = loadMain();
    w.tmrCommOPD_Timer();
    ASSERT_FALSE(w.cmdHMOCommunication->isHidden());
    for (int i = 1; i <= 3; ++i) {
        conn->failCommand(1, QStringLiteral("The server went away"));
        w.tmrCommOPD_Timer();
        EXPECT_TRUE(w.tmrCommOPD->isActive()) << i;
        EXPECT_FALSE(w.cmdHMOCommunication->isHidden()) << i;
        EXPECT_EQ(w.lblPollMessage->text().contains("The server went away"), i == 3) << i;
    }
    // The other polls went on meanwhile; a good tick clears the message.
    w.tmrCommOPD_Timer();
    EXPECT_TRUE(w.lblPollMessage->text().isEmpty());
    conn->failCommand(1);
    w.tmrNotice_Timer();
    EXPECT_TRUE(w.tmrNotice->isActive());
}

// The message of a poll that keeps failing is on screen, whole, beside the status bar's panels.
TEST_F(PollingTest, TheFailingPollsMessageCanBeReadOnTheStatusBar) {
    frmLABMain& w = loadMain();
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.lblPollMessage->isVisible());
    for (int i = 1; i <= 3; ++i) {
        conn->failCommand(1, QStringLiteral("The server went away"));
        w.tmrComm_Timer();
    }
    QApplication::processEvents();
    QLabel* message = w.lblPollMessage;
    ASSERT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), "The in-patient requests cannot be checked. The server went away. The check is tried again.");
    // It has room of its own inside the window, and every line of it fits that room.
    const QRect onWindow(message->mapTo(&w, QPoint(0, 0)), message->size());
    EXPECT_TRUE(w.rect().contains(onWindow)) << onWindow.width() << "x" << onWindow.height();
    EXPECT_GE(message->width(), 200);
    EXPECT_LE(message->heightForWidth(message->width()), message->height());
    for (QLabel* panel : w.sBarPanels) EXPECT_FALSE(panel->geometry().intersects(message->geometry()));
    w.tmrComm_Timer();
    QApplication::processEvents();
    EXPECT_FALSE(message->isVisible());
    w.hide();
}

// Each command of a blood-bank workstation and of the others is sent with the name as written,
// letter for letter.
TEST_F(PollingTest, TheCountAndListCommandsKeepTheirLetterCase) {
    QPointer<FakePendingList> list = new FakePendingList;
    shell::registerWindowFactory(QStringLiteral("frmPendingList"), [&] { return static_cast<QWidget*>(list.data()); });
    platform.dialogs().onModal(QString::fromLatin1(FakePendingList::staticMetaObject.className()), [](QWidget*) {});
    frmLABMain& w = loadMain();
    struct Case {
        std::function<void()> run;
        bool bloodBank;
        const char* sent;
    };
    const Case cases[] = {
        {[&] { w.tmrComm_Timer(); }, true, "LABORATORY..Lab_CheckCommRequestsIPD"},
        {[&] { w.tmrComm_Timer(); }, false, "LABORATORY..Lab_CheckCommRequestsIPD"},
        {[&] { w.tmrCommER_Timer(); }, true, "LABORATORY..Lab_CheckCommRequestsER"},
        {[&] { w.tmrCommER_Timer(); }, false, "laboratory..Lab_CheckCommRequestsER"},
        {[&] { w.tmrCommOPD_Timer(); }, true, "LABORATORY..Lab_CheckCommRequestsOPD"},
        {[&] { w.tmrCommOPD_Timer(); }, false, "LAboratory..Lab_CheckCommRequestsOPD"},
        {[&] { w.ShowPendingIPD(); }, true, "laboratory..LAB_Get_NursingRequestsIPD"},
        {[&] { w.ShowPendingIPD(); }, false, "laboratory..LAB_Get_NursingRequestsipd"},
        {[&] { w.ShowPendingOPD(); }, true, "laboratory..LAB_Get_NursingRequestsOPD"},
        {[&] { w.ShowPendingOPD(); }, false, "laboratory..LAB_Get_NursingRequestsopd"},
        {[&] { w.ShowPendingER(); }, true, "laboratory..LAB_Get_NursingRequestsER"},
        {[&] { w.ShowPendingER(); }, false, "laboratory..LAB_Get_NursingRequestser"},
        {[&] { w.ShowNursingPendingIPD(); }, true, "laboratory..LAB_Get_NursingRequests"},
        {[&] { w.ShowNursingPendingOPD(); }, false, "laboratory..LAB_Get_NursingRequests"},
    };
    for (const Case& c : cases) {
        w.mblnBloodBank = c.bloodBank;
        conn->clearCommandLog();
        c.run();
        const auto sent = support::loggedCalls(conn, QString::fromLatin1(c.sent));
        ASSERT_EQ(sent.size(), 1) << c.sent;
        EXPECT_EQ(sent[0].text, QString::fromLatin1(c.sent)) << "blood bank " << c.bloodBank;
    }
    delete list.data();
}

// A count above nought whose list then holds no notice changes nothing on screen, says nothing, and
// the poll is armed again.
TEST_F(PollingTest, ANoticeCountWithoutNoticesChangesNothing) {
    FakeCharacter merlin;
    frmLABMain& w = loadMain();
    w.mobjMerlin = &merlin;
    w.mblnMerlinLoaded = true;
    auto scripted = std::make_shared<support::ScriptedConnection>();
    scripted->answer(QStringLiteral("Lab_LoadDischargeNoticeCount"),
                     platform::Recordset({QStringLiteral("recCount")}, {{3}}));
    scripted->answer(QStringLiteral("Lab_LoadDischargeNotice"), platform::Recordset({QStringLiteral("IDNum")}, {}));
    user->connection = scripted;
    for (bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        w.btnNotice->setVisible(shownBefore);
        w.lblNotice->setVisible(shownBefore);
        w.lblTitle->setVisible(!shownBefore);
        if (shownBefore) w.tmrNoticeBtn->start();
        else w.tmrNoticeBtn->stop();
        merlin.calls.clear();
        scripted->clearSent();
        w.tmrNotice_Timer();
        ASSERT_EQ(scripted->sent().size(), 2);
        EXPECT_EQ(scripted->sent()[1].text, "Lab_LoadDischargeNotice");
        EXPECT_EQ(w.btnNotice->isHidden(), !shownBefore);
        EXPECT_EQ(w.lblNotice->isHidden(), !shownBefore);
        EXPECT_EQ(w.lblTitle->isHidden(), shownBefore);
        EXPECT_EQ(w.tmrNoticeBtn->isActive(), shownBefore);
        EXPECT_TRUE(merlin.calls.isEmpty()) << merlin.calls.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(w.tmrNotice->isActive());
    }
    w.tmrNoticeBtn->stop();
}

TEST_F(PollingTest, PrepaidTickShowsPrepaidRequestsAndTheNextChargeSlipNumber) {
    frmLABMain& w = loadMain();  // the activation ran a prepaid tick
    EXPECT_TRUE(w.cmdPrepaidAction->isVisible());
    EXPECT_EQ(w.lblCSNum->text(), "20001");  // MT01's series stands at 20000
    EXPECT_TRUE(w.fChargeslip->isEnabled());
    EXPECT_TRUE(w.tmrPrepaid->isActive());

    conn->execNative("UPDATE Station.tbNurseLogbook SET RequestPrintDate = '2026-12-07' WHERE IsPrepaid = 1");
    conn->execNative("UPDATE Laboratory.tbLabSetUp SET ChargeSlipSetup = 0");
    w.tmrPrepaid_Timer();
    EXPECT_FALSE(w.cmdPrepaidAction->isVisible());
    EXPECT_TRUE(w.lblCSNum->isHidden());
    EXPECT_TRUE(w.Label3->isHidden());
    EXPECT_FALSE(w.fChargeslip->isEnabled());

    conn->failCommand(1);
    w.tmrPrepaid_Timer();
    EXPECT_TRUE(w.tmrPrepaid->isActive());
}

TEST_F(PollingTest, ThePrepaidAndNoticePollsTakeTheirFailureMessageAwayOnAGoodTick) {
    frmLABMain& w = loadMain();
    for (void (frmLABMain::*tick)() : {&frmLABMain::tmrPrepaid_Timer, &frmLABMain::tmrNotice_Timer}) {
        for (int i = 1; i <= 3; ++i) {
            conn->failCommand(1, QStringLiteral("The server went away"));
            (w.*tick)();
        }
        EXPECT_TRUE(w.lblPollMessage->text().contains("The server went away"));
        (w.*tick)();
        EXPECT_TRUE(w.lblPollMessage->text().isEmpty());
        // The count starts again: one failure after a good tick says nothing yet.
        conn->failCommand(1, QStringLiteral("The server went away"));
        (w.*tick)();
        EXPECT_TRUE(w.lblPollMessage->text().isEmpty());
    }
}

TEST_F(PollingTest, NoticePollShowsTheFlashingNoticeAndTheAgentsAnnounce) {
    FakeCharacter bonzi, merlin;
    frmLABMain& w = loadMain();
    w.mobjBonzi = &bonzi;
    w.mobjMerlin = &merlin;
    w.mblnBonziLoaded = w.mblnMerlinLoaded = true;

    w.tmrNotice_Timer();
    EXPECT_FALSE(w.btnNotice->isHidden());
    EXPECT_FALSE(w.lblNotice->isHidden());
    EXPECT_TRUE(w.lblTitle->isHidden());
    EXPECT_TRUE(w.tmrNoticeBtn->isActive());
    EXPECT_EQ(merlin.calls.count("Speak You have discharge notice!"), 3);
    EXPECT_TRUE(merlin.calls.contains("Left 200"));

    w.tmrComm_Timer();
    EXPECT_EQ(bonzi.calls.count("Speak You have pending inpatient requests!"), 3);
    EXPECT_EQ(bonzi.calls.mid(0, 5), (QStringList{"Show", "Left 600", "Play Greet", "Play Announce",
                                                   "Speak You have pending inpatient requests!"}));

    conn->execNative("UPDATE Station.tbNurseDischargeNotice SET ClearDate = '2026-12-07'");
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P'");
    merlin.calls.clear();
    bonzi.calls.clear();
    w.tmrNotice_Timer();
    w.tmrComm_Timer();
    EXPECT_TRUE(w.btnNotice->isHidden());
    EXPECT_FALSE(w.lblTitle->isHidden());
    EXPECT_FALSE(w.tmrNoticeBtn->isActive());
    EXPECT_EQ(merlin.calls, QStringList{"Hide"});
    EXPECT_EQ(bonzi.calls, QStringList{"Hide"});
}

TEST_F(PollingTest, FlashingRunsThroughItsColoursAndBack) {
    struct Case {
        int step;
        QColor inpatient, cash, notice;
    } cases[] = {
        {0, QColor(255, 255, 192), QColor(0, 0, 0), QColor(255, 192, 192)},
        {4, QColor(128, 128, 0), QColor(0, 255, 0), QColor(128, 0, 0)},
        {6, QColor(64, 64, 0), QColor(0, 192, 0), QColor(255, 192, 192)},
        {11, QColor(255, 255, 192), QColor(0, 0, 0), QColor(64, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frmLABMain::RequestButtonColours(c.step)[0], c.inpatient) << c.step;
        EXPECT_EQ(frmLABMain::RequestButtonColours(c.step)[4], c.cash) << c.step;
        EXPECT_EQ(frmLABMain::NoticeButtonColour(c.step), c.notice) << c.step;
    }
    frmLABMain& w = loadMain();
    for (int i = 0; i < 12; ++i) w.tmrButton_Timer();
    EXPECT_EQ(w.mintButtonStep, 0);
}

// Counts the style recomputations and the paints of the widgets it watches.
class RestyleCounter : public QObject {
public:
    int restyles = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::Polish) ++restyles;
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A minute of the idle, logged-in window with every request kind and a notice waiting: the buttons
// flash through their colours, as a user sees them, without a style recomputed once.
TEST_F(PollingTest, AMinuteOfFlashingRecomputesNoStyle) {
    frmLABMain& w = loadMain();
    w.show();
    w.tmrNotice_Timer();
    w.tmrComm_Timer();
    w.tmrCommER_Timer();
    w.tmrCommOPD_Timer();
    w.tmrCommPackage_Timer();
    w.tmrNotifyCashCom_Timer();
    const std::array<QPushButton*, 5> buttons{w.cmdCommunication, w.cmdHMOCommunication, w.cmdERCommunication,
                                              w.cmdCommPackage, w.cmdCashCommunication};
    RestyleCounter counter;
    for (QPushButton* b : buttons) b->installEventFilter(&counter);
    w.btnNotice->installEventFilter(&counter);
    QCoreApplication::processEvents();
    counter.paints = 0;

    // Both flashing timers tick every 100 ms: 600 ticks each in a minute.
    for (int tick = 0; tick < 600; ++tick) {
        w.tmrButton_Timer();
        w.tmrNoticeBtn_Timer();
        if (tick % 10 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.restyles, 0);

    // What the user sees at a step: the colours of that step.
    w.mintButtonStep = 4;
    w.mintNoticeStep = 2;
    w.tmrButton_Timer();
    w.tmrNoticeBtn_Timer();
    const auto colours = frmLABMain::RequestButtonColours(4);
    for (int i = 0; i < 5; ++i) {
        if (buttons[i]->isHidden()) continue;
        const QImage seen = buttons[i]->grab().toImage();
        EXPECT_EQ(seen.pixelColor(seen.width() / 2, seen.height() / 2), colours[i]) << buttons[i]->objectName().toStdString();
    }
    ASSERT_FALSE(w.btnNotice->isHidden());
    const QImage notice = w.btnNotice->grab().toImage();
    EXPECT_EQ(notice.pixelColor(notice.width() / 2, notice.height() / 2), frmLABMain::NoticeButtonColour(2));
    EXPECT_FALSE(w.cmdCommunication->isHidden());
}

// Counts the layout work asked of any widget of the program.
class LayoutRequestCounter : public QObject {
public:
    int requests = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) ++requests;
        return false;
    }
};

// A minute of the marquee in the idle window: the announcement moves a character a tick, as the
// user sees it, and no layout of the window is worked out again for it, nor the band under it
// repainted.
TEST_F(PollingTest, AMinuteOfTheMarqueeAsksNoLayoutAgain) {
    frmLABMain& w = loadMain();
    w.resize(1024, 740);
    w.show();
    w.pctAnnouncements->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();  // the window settles first
    ASSERT_FALSE(w.lblTmpAnnounce->text().trimmed().isEmpty());
    LayoutRequestCounter layouts;
    qApp->installEventFilter(&layouts);
    RestyleCounter band;
    w.pctAnnouncements->installEventFilter(&band);
    QStringList shown;
    for (int tick = 0; tick < 600; ++tick) {
        w.tmrMarquee_Timer();
        if (tick < 3) shown << w.lblAnnounce->text();
        if (tick % 10 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&layouts);
    EXPECT_EQ(layouts.requests, 0);
    EXPECT_EQ(band.paints, 0);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(w.lblAnnounce->size(), w.lblAnnounce->parentWidget()->size()) << "the label fills the band's width";
}

// A minute of the idle, logged-in window with the marquee running and every button flashing: one
// timer of 100 ms wakes the program, and each of its 600 ticks moves the marquee and steps both
// flashings. A poll that finds work again switches the flashing on without restarting that timer,
// so the pictures never drift apart into separate wake-ups.
TEST_F(PollingTest, AMinuteOfTheIdleWindowWakesItOnceATick) {
    frmLABMain& w = loadMain();
    w.resize(1024, 740);
    w.show();
    w.pctAnnouncements->show();
    w.tmrNotice_Timer();
    w.tmrComm_Timer();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(w.btnNotice->isHidden());
    ASSERT_FALSE(w.cmdCommunication->isHidden());

    const auto fastTimers = [&] {
        QList<QTimer*> fast;
        for (QTimer* t : w.findChildren<QTimer*>())
            if (t->isActive() && t->interval() <= 100) fast << t;
        return fast;
    };
    const QList<QTimer*> fast = fastTimers();
    ASSERT_EQ(fast.size(), 1) << "the marquee and both flashings wake the program on one timer";
    QTimer* tick = fast.front();
    EXPECT_EQ(tick->interval(), 100);
    const int id = tick->timerId();

    RestyleCounter request, notice;
    w.cmdCommunication->installEventFilter(&request);
    w.btnNotice->installEventFilter(&notice);
    QSet<QString> marquee;
    const int buttonStep = w.mintButtonStep, noticeStep = w.mintNoticeStep;
    for (int n = 0; n < 600; ++n) {
        QTimerEvent e(tick->timerId());
        QCoreApplication::sendEvent(tick, &e);
        marquee << w.lblAnnounce->text();
        if (n == 300) {
            w.tmrComm_Timer();    // the request poll finds work again
            w.tmrNotice_Timer();  // and so does the notice poll
        }
        // Repaints only: a real tick delivered here on a slow machine would step the pictures once more.
        if (n % 10 == 0) QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tick->timerId(), id) << "a poll switching the flashing on restarted the tick";
    EXPECT_EQ(fastTimers().size(), 1);
    EXPECT_GT(marquee.size(), 100) << "the marquee moves at each tick";
    // 600 steps of each flashing: back at the step it started from, every colour change painted once.
    EXPECT_EQ(w.mintButtonStep, buttonStep);
    EXPECT_EQ(w.mintNoticeStep, noticeStep);
    EXPECT_GT(request.paints, 0);
    EXPECT_LE(request.paints, 600);
    EXPECT_GT(notice.paints, 0);
    EXPECT_LE(notice.paints, 600);

    // Nothing moving, nothing wakes it.
    w.tmrMarquee->stop();
    w.tmrButton->stop();
    w.tmrNoticeBtn->stop();
    EXPECT_TRUE(fastTimers().isEmpty());
}

// The wake-ups of a minute of the window's timers, by timer: each running timer is delivered its
// ticks in the order a clock would fire them, from a clock of the test's own (no real minute passes);
// a timer that a tick starts or stops counts as it stands after that tick.
QMap<QString, int> wakeUpsOfAMinute(QObject& window) {
    QMap<QString, int> wakeUps;
    QHash<QTimer*, qint64> due;
    qint64 now = 0;
    const auto collect = [&] {
        for (QTimer* t : window.findChildren<QTimer*>()) {
            if (!t->isActive()) due.remove(t);
            else if (!due.contains(t)) due.insert(t, now + t->interval());
        }
    };
    collect();
    for (;;) {
        QTimer* next = nullptr;
        for (auto it = due.cbegin(); it != due.cend(); ++it)
            if (!next || it.value() < due.value(next)) next = it.key();
        if (!next || due.value(next) > 60000) break;
        now = due.take(next);
        QTimerEvent tick(next->timerId());
        QCoreApplication::sendEvent(next, &tick);
        ++wakeUps[next->objectName()];
        QCoreApplication::sendPostedEvents();  // repaints; a real tick here would add a wake-up
        collect();
    }
    return wakeUps;
}

QString describe(const QMap<QString, int>& wakeUps) {
    QStringList parts;
    for (auto it = wakeUps.cbegin(); it != wakeUps.cend(); ++it) parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

// The logged-in window left alone: the marquee grows its text in, stands still with the text whole
// once a turn passed without input, and then only the polls wake the program. A flashing button on
// the screen keeps the 100 ms tick; nothing on the screen to move (nothing pending, or the window
// hidden) stops it, whatever the flashing switches say.
TEST_F(PollingTest, AnIdleMinuteWakesTheProgramOnlyWhileSomethingMovesOnTheScreen) {
    const struct Case {
        const char* name;
        bool requestWaits;
        bool noticeWaits;
        bool windowShown;
        int visualTicks;  // in the idle minute after the marquee came to rest
    } cases[] = {
        // The demo hospital's requests wait until a case takes them away.
        {"requests wait", true, false, true, 600},
        {"requests wait behind the hidden window", true, false, false, 0},
        {"a discharge notice waits", false, true, true, 600},
        {"nothing pending", false, false, true, 0},
    };
    frmLABMain& w = loadMain();
    w.resize(1024, 740);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.requestWaits) {
            conn->execNative(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P'"));
            conn->execNative(QStringLiteral("UPDATE Station.tbNurseLogbook SET RequestPrintDate = '2026-12-07'"));
            conn->execNative(QStringLiteral("UPDATE Billing.tbCashAssessment SET PRINTED = 'Y'"));
        }
        conn->execNative(c.noticeWaits ? QStringLiteral("UPDATE Station.tbNurseDischargeNotice SET ClearDate = NULL")
                                       : QStringLiteral("UPDATE Station.tbNurseDischargeNotice SET ClearDate = '2026-12-07'"));
        // As the window opens: every switch on, the text about to grow in.
        w.tmrMarquee->start();
        w.tmrButton->start();
        w.tmrNoticeBtn->start();
        w.mintMarqueePos = 0;
        w.mblnMarqueeRotating = false;
        w.setVisible(c.windowShown);
        for (auto tick : {&frmLABMain::tmrComm_Timer, &frmLABMain::tmrCommER_Timer, &frmLABMain::tmrCommOPD_Timer,
                          &frmLABMain::tmrCommPackage_Timer, &frmLABMain::tmrNotifyCashCom_Timer,
                          &frmLABMain::tmrNotice_Timer})
            (w.*tick)();
        ASSERT_EQ(w.cmdCommunication->isHidden(), !c.requestWaits);
        ASSERT_EQ(w.btnNotice->isHidden(), !c.noticeWaits);
        QCoreApplication::sendPostedEvents();

        // The first minute: one turn of the marquee at most, then it rests with the text whole.
        const QMap<QString, int> first = wakeUpsOfAMinute(w);
        if (c.windowShown) {
            EXPECT_FALSE(w.tmrMarquee->isActive()) << describe(first).toStdString();
            EXPECT_TRUE(w.lblAnnounce->text().startsWith(QStringLiteral("Signed in as "))) << w.lblAnnounce->text().toStdString();
        }
        const QString resting = w.lblAnnounce->text();

        // The idle minute.
        const QMap<QString, int> idle = wakeUpsOfAMinute(w);
        EXPECT_EQ(idle.value(QStringLiteral("tmrVisualStep")), c.visualTicks) << describe(idle).toStdString();
        int polls = 0;
        for (auto it = idle.cbegin(); it != idle.cend(); ++it)
            if (it.key() != QStringLiteral("tmrVisualStep")) polls += it.value();
        EXPECT_LE(polls, 25) << describe(idle).toStdString();
        EXPECT_EQ(w.lblAnnounce->text(), resting) << "the resting band moved";

        if (c.windowShown) {
            // The user moves the mouse over the desk: the marquee moves again.
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w.imgImage1, &move);
            EXPECT_TRUE(w.tmrVisualStep->isActive());
            QTimerEvent tick(w.tmrVisualStep->timerId());
            QCoreApplication::sendEvent(w.tmrVisualStep, &tick);
            EXPECT_NE(w.lblAnnounce->text(), resting);
        }
    }
    w.show();
}

TEST_F(PollingTest, PendingListButtonsOpenTheListOrTakeTheButtonAway) {
    QPointer<FakePendingList> list = new FakePendingList;
    shell::registerWindowFactory(QStringLiteral("frmPendingList"), [&] { return static_cast<QWidget*>(list.data()); });
    frmLABMain& w = loadMain();
    w.tmrComm_Timer();
    w.tmrCommER_Timer();
    ASSERT_FALSE(w.cmdCommunication->isHidden());

    platform.dialogs().onModal(QString::fromLatin1(FakePendingList::staticMetaObject.className()), [&](QWidget*) {
        EXPECT_EQ(list->CommType, "In-Patient");
        EXPECT_FALSE(list->BBKPending);
        EXPECT_GE(list->rowCount(), 3);
    });
    lab::G().gstrWindowsUser = QStringLiteral("Administrator");
    w.cmdCommunication_Click();
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(list->metaObject()->className())), 1);
    EXPECT_FALSE(w.cmdCommunication->isHidden());
    EXPECT_EQ(lab::G().gstrWindowsUser, QStringLiteral("labuser"));  // the list reads the Windows user again

    // Nothing pending: said, and the button goes.
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE StationID = 'ER'");
    w.cmdERCommunication_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Pending Request!");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Nursing Communication");
    EXPECT_EQ(platform.dialogs().lastMessage().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(w.cmdERCommunication->isHidden());
    EXPECT_TRUE(w.lblERComm->isHidden());

    // Each of the four letters opens the lists alone, the third (F) as well as the others.
    for (const char* letter : {"A", "E", "F", "C"}) {
        user->letters = {QString::fromLatin1(letter)};
        conn->clearCommandLog();
        EXPECT_TRUE(w.ShowPendingIPD()) << letter;
        EXPECT_EQ(support::loggedCalls(conn, "LAB_Get_NursingRequestsipd").size(), 1) << letter;
    }

    // A user without A, E, F or C: no message, the button goes.
    user->letters = {QStringLiteral("B")};
    platform.dialogs().clearMessages();
    w.cmdCommunication_Click();
    EXPECT_TRUE(platform.dialogs().messages().empty());
    EXPECT_TRUE(w.cmdCommunication->isHidden());
    delete list.data();
}

// The notice list from the menu item and the key goes on to the clearance of the admission the
// list gives back, never with an empty number; from the notice button it does not, and the notice
// display is recomputed at once. The notice poll is off while the list is open and on once it closes.
TEST_F(PollingTest, TheNoticeListLeadsToTheClearanceOnlyFromTheMenuAndTheKey) {
    QPointer<FakeNoticeList> list = new FakeNoticeList;
    QPointer<FakeClearance> clearance = new FakeClearance;
    clearance->setObjectName(QStringLiteral("frmClearPatient"));
    shell::registerWindowFactory(QStringLiteral("frmDischargeNotice"), [&] { return static_cast<QWidget*>(list.data()); });
    shell::registerWindowFactory(QStringLiteral("frmClearPatient"), [&] { return static_cast<QWidget*>(clearance.data()); });
    frmLABMain& w = loadMain();
    const QString listClass = QString::fromLatin1(FakeNoticeList::staticMetaObject.className());
    bool timerOffWhileShown = false;
    platform.dialogs().onModal(listClass, [&](QWidget*) { timerOffWhileShown = !w.tmrNotice->isActive(); });
    auto* item = w.findChild<QAction*>(QStringLiteral("mRep_DischargeNotices"));
    auto* key = w.findChild<QAction*>(QStringLiteral("mnuKeyDischargeNotices"));
    ASSERT_TRUE(item && key);

    const QString clearanceClass = QString::fromLatin1(FakeClearance::staticMetaObject.className());
    QStringList cleared;
    platform.dialogs().onModal(clearanceClass, [&](QWidget*) { cleared << clearance->IdNum; });
    struct Case {
        QAction* how;
        bool chosen;
        const char* admission;
        const char* clearedFor;  // null: the clearance window is not shown
    } cases[] = {{item, false, "2612004", nullptr},
                 {item, true, "", nullptr},
                 {item, true, " 2612004 ", "2612004"},
                 {key, true, "2612007", "2612007"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how->objectName().toStdString() + " " + c.admission);
        list->Valid = c.chosen;
        list->IdNum = QString::fromLatin1(c.admission);
        cleared.clear();
        timerOffWhileShown = false;
        c.how->trigger();
        EXPECT_TRUE(timerOffWhileShown);
        EXPECT_TRUE(w.tmrNotice->isActive());
        EXPECT_EQ(cleared, c.clearedFor ? QStringList{QString::fromLatin1(c.clearedFor)} : QStringList{});
    }

    // The notice button: no clearance after the list, and the display is recomputed at once, which
    // switches the notice poll on again.
    w.tmrNotice_Timer();
    ASSERT_FALSE(w.btnNotice->isHidden());
    conn->execNative("UPDATE Station.tbNurseDischargeNotice SET ClearDate = '2026-12-07'");
    cleared.clear();
    list->Valid = true;
    list->IdNum = QStringLiteral("2612004");
    w.btnNotice_Click();
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_TRUE(w.btnNotice->isHidden());
    EXPECT_FALSE(w.lblTitle->isHidden());
    EXPECT_TRUE(w.tmrNotice->isActive());
    delete list.data();
    delete clearance.data();
}

// A button whose window or list is not part of the program yet says so with its own caption.
TEST_F(PollingTest, AButtonWhoseWindowIsNotBuiltYetSaysSoByItsCaption) {
    frmLABMain& w = loadMain();
    struct Case {
        void (frmLABMain::*click)();
        const char* said;
    } cases[] = {
        {&frmLABMain::cmdRequestStatus_Click, "Not available yet: Request Status."},
        {&frmLABMain::cmdCashCommunication_Click, "Not available yet: Cash Communication."},
        {&frmLABMain::cmdPrepaid_Click, "Not available yet: Prepaid Requests."},
        {&frmLABMain::cmdCommPackage_Click, "Not available yet: Package Requests."},
        {&frmLABMain::cmdCommunication_Click, "Not available yet: Inpatient Requests."},
        {&frmLABMain::btnNotice_Click, "Not available yet: Discharge Notice."},
    };
    for (const Case& c : cases) {
        platform.dialogs().clearMessages();
        (w.*c.click)();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, QString::fromLatin1(c.said));
    }

    // The nursing list behind the Results label, from the label as from its menu item.
    shell::registerAction(QStringLiteral("ShowNursingPendingIPD"), [] { frmLABMain::instance().ShowNursingPendingIPD(); });
    w.cmdMainMenu_Click(2);
    platform.dialogs().clearMessages();
    w.lblSubMenus_Click(2);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Not available yet: Communication File."));
    platform.dialogs().clearMessages();
    w.findChild<QAction*>(QStringLiteral("mRes_Communication"))->trigger();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Not available yet: Communication File."));
}

}  // namespace
}  // namespace shelltest

#include "test_polling.moc"
