// Every window that reads a print-out or exports apart, opened as the program opens it (its entry of
// the main window, its button, its key), with the read slowed as on a loaded server: a click on the
// work's Cancel through the window system, its access key Alt+C, and the close box of the work's
// window each stop the read, the print or the export at once, whatever window began it (a window of
// the menus, a window opened from one, the main window's viewer). The keys typed ahead meanwhile
// press nothing, each is refused aloud; and nothing is stamped, written or printed for the work that
// was stopped. The keyboard is as X gives it without a window manager: Alt+C goes where the keyboard
// is, and stops the work when typed the moment the work's window shows, and after a click on the
// main window behind.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/frmPrepaidRequest.h"
#include "lab/cash/frmPrintCashComm.h"
#include "lab/communications/frmCommunication.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/corrections/frmRefund.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/reportout.h"
#include "backends/qtui/qt_close_requests.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/no_window_manager.h"
#include "tests/support/print_keeping.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace workaparttable {
namespace {

using unlocktest::UnlockOnDemoRows;
using unlocktest::selectRow;

// ---- The slow read ------------------------------------------------------------------------------

// A report whose reads wait, as on a loaded server, until they are stopped (what its Cancel asks)
// or let go. A work apart (a print-out's read, a direct print, a viewer's print or export) waits in
// an event loop of the thread that began it, as the program's own does while its thread works; the
// viewer's reading waits on the viewer's reading thread, in the page it reads. Prints are kept, not
// sent to a queue.
class SlowReport : public support::PrintKeepingReport {
public:
    using PrintKeepingReport::PrintKeepingReport;

    std::atomic<bool> slowWork{true};
    std::atomic<bool> slowReading{true};
    // Runs at the first turn of the event loop of each work apart that waits.
    std::function<void()> meanwhile;
    std::atomic<int> stops{0};              // stopApart and stopReading asked for
    std::atomic<bool> readingWaits{false};  // the viewer's reading waits in its page

    void runApart(const std::function<void()>& work) override {
        if (slowWork) {
            QEventLoop loop;
            m_loop = &loop;
            m_workStopped = false;
            if (meanwhile) QMetaObject::invokeMethod(&loop, meanwhile, Qt::QueuedConnection);
            loop.exec();
            m_loop = nullptr;
            if (m_workStopped)
                throw platform::ReportCancelled(
                    QStringLiteral("The report %1 was cancelled: nothing was printed or written.").arg(fileName()));
        }
        work();
    }
    void stopApart() override {
        ++stops;
        m_workStopped = true;
        if (m_loop) m_loop->quit();
    }
    void beginReadingApart() override {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_readingStopped = false;
        }
        PrintKeepingReport::beginReadingApart();
    }
    bool preparePage(int page) override {
        waitToRead();
        return PrintKeepingReport::preparePage(page);
    }
    void stopReading() override {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_readingStopped = true;
        }
        ++stops;
        m_wake.notify_all();
        PrintKeepingReport::stopReading();
    }
    // Lets every read go on, now and from now on.
    void letGo() {
        slowWork = false;
        slowReading = false;
        m_wake.notify_all();
        if (m_loop) m_loop->quit();
    }

private:
    void waitToRead() {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!slowReading) return;
        readingWaits = true;
        // Wakes the window's thread, which waits for an event to look at it again.
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
        m_wake.wait(lock, [this] { return m_readingStopped || !slowReading; });
        if (m_readingStopped)
            throw platform::ReportCancelled(QStringLiteral("Reading the report %1 was cancelled.").arg(fileName()));
    }

    QEventLoop* m_loop = nullptr;
    bool m_workStopped = false;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_readingStopped = false;
};

