// The launchers with steps of their own, and the faults they must not have: a missing report opens
// nothing, the send-outs report runs for the section id picked, the financial reports check their
// right when they run, every value is bound.
#include "launchers_fixture.h"

#include "lab/reportlaunchers/frmDailyReport.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmGridSelection.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace launcherstest {
namespace {

using lab::reportlaunchers::launcherRows;

// A report whose file is missing shows the message and nothing else: no viewer, no error of a
// sub-report step that has no report to open its sub-report in, no audit line.
TEST_F(LaunchersTest, AMissingMainReportOpensNothingAndSkipsItsSubReports) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Reports")));
    platform.environment().setProgramFolder(program.path());
    lab::G().reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
    answerDates();
    for (const char* name : {"mRep_LRAIn", "mRep_LogbookUrinalysis", "mRepTurnAround_Routine", "mRep_Logbook"}) {
        SCOPED_TRACE(name);
        platform.dialogs().clearMessages();
        const int audit = int(auditOpened().size());
        item(name)->trigger();
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.endsWith(QStringLiteral("\" is missing or has been deleted.")));
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(auditOpened().size(), audit);
        EXPECT_FALSE(lab::G().gobjReport);
    }
    EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);  // the logbook's hourglass is down again
}

// Yes picks the section in the grid and the report runs for its id, never its name; No runs it for
// every section; a grid closed without a choice runs it for the empty section. Afterwards, also
// after a cancel, the section is empty again, so the detailed statistical report gets none.
TEST_F(LaunchersTest, SendOutsRunForTheSectionIdPickedAndLeaveNoSectionBehind) {
    const QString sendOuts = QStringLiteral("report:Report_SendOuts.RPT");
    answerDates();
    auto pickInGrid = [this](const QString& id) {
        platform.dialogs().onModal(QStringLiteral("lab::frmGridSelection"), [id](QWidget* w) {
            auto& grid = static_cast<lab::frmGridSelection&>(*w);
            for (int r = 0; r < grid.grdEntries->rowCount(); ++r)
                if (grid.grdEntries->item(r, 0)->text() == id) grid.grdEntries->setCurrentCell(r, 1);
            if (id.isEmpty()) grid.close();
            else grid.grdEntries_DblClick();
        });
    };
    const struct {
        platform::MsgResult answer;
        const char* picked;
        const char* passed;
        bool rows;
    } cases[] = {
        {platform::MsgResult::Yes, "MICR", "MICR", true},
        {platform::MsgResult::No, "", "%%", true},
        {platform::MsgResult::Yes, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed);
        shown.clear();
        platform.dialogs().answer(c.answer);
        pickInGrid(QString::fromLatin1(c.picked));
        shell::runAction(sendOuts);
        const auto question = platform.dialogs().messages().front();
        EXPECT_EQ(question.prompt, QStringLiteral("Do you wish to generate report by section?"));
        EXPECT_EQ(question.title, QStringLiteral("Message"));
        EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(question.icon, platform::MsgIcon::Question);
        EXPECT_EQ(question.defaultButton, 2);
        platform.dialogs().clearMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].parameters.value(5).toString(), QString::fromLatin1(c.passed));
        EXPECT_EQ(shown[0].details > 0, c.rows);
        EXPECT_EQ(lab::G().gstrGridSection, QString());
    }
    // Cancelled at the dates: the section is cleared all the same.
    cancelDates();
    platform.dialogs().answer(platform::MsgResult::No);
    shell::runAction(sendOuts);
    EXPECT_EQ(lab::G().gstrGridSection, QString());
    answerDates();
    shown.clear();
    item("mFin_StatDetailed")->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].parameters.value(5).toString(), QString());
}

