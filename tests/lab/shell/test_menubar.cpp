// The menu bar's tree as the user sees it, the hidden items that work by their keys, the report items
// with their launchers, arguments and right letters, and the items of the menu bar only.
#include "shell_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace shelltest {
namespace {

// Every item the menu bar shows, by its path of captions as stored.
void collect(QMenu* menu, const QString& path, QStringList& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString here = path + QStringLiteral(" > ") + a->text();
        if (a->menu()) collect(a->menu(), here, out);
        else out << here;
    }
}

class MenuBarTest : public ShellTest {
protected:
    QAction* item(frmLABMain& w, const char* name) {
        QAction* a = w.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Registers a launcher that records its running (the section launchers, with the STAT flag they read).
    void launcher(const QString& name) {
        const bool readsStat = name.contains(QLatin1String("Census")) || name.contains(QLatin1String("TurnAroundTime.RPT"));
        shell::registerAction(name, [this, name, readsStat] {
            opened << name + (readsStat && frmLABMain::instance().mblnReportStat ? QStringLiteral(" STAT") : QString());
        });
    }
    void window(const QString& name) { registerFakeWindow(name); }
};

TEST_F(MenuBarTest, TheMenuBarShowsItsTreeAndNothingHidden) {
    signIn({"A"});
    frmLABMain& w = loadMain(false);
    QStringList shown;
    for (QAction* top : w.menuBar()->actions())
        if (top->isVisible() && top->menu()) collect(top->menu(), top->text(), shown);
    const QString R = QStringLiteral("Repor&ts > Laboratory Reports > "), F = QStringLiteral("Repor&ts > Financial Reports > ");
    QStringList expected = {
        "F&ile > Print Patient's Information", "F&ile > Lock", "F&ile > User Settings", "F&ile > Module Settings",
        "F&ile > User Logs",
        "Data &Entry > &Request Entry > &Package Requests", "Data &Entry > &Request Entry > &In-Patient Requests",
        "Data &Entry > &Request Entry > &Charge Patient Requests", "Data &Entry > &Request Entry > C&ash Patient Requests",
        "Data &Entry > &Request Entry > Paid Cash Patients", "Data &Entry > Request &Form",
        "Data &Entry > R&esult Entry > Per &Batch", "Data &Entry > R&esult Entry > Per &Exam",
        "File &Maintenance > &Result Editing/Verification", "File &Maintenance > Request Cancellation By Section",
        "File &Maintenance > &Verification", "File &Maintenance > &List of Items/Exams", "File &Maintenance > P&atients Ledger",
        "File &Maintenance > Request &Cancellation", "File &Maintenance > &In-Patient Census",
        "File &Maintenance > Change Specimen", "File &Maintenance > &Walk-In Master File", "File &Maintenance > Receivable Entry",
        "Re&sults > Results &Inquiry", "Re&sults > Results &Verification", "Re&sults > &Urinalysis Daily Report",
        "Re&sults > &Communication File", "Re&sults > &Machine Interface",
        "Laboratory &Build File > &Normal Values Entry", "Laboratory &Build File > &Profile Entry",
        "Laboratory &Build File > &Antibiotics Build File", "Laboratory &Build File > &Build Specimen",
        "Laboratory &Build File > Build Laboratory Exams", "Laboratory &Build File > Build Reagent Normal Values",
        "Laboratory &Build File > Build Age Normal Values", "Laboratory &Build File > Build Instrument Values",
        "Laboratory &Build File > Build Laboratory Sections", "Laboratory &Build File > Build Exam Reagents",
        "Laboratory &Build File > Manual Backlog Entry", "Laboratory &Build File > Build List of Medtech",
        "Laboratory &Build File > Build Turn Around Time", "Laboratory &Build File > Build Bacteria File",
        "Laboratory &Build File > Build Interpretation", "Laboratory &Build File > Default Pathologist",
    };
    for (const char* p : {"&List of Exams and Specimen", "DOH  > Monthly Report of Laboratory Examinations",
                          "List of &Requests Without Results", "List of &Requests With Results",
                          "Requests from &Nursing > &Pending Requests",
                          "Requests from &Nursing > P&rocessed Requests > All Comm. Requests",
                          "Requests from &Nursing > P&rocessed Requests > Processed Comm. Request",
                          "Requests from &Nursing > P&rocessed Requests > STAT Request",
                          "Requests from &Nursing > P&rocessed Requests > ROUTINE Requests",
                          "Cancellation Report > Adjustment Report", "Cancellation Report > Adjustment Report (Detailed)",
                          "Philhealth Logbook > In-Patients", "Philhealth Logbook > Out-Patients", "Philhealth Logbook > All"})
        expected << R + QString::fromLatin1(p);
    for (const char* p : {"Daily &Transaction Report", "&Statistical Report > &Detailed", "&Statistical Report > Summarized",
                          "&Income Report > Detailed", "&Income Report > Summarized", "Doctors &Contribution",
                          "Doctor's Commision > Report based on the Transaction Date",
                          "Doctor's Commision > Report based on the Payment Date", "Audit Report", "Laboratory Price List",
                          "Daily Assessment Report", "Paid Assessment Report", "Unpaid Assessment Report",
                          "Summary of Professional Fees"})
        expected << F + QString::fromLatin1(p);
    expected << QStringLiteral("Repor&ts > Others > Laboratory Logbook") << QStringLiteral("Repor&ts > Others > View Discharge Notices");
    EXPECT_EQ(shown, expected);

    // The two report menus the bar never shows are there, with every item out of reach.
    const struct {
        const char* name;
        int items;
    } hiddenMenus[] = {{"mnuLabReport", 13}, {"mnuResultLogbook", 6}};
    for (const auto& h : hiddenMenus) {
        SCOPED_TRACE(h.name);
        QMenu* hidden = w.findChild<QMenu*>(QString::fromLatin1(h.name));
        ASSERT_NE(hidden, nullptr);
        EXPECT_TRUE(w.menuBar()->actions().contains(hidden->menuAction()));
        EXPECT_FALSE(hidden->menuAction()->isVisible());
        EXPECT_EQ(hidden->actions().size(), h.items);
        std::function<void(QMenu*)> noKeys = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
                if (a->menu()) noKeys(a->menu());
            }
        };
        noKeys(hidden);
    }
}

