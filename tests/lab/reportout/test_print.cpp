// Printing that succeeds, on an engine whose reports count their prints instead of reaching a
// printer (the test machine has none).
#include "backends/reporting/ReportViewerWidget.h"
#include "lab/shared/frmReportViewer.h"
#include "reportout_fixture.h"
#include "tests/support/print_keeping.h"

#include <QPrinterInfo>
#include <QToolButton>

namespace reportout_test {
namespace {

// The viewer of the report layer itself, so that a preview after a print shows in a real viewer.
class CountingEngine : public support::PrintKeepingEngine {
public:
    using PrintKeepingEngine::PrintKeepingEngine;
    platform::ReportViewer* createViewer(QWidget* parent) override { return new reporting::ReportViewerWidget(parent); }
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