// The launchers under "Financial Reports" ask the right when they run, whatever reached them (the
// menu's enabled state was set at an earlier check, and a key or a name runs the launcher as well).
TEST_F(LaunchersTest, FinancialLaunchersCheckTheRightWhenTheyRun) {
    answerDates();
    QStringList financial;
    for (const auto& row : launcherRows())
        if (row.financial) financial << row.action;
    EXPECT_EQ(financial, (QStringList{"report:DailyReport.RPT", "report:DailyStatistical.RPT", "report:Monthly_Report.RPT",
                                      "report:Report_SendOuts.RPT",
                                      "report:Laboratory_Audit.rpt", "report:AssessReport.rpt",
                                      "report:DoctorsCommisionReport.rpt", "report:DoctorsCommisionPaid.rpt",
                                      "report:DoctorsContribution_NoHeading.rpt", "report:LabReport_ProfessionalFee.rpt",
                                      "report:IncomeReport_Lab.rpt", "report:ProcedureCount_Lab.rpt",
                                      "report:LabReport_PaidAssessment.rpt", "report:LabReport_Assessment.rpt",
                                      "report:Monthly_Report_Summarized.RPT"}));
    grantFinancialRight(user->code, false);  // the right withdrawn since the menus were enabled
    for (const QString& action : financial) {
        SCOPED_TRACE(action.toStdString());
        platform.dialogs().clearMessages();
        const int modals = int(platform.dialogs().modalWindows().size());
        shell::runAction(action);
        EXPECT_EQ(platform.dialogs().prompts(), QStringList{QStringLiteral("Access denied!")});
        EXPECT_EQ(platform.dialogs().lastMessage().title, QStringLiteral("Security Check"));
        EXPECT_EQ(int(platform.dialogs().modalWindows().size()), modals);  // no dialog, no report
    }
    EXPECT_TRUE(auditOpened().isEmpty());
    // Granted again: the same launch opens its report.
    grantFinancialRight(user->code, true);
    shell::runAction(QStringLiteral("report:Laboratory_Audit.rpt"));
    EXPECT_EQ(shown.size(), 1);
}