// Hidden items work by their keys alone: each key reaches the item at its place in the tree.
TEST_F(MenuBarTest, HiddenItemsWorkByTheirKeys) {
    signIn({"A"});
    frmLABMain& w = loadMain(false);
    const struct {
        QKeySequence key;
        const char* path;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F2), "Repor&ts > Laboratory Reports > Profile &Exams Report"},
        {QKeySequence(Qt::CTRL | Qt::Key_F4), "Repor&ts > Laboratory Reports > Processed Re&quests From Communication"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F12), "Repor&ts > Laboratory Reports > Turnaround Time > Summary"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), "Repor&ts > Laboratory Reports > LRA Logbook Detailed > In-Patients"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F4), "Repor&ts > Laboratory Reports > LRA Logbook Detailed > Out-Patients"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F5), "Repor&ts > Laboratory Reports > LRA Logbook Detailed > Per Patient Search"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), "Repor&ts > Laboratory Reports > LRA Logbook Summary > In-Patient"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F7), "Repor&ts > Laboratory Reports > LRA Logbook Summary > Out-Patient"},
        {QKeySequence(Qt::CTRL | Qt::Key_R), "Repor&ts > Financial Reports > &Statistical Report > &Daily"},
        {QKeySequence(Qt::CTRL | Qt::Key_F3), "Repor&ts > List of &Assessment"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), "Repor&ts > Census Report > STAT Procedures"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F2), "Repor&ts > Census Report > ROUTINE Procedures"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), "F&ile > &Worklist"},
        {QKeySequence(Qt::Key_F1), "F&ile > &Change Charge Slip"},
        {QKeySequence(Qt::CTRL | Qt::Key_A), "F&ile > &About"},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), "F&ile > --"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QAction* found = nullptr;
        for (QAction* a : w.findChildren<QAction*>())
            if (a->shortcuts().contains(c.key)) {
                EXPECT_EQ(found, nullptr) << "two items with one key";
                found = a;
            }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->property(frmLABMain::kMenuPathProperty).toString(), QString::fromLatin1(c.path));
        EXPECT_TRUE(found->isVisible());  // an invisible item's key would do nothing
        EXPECT_TRUE(found->associatedObjects().contains(&w));
    }
}

