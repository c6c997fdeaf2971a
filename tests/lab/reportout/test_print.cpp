// Printing that succeeds, on an engine whose reports count their prints instead of reaching a
// printer (the test machine has none).
#include "backends/reporting/ReportViewerWidget.h"
#include "lab/shared/frmReportViewer.h"
#include "reportout_fixture.h"

#include <QPrinterInfo>
#include <QToolButton>

namespace reportout_test {
namespace {

// A report of the real engine whose print() is only counted, with the option it was printed under.
class CountingReport : public platform::Report {
public:
    explicit CountingReport(std::shared_ptr<platform::Report> inner) : m(std::move(inner)) {}
    int prints = 0;
    bool promptingAtPrint = true;

    void print() override {
        ++prints;
        promptingAtPrint = m->option(platform::ReportOptions::ParameterPrompting);
    }
    QString fileName() const override { return m->fileName(); }
    QString title() const override { return m->title(); }
    void setDocumentText(const QString& t) override { m->setDocumentText(t); }
    QString documentText() const override { return m->documentText(); }
    void setDatabase(const QString& n) override { m->setDatabase(n); }
    QString database() const override { return m->database(); }
    int parameterCount() const override { return m->parameterCount(); }
    QStringList parameterNames() const override { return m->parameterNames(); }
    void setParameter(int i, const QVariant& v) override { m->setParameter(i, v); }
    QVariant parameter(int i) const override { return m->parameter(i); }
    Report& openSubreport(const QString& n) override { return m->openSubreport(n); }
    QStringList subreportNames() const override { return m->subreportNames(); }
    void setOption(const QString& n, bool on) override { m->setOption(n, on); }
    bool option(const QString& n) const override { return m->option(n); }
    void exportTo(const QString& p, platform::ExportFormat f) override { m->exportTo(p, f); }
    int pageCount() override { return m->pageCount(); }
    int pageCountSoFar() const override { return m->pageCountSoFar(); }
    bool layoutComplete() const override { return m->layoutComplete(); }
    bool hasPage(int p) override { return m->hasPage(p); }
    int layoutMore(int p) override { return m->layoutMore(p); }
    QSizeF pageSize() const override { return m->pageSize(); }
    void paintPage(QPainter& painter, int p) override { m->paintPage(painter, p); }
    platform::RenderedPage renderedPage(int p) override { return m->renderedPage(p); }
    QString renderedText(int p) override { return m->renderedText(p); }
    QVector<platform::GroupMark> groupTree() const override { return m->groupTree(); }

private:
    std::shared_ptr<platform::Report> m;
};

class CountingEngine : public platform::ReportEngine {
public:
    explicit CountingEngine(std::shared_ptr<platform::ReportEngine> inner) : m(std::move(inner)) {}
    std::shared_ptr<CountingReport> last;
    bool exists(const QString& f) const override { return m->exists(f); }
    std::shared_ptr<platform::Report> open(const QString& f) override {
        last = std::make_shared<CountingReport>(m->open(f));
        return last;
    }
    platform::ReportViewer* createViewer(QWidget* parent) override { return new reporting::ReportViewerWidget(parent); }

private:
    std::shared_ptr<platform::ReportEngine> m;
};

class ReportPrintTest : public ReportOutTest {
protected:
    void SetUp() override {
        ReportOutTest::SetUp();
        engine = std::make_shared<CountingEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
        ASSERT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
    }
    std::shared_ptr<CountingEngine> engine;
};

TEST_F(ReportPrintTest, ADirectPrintPrintsWithoutPromptsLeavesNoWindowAndEmptiesTheSlot) {
    EXPECT_TRUE(modGlobal::ShowCrystalReport(false, QStringLiteral("Four Fields"), true));
    EXPECT_EQ(engine->last->prints, 1);
    EXPECT_FALSE(engine->last->promptingAtPrint);
    EXPECT_FALSE(lab::G().gobjReport);
    EXPECT_TRUE(dialogs().modalWindows().isEmpty());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(ReportPrintTest, ThePanelsPrintKeepsTheWindowOpenAndF5ClosesIt) {
    bool openAfterPanel = false, openAfterF5 = true;
    int printsAfterPanel = 0;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        auto& viewer = static_cast<lab::frmReportViewer&>(*w);
        viewer.imgPrint->click();
        openAfterPanel = viewer.isVisible();
        printsAfterPanel = engine->last->prints;
        viewer.mnuPrint->trigger();
        openAfterF5 = viewer.isVisible();
    });
    EXPECT_TRUE(modGlobal::ShowCrystalReport(false, QStringLiteral("Four Fields"), false));
    EXPECT_TRUE(openAfterPanel);
    EXPECT_EQ(printsAfterPanel, 1);
    EXPECT_FALSE(openAfterF5);
    EXPECT_EQ(engine->last->prints, 2);
    EXPECT_FALSE(lab::G().gobjReport);
    EXPECT_TRUE(dialogs().messages().empty());
}

// A direct print to a queue that refuses the job (CI's print server has one, "LabRefusing"): the
// user is told which printer refused it and why; nothing pretends it was printed.
TEST_F(ReportOutTest, ADirectPrintThatTheQueueRefusesIsSaid) {
    if (qEnvironmentVariable("LAB_TEST_PRINT_FOLDER").isEmpty() ||
        QPrinterInfo::printerInfo(QStringLiteral("LabRefusing")).isNull())
        GTEST_SKIP() << "no print server of the tests with a refusing queue (CI starts one with scripts/ci-printer)";
    // The print server's clients take LPDEST as the default queue.
    const QByteArray before = qgetenv("LPDEST");
    qputenv("LPDEST", "LabRefusing");
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("LabRefusing"));
    ASSERT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"), {}));
    modGlobal::ShowCrystalReport(false, QStringLiteral("Four Fields"), true);
    before.isNull() ? qunsetenv("LPDEST") : qputenv("LPDEST", before);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    const QString said = dialogs().lastMessage().prompt;
    EXPECT_TRUE(said.contains(QStringLiteral("LabRefusing"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("not accepting"), Qt::CaseInsensitive)) << said.toStdString();
}

}  // namespace
}  // namespace reportout_test