class SlowEngine : public platform::ReportEngine {
public:
    explicit SlowEngine(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    bool slowWork = true;
    bool slowReading = true;
    std::function<void(SlowReport&)> meanwhile;
    std::vector<std::shared_ptr<SlowReport>> opened;

    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        auto report = std::make_shared<SlowReport>(m->open(f));
        report->slowWork = slowWork;
        report->slowReading = slowReading;
        SlowReport* raw = report.get();
        report->meanwhile = [this, raw] {
            if (meanwhile) meanwhile(*raw);
        };
        opened.push_back(report);
        return report;
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return m->createViewer(parent); }
    int prints() const {
        int n = 0;
        for (const auto& r : opened) n += r->prints;
        return n;
    }
    void letGo() {
        slowWork = slowReading = false;
        for (const auto& r : opened) r->letGo();
    }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

// ---- The table ----------------------------------------------------------------------------------

// Where the work runs and what the user stops: a print-out's read or print in the window it shows
// ("Reading the report..."), the viewer's reading of its first page, or a viewer's print or export.
enum class Work { Apart, Reading, ViewerWork };
// After the keys typed ahead and the main window's close box: a click on the Cancel, Alt+C, the
// close box of the work's window. Or, with nothing before it, Alt+C typed the moment the work's
// window shows (or the viewer reads), or after a click on the main window behind it.
enum class Stop { Click, AccessKey, CloseBox, AccessKeyAsItShows, AccessKeyAfterAClickBehind };
bool typesAhead(Stop stop) { return stop == Stop::Click || stop == Stop::AccessKey || stop == Stop::CloseBox; }

class WorkApartTable;
struct Row;
std::vector<Row> rows();

struct Row {
    const char* id;
    Work work;
    // Opens the window as the program does and presses its print, from handlers of the windows
    // opened on the way.
    std::function<void(WorkApartTable&)> press;
    // What the print-out would have stamped or written besides its audit lines, read from the
    // database ("" when the row has no such mark).
    std::function<QString(WorkApartTable&)> stamp;
    // The box that offers the print-out again after a stop, answered Cancel.
    bool retryAsked = false;
    // The audit line of the press itself, which stands however its print ends ("" none).
    const char* pressLine = "";
};

// The atoms of a test's X: the hold knows the window system's close request by them.
constexpr quint32 kProtocols = 0x1f0, kDeleteWindow = 0x1f1;

// What the user met while the work ran.
struct Met {
    bool reached = false;
    int auditBefore = -1;           // audit lines written before the work began
    QString begunIn;                // the window in front as the work began
    int beepsAfterKeys = -1;        // refusals of the keys typed ahead
    bool runningAfterKeys = false;  // the keys typed ahead stopped nothing
    bool pressedByKeys = false;     // ... and pressed nothing (a viewer's More panel stays shut)
    QString said;                   // what the work's window or the viewer said after the keys
    // The main window's close box meanwhile: refused aloud (a beep, the work still running, the
    // main window still there).
    bool mainCloseRefused = false;
    bool stoppedAtOnce = false;
    int beepsAtStop = -1;  // the stop refused
};

class WorkApartTable : public UnlockOnDemoRows, public ::testing::WithParamInterface<std::tuple<Row, Stop>> {
    friend std::vector<Row> rows();

public:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        lab::G().gstrTitle = QStringLiteral("SAN ISIDRO MEDICAL CENTER, INC.");
        lab::G().gstrTinNo = QStringLiteral("000-123-456-000");
        lab::G().gstrAllowWalkInEntry = QStringLiteral("True");
        lab::G().gblnAllowWalkIn = true;
        engine = std::make_shared<SlowEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
        // The user acts while the report is being read.
        platform.dialogs().waitsForReports = false;
        m_workstationBeep = modGlobal::SetRefusalBeep([this] { ++beeps; });
        // The window system's close requests, as the program watches them on X.
        qtui::setCloseRequestAtoms(kProtocols, kDeleteWindow);
        m_closeRequestWatcher = platform::setCloseRequestWatcher(qtui::xcbCloseRequestWatcher());
    }
    void TearDown() override {
        engine->letGo();
        bareX.reset();
        platform::setCloseRequestWatcher(m_closeRequestWatcher);
        qtui::setCloseRequestAtoms(0, 0);
        modGlobal::SetRefusalBeep(m_workstationBeep);
        UnlockOnDemoRows::TearDown();
    }

    // The main window's entry `index` of mode `mode`, as its menu item or key opens it.
    void openEntry(int mode, int index) {
        EXPECT_TRUE(support::runAsEvent([&] {
            main->mintMenuMode = mode;
            main->OpenSubMenuItem(index);
        }));
    }
    QString scalar(const QString& sql, const QVariantList& params = {}) { return conn->queryNative(sql, params).text(0); }

    std::shared_ptr<SlowEngine> engine;
    // The keyboard as X without a window manager gives it, from the moment the work is met.
    std::unique_ptr<support::NoWindowManager> bareX;
    int beeps = 0;
    Met met;
    QTemporaryDir out;

