// The report viewer window while the report is read apart from it: printing and exports work as soon
// as a page shows, whatever is laid out meanwhile; they run away from the window's thread, which
// answers throughout, and their Cancel stops the command at once; a page laid out shows without
// waiting for the step that runs; a Cancel that comes after its step stops nothing after it. And the
// print-outs read without a viewer (a charge slip read before it is shown) run apart the same way.
#include "reportout_fixture.h"

#include "backends/reporting/DefinitionReport.h"
#include "backends/reporting/ReportViewerWidget.h"
#include "backends/reporting/ThreadsLetGo.h"
#include "lab/shared/frmReportViewer.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <optional>
#include <thread>

#include "tests/support/held_opening.h"
#include "tests/support/keyboard.h"

// The window system's delivery of a key to a window: through its shortcuts, then to the control that
// has the keyboard.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace reportout_test {
namespace {

// A search through 300^4 pairings of tbSlow's rows that finds nothing and would take hours.
const char* kEndlessSearch = "select a.n as N from {db}..tbSlow a, {db}..tbSlow b, {db}..tbSlow c, {db}..tbSlow d where a.n * b.n * c.n * d.n < 0";

// A report of one column over the rows of `sql`.
QByteArray oneColumn(const QString& title, const QString& sql) {
    return QStringLiteral(R"json({"title": "%1", "database": "Laboratory", "data": {"sql": "%2"},
  "columns": [{"field": "N", "heading": "Number", "width": 90}]})json")
        .arg(title, sql)
        .toUtf8();
}

// Prints its first page into a PDF document of its own instead of a print queue (no test sends a job
// to a printer): laid out afresh, on the thread and the connection its print runs on, as a print is.
class PdfPrintingReport : public reporting::DefinitionReport {
public:
    using DefinitionReport::DefinitionReport;
    void print() override {
        QBuffer document;
        document.open(QIODevice::WriteOnly);
        printed += writePdf(document, 1, 1);
        printedOn = QThread::currentThread();
    }
    int printed = 0;
    QThread* printedOn = nullptr;
};

class PdfPrintingEngine : public reporting::DefinitionEngine {
public:
    PdfPrintingEngine(std::shared_ptr<platform::Connection> connection, const QString& folder)
        : DefinitionEngine(connection, folder), m_connection(std::move(connection)) {}
    std::shared_ptr<platform::Report> open(const QString& fileName) override {
        const auto opened = std::static_pointer_cast<reporting::DefinitionReport>(DefinitionEngine::open(fileName));
        last = std::make_shared<PdfPrintingReport>(std::make_shared<reporting::Definition>(opened->definition()),
                                                   m_connection, opened->fileName());
        return last;
    }
    std::shared_ptr<PdfPrintingReport> last;

private:
    std::shared_ptr<platform::Connection> m_connection;
};

class ReadingApartTest : public ReportOutTest {
protected:
    // Rows of the long report: over five hundred pages of them (a whole PDF of it is written, under
    // the sanitizers too).
    static constexpr int kLongRows = 30000;

    void SetUp() override {
        ReportOutTest::SetUp();
        define(QStringLiteral("Long.json"), oneColumn(QStringLiteral("Long Report"),
                                                      QStringLiteral("select n as N from {db}..tbLong"))
                                                .constData());
        // The 300 rows of tbSlow at once, several pages of them, then the search.
        define(QStringLiteral("SlowTail.json"),
               oneColumn(QStringLiteral("Slow Report"),
                         QStringLiteral("select n as N from {db}..tbSlow union all %1").arg(QLatin1String(kEndlessSearch)))
                   .constData());
        define(QStringLiteral("Slow.json"), oneColumn(QStringLiteral("Slow Report"), QLatin1String(kEndlessSearch)).constData());
        conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbSlow (n int)"));
        conn->execNative(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300) "
                                        "INSERT INTO Laboratory.tbSlow (n) SELECT i FROM k"));
        conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbLong (n int)"));
        conn->execNative(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                                        "INSERT INTO Laboratory.tbLong (n) SELECT i FROM k")
                             .arg(kLongRows));
        // The user acts while the report is read, as soon as its page shows.
        dialogs().waitsForReports = false;
    }

    static lab::frmReportViewer& windowOf(QWidget* w) { return static_cast<lab::frmReportViewer&>(*w); }
    static reporting::ReportViewerWidget& viewerOf(QWidget* w) {
        return *static_cast<reporting::ReportViewerWidget*>(windowOf(w).crViewer1);
    }
    static QString pageLabel(QWidget* w) { return viewerOf(w).findChild<QLabel*>(QStringLiteral("lblPage"))->text(); }
    // What the viewer's panel says, when it shows.
    static QString panelSays(QWidget* w) {
        auto* said = viewerOf(w).findChild<QLabel*>(QStringLiteral("lblWork"));
        return said && said->isVisibleTo(w) ? said->text() : QString();
    }

    // Runs the event loop until `done`: each turn waits for the next event (a step of the reading
    // that ends, a posted call), never for a time.
    static void until(const std::function<bool()>& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // For a condition that no event of its own announces (what the reading thread has laid out so
    // far): asked again at each turn of a timer, for a minute at most.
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

    void preview(const QString& file, const std::function<void(QWidget*)>& inside) {
        dialogs().onModal(QStringLiteral("lab::frmReportViewer"), inside);
        ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\") + file, QStringLiteral("Laboratory"), {}));
        ShowCrystalReport(false, file, false);
    }

    // A key pressed and let go as the window system delivers it to `window`.
    static void typeKey(QWidget* window, int key, const QString& text = {}) {
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
    }
    // A click in the middle of `button`, through the application's filters as the mouse's is.
    static void click(QWidget* button) {
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    }
    // Makes `window` the active one, as a click on it would.
    static bool activate(QWidget* window) {
        window->activateWindow();
        return polledUntil([window] { return QApplication::activeWindow() == window; });
    }
    // In the handler of `saving` (shown modally, as the program shows its windows), with the
    // keyboard in `box`: the print-out is read, and `meanwhile` runs at the first turn of the read's
    // loop. Whether the read was cancelled; nothing when the window could not take the keyboard.
    static std::optional<bool> readFrom(QWidget* saving, QWidget* box, const std::function<void()>& meanwhile) {
        if (!activate(saving)) return std::nullopt;
        box->setFocus();
        QMetaObject::invokeMethod(qApp, meanwhile, Qt::QueuedConnection);
        try {
            modGlobal::ReadCurrentReport();
        } catch (const platform::ReportCancelled&) {
            return true;
        }
        return false;
    }
    // The window saying what a print-out runs apart, when it shows.
    static QWidget* workWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ReportWork") && w->isVisible()) return w;
        return nullptr;
    }

    // Counts the refusals' beeps for the test.
    void TearDown() override {
        modGlobal::SetRefusalBeep(m_workstationBeep);
        ReportOutTest::TearDown();
    }
    int beeps = 0;
    void countBeeps() {
        m_workstationBeep = modGlobal::SetRefusalBeep([this] { ++beeps; });
    }

    QTemporaryDir out;

