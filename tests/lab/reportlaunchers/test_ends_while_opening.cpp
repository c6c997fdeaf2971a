// Every way a user ends a report's viewer or its work while a connection of the report still opens,
// on the embedded database in a data folder as the program runs it: there an opening holds the
// folder's one opening (or last closing) at a time, which the viewer's reading connection takes too
// as it closes. The Audit Report, opened from its menu item, with the opening of its first page's
// reading, of its export or of its print held as a loaded server holds a log-on: its close box, its
// Cancel (a click, Alt+C), File > Exit (F9), Esc and another user's unlock each end it for the user
// while that opening is still held. The work's Cancel says that nothing was printed or written; the
// viewer left then goes at once. Nothing is exported or printed, no line names the report but its
// opening, the main window's close box asks at once, and the connection is dropped once it opens.
// The same while the step that lays out the pages after the first runs (its read held as a long
// command holds it): leaving the viewer stops that step, which never closes its reading connection
// where the viewer waits for it (that closing would wait for the work's opening).
#include "launchers_fixture.h"

#include "backends/reporting/DefinitionReport.h"
#include "backends/reporting/ReportViewerWidget.h"
#include "backends/reporting/ThreadsLetGo.h"
#include "tests/support/held_opening.h"
#include "tests/support/keyboard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <optional>

namespace launcherstest {
namespace {

using shelltest::FakeUser;

// The program's reports, read as the program reads them, but a print is counted instead of reaching
// a print queue (no test sends a job to the workstation's printer).
class CountedPrintReport : public reporting::DefinitionReport {
public:
    using DefinitionReport::DefinitionReport;
    void print() override { ++printed; }
    std::atomic<int> printed{0};
};

class CountedPrintEngine : public reporting::DefinitionEngine {
public:
    CountedPrintEngine(std::shared_ptr<platform::Connection> connection, const QString& folder)
        : DefinitionEngine(connection, folder), m_connection(std::move(connection)) {}
    std::shared_ptr<platform::Report> open(const QString& fileName) override {
        const auto opened = std::static_pointer_cast<reporting::DefinitionReport>(DefinitionEngine::open(fileName));
        last = std::make_shared<CountedPrintReport>(std::make_shared<reporting::Definition>(opened->definition()),
                                                    m_connection, opened->fileName());
        return last;
    }
    std::shared_ptr<CountedPrintReport> last;

private:
    std::shared_ptr<platform::Connection> m_connection;
};

// The work whose connection opens: the viewer's first page, or, once that page shows, an export to
// PDF or a print from the viewer's More panel.
enum class Work { Reading, Export, Print };
enum class Way { CloseBox, Exit, Esc, AltC, Cancel, Unlock };

// The way the user ends the work while its connection opens, and, when the viewer stands after it
// (a print's or an export's Cancel), the way he then leaves the viewer, the opening still held. A
// print or an export holds the keys (each is refused aloud) and the idle lock waits for it: F9, Esc
// and another user's unlock come after its Cancel. F9 and Esc are keys typed ahead while the first
// page is read, refused aloud too (KeysTypedOnWhileTheFirstPageIsReadPressNothingInTheViewer): the
// reading has no row of them.
struct Row {
    Work work;
    Way way;
    std::optional<Way> then;
    // The work is pressed while the step that lays out the pages after the first runs.
    bool whileLaying = false;
};

class EndsWhileOpeningTable : public LaunchersTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        LaunchersTest::SetUp();
        // ADMIN opens the report behind the financial right; MT01 may unlock after him.
        other = adminThenMT01();
        answerDates();
        ASSERT_TRUE(data.isValid() && out.isValid());
        // The reports read the databases of a data folder, as the program's own connection does.
        localdb::Options options;
        options.dataFolder = data.filePath(QStringLiteral("Data"));
        const auto folder = localdb::LocalConnection::open(options);
        // Lines of the period, enough for pages after the first.
        folder->beginTrans();
        const QDateTime day(QDate::currentDate().addDays(-1), QTime(8, 0));
        for (int i = 0; i < kLines; ++i)
            folder->execute(QStringLiteral("insert into Build_File..tbBuild_LogUserUpdate (TransDate, UserId, Department, "
                                           "Remarks, HostName) values (?, ?, ?, ?, ?)"),
                            {day.addSecs(i * 60), QStringLiteral("ADMIN"), QStringLiteral("LB"),
                             QStringLiteral("LINE %1").arg(i + 1), QStringLiteral("WS1")});
        folder->commitTrans();
        held = std::make_shared<support::HeldOpening>(folder);
        engine = std::make_shared<CountedPrintEngine>(held, modGlobal::ReportsFolder());
        lab::G().reportEngine = engine;
        // The user acts while the report is read.
        platform.dialogs().waitsForReports = false;
        main->show();
        conn->clearCommandLog();
    }
    void TearDown() override {
        held->release();
        held->releaseReads();
        reporting::waitForThreadsLetGo();
        LaunchersTest::TearDown();
    }