// "Laboratory Reports" > "DOH " > "Monthly Report of Laboratory Examinations" is open to any of the
// letters A, B, E, G and J, with or without the financial-reports right: through the real menu item
// and launcher row, the viewer shows the report's rows and no "Access denied!". Without those letters
// nothing opens and nothing is said.
TEST_F(LaunchersTest, TheHealthDepartmentsMonthlyReportOpensForItsLettersWithoutTheFinancialRight) {
    grantFinancialRight(user->code, false);
    const struct {
        const char* letter;
        bool opens;
    } cases[] = {{"A", true}, {"B", true}, {"E", true}, {"G", true}, {"J", true}, {"D", false}, {"S", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        user->letters = {QString::fromLatin1(c.letter)};
        shown.clear();
        platform.dialogs().clearMessages();
        answerDates();
        item("mRep_DOHMonthly")->trigger();
        EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join(" | ").toStdString();
        ASSERT_EQ(shown.size(), c.opens ? 1 : 0);
        if (!c.opens) continue;
        EXPECT_EQ(shown[0].file, QStringLiteral("DOH_Monthly_Report.RPT"));
        EXPECT_EQ(shown[0].caption, QStringLiteral("Monthy Report of Laboratory Examinations"));
        EXPECT_GT(shown[0].details, 0) << "the demo hospital's examinations";
    }
}

// The section logbooks: fixed sections for urinalysis, stool and blood gas; the code search for the
// other two, where a cancelled search opens nothing; the hourglass is down again in every case.
TEST_F(LaunchersTest, ResultLogbookSettlesTheSectionOfEachKind) {
    answerDates();
    const struct {
        const char* item;
        QStringList search;
        const char* id;
        const char* name;
        bool opens;
    } cases[] = {
        {"mRep_LogbookUrinalysis", {}, "B", "URINALYSIS", true},
        {"mRep_LogbookABG", {}, "", "CHEMISTRY", true},
        {"mRep_LogbookStool", {}, "", "PARASITOLOGY", true},
        {"mRep_LogbookNV", {"SERO"}, "SERO", "SERO SECTION", true},
        {"mRep_LogbookShortForm", {"HEMA"}, "HEMA", "HEMA SECTION", true},
        {"mRep_LogbookShortForm", {""}, "X", "X", false},
        {"mRep_LogbookNV", {""}, "X", "X", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        shown.clear();
        lab::G().gstrSectionID = lab::G().gstrSectionName = QStringLiteral("X");
        codeSearch->sections.assign(c.search.begin(), c.search.end());
        const int modals = int(platform.dialogs().modalWindows().count(QStringLiteral("lab::frmDateEntry")));
        item(c.item)->trigger();
        EXPECT_EQ(lab::G().gstrSectionID, QString::fromLatin1(c.id));
        EXPECT_EQ(lab::G().gstrSectionName, QString::fromLatin1(c.name));
        EXPECT_EQ(shown.size(), c.opens ? 1 : 0);
        EXPECT_EQ(int(platform.dialogs().modalWindows().count(QStringLiteral("lab::frmDateEntry"))), modals + (c.opens ? 1 : 0));
        EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
    }
    // A cancelled date dialog keeps the section values set.
    cancelDates();
    item("mRep_LogbookUrinalysis")->trigger();
    EXPECT_EQ(lab::G().gstrSectionID, QStringLiteral("B"));
    EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
}

// Values reach the database bound: a section code with a quote is a code like any other.
TEST_F(LaunchersTest, ValuesWithQuotesAreBoundNotPasted) {
    answerDates();
    codeSearch->sections = {QStringLiteral("CH'EM")};
    item("mRep_LogbookShortForm")->trigger();
    ASSERT_EQ(shown.size(), 1) << platform.dialogs().lastMessage().prompt.toStdString();
    EXPECT_EQ(shown[0].parameters.value(0).toString(), QStringLiteral("CH'EM"));
    EXPECT_EQ(shown[0].details, 0);
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().lastMessage().prompt.toStdString();
}

// The daily transactions options: one day as start and end, the button's number and heading; Exit,
// Esc and the close box cancel, keeping the last heading; the window starts on the server's day.
TEST_F(LaunchersTest, DailyReportWindowStoresTheDayAndThePatientGroup) {
    auto& g = lab::G();
    const QDate serverDay = support::fixedNow().date();
    const char* headings[] = {"IN-PATIENT TRANSACTIONS", "OUT-PATIENT TRANSACTIONS", "CASH-PATIENT TRANSACTIONS",
                              "ALL-PATIENT TRANSACTIONS"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        lab::frmDailyReport w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Daily Transactions Report"));
        EXPECT_EQ(w.dtpReportDate->date(), serverDay);
        w.dtpReportDate->setDate(QDate(2026, 11, 3 + i));
        w.cmdOptions[i]->click();
        EXPECT_EQ(g.gstrStartDate, vb::ShortDate(QDate(2026, 11, 3 + i)));
        EXPECT_EQ(g.gstrEndDate, g.gstrStartDate);
        EXPECT_EQ(g.gstrDailyReportOption, QString::number(i));
        EXPECT_EQ(g.gstrDailyReportTitle, QString::fromLatin1(headings[i]));
    }
    EXPECT_EQ(lab::frmDailyReport().cmdOptions[4]->text(), QStringLiteral("E&xit"));
    // Exit, Esc and the close box.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        lab::frmDailyReport w;
        if (way == 0) w.cmdOptions[4]->click();
        else if (way == 1) w.reject();
        else w.close();
        EXPECT_EQ(g.gstrStartDate, QStringLiteral("CANCEL"));
        EXPECT_EQ(g.gstrDailyReportOption, QStringLiteral("4"));
        EXPECT_EQ(g.gstrDailyReportTitle, QStringLiteral("ALL-PATIENT TRANSACTIONS"));
    }
    // A choice after an Exit replaces the cancel mark.
    lab::frmDailyReport w;
    w.cmdOptions[1]->click();
    EXPECT_EQ(g.gstrStartDate, vb::ShortDate(serverDay));
    EXPECT_EQ(g.gstrDailyReportOption, QStringLiteral("1"));

    // Through the launcher: the out-patient day of the report, the hospital's title fourth.
    platform.dialogs().onModal(QStringLiteral("lab::frmDailyReport"), [this](QWidget* d) {
        auto& daily = static_cast<lab::frmDailyReport&>(*d);
        daily.dtpReportDate->setDate(end.addDays(-3));
        daily.cmdOptions[1]->click();
    });
    item("mFin_Daily")->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].parameters,
              (QVariantList{vb::ShortDate(end.addDays(-3)), vb::ShortDate(end.addDays(-3)), QStringLiteral("1"), g.gstrTitle,
                            g.gstrAddress, QStringLiteral("OUT-PATIENT TRANSACTIONS")}));
    EXPECT_TRUE(shown[0].headerLines.contains(QStringLiteral("OUT-PATIENT TRANSACTIONS")));
}

// The sample report asks the dates with the division list and a section, then says so; nothing opens.
TEST_F(LaunchersTest, SampleReportOpensNothing) {
    bool divisionShown = false;
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [&](QWidget* w) {
        auto& d = static_cast<lab::frmDateEntry&>(*w);
        dialogTitle = d.lblTitle->text();
        divisionShown = !d.cboDiv->isHidden() && !d.lblDiv->isHidden();
        d.cmdDate[0]->click();
    });
    codeSearch->sections = {QStringLiteral("HEMA")};
    item("mRep_Sample")->trigger();
    EXPECT_EQ(dialogTitle, QStringLiteral("Census Report"));
    EXPECT_TRUE(divisionShown);
    EXPECT_EQ(platform.dialogs().prompts(), QStringList{QStringLiteral("do report here")});
    platform.dialogs().clearMessages();
    codeSearch->sections = {QString()};
    item("mRep_Sample")->trigger();
    EXPECT_TRUE(platform.dialogs().messages().empty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(auditOpened().isEmpty());
}

}  // namespace
}  // namespace launcherstest
