// The cash window's Save/Print while its charge slip is read apart, the window shown modally as F6
// shows it: the window waits for the read (its close is refused, not carried out in the middle of the
// save) and takes no key meanwhile, saying so; the slip's viewer then opens over the window that
// saved it.
#include "tests/lab/cash/assessment_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/print_keeping.h"

#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/reporting.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

// The window system's delivery of a key to a window: to the control that has the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace cashtest {
namespace {

// A report whose work apart waits in an event loop, as a read on a busy server does, until the test
// lets it go on (`goOn`) or its Cancel stops it; `meanwhile` runs at the first turn of that loop.
class WaitingReport : public support::PrintKeepingReport {
public:
    using PrintKeepingReport::PrintKeepingReport;
    std::function<void()> meanwhile;
    void runApart(const std::function<void()>& work) override {
        QEventLoop loop;
        m_loop = &loop;
        m_stopped = false;
        if (meanwhile) QMetaObject::invokeMethod(&loop, meanwhile, Qt::QueuedConnection);
        loop.exec();
        m_loop = nullptr;
        if (m_stopped) throw platform::ReportCancelled(QStringLiteral("The read was cancelled."));
        work();
    }
    void stopApart() override {
        m_stopped = true;
        goOn();
    }
    void goOn() {
        if (m_loop) m_loop->quit();
    }

private:
    QEventLoop* m_loop = nullptr;
    bool m_stopped = false;
};

class WaitingEngine : public platform::ReportEngine {
public:
    explicit WaitingEngine(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    std::function<void(WaitingReport&)> meanwhile;
    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        auto report = std::make_shared<WaitingReport>(m->open(f));
        WaitingReport* raw = report.get();
        if (meanwhile) report->meanwhile = [this, raw] { meanwhile(*raw); };
        return report;
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

// A report whose read apart runs past the time a command may take: on a connection of its own, as a
// read apart is, it reads what would take far longer (every combination of seven exams), which the
// stand-in stops at the connection's command timeout.
class OverTimeReport : public support::PrintKeepingReport {
public:
    using PrintKeepingReport::PrintKeepingReport;
    void runApart(const std::function<void()>&) override {
        support::readPastTheCommandTime(*lab::db().openAnother());
    }
};

using OverTimeEngine = support::ReportsOpenedAs<OverTimeReport>;

class CashPrintApart : public AssessmentTest {
protected:
    // The walk-in patient of the counter with one exam, ready for Save/Print.
    void fillWalkIn() {
        w().txtLName->setText(QStringLiteral("MORALES, JUAN PEREZ"));
        w().txtHospNum->setText(QStringLiteral(" W1001 "));
        w().txtIdNumber->setText(QStringLiteral(" TW1001C "));
        w().txtDoctorID->setText(QStringLiteral(" 0 "));
        w().txtDoctorName->setText(QStringLiteral("GUEVARA,LOURDES"));
        platform::EntryGrid& g = *w().grdInput;
        const QStringList row = {"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "HEMA"};
        for (int i = 0; i < 4; ++i) g.setCellText(1, i + 1, row[i]);
        g.setCellText(1, 6, row[4]);
        g.setCellText(1, 9, row[5]);
        g.setCellText(1, 13, row[6]);
    }
    // The window saying what is read apart, when it shows.
    static QWidget* workWindow() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ReportWork") && top->isVisible()) return top;
        return nullptr;
    }
    // A key typed to the window that has the keyboard, wherever that is, as a clerk types on.
    static void typeOn(int key, const QString& text = {}) {
        QWindow* focus = QGuiApplication::focusWindow();
        qt_handleKeyEvent(focus, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
        qt_handleKeyEvent(focus, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
    }
    // Runs the event loop until `done`, asking again at each turn of a timer, for a minute at most
    // (the window system hands the keyboard over in events of its own).
    static bool polledUntil(const std::function<bool()>& done) {
        QTimer tick;
        tick.start(10);
        for (int turns = 0; turns < 6000 && !done(); ++turns) {
            QEventLoop wait;
            QObject::connect(&tick, &QTimer::timeout, &wait, &QEventLoop::quit);
            wait.exec();
        }
        return done();
    }
};

TEST_F(CashPrintApart, SavePrintWaitsForItsSlipsReadTheCloseAndKeysMeanwhileAreRefusedAndSaid) {
    auto waiting = std::make_shared<WaitingEngine>(engine);
    lab::G().reportEngine = waiting;
    bool reading = false, openAfterClose = false;
    QString said, remarksBefore, remarksAfter;
    waiting->meanwhile = [&](WaitingReport& report) {
        reading = modGlobal::WorkRunningApart();
        // The user clicks the window's close box and types in the remarks while the slip is read.
        support::closeOnScreen(&w());
        openAfterClose = w().isVisible();
        w().txtRemarks->setFocus();
        remarksBefore = w().txtRemarks->text();
        qt_handleKeyEvent(w().windowHandle(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), false, 1);
        qt_handleKeyEvent(w().windowHandle(), QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), false, 1);
        remarksAfter = w().txtRemarks->text();
        if (QWidget* work = workWindow()) said = work->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        report.goOn();
    };
    bool windowOpenUnderViewer = false, openAfterSave = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { windowOpenUnderViewer = w().isVisible(); });
    run([&] {
        w().txtLName->setText(QStringLiteral("MORALES, JUAN PEREZ"));
        w().txtHospNum->setText(QStringLiteral(" W1001 "));
        w().txtIdNumber->setText(QStringLiteral(" TW1001C "));
        w().txtDoctorID->setText(QStringLiteral(" 8206 "));
        w().txtDoctorName->setText(QStringLiteral("GUEVARA,LOURDES"));
        w().txtRemarks->setText(QStringLiteral("pre-employment"));
        platform::EntryGrid& g = *w().grdInput;
        const QStringList rows[] = {{"1001", "COMPLETE BLOOD COUNT (CBC)", "ROUTINE", "01", "1", "350.00", "HEMA"},
                                    {"3001", "URINALYSIS", "ROUTINE", "04", "1", "87.50", "CMIC"}};
        int n = 0;
        for (const QStringList& r : rows) {
            ++n;
            for (int i = 0; i < 4; ++i) g.setCellText(n, i + 1, r[i]);
            g.setCellText(n, 6, r[4]);
            g.setCellText(n, 9, r[5]);
            g.setCellText(n, 13, r[6]);
        }
        w().cmdSave_Click(3);
        openAfterSave = w().isVisible();
    });

    EXPECT_TRUE(w().assessmentSaved());
    EXPECT_TRUE(reading);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(said, QStringLiteral("Reading the report...\nWait until it ends, or cancel it."));
    EXPECT_EQ(remarksAfter, remarksBefore);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_TRUE(windowOpenUnderViewer);
    EXPECT_TRUE(openAfterSave);
    EXPECT_FALSE(modGlobal::WorkRunningApart());
}

// The clerk types on while the slip is read: the first key shows the work's window, which takes the
// keyboard; the Space, Esc and Enter typed after it never press its Cancel, each is refused with a
// beep, and the slip is shown once the read ends. A click on Save/Print of the window behind is
// refused the same way (not dropped in silence), and saves nothing a second time.
TEST_F(CashPrintApart, KeysTypedAheadNeverCancelTheSlipAndAClickBehindIsRefusedAloud) {
    auto waiting = std::make_shared<WaitingEngine>(engine);
    lab::G().reportEngine = waiting;
    int beeps = 0;
    const std::function<void()> workstationBeep = modGlobal::SetRefusalBeep([&beeps] { ++beeps; });

    bool workHasKeyboard = false, cancelOfferedAfterKeys = false, cancelOfferedAfterClick = false;
    int beepsAfterKeys = 0, beepsAfterClick = 0;
    QString saidAfterKeys;
    int reads = 0;
    waiting->meanwhile = [&](WaitingReport& report) {
        // A read again (the Retry after a slip that could not be printed) goes straight through.
        if (++reads > 1) return report.goOn();
        typeOn(Qt::Key_M, QStringLiteral("M"));
        workHasKeyboard =
            polledUntil([] { return workWindow() && QGuiApplication::focusWindow() == workWindow()->windowHandle(); });
        if (workHasKeyboard) {
            typeOn(Qt::Key_Space, QStringLiteral(" "));
            typeOn(Qt::Key_Escape);
            typeOn(Qt::Key_Return, QStringLiteral("\r"));
            typeOn(Qt::Key_Space, QStringLiteral(" "));
            beepsAfterKeys = beeps;
            saidAfterKeys = workWindow()->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
            cancelOfferedAfterKeys = workWindow()->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"))->isEnabled();
            support::clickOnScreen(w().cmdSave[3]);
            beepsAfterClick = beeps;
            cancelOfferedAfterClick = workWindow()->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"))->isEnabled();
        }
        report.goOn();
    };
    const int countersBefore = counter();
    bool hadKeyboard = false;
    run([&] {
        // The clerk works in the window: it has the keyboard.
        w().activateWindow();
        hadKeyboard = polledUntil([this] { return QGuiApplication::focusWindow() == w().windowHandle(); });
        fillWalkIn();
        w().cmdSave_Click(3);
    });
    modGlobal::SetRefusalBeep(workstationBeep);

    ASSERT_TRUE(hadKeyboard);
    ASSERT_TRUE(workHasKeyboard);
    EXPECT_EQ(beepsAfterKeys, 5);
    EXPECT_EQ(saidAfterKeys.toStdString(), "Reading the report...\nWait until it ends, or cancel it.");
    EXPECT_TRUE(cancelOfferedAfterKeys);
    EXPECT_EQ(beepsAfterClick, 6);
    EXPECT_TRUE(cancelOfferedAfterClick);
    // Saved once, and its slip shown: nothing said that it could not be printed.
    EXPECT_TRUE(w().assessmentSaved());
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(counter(), countersBefore + 1);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
    EXPECT_TRUE(platform.dialogs().prompts().filter(QStringLiteral("could not be printed")).isEmpty())
        << platform.dialogs().prompts().join(" | ").toStdString();
    EXPECT_FALSE(modGlobal::WorkRunningApart());
}

// A charge slip has neither a period nor rows to choose: when its read after Save/Print runs past the
// time a command may take (one second here), the box says so and where the slip is printed again,
// not to choose a shorter period or fewer rows. The assessment stands; Cancel goes on without it.
TEST_F(CashPrintApart, ASlipsReadPastTheCommandTimeoutSaysWhereToPrintItAgain) {
    lab::G().reportEngine = std::make_shared<OverTimeEngine>(engine);
    lab::db().setCommandTimeout(1);
    platform.dialogs().answer(platform::MsgResult::Cancel);
    run([&] {
        fillWalkIn();
        w().cmdSave_Click(3);
    });
    lab::db().setCommandTimeout(120);
    EXPECT_TRUE(w().assessmentSaved());
    EXPECT_EQ(platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString(),
              QStringLiteral("The assessment LB%1 is saved; only its charge slip could not be printed:\r\nReading it took "
                             "longer than the 1 second a command may take, and was stopped. Print it again from F8 "
                             "(Chargeslip Duplicate/Cancellation).\r\n\r\nRetry prints it again; Cancel goes on without it.")
                  .arg(counter())
                  .toStdString());
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
}

}  // namespace
}  // namespace cashtest