private:
    std::function<void()> m_workstationBeep;
};

// A report of over five hundred pages: as soon as its first page shows, and while the pages after it are
// laid out, the print icon, an export to PDF and F5 all work (nothing says the report is still being
// read); the print reads apart from the window's thread. The layout goes on to the end afterwards.
TEST_F(ReadingApartTest, PrintAndExportWorkWhileThePagesAfterTheFirstAreLaidOut) {
    auto engine = std::make_shared<PdfPrintingEngine>(conn, modGlobal::ReportsFolder());
    lab::G().reportEngine = engine;
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    QStringList labelsAtPresses;
    QString labelAtEnd;
    int printedByIcon = 0;
    bool printedApart = false;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        auto& viewer = viewerOf(w);
        until([&] { return viewer.currentPage() == 1; });
        window.cmdMore->click();
        labelsAtPresses << pageLabel(w);
        window.imgPrint->click();
        printedByIcon = engine->last->printed;
        printedApart = engine->last->printedOn && engine->last->printedOn != QThread::currentThread();
        labelsAtPresses << pageLabel(w);
        dialogs().answerSaveFile(path);
        window.imgPDF->click();
        viewer.waitForReading(true);
        labelAtEnd = pageLabel(w);
    });
    bool closedByF5 = false;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        until([&] { return viewerOf(w).currentPage() == 1; });
        labelsAtPresses << pageLabel(w);
        windowOf(w).mnuPrint->trigger();
        closedByF5 = !w->isVisible();
    });
    // The pages after the first were still being laid out at each press.
    for (const QString& label : labelsAtPresses)
        EXPECT_TRUE(label.startsWith(QStringLiteral("Page 1 of ")) && label.endsWith(QLatin1Char('+'))) << label.toStdString();
    EXPECT_EQ(printedByIcon, 1);
    EXPECT_TRUE(printedApart);
    EXPECT_TRUE(closedByF5);
    EXPECT_EQ(engine->last->printed, 1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(4), QByteArray("%PDF"));
    // Every page of it: the export read the whole report, and the layout went on to its end.
    const int pages = labelAtEnd.section(QLatin1Char(' '), 3).toInt();
    EXPECT_GT(pages, 500) << labelAtEnd.toStdString();
    EXPECT_EQ(labelAtEnd, QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_TRUE(written.readAll().contains("/Count " + QByteArray::number(pages)));
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();
}

// A command that runs long: once the reading is cancelled after the first pages, an export to PDF
// runs the command again, away from the window: the window goes on answering (a timer's calls keep
// coming) once the export has written the pages the first rows give and waits on the command, with
// the export's progress on screen; the progress' Cancel then stops the command at once. No file is
// written, and the user is told that the export was cancelled.
TEST_F(ReadingApartTest, AnExportOfALongCommandLeavesTheWindowAnsweringAndItsCancelStopsIt) {
    // Long enough to tell an export that holds the window until its limit from one that does not.
    conn->setCommandTimeout(30);
    const QString path = out.filePath(QStringLiteral("slow.pdf"));
    QString saidWhileLaying, labelAfterCancel;
    bool answeredWhileExporting = false, progressShown = false, stillOpen = false;
    preview(QStringLiteral("SlowTail.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        auto& viewer = viewerOf(w);
        until([&] { return viewer.currentPage() == 1; });
        // The pages after the first: the reading is said, with its Cancel, while it waits on the search.
        until([&] { return !panelSays(w).isEmpty(); });
        saidWhileLaying = panelSays(w);
        viewer.cancelButton()->click();
        until([&] { return !viewer.reading(); });
        labelAfterCancel = pageLabel(w);
        // The pages the first rows give; the export's next page waits on the search.
        const int firstRowsPages = viewer.pageCountSoFar();
        dialogs().answerSaveFile(path);
        QTimer tick;
        int answers = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!viewer.busy() || panelSays(w).toInt() < firstRowsPages) return;
            // The export waits on the command: the window answers all the same, again and again.
            if (++answers < 20) return;
            tick.stop();
            answeredWhileExporting = true;
            progressShown = viewer.progressBar()->isVisibleTo(w) && viewer.cancelButton()->isEnabled();
            viewer.cancelButton()->click();
        });
        tick.start(10);
        window.imgPDF_Click();
        stillOpen = w->isVisible();
    });
    EXPECT_EQ(saidWhileLaying, QStringLiteral("Reading the report..."));
    EXPECT_TRUE(labelAfterCancel.endsWith(QStringLiteral("(stopped)"))) << labelAfterCancel.toStdString();
    EXPECT_TRUE(answeredWhileExporting);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(dialogs().prompts(),
              QStringList{QStringLiteral("The report SlowTail.RPT was cancelled: nothing was printed or written.")});
    EXPECT_FALSE(auditRemarks().join(QLatin1Char('|')).contains(QStringLiteral("EXPORTED")));
}

