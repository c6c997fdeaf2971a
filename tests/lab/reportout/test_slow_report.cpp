// A report whose data command runs long, previewed as the launchers preview it: the window answers
// while the command runs, the viewer says that it reads, its Cancel stops the command at once, and
// the limit on a command's running time is said, with the pages read before it kept.
#include "reportout_fixture.h"

#include "backends/reporting/ReportViewerWidget.h"
#include "lab/shared/frmReportViewer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

namespace reportout_test {
namespace {

// A search through 300^4 pairings of tbSlow's rows that finds nothing and would take hours.
const char* kSearch = "select a.n as N from {db}..tbSlow a, {db}..tbSlow b, {db}..tbSlow c, {db}..tbSlow d where a.n * b.n * c.n * d.n < 0";

// A report of one column over the rows of `sql`.
QByteArray slowReport(const QString& sql) {
    return QStringLiteral(R"json({"title": "Slow Report", "database": "Laboratory", "data": {"sql": "%1"},
  "columns": [{"field": "N", "heading": "Number", "width": 90}]})json")
        .arg(sql)
        .toUtf8();
}

class SlowReportTest : public ReportOutTest {
protected:
    void SetUp() override {
        ReportOutTest::SetUp();
        // Only the search; and the 300 rows of tbSlow at once, several pages of them, then the search.
        define(QStringLiteral("Slow.json"), slowReport(QLatin1String(kSearch)).constData());
        define(QStringLiteral("SlowTail.json"),
               slowReport(QStringLiteral("select n as N from {db}..tbSlow union all %1").arg(QLatin1String(kSearch))).constData());
        conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbSlow (n int)"));
        conn->execNative(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300) "
                                        "INSERT INTO Laboratory.tbSlow (n) SELECT i FROM k"));
    }

    static reporting::ReportViewerWidget& viewerOf(QWidget* window) {
        return *static_cast<reporting::ReportViewerWidget*>(static_cast<lab::frmReportViewer*>(window)->crViewer1);
    }

    // Runs the event loop until `done`: each turn waits for the next event (a step of the reading
    // that ends, a posted call), never for a time.
    static void until(const std::function<bool()>& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// The command cannot end on its own for hours: the window answers meanwhile (a call posted to it
// runs), the viewer says that it reads, and Cancel stops the command at once. With no page read, the
// window closes without a word and nothing of the report stays.
TEST_F(SlowReportTest, WhileTheCommandRunsTheWindowAnswersAndCancelStopsIt) {
    conn->setCommandTimeout(3600);
    dialogs().waitsForReports = false;
    bool readingSaid = false, answeredWhileReading = false, closed = false;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        auto& viewer = viewerOf(w);
        ASSERT_TRUE(viewer.reading());
        auto* said = viewer.findChild<QLabel*>(QStringLiteral("lblWork"));
        readingSaid = said && said->isVisibleTo(w) && said->text() == QStringLiteral("Reading the report...");
        bool ran = false;
        QMetaObject::invokeMethod(w, [&] { ran = true; }, Qt::QueuedConnection);
        until([&] { return ran; });
        answeredWhileReading = viewer.reading() && viewer.currentPage() == 0;
        viewer.cancelButton()->click();
        until([&] { return !viewer.reading(); });
        closed = !w->isVisible();
    });
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\Slow.RPT"), QStringLiteral("Laboratory"), {}));
    EXPECT_FALSE(ShowCrystalReport(false, QStringLiteral("Slow Report"), false));
    EXPECT_TRUE(readingSaid);
    EXPECT_TRUE(answeredWhileReading);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_FALSE(lab::G().gobjReport);
}

// The limit on a command's running time stops the report part-way: the pages read before it stay on
// screen, the navigator says that the report stopped, and a message names the limit.
TEST_F(SlowReportTest, TheLimitStopsTheReportWithThePagesReadKeptAndSaysWhy) {
    conn->setCommandTimeout(2);
    QString label;
    int pages = 0, page = 0;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        auto& viewer = viewerOf(w);
        pages = viewer.pageCountSoFar();
        page = viewer.currentPage();
        label = viewer.findChild<QLabel*>(QStringLiteral("lblPage"))->text();
        EXPECT_TRUE(w->isVisible());
    });
    ASSERT_TRUE(OpenCrystalReport(QStringLiteral("x\\SlowTail.RPT"), QStringLiteral("Laboratory"), {}));
    EXPECT_TRUE(ShowCrystalReport(false, QStringLiteral("Slow Report"), false));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(label, QStringLiteral("Page 1 of %1 (stopped)").arg(pages));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    const QString said = dialogs().messages().front().prompt;
    EXPECT_TRUE(said.startsWith(QStringLiteral("The command ran for longer than the 2 seconds a command may take, and was stopped.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The pages read before the report stopped are shown"))) << said.toStdString();
}

}  // namespace
}  // namespace reportout_test