    // Lines of the period, and how many of them are read before a read waits: more than a page.
    static constexpr int kLines = 1000;
    static constexpr int kFreeLines = 300;

    // Runs the event loop until `done`: each turn waits for the next event (an opening that begins
    // to wait, a step of reading that ends), never for a time.
    static void until(const std::function<bool()>& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    static reporting::ReportViewerWidget& viewerOf(lab::frmReportViewer& w) {
        return *static_cast<reporting::ReportViewerWidget*>(w.crViewer1);
    }

    // `way`, given at the viewer `w`.
    void give(Way way, lab::frmReportViewer& w) {
        switch (way) {
        case Way::CloseBox: support::closeOnScreen(&w); break;
        case Way::Exit: support::pressKey(&w, Qt::Key_F9); break;
        case Way::Esc: support::pressKey(&w, Qt::Key_Escape); break;
        case Way::AltC: support::pressKey(&w, Qt::Key_C, Qt::AltModifier); break;
        case Way::Cancel: support::clickOnScreen(viewerOf(w).cancelButton()); break;
        case Way::Unlock: lockAndUnlock(other); break;
        }
    }

    std::shared_ptr<FakeUser> other;
    QTemporaryDir data, out;
    std::shared_ptr<support::HeldOpening> held;
    std::shared_ptr<CountedPrintEngine> engine;
};

TEST_P(EndsWhileOpeningTable, TheUserNeverWaitsForTheOpening) {
    const Row row = GetParam();
    const QString cancelled = QStringLiteral("The report Laboratory_Audit.rpt was cancelled: nothing was printed or written.");
    const QString path = out.filePath(QStringLiteral("audit.pdf"));
    // What the user met, each while the opening was still held.
    bool workStoppedAtOnce = false, viewerStayed = false, goneAtOnce = false, exitAskedAtOnce = false;
    QStringList saidAtStop;

    if (row.work == Work::Reading) held->hold();
    // The first page's lines, and a few pages more, then a read that waits as a long command does.
    if (row.whileLaying) held->holdReads(kFreeLines);
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* shown) {
        auto& w = static_cast<lab::frmReportViewer&>(*shown);
        if (row.work == Work::Reading) {
            until([&] { return held->waiting(); });
            give(row.way, w);
        } else {
            until([&] { return viewerOf(w).currentPage() == 1; });
            // The step that lays out the pages after the first waits on its read.
            if (row.whileLaying) until([&] { return held->readWaiting(); });
            support::clickOnScreen(w.cmdMore);
            if (row.work == Work::Export) platform.dialogs().answerSaveFile(path);
            held->hold();
            // In the work's wait, once its connection waits to open.
            QTimer::singleShot(0, &w, [&] {
                until([&] { return held->waiting(); });
                give(row.way, w);
            });
            support::clickOnScreen(row.work == Work::Export ? static_cast<QWidget*>(w.imgPDF) : w.imgPrint);
            if (row.then) {
                workStoppedAtOnce = held->waiting() && !viewerOf(w).busy();
                saidAtStop = platform.dialogs().prompts();
                viewerStayed = w.isVisible();
                // The viewer left while the connection of the work let go still opens.
                give(*row.then, w);
            }
        }
        goneAtOnce = !w.isVisible() && held->waiting();
    });
    EXPECT_TRUE(support::runAsEvent([&] { item("mFin_Audit")->trigger(); }));
    const bool launchEndedAtOnce = held->waiting();
    // The main window's close box, pressed now, is answered now.
    platform.dialogs().answer(platform::MsgResult::No);
    support::closeOnScreen(main);
    exitAskedAtOnce = platform.dialogs().shown(QStringLiteral("Are you sure you want to exit?")) && held->waiting();
    const QStringList said = platform.dialogs().prompts();
    const bool layingStopped = !held->readWaiting();
    held->release();
    held->releaseReads();
    reporting::waitForThreadsLetGo();

    ASSERT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1) << said.join(" | ").toStdString();
    EXPECT_TRUE(goneAtOnce);
    EXPECT_TRUE(launchEndedAtOnce);
    EXPECT_TRUE(exitAskedAtOnce) << said.join(" | ").toStdString();
    EXPECT_TRUE(main->isVisible());
    if (row.then) {
        EXPECT_TRUE(workStoppedAtOnce);
        EXPECT_TRUE(viewerStayed);
        EXPECT_EQ(saidAtStop, QStringList{cancelled});
    }
    // The step laying out the pages after the first was stopped with its viewer.
    EXPECT_TRUE(layingStopped);
    // Said: the work's cancel, and the notice of what the unlock closed; nothing else.
    QStringList expected;
    if (row.then) expected << cancelled;
    for (const QString& prompt : said)
        if ((row.way == Way::Unlock || row.then == Way::Unlock) && prompt.startsWith(QStringLiteral("ADMIN had these windows open"))) expected << prompt;
    expected << QStringLiteral("Are you sure you want to exit?");
    EXPECT_EQ(said, expected);
    // Nothing of the work: no file, no print, no line but the report's opening.
    EXPECT_TRUE(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    ASSERT_TRUE(engine->last);
    EXPECT_EQ(engine->last->printed, 0);
    EXPECT_EQ(auditRemarks().filter(QStringLiteral("Laboratory_Audit"), Qt::CaseInsensitive),
              QStringList{QStringLiteral("OPENED REPORT Laboratory_Audit.rpt")});
    // The connection held, and every other one the report opened, dropped once it opened.
    EXPECT_GE(held->opened(), 1);
    EXPECT_EQ(held->dropped(), held->opened());
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    static const char* const works[] = {"Reading", "Export", "Print"};
    static const char* const ways[] = {"CloseBox", "Exit", "Esc", "AltC", "Cancel", "Unlock"};
    std::string name = std::string(works[int(info.param.work)]) + "_" + ways[int(info.param.way)];
    if (info.param.then) name += std::string("_then_") + ways[int(*info.param.then)];
    if (info.param.whileLaying) name += "_whileLaying";
    return name;
}

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const Way way : {Way::CloseBox, Way::AltC, Way::Cancel, Way::Unlock}) out.push_back({Work::Reading, way, std::nullopt});
    for (const Work work : {Work::Export, Work::Print}) {
        out.push_back({work, Way::CloseBox, std::nullopt});
        // Alt+C a second after the press, then F9: the road the users took.
        out.push_back({work, Way::AltC, Way::Exit});
        out.push_back({work, Way::Cancel, Way::Esc});
        out.push_back({work, Way::Cancel, Way::CloseBox});
        out.push_back({work, Way::AltC, Way::Unlock});
        out.push_back({work, Way::CloseBox, std::nullopt, true});
        out.push_back({work, Way::Cancel, Way::CloseBox, true});
        out.push_back({work, Way::AltC, Way::Unlock, true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryWayAndWork, EndsWhileOpeningTable, ::testing::ValuesIn(rows()), rowName);

}  // namespace
}  // namespace launcherstest