// While the step after the first pages waits on a long command, ">" shows the next page at once
// (it is laid out and held); the last page, not laid out yet, is said to be read, with a Cancel that
// stops it.
TEST_F(ReadingApartTest, APageLaidOutShowsWithoutWaitingForTheStepThatRuns) {
    conn->setCommandTimeout(3600);
    int pageAfterNext = 0, pageAfterLast = 0;
    QString labelAfterNext, saidAfterLast, labelAfterCancel;
    bool laidOut = false, cancelOffered = false;
    preview(QStringLiteral("SlowTail.RPT"), [&](QWidget* w) {
        auto& viewer = viewerOf(w);
        until([&] { return viewer.currentPage() == 1; });
        // The step after the first page has laid out what the 300 rows give and waits on the search.
        auto report = viewer.report();
        laidOut = polledUntil([&] { return report->pageCountSoFar() >= 5; });
        ASSERT_TRUE(viewer.reading());
        viewer.findChild<QToolButton*>(QStringLiteral("cmdNextPage"))->click();
        pageAfterNext = viewer.currentPage();
        labelAfterNext = pageLabel(w);
        viewer.findChild<QToolButton*>(QStringLiteral("cmdLastPage"))->click();
        pageAfterLast = viewer.currentPage();
        saidAfterLast = panelSays(w);
        cancelOffered = viewer.cancelButton()->isEnabled();
        viewer.cancelButton()->click();
        until([&] { return !viewer.reading(); });
        labelAfterCancel = pageLabel(w);
    });
    EXPECT_TRUE(laidOut);
    EXPECT_EQ(pageAfterNext, 2);
    EXPECT_TRUE(labelAfterNext.startsWith(QStringLiteral("Page 2 of "))) << labelAfterNext.toStdString();
    EXPECT_EQ(pageAfterLast, 2);
    EXPECT_EQ(saidAfterLast, QStringLiteral("Reading the report..."));
    EXPECT_TRUE(cancelOffered);
    EXPECT_TRUE(labelAfterCancel.startsWith(QStringLiteral("Page 2 of ")) && labelAfterCancel.endsWith(QStringLiteral("(stopped)")))
        << labelAfterCancel.toStdString();
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();
}

// A Cancel pressed just after a page's step ended on the reading thread (its page not shown yet)
// stops nothing: that page shows, and so do the pages turned to after it.
TEST_F(ReadingApartTest, ACancelThatComesAfterItsStepStopsNothingAfterIt) {
    QStringList labels;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& viewer = viewerOf(w);
        until([&] { return viewer.currentPage() == 1; });
        viewer.waitForReading(true);
        // Far from the first page: not held, read again.
        viewer.showPage(150);
        ASSERT_TRUE(viewer.reading());
        viewer.settleReadingThread();
        viewer.cancelButton()->click();
        until([&] { return !viewer.reading(); });
        labels << pageLabel(w);
        for (int page : {300, 450}) {
            viewer.showPage(page);
            until([&] { return !viewer.reading(); });
            labels << pageLabel(w);
        }
    });
    ASSERT_EQ(labels.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(labels[i].startsWith(QStringLiteral("Page %1 of ").arg(150 * (i + 1)))) << labels[i].toStdString();
        EXPECT_FALSE(labels[i].contains(QStringLiteral("stopped"))) << labels[i].toStdString();
    }
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();
}

// A print-out's first page read before it is shown (as the cash and refund windows read theirs) runs
// apart: the program answers meanwhile, a window says so with a Cancel once it takes a moment, and
// the Cancel stops the command at once. The report is let go.
TEST_F(ReadingApartTest, APrintOutReadBeforeItIsShownLeavesTheProgramAnsweringAndCancels) {
    conn->setCommandTimeout(30);
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    bool answered = false;
    QString said;
    QMetaObject::invokeMethod(qApp, [&] { answered = true; }, Qt::QueuedConnection);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("ReportWork") || !w->isVisible()) continue;
            said = w->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
            w->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"))->click();
            watch.stop();
        }
    });
    watch.start(10);
    EXPECT_THROW(modGlobal::ReadCurrentReport(), platform::ReportCancelled);
    watch.stop();
    EXPECT_TRUE(answered);
    EXPECT_EQ(said, QStringLiteral("Reading the report..."));
    EXPECT_FALSE(lab::G().gobjReport);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("ReportWork") && w->isVisible());
}