    // Runs in the work's wait: the keys typed ahead, then the stop the table names.
    void meetTheWork(SlowReport& report);
    // Runs in the viewer while it reads its first page, or once its page shows (a viewer's print or
    // export, `press` pressing it).
    void meetTheViewer(QWidget* viewer);

private:
    void typeAhead(QWidget* window);
    // The user meets the work from now on: what the window system has for the program is handed on
    // first (the window that began the work has the keyboard, as a modal window does on X).
    void meet();
    void stop(QWidget* window, QAbstractButton* cancel);
    std::function<void()> m_workstationBeep;
    platform::CloseRequestWatcher m_closeRequestWatcher;
};

QWidget* workWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("ReportWork") && top->isVisible()) return top;
    return nullptr;
}

// What a clerk types on after the press, meant for the window he works in: the keyboard's next
// Tab, Space and Enter; while a viewer prints or exports, the keyboard is on its page, where a Tab
// only moves it: there Space, Enter and Esc.
void WorkApartTable::typeAhead(QWidget* window) {
    const bool onThePage = std::get<0>(GetParam()).work == Work::ViewerWork;
    const int before = beeps;
    const int keys[] = {onThePage ? int(Qt::Key_Escape) : int(Qt::Key_Tab), int(Qt::Key_Space), int(Qt::Key_Return)};
    for (const int key : keys) support::pressKey(window, key);
    met.beepsAfterKeys = beeps - before;
}

void WorkApartTable::meet() {
    QCoreApplication::processEvents();
    bareX = std::make_unique<support::NoWindowManager>();
}

void WorkApartTable::stop(QWidget* window, QAbstractButton* cancel) {
    const int before = beeps;
    switch (std::get<1>(GetParam())) {
    case Stop::Click:
        if (cancel) support::clickOnScreen(cancel);
        break;
    case Stop::AccessKey:
    case Stop::AccessKeyAsItShows: support::NoWindowManager::pressAtKeyboard(Qt::Key_C, Qt::AltModifier); break;
    case Stop::AccessKeyAfterAClickBehind:
        // The work's window has been up a moment (what the window system had for it, handed on).
        QCoreApplication::processEvents();
        support::NoWindowManager::click(main);
        support::NoWindowManager::pressAtKeyboard(Qt::Key_C, Qt::AltModifier);
        break;
    case Stop::CloseBox: support::closeOnX(window, kProtocols, kDeleteWindow); break;
    }
    met.beepsAtStop = beeps - before;
}