// A report item runs its launcher, with its own argument where items share a report file; one whose
// launcher is not built yet says so with the item as the menus show it.
TEST_F(MenuBarTest, ReportItemsRunTheirLaunchersOrSaySoWithTheirOwnCaption) {
    signIn({"A"});
    frmLABMain& w = loadMain(false);
    item(w, "mnuPhilhealthin")->trigger();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              QStringLiteral("Not available yet: Laboratory Reports > Philhealth Logbook > In-Patients."));
    w.tmrNotice->start();
    item(w, "mRep_DischargeNotices")->trigger();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Not available yet: View Discharge Notices."));
    EXPECT_TRUE(w.tmrNotice->isActive());  // no notice window will close to switch the poll on again
    item(w, "mRep_Antibiogram")->setEnabled(true);  // shown for one client, never enabled: as if it were
    item(w, "mRep_Antibiogram")->trigger();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              QStringLiteral("Not available yet: Laboratory Reports > Antibiogram Generation Report."));
    item(w, "mRepCensus_Stat")->trigger();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Not available yet: Census Report > STAT Procedures."));
    EXPECT_TRUE(codeSearch->calls.filter(QStringLiteral("SearchListing")).isEmpty());  // no section asked first
    EXPECT_TRUE(opened.isEmpty());

    for (const char* name : {"report:CommRequest.rpt|U", "report:CommRequest.rpt|A", "report:CommRequest.rpt|P",
                             "report:CommRequest.rpt|S", "report:CommRequest.rpt|R", "report:Lab_PhilHealthLogbook.rpt|1",
                             "report:Lab_PhilHealthLogbook.rpt|2", "report:Lab_PhilHealthLogbook.rpt|3",
                             "report:PerformanceMeasurement_SemesterDivision.rpt|1",
                             "report:PerformanceMeasurement_SemesterDivision.rpt|2", "report:XKZ Report Census.rpt",
                             "report:LabReport_TurnAroundTime.RPT", "report:LogbookReport.rpt", "ShowSampleReport"})
        launcher(QString::fromLatin1(name));
    window(QStringLiteral("frmPatientResultInquiry"));
    const struct {
        const char* item;
        const char* runs;
    } cases[] = {
        {"mRepNursing_Pending", "report:CommRequest.rpt|U"},
        {"mRep_AllCommRequest", "report:CommRequest.rpt|A"},
        {"mRep_CommRequest", "report:CommRequest.rpt|P"},
        {"mRep_StatRequests", "report:CommRequest.rpt|S"},
        {"mRep_RoutineRequests", "report:CommRequest.rpt|R"},
        {"mnuPhilhealthin", "report:Lab_PhilHealthLogbook.rpt|1"},
        {"mnuPhilhealthout", "report:Lab_PhilHealthLogbook.rpt|2"},
        {"mnuPhilhealthall", "report:Lab_PhilHealthLogbook.rpt|3"},
        {"mRep_PerformMeasureDivSem1", "report:PerformanceMeasurement_SemesterDivision.rpt|1"},
        {"mRep_PerformMeasureDivSem2", "report:PerformanceMeasurement_SemesterDivision.rpt|2"},
        // the STAT flag is set before the section choice, which the launcher then reads
        {"mRepCensus_Stat", "report:XKZ Report Census.rpt STAT"},
        {"mRepCensus_Routine", "report:XKZ Report Census.rpt"},
        {"mRepTurnAround_DetailedStat", "report:LabReport_TurnAroundTime.RPT STAT"},
        {"mRepTurnAround_DetailedRoutine", "report:LabReport_TurnAroundTime.RPT"},
        {"mRep_Logbook", "report:LogbookReport.rpt"},
        {"mRep_Sample", "ShowSampleReport"},
        {"mRep_LRASearch", "frmPatientResultInquiry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        opened.clear();
        codeSearch->sections = {QStringLiteral("HEMA")};
        item(w, c.item)->trigger();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.runs)});
    }
    EXPECT_EQ(lab::G().gstrSectionID, QStringLiteral("HEMA"));
    // The section search cancelled: the census opens nothing.
    opened.clear();
    codeSearch->sections = {QString()};
    item(w, "mRepCensus_Routine")->trigger();
    EXPECT_TRUE(opened.isEmpty());

    // The two patient searches of the menus give the inquiry window its search type and caption.
    auto* inquiry = static_cast<FakeWindow*>(shell::windowInstance(QStringLiteral("frmPatientResultInquiry")));
    item(w, "mRep_LRASearch")->trigger();
    EXPECT_EQ(inquiry->SearchType, QStringLiteral("A"));
    EXPECT_EQ(inquiry->windowTitle(), QStringLiteral("Patient's Laboratory Requests Inquiry (LRA Logbook)"));
    item(w, "mRep_LogbookCrossmatch")->trigger();
    EXPECT_EQ(inquiry->SearchType, QStringLiteral("B"));
    EXPECT_EQ(inquiry->windowTitle(), QStringLiteral("Patient's Crossmatching Results Logbook"));
}