// Leaving the viewer while it exports (its close, or another user's unlock hiding it) stops the
// export, whether or not the report tells its progress (the price list's is off): no file is written,
// no audit line added, and nobody is told anything after the window went.
TEST_F(ReadingApartTest, LeavingTheViewerStopsItsExportWhateverTheProgressOption) {
    struct Case {
        bool progress;
        bool byUnlock;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(QStringLiteral("progress %1, %2").arg(c.progress).arg(c.byUnlock ? "hidden" : "closed").toStdString());
        dialogs().clearMessages();
        const QString path = out.filePath(QStringLiteral("long-%1-%2.pdf").arg(c.progress).arg(c.byUnlock));
        bool leftWhileExporting = false;
        preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
            until([&] { return viewerOf(w).currentPage() == 1; });
            viewerOf(w).report()->setOption(platform::ReportOptions::ProgressDialog, c.progress);
            dialogs().answerSaveFile(path);
            // At the first turn of the event loop, which is the export's, waiting for it.
            QTimer::singleShot(0, w, [&, w] {
                leftWhileExporting = modGlobal::WorkRunningApart();
                if (c.byUnlock) w->hide();
                else w->close();
            });
            windowOf(w).imgPDF_Click();
        });
        EXPECT_TRUE(leftWhileExporting);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();
    }
    EXPECT_TRUE(auditRemarks().filter(QStringLiteral("EXPORTED")).isEmpty());
}

// While the viewer exports, F5 is not taken (no message box comes over the export's Cancel): the
// key tips say to wait or cancel; a click on the Cancel stops the export, and the user is told so.
TEST_F(ReadingApartTest, DuringAnExportOnlyItsCancelIsTakenAndItStopsTheExport) {
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    QStringList promptsAtF5;
    QString tipsAtF5, tipsAfter;
    bool exporting = false, stillOpen = false;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        until([&] { return viewerOf(w).currentPage() == 1; });
        ASSERT_TRUE(activate(w));
        dialogs().answerSaveFile(path);
        QTimer::singleShot(0, w, [&, w] {
            exporting = viewerOf(w).busy();
            typeKey(w, Qt::Key_F5);
            promptsAtF5 = dialogs().prompts();
            tipsAtF5 = window.lblTips->text();
            click(viewerOf(w).cancelButton());
        });
        window.imgPDF_Click();
        stillOpen = w->isVisible();
        tipsAfter = window.lblTips->text();
    });
    EXPECT_TRUE(exporting);
    EXPECT_TRUE(promptsAtF5.isEmpty()) << promptsAtF5.join(" | ").toStdString();
    EXPECT_EQ(tipsAtF5, QStringLiteral("Wait until the report is printed or exported, or press its Cancel."));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(tipsAfter.startsWith(QStringLiteral("F5 - Print"))) << tipsAfter.toStdString();
    EXPECT_EQ(dialogs().prompts(),
              QStringList{QStringLiteral("The report Long.RPT was cancelled: nothing was printed or written.")});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(auditRemarks().filter(QStringLiteral("EXPORTED")).isEmpty());
}

// While a print-out is read apart in the middle of a window's save, that window does not close and
// takes no key: the key is refused visibly (the work's window shows at once, saying to wait or
// cancel), not dropped in silence. A window that opens meanwhile (as a timer's does) takes its keys
// and closes as usual; the work's Cancel ends the read.
TEST_F(ReadingApartTest, WhileAPrintOutIsReadItsWindowStaysAndOnlyTheWorkAndNewWindowsTakeInput) {
    conn->setCommandTimeout(30);
    QDialog saving;
    auto* box = new QLineEdit(&saving);
    QDialog later;
    later.setWindowModality(Qt::ApplicationModal);
    auto* laterBox = new QLineEdit(&later);
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    bool reading = false, openAfterClose = false, laterClosed = false;
    QString typed, said, laterTyped;
    // What the user does while the read runs, at the first turn of its event loop.
    const std::function<void()> meanwhile = [&] {
        reading = modGlobal::WorkRunningApart();
        typeKey(&saving, Qt::Key_A, QStringLiteral("a"));
        support::closeOnScreen(&saving);
        openAfterClose = saving.isVisible();
        typed = box->text();
        if (QWidget* work = workWindow()) said = work->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        later.show();
        if (activate(&later)) {
            laterBox->setFocus();
            typeKey(&later, Qt::Key_B, QStringLiteral("b"));
        }
        laterTyped = laterBox->text();
        later.close();
        laterClosed = !later.isVisible();
        if (QWidget* work = workWindow()) support::clickOnScreen(work->findChild<QPushButton*>(QStringLiteral("cmdCancelWork")));
    };
    // The window saves in its handler, shown modally as the program shows its windows.
    bool cancelled = false;
    QString typedAfter;
    dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget*) {
        const std::optional<bool> read = readFrom(&saving, box, meanwhile);
        if (!read) return;
        cancelled = *read;
        // The window takes its keys again once the read has ended.
        if (!activate(&saving)) return;
        box->setFocus();
        typeKey(&saving, Qt::Key_C, QStringLiteral("c"));
        typedAfter = box->text();
    });
    platform::showModal(&saving);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(reading);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(typed, QString());
    EXPECT_EQ(said, QStringLiteral("Reading the report...\nWait until it ends, or cancel it."));
    EXPECT_EQ(laterTyped, QStringLiteral("b"));
    EXPECT_TRUE(laterClosed);
    EXPECT_EQ(workWindow(), nullptr);
    EXPECT_FALSE(modGlobal::WorkRunningApart());
    EXPECT_EQ(typedAfter, QStringLiteral("c"));
}