void WorkApartTable::meetTheWork(SlowReport& report) {
    // Only the first work apart is met: what the program does after its stop goes straight through.
    if (met.reached) return report.letGo();
    met.reached = true;
    meet();
    met.auditBefore = int(auditLines().size());
    // The window in front as the work began: the keys typed on are meant for it.
    QWidget* begun = QApplication::activeModalWidget();
    met.begunIn = begun ? QString::fromLatin1(begun->metaObject()->className()) : QStringLiteral("(none)");
    if (std::get<0>(GetParam()).retryAsked) platform.dialogs().answer(platform::MsgResult::Cancel);
    auto* viewer = std::get<0>(GetParam()).work == Work::ViewerWork ? qobject_cast<lab::frmReportViewer*>(begun) : nullptr;
    if (typesAhead(std::get<1>(GetParam()))) {
        const bool moreBefore = viewer && viewer->pctMore->isVisible();
        if (begun) typeAhead(begun);
        met.runningAfterKeys = report.stops == 0;
        const int beepsBeforeClose = beeps;
        support::closeOnX(main, kProtocols, kDeleteWindow);
        met.mainCloseRefused = beeps == beepsBeforeClose + 1 && main->isVisible() && report.stops == 0;
        if (viewer) met.pressedByKeys = viewer->pctMore->isVisible() != moreBefore || !viewer->isVisible();
    } else if (!viewer) {
        // Nothing typed before: the work's window shows by itself once the work takes a moment.
        while (!workWindow()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (viewer) {
        met.said = viewer->lblTips->text();
        stop(viewer, viewer->crViewer1->findChild<QToolButton*>(QStringLiteral("cmdCancelWork")));
    } else if (QWidget* work = workWindow()) {
        met.said = work->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        stop(work, work->findChild<QPushButton*>(QStringLiteral("cmdCancelWork")));
    }
    met.stoppedAtOnce = report.stops > 0;
    // Stopped all the same when nothing of the user's reached it, so that the row ends.
    if (!met.stoppedAtOnce) report.stopApart();
}

void WorkApartTable::meetTheViewer(QWidget* viewer) {
    auto& window = static_cast<lab::frmReportViewer&>(*viewer);
    if (std::get<0>(GetParam()).work == Work::ViewerWork) {
        // The user waits for the page, then prints or exports it (the row's press): that work is met.
        while (window.crViewer1->currentPage() < 1 && window.crViewer1->reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        engine->meanwhile = [this](SlowReport& r) { meetTheWork(r); };
        return;
    }
    // Another viewer after the one met (a request form after its slip): closed unread.
    if (met.reached) {
        viewer->close();
        return;
    }
    const std::shared_ptr<SlowReport> report = engine->opened.back();
    while (!report->readingWaits) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    met.reached = true;
    meet();
    met.auditBefore = int(auditLines().size());
    QWidget* begun = QApplication::activeModalWidget();
    met.begunIn = begun ? QString::fromLatin1(begun->metaObject()->className()) : QStringLiteral("(none)");
    if (typesAhead(std::get<1>(GetParam()))) {
        typeAhead(viewer);
        met.runningAfterKeys = report->stops == 0;
        met.pressedByKeys = window.pctMore->isVisible() || !viewer->isVisible();
    }
    met.said = window.lblTips->text();
    stop(viewer, window.crViewer1->findChild<QToolButton*>(QStringLiteral("cmdCancelWork")));
    met.stoppedAtOnce = report->stops > 0;
    // Stopped all the same when nothing of the user's reached it, so that the row ends.
    if (!met.stoppedAtOnce) report->stopReading();
    // The reading's end comes back to the window, which closes with nothing to show.
    while (window.crViewer1->reading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(viewer->isVisible());
}

// ---- The rows -----------------------------------------------------------------------------------

std::vector<Row> rows() {
    using T = WorkApartTable;
    const auto viewerMet = [](T& t) {
        t.platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&t](QWidget* v) { t.meetTheViewer(v); });
    };
    const auto workMet = [](T& t) { t.engine->meanwhile = [&t](SlowReport& r) { t.meetTheWork(r); }; };
    std::vector<Row> out;

    // F4: an admission, an exam, Save/Print.
    out.push_back({"InPatientSavePrint", Work::Apart,
                   [workMet](T& t) {
                       workMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmInpatientRequestEntry"), [](QWidget* w) {
                           unlocktest::keyInpatientSlipFor2612015(static_cast<lab::frmInpatientRequestEntry&>(*w));
                       });
                       t.openEntry(0, 0);
                   },
                   {}, true});
    // F5: the charge patients' desk.
    out.push_back({"OutPatientSavePrint", Work::Apart,
                   [workMet](T& t) {
                       workMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmOutpatientRequestEntry"), [](QWidget* w) {
                           unlocktest::keyOutpatientSlipFor2612031B(static_cast<lab::frmOutpatientRequestEntry&>(*w));
                       });
                       t.openEntry(0, 1);
                   },
                   {}, true});
    // F6 as the cashier types it: patient, Enter, doctor, Enter, exam, Enter, Alt+P.
    out.push_back({"CashSavePrint", Work::Apart,
                   [workMet](T& t) {
                       workMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmAssessmentEntry"), [](QWidget* w) {
                           auto& cash = static_cast<lab::frmAssessmentEntry&>(*w);
                           unlocktest::assessFbsFor2612033B(cash, Qt::Key_P);
                       });
                       support::pressKey(t.main, Qt::Key_F6);
                   },
                   {}, true});
    // Paid Cash Patients: LB707's charge slip.
    out.push_back({"PaidCashListChargeSlip", Work::Apart,
                   [workMet](T& t) {
                       workMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmPrintCashComm"), [](QWidget*) {
                           auto& list = lab::frmPrintCashComm::instance();
                           unlocktest::selectRow(list.grdList, lab::frmPrintCashComm::kRefNum, QStringLiteral("LB707"));
                           support::clickOnScreen(list.cmdPrintChargeSlip);
                       });
                       t.openEntry(0, 3);
                   },
                   [](T& t) {
                       return t.scalar(QStringLiteral("SELECT group_concat(coalesce(PRINTED, '-'), '') FROM "
                                                      "Billing.tbCashAssessment WHERE RefNum = 'LB707'"));
                   }});
    // Credit Memo: a line of C2003L, "Print Credit Memo".
    out.push_back({"CreditMemoForm", Work::Apart,
                   [workMet](T& t) {
                       workMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmRefund"), [](QWidget*) {
                           auto& memo = lab::frmRefund::instance();
                           unlocktest::typeWithEnter(memo.txtAdmNum, QStringLiteral("2612015"));
                           platform::EntryGrid& grid = *memo.grdInput;
                           for (const auto& [col, text] : {std::pair{1, QStringLiteral("C2003L")}, std::pair{2, QStringLiteral("2002")}}) {
                               grid.setRow(1);
                               grid.setCol(col);
                               grid.setCellText(1, col, text);
                               int key = 13;
                               memo.grdInput_KeyPress(key);
                           }
                           support::clickOnScreen(memo.cmdPrintCreditMemo);
                       });
                       t.openEntry(1, 10);
                   },
                   {}});
    // Manual Backlog Entry: an in-patient's paper slip, Save/Print (read, then printed).
    out.push_back({"ManualRequestSavePrint", Work::Apart,
                   [workMet](T& t) {
                       workMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmBackLogEntry"), [](QWidget* w) {
                           unlocktest::keyBacklogSlipFor2612015(static_cast<lab::frmBackLogEntry&>(*w));
                       });
                       t.openEntry(4, 10);
                   },
                   {}, true});

    // Package Requests (the main window's list button): C5901L's charge slip in its viewer.
    out.push_back({"PackageRequestsChargeSlip", Work::Reading,
                   [viewerMet](T& t) {
                       viewerMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmPrepaidRequest"), [](QWidget*) {
                           auto& list = lab::frmPrepaidRequest::instance();
                           unlocktest::selectRow(list.grdPendingList, 7, QStringLiteral("C5901L"));
                           support::clickOnScreen(list.cmdPrintChargeSlip);
                       });
                       EXPECT_TRUE(support::runAsEvent([&t] { t.main->cmdCommPackage->click(); }));
                   },
                   [](T& t) {
                       return t.scalar(QStringLiteral("SELECT coalesce(max(RequestPrintedBy), '') || coalesce(max(RequestPrintDate), '') "
                                                      "FROM Station.tbNurseLogbook WHERE ReferenceNum = 'C5901L'"));
                   }});
    // Prepaid Requests: C5003L's charge slip.
    out.push_back({"PrepaidRequestsChargeSlip", Work::Reading,
                   [viewerMet](T& t) {
                       viewerMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmPrepaidRequest"), [](QWidget*) {
                           auto& list = lab::frmPrepaidRequest::instance();
                           unlocktest::selectRow(list.grdPendingList, 7, QStringLiteral("C5003L"));
                           support::clickOnScreen(list.cmdPrintChargeSlip);
                       });
                       EXPECT_TRUE(support::runAsEvent([&t] { support::clickOnScreen(t.main->cmdPrepaid); }));
                   },
                   [](T& t) {
                       return t.scalar(QStringLiteral("SELECT coalesce(max(RequestPrintedBy), '') || coalesce(max(RequestPrintDate), '') "
                                                      "FROM Station.tbNurseLogbook WHERE ReferenceNum = 'C5003L'"));
                   }});
    // Request Cancellation (F8): C5905L's slip printed again.
    out.push_back({"CancellationReprint", Work::Reading,
                   [viewerMet](T& t) {
                       viewerMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::corrections::frmCancellation"), [](QWidget*) {
                           auto& w = lab::corrections::frmCancellation::instance();
                           w.panel->txtCSNum->setText(QStringLiteral("C5905L"));
                           w.panel->SearchAndLoad();
                           support::clickOnScreen(w.cmdPrint);
                       });
                       t.openEntry(1, 5);
                   },
                   {}, false, "PRINT CHARGESLIP C5905L"});
    // Credit Memo (Request For Refund): LB690's FBS refunded, then its refund form.
    out.push_back({"RefundForm", Work::Reading,
                   [viewerMet](T& t) {
                       viewerMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmCashCancellationRequest"), [](QWidget*) {
                           auto& w = lab::frmCashCancellationRequest::instance();
                           w.panel->txtCSNum->setText(QStringLiteral("LB690"));
                           w.panel->SearchAndLoad();
                           for (int row = 1; row <= w.panel->DataRows(); ++row)
                               if (w.panel->Cell(row, lab::corrections::kColCode) == QLatin1String("2001")) w.panel->ToggleRow(row);
                           support::clickOnScreen(w.cmdCancel);
                       });
                       t.openEntry(1, 9);
                   },
                   {}});
    // A ward's request in the communication file: Charge && Print.
    out.push_back({"WardCommunicationChargeAndPrint", Work::Reading,
                   [viewerMet](T& t) {
                       viewerMet(t);
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmCommunication"), [](QWidget*) {
                           auto& w = lab::frmCommunication::instance();
                           support::clickOnScreen(w.cmdPrint);
                       });
                       EXPECT_TRUE(unlocktest::openWardRequest("frmCommunication", QStringLiteral("2612015"), QStringLiteral("MED")));
                   },
                   {}});

    // The price list (entry 3.6) in its viewer over the main window: printed, and exported to PDF.
    out.push_back({"ViewerPrint", Work::ViewerWork,
                   [](T& t) {
                       t.engine->slowReading = false;
                       t.engine->slowWork = true;
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&t](QWidget* v) {
                           t.meetTheViewer(v);
                           auto& viewer = static_cast<lab::frmReportViewer&>(*v);
                           support::clickOnScreen(viewer.cmdMore);
                           support::clickOnScreen(viewer.imgPrint);
                       });
                       t.openEntry(3, 6);
                   },
                   {}});
    out.push_back({"ViewerExport", Work::ViewerWork,
                   [](T& t) {
                       t.engine->slowReading = false;
                       t.engine->slowWork = true;
                       t.platform.dialogs().answerSaveFile(t.out.filePath(QStringLiteral("prices.pdf")));
                       t.platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&t](QWidget* v) {
                           t.meetTheViewer(v);
                           auto& viewer = static_cast<lab::frmReportViewer&>(*v);
                           support::clickOnScreen(viewer.cmdMore);
                           support::clickOnScreen(viewer.imgPDF);
                       });
                       t.openEntry(3, 6);
                   },
                   {}});
    return out;
}

