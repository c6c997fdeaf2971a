// The price list of the menu bar: previewed without the progress dialog of its printing and exports,
// an option switched only on a report that opened; entry 3.6 keeps the report's own options.
#include "shell_fixture.h"

#include "backends/reporting/ReportEngine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace shelltest {

class PriceListTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        signIn({});
        grantFinancialRight(QStringLiteral("MT01"));
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath(QStringLiteral("Reports"));
        platform.environment().setProgramFolder(folder.path());
        lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, QDir(folder.path()).filePath("Reports"));
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [this](QWidget*) { shown = lab::G().gobjReport; });
    }

    void defineList() {
        QFile def(QDir(folder.path()).filePath(QStringLiteral("Reports/ListExamsLab.json")));
        ASSERT_TRUE(def.open(QIODevice::WriteOnly));
        def.write(R"({"title": "Price List", "parameters": ["Title", "Revenue", "Address", "Blank"], "database": "Build_File",
                     "data": {"sql": "select LabSectionID from {db}..tbCoLabSection where LabSectionID <> ?", "args": ["param:Revenue"]},
                     "columns": [{"field": "LabSectionID", "heading": "Section", "width": 80}]})");
    }

    QTemporaryDir folder;
    std::shared_ptr<platform::Report> shown;
};

TEST_F(PriceListTest, TheMenuBarsItemSwitchesOffTheProgressDialogOfTheOpenedList) {
    defineList();
    frmLABMain& w = loadMain(false);
    w.findChild<QAction*>(QStringLiteral("mRep_PriceList"))->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->option(platform::ReportOptions::ProgressDialog));
    EXPECT_TRUE(shown->option(platform::ReportOptions::ParameterPrompting));

    // Entry 3.6 opens the same list without that step.
    shown.reset();
    w.mintMenuMode = 3;
    w.OpenSubMenuItem(6);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->option(platform::ReportOptions::ProgressDialog));
}

// A list whose file is missing shows the missing file's message, with its full path, whether it is
// asked from the menu bar's item or from entry 3.6 (not "not available yet"); no option is switched
// on a report that did not open, and nothing is previewed.
TEST_F(PriceListTest, AMissingListShowsItsMessageAndNothingElse) {
    frmLABMain& w = loadMain(false);
    const QString message = QStringLiteral("\"") +
                            QDir::toNativeSeparators(QDir(folder.path()).filePath(QStringLiteral("Reports/ListExamsLab.rpt"))) +
                            QStringLiteral("\" is missing or has been deleted.");
    const struct Case {
        const char* way;
        std::function<void()> open;
    } cases[] = {
        {"the launcher itself", [&] { w.OpenPriceList(true); }},
        {"the menu bar's item", [&] { w.findChild<QAction*>(QStringLiteral("mRep_PriceList"))->trigger(); }},
        {"entry 3.6",
         [&] {
             w.mintMenuMode = 3;
             w.OpenSubMenuItem(6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        platform.dialogs().clearMessages();
        c.open();
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 0);
        EXPECT_EQ(platform.dialogs().prompts(), QStringList{message});
        EXPECT_EQ(lab::G().gobjReport, nullptr);
    }
}

}  // namespace shelltest