// The window saying that a print-out is read is reached whatever window began the read: the main
// window (nothing modal), a window of the menus (shown modally), a window opened modally from one, or
// a window with a message standing over it (a box a timer showed). A click on its Cancel through the
// window system stops the read at once.
TEST_F(ReadingApartTest, TheWorksCancelIsReachedWhateverWindowBeganTheRead) {
    // Long enough for a read that no click stops to tell from one that stops at once.
    conn->setCommandTimeout(10);
    enum class Began { MainWindow, MenusWindow, WindowOfAWindow, UnderAMessage };
    for (const Began began : {Began::MainWindow, Began::MenusWindow, Began::WindowOfAWindow, Began::UnderAMessage}) {
        SCOPED_TRACE(int(began));
        QWidget mainWindow;
        QDialog menus, opened, message;
        message.setWindowModality(Qt::ApplicationModal);
        bool cancelled = false, workShown = false;
        QString failed;
        // The read, begun where the case says, and its Cancel clicked once its window shows.
        const auto read = [&] {
            if (began == Began::UnderAMessage) message.show();
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    workShown = polledUntil([] { return workWindow() != nullptr; });
                    if (workShown) support::clickOnScreen(workWindow()->findChild<QPushButton*>(QStringLiteral("cmdCancelWork")));
                },
                Qt::QueuedConnection);
            ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
            try {
                modGlobal::ReadCurrentReport();
            } catch (const platform::ReportCancelled&) {
                cancelled = true;
            } catch (const std::exception& e) {
                failed = QString::fromUtf8(e.what());
            }
            message.hide();
        };
        dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget* w) {
            if (began == Began::WindowOfAWindow && w == &menus) platform::showModal(&opened);
            else read();
        });
        if (began == Began::MainWindow) {
            mainWindow.show();
            ASSERT_TRUE(activate(&mainWindow));
            read();
        } else {
            platform::showModal(&menus);
        }
        EXPECT_TRUE(workShown);
        EXPECT_TRUE(cancelled) << failed.toStdString();
        EXPECT_EQ(workWindow(), nullptr);
    }
}

// A print-out's read in the middle of a save, the user typing on: the first key shows the work's
// window, which takes the keyboard with nothing in it focused; Space, Esc, Enter and a letter typed
// there are refused (a beep each, Shift alone none) and never press its Cancel; its access key,
// Alt+C, does. The keyboard then goes back to the window the user typed in.
TEST_F(ReadingApartTest, KeysTypedAheadNeverPressTheWorksCancelButItsAccessKeyDoes) {
    conn->setCommandTimeout(30);
    countBeeps();
    QDialog saving;
    auto* box = new QLineEdit(&saving);
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    bool workHasKeyboard = false, offeredAfterKeys = false;
    int beepsAfterKeys = -1;
    QString saidAfterKeys;
    // What the user does while the read runs, at the first turn of its event loop.
    const std::function<void()> meanwhile = [&] {
        typeKey(&saving, Qt::Key_M, QStringLiteral("m"));
        workHasKeyboard =
        polledUntil([] { return workWindow() && QGuiApplication::focusWindow() == workWindow()->windowHandle(); });
        QWidget* work = workWindow();
        if (!work) return;
        auto* cancel = work->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"));
        if (workHasKeyboard) {
            typeKey(work, Qt::Key_Space, QStringLiteral(" "));
            typeKey(work, Qt::Key_Escape);
            typeKey(work, Qt::Key_Return, QStringLiteral("\r"));
            typeKey(work, Qt::Key_Enter, QStringLiteral("\r"));
            typeKey(work, Qt::Key_Shift);
            typeKey(work, Qt::Key_O, QStringLiteral("o"));
            beepsAfterKeys = beeps;
            offeredAfterKeys = cancel->isEnabled();
            saidAfterKeys = work->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
            support::pressKey(work, Qt::Key_C, Qt::AltModifier);
        }
        // Stopped all the same, so that a failure does not leave the read running.
        if (cancel->isEnabled()) click(cancel);
    };
    // The window saves in its handler, shown modally as the program shows its windows.
    bool cancelled = false, keyboardBack = false;
    dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget*) {
        const std::optional<bool> read = readFrom(&saving, box, meanwhile);
        if (!read) return;
        cancelled = *read;
        // The keyboard is back where the user typed, without a click.
        keyboardBack = polledUntil([&] { return QApplication::activeWindow() == &saving; });
    });
    platform::showModal(&saving);
    EXPECT_TRUE(cancelled);
    ASSERT_TRUE(workHasKeyboard);
    EXPECT_EQ(beepsAfterKeys, 6);
    EXPECT_TRUE(offeredAfterKeys);
    EXPECT_EQ(saidAfterKeys, QStringLiteral("Reading the report...\nWait until it ends, or cancel it."));
    EXPECT_EQ(beeps, 6) << "Alt+C was refused";
    EXPECT_EQ(workWindow(), nullptr);
    EXPECT_TRUE(keyboardBack);
    EXPECT_EQ(box->text(), QString());
}

// The work's window shows by itself while the read takes a moment; a key the user then types at the
// window he left is refused, and the work's window says to wait on a line of its own. It had room for
// that line from the start: its Cancel stays where the user aims at it, not pushed down under his
// pointer as he clicks.
TEST_F(ReadingApartTest, TheWorksCancelStaysWhereItWasWhenTheWindowSaysToWait) {
    conn->setCommandTimeout(30);
    QDialog saving;
    auto* box = new QLineEdit(&saving);
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    QRect cancelBefore, cancelAfter;
    QString said;
    const std::function<void()> meanwhile = [&] {
        if (!polledUntil([] { return workWindow() != nullptr; })) return;
        QWidget* work = workWindow();
        auto* cancel = work->findChild<QPushButton*>(QStringLiteral("cmdCancelWork"));
        cancelBefore = QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size());
        typeKey(&saving, Qt::Key_M, QStringLiteral("m"));
        QCoreApplication::processEvents();  // the window's new text laid out
        said = work->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        cancelAfter = QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size());
        click(cancel);
    };
    bool cancelled = false;
    dialogs().onModal(QStringLiteral("QDialog"), [&](QWidget*) {
        if (const std::optional<bool> read = readFrom(&saving, box, meanwhile)) cancelled = *read;
    });
    platform::showModal(&saving);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(said, QStringLiteral("Reading the report...\nWait until it ends, or cancel it."));
    ASSERT_FALSE(cancelBefore.isNull());
    EXPECT_EQ(cancelAfter, cancelBefore) << "the Cancel moved from (" << cancelBefore.x() << ", " << cancelBefore.y()
                                         << ") to (" << cancelAfter.x() << ", " << cancelAfter.y() << ")";
}