// The menu bar's report items need no right letters of their own, but where a dispatcher entry opens
// the same report file, the item asks the entry's letters (refused silently, as the entry is); the
// two result lists ask theirs. Items under "Financial Reports" ask right code 12 when they run.
TEST_F(MenuBarTest, ReportItemsKeepTheRightLettersOfTheirReport) {
    auto user = signIn({});
    grantFinancialRight(user->code);
    frmLABMain& w = loadMain(false);
    for (const char* name : {"report:Lab_PhilHealthLogbook.rpt|1", "report:Laboratory_Audit.rpt", "report:PendingResults.RPT",
                             "report:FinishedResults.RPT", "report:AssessReport.rpt", "report:LogbookReport.rpt",
                             "report:IncomeReport_Lab.rpt"})
        launcher(QString::fromLatin1(name));
    const struct {
        const char* item;
        const char* letters;
        bool runs;
    } cases[] = {
        {"mnuPhilhealthin", "", false},  {"mnuPhilhealthin", "C", false}, {"mnuPhilhealthin", "B", true},
        {"mFin_Audit", "", false},       {"mFin_Audit", "D", false},      {"mFin_Audit", "J", true},
        {"mRep_PendingResults", "", false}, {"mRep_PendingResults", "G", true},
        {"mRep_FinishedResults", "D", false}, {"mRep_FinishedResults", "E", true},
        // the daily assessment entry needs no letter; the logbook and the income report have no entry
        {"mFin_DailyAssessment", "", true}, {"mRep_Logbook", "", true}, {"mFin_IncomeDetailed", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " with '" + c.letters + "'");
        user->letters.clear();
        for (const char* l = c.letters; *l; ++l) user->letters << QString(QLatin1Char(*l));
        opened.clear();
        platform.dialogs().clearMessages();
        item(w, c.item)->trigger();
        EXPECT_EQ(opened.size(), c.runs ? 1 : 0);
        EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join("|").toStdString();
    }

    // Right code 12 withdrawn while the menu still shows the item: it runs no more.
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabPasswordMain SET Active = 0 WHERE EmployeeID = ?"), {user->code});
    opened.clear();
    item(w, "mFin_IncomeDetailed")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));
    EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Security Check"));
    // and the menu's items are disabled from then on, those shown only by their keys too
    for (const char* name : {"mFin_IncomeDetailed", "mFin_Audit", "mRep_PriceList", "mFin_StatSummarized", "mFin_StatDaily"})
        EXPECT_FALSE(item(w, name)->isEnabled()) << name;
    EXPECT_FALSE(item(w, "mFin_SendOuts")->isEnabled());
}