TEST_P(WorkApartTable, TheCancelAndTheCloseBoxStopTheWorkAtOnceAndNothingOfItIsWritten) {
    const Row& row = std::get<0>(GetParam());
    signIn(admin);
    const QString stampBefore = row.stamp ? row.stamp(*this) : QString();
    row.press(*this);

    ASSERT_TRUE(met.reached) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    if (typesAhead(std::get<1>(GetParam()))) {
        // Typed ahead: each key refused aloud, none of them stopping or pressing anything.
        EXPECT_EQ(met.beepsAfterKeys, 3);
        EXPECT_TRUE(met.runningAfterKeys);
        EXPECT_FALSE(met.pressedByKeys);
        EXPECT_TRUE(met.said.contains(QStringLiteral("Wait until"))) << met.said.toStdString();
        // The main window's close box meanwhile is refused as aloud as the keys (a viewer reading its
        // first page runs no work apart: the main window is only behind a modal window then).
        if (row.work != Work::Reading) {
            EXPECT_TRUE(met.mainCloseRefused);
        }
    }
    // The user's stop reached the work at once, whatever window began it, and was not refused.
    EXPECT_TRUE(met.stoppedAtOnce) << "begun in " << met.begunIn.toStdString();
    EXPECT_EQ(met.beepsAtStop, 0);
    // Nothing of the stopped work: no print, no file, no line, no stamp.
    EXPECT_EQ(engine->prints(), 0);
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The lines of what was asked (a report opened, the reprint pressed) stand; no other.
    QStringList linesAfter = auditLines().mid(met.auditBefore).filter(QRegularExpression(QStringLiteral("^\\S+ (?!OPENED REPORT )")));
    linesAfter.removeAll(QStringLiteral("ADMIN ") + QLatin1String(row.pressLine));
    EXPECT_TRUE(linesAfter.isEmpty()) << linesAfter.join(QStringLiteral(" | ")).toStdString();
    if (row.stamp) {
        EXPECT_EQ(row.stamp(*this), stampBefore);
    }
    EXPECT_FALSE(modGlobal::WorkRunningApart());
    EXPECT_EQ(workWindow(), nullptr);
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.id; }

std::string rowName(const ::testing::TestParamInfo<std::tuple<Row, Stop>>& info) {
    static const char* const stops[] = {"Click", "AltC", "CloseBox", "AltCAsItShows", "AltCAfterAClickBehind"};
    return std::string(std::get<0>(info.param).id) + "_" + stops[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WorkApartTable,
                         ::testing::Combine(::testing::ValuesIn(rows()),
                                            ::testing::Values(Stop::Click, Stop::AccessKey, Stop::CloseBox,
                                                              Stop::AccessKeyAsItShows, Stop::AccessKeyAfterAClickBehind)),
                         rowName);

}  // namespace
}  // namespace workaparttable