// The keys the user typed on after the window that opened a viewer were meant for that window: while
// the viewer reads its first page they press nothing in it. Tab and Space open no More panel, Esc and
// F9 close nothing, F5 prints nothing and says nothing; each is refused with a beep, and the tip says
// to wait. The Cancel's access key, Alt+C, stops the reading, and the viewer, with nothing to show,
// closes; nothing was shown. A viewer whose close box is clicked before its first page shows has
// shown nothing either. Once a page shows, the keys are the viewer's again.
TEST_F(ReadingApartTest, KeysTypedOnWhileTheFirstPageIsReadPressNothingInTheViewer) {
    conn->setCommandTimeout(30);
    countBeeps();
    struct Seen {
        int beeps = -1;
        bool moreShown = true, open = false;
        QStringList prompts;
        QString tips;
    } seen;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        auto& window = windowOf(w);
        until([&] { return viewerOf(w).reading() && !panelSays(w).isEmpty(); });
        for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Space), int(Qt::Key_Escape), int(Qt::Key_F9), int(Qt::Key_F5)})
            support::pressKey(w, key);
        seen = {beeps, window.pctMore->isVisible(), w->isVisible(), dialogs().prompts(), window.lblTips->text()};
        support::pressKey(w, Qt::Key_C, Qt::AltModifier);
        until([w] { return !w->isVisible(); });
    });
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Slow"), false));
    EXPECT_EQ(seen.beeps, 5);
    EXPECT_FALSE(seen.moreShown);
    EXPECT_TRUE(seen.open);
    EXPECT_TRUE(seen.prompts.isEmpty()) << seen.prompts.join(" | ").toStdString();
    EXPECT_EQ(seen.tips, QStringLiteral("Wait until the report's first page shows, or press its Cancel."));
    EXPECT_EQ(beeps, 5) << "Alt+C was refused";
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();

    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        until([&] { return viewerOf(w).reading() && !panelSays(w).isEmpty(); });
        support::closeOnScreen(w);
    });
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Slow"), false));

    QString tipsOnThePage;
    bool moreByKeys = false;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        until([&] { return viewerOf(w).currentPage() == 1; });
        support::pressKey(w, Qt::Key_Tab);
        support::pressKey(w, Qt::Key_Space);
        moreByKeys = window.pctMore->isVisible();
        tipsOnThePage = window.lblTips->text();
    });
    EXPECT_TRUE(moreByKeys);
    EXPECT_TRUE(tipsOnThePage.startsWith(QStringLiteral("F5 - Print"))) << tipsOnThePage.toStdString();
    EXPECT_EQ(beeps, 5);
}

// A print or an export pressed while the viewer reads its first page (its connection slow to open)
// is refused as the keys typed meanwhile are: a beep each, and the tip says to wait; no box that
// would stand over the page once it shows. As the page shows the tip goes, and the same presses
// export and print.
TEST_F(ReadingApartTest, APrintOrAnExportPressedBeforeThePageShowsLeavesNothingSayingToWaitOnceItDoes) {
    auto held = std::make_shared<support::HeldOpening>(conn);
    auto engine = std::make_shared<PdfPrintingEngine>(held, modGlobal::ReportsFolder());
    lab::G().reportEngine = engine;
    countBeeps();
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    struct Seen {
        int beeps = -1;
        QStringList prompts;
        QString tips;
        int fileDialogs = -1;
    } whileRead, onThePage;
    int printed = 0;
    held->hold();
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        until([&] { return held->waiting(); });
        support::clickOnScreen(window.cmdMore);
        support::clickOnScreen(window.imgPDF);
        support::clickOnScreen(window.imgPrint);
        whileRead = {beeps, dialogs().prompts(), window.lblTips->text(), int(dialogs().fileDialogs().size())};
        held->release();
        until([&] { return viewerOf(w).currentPage() == 1; });
        // What the page's showing posted (its repaint) has run.
        QCoreApplication::processEvents();
        onThePage = {beeps, dialogs().prompts(), window.lblTips->text(), int(dialogs().fileDialogs().size())};
        dialogs().answerSaveFile(path);
        support::clickOnScreen(window.imgPDF);
        support::clickOnScreen(window.imgPrint);
        printed = engine->last->printed;
    });
    EXPECT_EQ(whileRead.beeps, 2);
    EXPECT_TRUE(whileRead.prompts.isEmpty()) << whileRead.prompts.join(" | ").toStdString();
    EXPECT_EQ(whileRead.tips, QStringLiteral("Wait until the report's first page shows, or press its Cancel."));
    EXPECT_EQ(whileRead.fileDialogs, 0);
    EXPECT_TRUE(onThePage.prompts.isEmpty()) << onThePage.prompts.join(" | ").toStdString();
    EXPECT_TRUE(onThePage.tips.startsWith(QStringLiteral("F5 - Print"))) << onThePage.tips.toStdString();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(dialogs().fileDialogs().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();
    EXPECT_EQ(auditRemarks().filter(QStringLiteral("EXPORTED")).size(), 1);
}