// The items of the menu bar that reach no dispatcher entry: the receivable entry (letter "A", then
// its prompt), the default pathologist (letter "A" or "J"), the urinalysis item (the Results mode
// only) and "&About" (nothing).
TEST_F(MenuBarTest, ItemsOfTheMenuBarOnly) {
    auto user = signIn({});
    window(QStringLiteral("frmReceivableEntry"));
    window(QStringLiteral("frmDefaultPatho"));
    frmLABMain& w = loadMain(false);
    const struct {
        const char* item;
        const char* letters;
        int prompt;  // -1 none asked, 0 refused, 1 passed
        const char* opens;
        const char* title;  // of the message shown, if any
    } cases[] = {
        {"mFM_ReceivableEntry", "J", -1, "", ""},
        {"mFM_ReceivableEntry", "A", 0, "", "Unauthorized user"},
        {"mFM_ReceivableEntry", "A", 1, "frmReceivableEntry", ""},
        {"mb_BuildDefaultPatho", "E", -1, "", ""},
        {"mb_BuildDefaultPatho", "J", -1, "frmDefaultPatho", ""},
        {"mb_BuildDefaultPatho", "A", -1, "frmDefaultPatho", ""},
        {"mRes_Urinalysis", "A", -1, "", ""},
        {"mnuAbout", "A", -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " with '" + c.letters + "'");
        user->letters = {QString::fromLatin1(c.letters)};
        rights->asked.clear();
        rights->answers.clear();
        if (c.prompt >= 0) rights->answers = {c.prompt == 1};
        opened.clear();
        platform.dialogs().clearMessages();
        item(w, c.item)->trigger();
        ASSERT_EQ(rights->asked.size(), c.prompt >= 0 ? 1u : 0u);
        if (c.prompt >= 0) {
            EXPECT_EQ(rights->asked[0].dept, QStringLiteral("3"));
            EXPECT_EQ(rights->asked[0].right, QStringLiteral("10"));
            EXPECT_EQ(rights->asked[0].title, QStringLiteral("Receivable Entry"));
        }
        EXPECT_EQ(opened, *c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList());
        if (*c.title) {
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));
            EXPECT_EQ(platform.dialogs().lastMessage().title, QString::fromLatin1(c.title));
        } else {
            EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join("|").toStdString();
        }
    }
    EXPECT_EQ(w.mintMenuMode, 2);  // the urinalysis item selected the Results mode
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// An open menu shows an item whose window is not part of the program greyed, with "Not available
// yet", as the outlook bar shows its label; closed, the item's key says so as before.
TEST_F(MenuBarTest, AnOpenMenuGreysTheItemsNotBuiltLikeTheOutlookBar) {
    signIn({"A"});
    window(QStringLiteral("frmProcPosted"));
    frmLABMain& w = loadMain(false);
    QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnuFileMaintenance"));
    ASSERT_NE(menu, nullptr);
    QAction* ledger = item(w, "mFM_Ledger");
    QAction* walkIn = item(w, "mFM_WalkIn");
    ASSERT_TRUE(walkIn->isEnabled());
    // The outlook bar's group greys the walk-in entry and not the ledger.
    w.cmdMainMenu_Click(1);
    EXPECT_FALSE(w.lblSubMenus[8]->isEnabled());
    EXPECT_TRUE(w.lblSubMenus[4]->isEnabled());

    menu->popup(QPoint(0, 0));
    EXPECT_FALSE(walkIn->isEnabled());
    EXPECT_EQ(walkIn->toolTip(), "Not available yet");
    EXPECT_TRUE(ledger->isEnabled());
    menu->hide();
    EXPECT_TRUE(walkIn->isEnabled());
    platform.dialogs().clearMessages();
    walkIn->trigger();
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(QStringLiteral("Not available yet")));
}

}  // namespace
}  // namespace shelltest