// While the viewer exports, the keyboard is on its page, not on the PDF button that began the export:
// a click on the page is taken there without a beep; a page key, which cannot turn the page
// meanwhile, is refused with a beep and the tip; Shift+Tab and Space typed on never press the export's
// Cancel; a click on the Cancel stops the export.
TEST_F(ReadingApartTest, DuringAnExportTheKeyboardIsOnThePageAndKeysNeverPressItsCancel) {
    countBeeps();
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    bool exporting = false, pageHasKeyboard = false, offeredAfterKeys = false, stillOpen = false;
    int beepsAfterClick = -1, beepsAfterPageKey = -1, beepsAfterKeys = -1;
    QString tipsAfterClick, tipsAfterPageKey;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        auto& viewer = viewerOf(w);
        until([&] { return viewer.currentPage() == 1; });
        ASSERT_TRUE(activate(w));
        window.cmdMore->click();
        // As when the user tabbed to it.
        window.imgPDF->setFocus(Qt::TabFocusReason);
        dialogs().answerSaveFile(path);
        // At the first turn of the event loop, which is the export's.
        QTimer::singleShot(0, w, [&, w] {
            auto& window = windowOf(w);
            auto& viewer = viewerOf(w);
            exporting = viewer.busy();
            QWidget* page = viewer.findChild<QWidget*>(QStringLiteral("pageArea"));
            pageHasKeyboard = QApplication::focusWidget() == page;
            support::clickOnScreen(page);
            beepsAfterClick = beeps;
            tipsAfterClick = window.lblTips->text();
            typeKey(w, Qt::Key_PageDown);
            beepsAfterPageKey = beeps;
            tipsAfterPageKey = window.lblTips->text();
            typeKey(w, Qt::Key_Backtab);
            typeKey(w, Qt::Key_Space, QStringLiteral(" "));
            beepsAfterKeys = beeps;
            offeredAfterKeys = viewer.busy() && viewer.cancelButton()->isEnabled();
            support::clickOnScreen(viewer.cancelButton());
        });
        // Space presses the PDF button, which has the keyboard.
        typeKey(w, Qt::Key_Space, QStringLiteral(" "));
        stillOpen = w->isVisible();
    });
    EXPECT_TRUE(exporting);
    EXPECT_TRUE(pageHasKeyboard);
    EXPECT_EQ(beepsAfterClick, 0);
    EXPECT_TRUE(tipsAfterClick.startsWith(QStringLiteral("F5 - Print"))) << tipsAfterClick.toStdString();
    EXPECT_EQ(beepsAfterPageKey, 1);
    EXPECT_EQ(tipsAfterPageKey, QStringLiteral("Wait until the report is printed or exported, or press its Cancel."));
    EXPECT_EQ(beepsAfterKeys, 2);
    EXPECT_TRUE(offeredAfterKeys);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialogs().prompts(),
              QStringList{QStringLiteral("The report Long.RPT was cancelled: nothing was printed or written.")});
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The user never waits for a log-on (a loaded server's, which nothing can interrupt). A viewer whose
// close box is clicked, or its Cancel's access key pressed, while its reading connection still opens
// goes at once, having shown nothing and said nothing; its reading is let go, and drops the
// connection as soon as it opens, and the report reads on when asked. An export whose Cancel is
// clicked while its connection opens ends at once, saying it was cancelled; once the connection opens
// it is dropped unused: no file is written, no audit line.
TEST_F(ReadingApartTest, TheCloseBoxAndTheCancelNeverWaitForTheConnectionToOpen) {
    auto held = std::make_shared<support::HeldOpening>(conn);
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(held, modGlobal::ReportsFolder());
    const auto letItOpen = [&held] {
        held->release();
        reporting::waitForThreadsLetGo();
    };

    // The viewer closed while its first page waits for its connection.
    held->hold();
    bool closedWhileOpening = false, shownAfter = true;
    std::shared_ptr<platform::Report> left;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        until([&] { return held->waiting(); });
        left = viewerOf(w).report();
        support::closeOnScreen(w);
        closedWhileOpening = !w->isVisible() && held->waiting();
    });
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Long.RPT"), QStringLiteral("Laboratory"), {}));
    shownAfter = ShowCrystalReport(false, QStringLiteral("Long"), false);
    const bool goneWhileOpening = held->waiting();
    held->release();
    // The report left behind reads on when asked, once the reading let go has ended: it is no
    // cancelled report.
    ASSERT_TRUE(left);
    QString pageRead;
    try {
        pageRead = left->renderedText(1);
    } catch (const platform::ReportError& e) {
        pageRead = e.description();
    }
    left.reset();
    letItOpen();
    EXPECT_TRUE(closedWhileOpening);
    EXPECT_TRUE(goneWhileOpening);
    EXPECT_FALSE(shownAfter);
    EXPECT_TRUE(pageRead.contains(QStringLiteral("Long Report"))) << pageRead.toStdString();
    EXPECT_EQ(held->opened(), 1);
    EXPECT_EQ(held->dropped(), 1);
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();

    // The viewer's Cancel, by its access key, while its first page waits for its connection: the
    // viewer, with nothing to show, goes at once.
    held->hold();
    bool cancelledAndGoneWhileOpening = false;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        until([&] { return held->waiting(); });
        support::pressKey(w, Qt::Key_C, Qt::AltModifier);
        cancelledAndGoneWhileOpening = !w->isVisible() && held->waiting();
    });
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Long.RPT"), QStringLiteral("Laboratory"), {}));
    shownAfter = ShowCrystalReport(false, QStringLiteral("Long"), false);
    letItOpen();
    EXPECT_TRUE(cancelledAndGoneWhileOpening);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(held->opened(), 2);
    EXPECT_EQ(held->dropped(), 2);
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();

    // The export's Cancel while the export's connection opens.
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    bool cancelledWhileOpening = false, stillOpen = false;
    QStringList said;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        until([&] { return viewerOf(w).currentPage() == 1; });
        dialogs().answerSaveFile(path);
        held->hold();
        // In the export's wait, once its connection waits to open.
        QTimer::singleShot(0, w, [&, w] {
            until([&] { return held->waiting(); });
            support::clickOnScreen(viewerOf(w).cancelButton());
        });
        windowOf(w).imgPDF_Click();
        cancelledWhileOpening = held->waiting();
        said = dialogs().prompts();
        stillOpen = w->isVisible();
        letItOpen();
    });
    // The viewer's reading thread, let go with the viewer.
    reporting::waitForThreadsLetGo();
    EXPECT_TRUE(cancelledWhileOpening);
    EXPECT_EQ(said, QStringList{QStringLiteral("The report Long.RPT was cancelled: nothing was printed or written.")});
    EXPECT_TRUE(stillOpen);
    // The viewer's reading connection and the export's, both gone.
    EXPECT_EQ(held->opened(), 4);
    EXPECT_EQ(held->dropped(), 4);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(auditRemarks().filter(QStringLiteral("EXPORTED")).isEmpty());
}

// An export ends for its user once its pages are written, not once its connection has closed: that
// closing waits for any other opening of the same data folder (another report's, on a share that
// hangs), which nothing interrupts. With such an opening begun while the export writes, and held,
// "Written to" shows and the viewer answers; the export's connection goes once that opening is let go.
TEST_F(ReadingApartTest, AnExportEndsForItsUserWithoutWaitingForItsConnectionToClose) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const auto folder = localdb::LocalConnection::open({data.filePath(QStringLiteral("Data"))});
    folder->execNative(QStringLiteral("CREATE TABLE Laboratory.tbLong (n int)"));
    folder->execNative(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                                      "INSERT INTO Laboratory.tbLong (n) SELECT i FROM k")
                           .arg(kLongRows));
    auto held = std::make_shared<support::HeldOpening>(folder);
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(held, modGlobal::ReportsFolder());
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    std::thread other;  // the other opening of the data folder
    bool heldWhileWriting = false, writtenWhileHeld = false, answering = false;
    QString said;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        auto& viewer = viewerOf(w);
        until([&] { return viewer.currentPage() == 1; });
        window.cmdMore->click();
        dialogs().answerSaveFile(path);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Once the export writes its pages (its connection open), the other opening begins.
            if (other.joinable() || panelSays(w).toInt() < 1) return;
            tick.stop();
            held->hold();
            other = std::thread([held] { held->openAnother(); });
            until([&] { return held->waiting(); });
            heldWhileWriting = viewer.busy();
        });
        tick.start(10);
        window.imgPDF_Click();
        writtenWhileHeld = held->waiting();
        if (window.lblExported->isVisibleTo(w)) said = window.lblExported->text();
        answering = !viewer.busy() && w->isVisible();
    });
    const bool closedWhileHeld = held->waiting();
    held->release();
    if (other.joinable()) other.join();
    reporting::waitForThreadsLetGo();
    EXPECT_TRUE(heldWhileWriting);
    EXPECT_TRUE(writtenWhileHeld);
    EXPECT_TRUE(answering);
    EXPECT_TRUE(closedWhileHeld);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Written to\n"))) << said.toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(4), QByteArray("%PDF"));
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join(" | ").toStdString();
    // The viewer's reading connection, the export's and the other one, each gone once it could.
    EXPECT_EQ(held->opened(), 3);
    EXPECT_EQ(held->dropped(), 3);
}

// The tip that says to wait while the viewer exports shows whole in the viewer on the laboratory's
// smallest screen, 1280 pixels wide, and so do the key tips after it.
TEST_F(ReadingApartTest, TheTipWhileTheReportIsExportedIsWholeAt1280PixelsWide) {
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    // Where the tip's text lies in the window, and the room it needs.
    struct Tip {
        QString text;
        int need = 0, room = 0, left = 0, right = 0, moreRight = 0, clientWidth = 0;
    };
    const auto tipOf = [](QWidget* w) {
        const auto& window = windowOf(w);
        QLabel* label = window.lblTips;
        Tip t;
        t.text = label->text();
        t.need = label->fontMetrics().horizontalAdvance(t.text);
        t.room = label->contentsRect().width();
        t.left = label->mapTo(w, label->contentsRect().topLeft()).x();
        t.right = t.left + t.room;
        t.moreRight = window.cmdMore->mapTo(w, QPoint(window.cmdMore->width(), 0)).x();
        t.clientWidth = w->width();
        return t;
    };
    Tip whileExporting, after;
    preview(QStringLiteral("Long.RPT"), [&](QWidget* w) {
        auto& window = windowOf(w);
        until([&] { return viewerOf(w).currentPage() == 1; });
        w->setWindowState(Qt::WindowNoState);
        w->resize(1280 - (w->frameGeometry().width() - w->width()), 900 - (w->frameGeometry().height() - w->height()));
        ASSERT_TRUE(activate(w));
        dialogs().answerSaveFile(path);
        QTimer::singleShot(0, w, [&, w] {
            // A key the window refuses while it exports: the tip says to wait.
            typeKey(w, Qt::Key_F5);
            whileExporting = tipOf(w);
            click(viewerOf(w).cancelButton());
        });
        window.imgPDF_Click();
        after = tipOf(w);
    });
    EXPECT_EQ(whileExporting.text, QStringLiteral("Wait until the report is printed or exported, or press its Cancel."));
    EXPECT_TRUE(after.text.startsWith(QStringLiteral("F5 - Print"))) << after.text.toStdString();
    for (const Tip& t : {whileExporting, after}) {
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_LE(t.need, t.room);
        EXPECT_GT(t.left, t.moreRight);
        EXPECT_LE(t.right, t.clientWidth);
    }
}

}  // namespace
}  // namespace reportout_test
