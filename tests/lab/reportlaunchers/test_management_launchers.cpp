// The management reports' launchers run on the demo hospital with the shipped definitions: each row
// asks its dialog, hands its report the values in order and previews it; the rights of the
// financial reports are checked when a launcher runs; the monthly reports pick their section; the
// antibiogram window reports twice with its current choices.
#include "backends/reporting/ReportEngine.h"
#include "lab/reportlaunchers/LauncherTable.h"
#include "lab/reportlaunchers/ManagementRows.h"
#include "lab/reportlaunchers/frmAntiBiogram.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "tests/lab/shared/doubles.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/menu_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace management_launchers {

using lab::reportlaunchers::findRow;
using lab::reportlaunchers::runRow;

// Answers section searches with one section, or as cancelled; doctor searches are not asked here.
class SectionSearch : public platform::CodeSearch {
public:
    QString code, name;  // empty code: the user cancels
    int searches = 0;
    platform::Record section, empty;

    void setMTS_Server(const QString&) override {}
    void Initialize_Classes() override {}
    void setCompanyName(const QString&) override {}
    void setSearchMode(bool) override {}
    bool SearchMode() const override { return true; }
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    bool SearchListing(const QString&, long kind) override {
        ++searches;
        if (kind != platform::CodeSearch::LabSection || code.isEmpty()) return false;
        section = platform::Record();
        section.set(QStringLiteral("ResultCode"), code);
        section.set(QStringLiteral("LabSection"), name);
        return true;
    }
    bool Cancelled() const override { return code.isEmpty(); }
    const platform::Record& AddressRecord() const override { return empty; }
    const platform::Record& DoctorRecord() const override { return empty; }
    const platform::Record& LABExamRecord() const override { return empty; }
    const platform::Record& LABSectionRecord() const override { return section; }
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        lab::resetGlobals();
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(QFile::link(QStringLiteral(LAB_SOURCE_DIR "/reports"), QDir(program.path()).filePath(QStringLiteral("Reports"))));
        platform.environment().setProgramFolder(program.path());
        conn = support::demoDatabase();
        user->connection = conn;
        auto& g = lab::G();
        g.gobjCurrentUser = user;
        g.gcnnMain = conn;
        g.gobjCodeSearch = search;
        g.gstrCompany = QStringLiteral("St. Example General Hospital");
        g.gstrAddress = QStringLiteral("415 Rizal Avenue");
        g.gstrTitle = QStringLiteral("ST. EXAMPLE");
        g.reportEngine = std::make_shared<reporting::DefinitionEngine>(conn, modGlobal::ReportsFolder());
        // What each preview showed: caption, file and parameters.
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [this](QWidget* w) {
            auto& viewer = static_cast<lab::frmReportViewer&>(*w);
            auto report = viewer.crViewer1->report();
            Shown s{viewer.windowTitle(), report->fileName(), {}, 0};
            for (int i = 0; i < report->parameterCount(); ++i) s.params << report->parameter(i);
            for (const auto& r : report->renderedPage(1).rows) s.details += r.kind == platform::RenderedRow::Kind::Detail ? 1 : 0;
            shown << s;
        });
    }
    void TearDown() override { lab::resetGlobals(); }

    void grantFinancialRight(bool active = true) {
        conn->execNative(QStringLiteral("INSERT OR REPLACE INTO Laboratory.tbLabPasswordMain (EmployeeID, RightCode, Active) VALUES (?, 12, ?)"),
                         {user->employeeCode, active ? 1 : 0});
    }

    // Confirms the date dialog: a range of the last days, or the year frame as it stands with `year`.
    void answerDates(int daysBack = 89) {
        platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [this, daysBack](QWidget* w) {
            auto& d = static_cast<lab::frmDateEntry&>(*w);
            titles << d.lblTitle->text();
            endEnabled << d.dtEnd->isEnabled();
            d.dtStart->setDate(QDate::currentDate().addDays(-daysBack));
            d.dtEnd->setDate(QDate::currentDate());
            d.dtYear->setDate(QDate(QDate::currentDate().year(), 1, 1));
            d.cboSemester->setCurrentIndex(semester);
            d.cmdDate[0]->click();
        });
    }
    void cancelDates() {
        platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [this](QWidget* w) {
            titles << static_cast<lab::frmDateEntry*>(w)->lblTitle->text();
            static_cast<lab::frmDateEntry*>(w)->cmdDate[1]->click();
        });
    }

    bool run(const QString& action) {
        const auto* row = findRow(action);
        EXPECT_NE(row, nullptr) << action.toStdString();
        return row && runRow(*row);
    }

    QStringList auditRemarks() const {
        QStringList out;
        for (const auto& call : support::loggedCalls(conn, QString::fromLatin1(modGlobal::kAuditProcedure)))
            out << call.params.value(2).toString();
        return out;
    }

    struct Shown {
        QString caption, file;
        QVariantList params;
        int details = 0;
    };
    QTemporaryDir program;
    support::PlatformScope platform;
    std::shared_ptr<localdb::LocalConnection> conn;
    std::shared_ptr<sharedtest::FakeCurrentUser> user = std::make_shared<sharedtest::FakeCurrentUser>();
    std::shared_ptr<SectionSearch> search = std::make_shared<SectionSearch>();
    QVector<Shown> shown;
    QStringList titles;
    QVector<bool> endEnabled;
    int semester = 0;  // the semester list's choice in the year frame: -1 none
};

// Every date-range row of the management reports: its dialog's title, the report, its caption and
// its values in order, typed as the report takes them, and demo rows on the first page.
TEST_F(LauncherTest, DateRangeRowsHandTheirReportTheirValuesInOrder) {
    grantFinancialRight();
    answerDates();
    const QString company = QStringLiteral("St. Example General Hospital"), address = QStringLiteral("415 Rizal Avenue");
    struct Case {
        const char* action;
        const char* title;
        const char* caption;
        QVariantList after;  // the values after the dates
    };
    const QVector<Case> cases = {
        {"report:LabPrint_MicroBarGraph.rpt", "Graph per Category Report", "Laboratory", {address}},
        {"report:LabPrint_MicroByAntibiotics.rpt", " Statistics Report of Antibiotics Used", "Laboratory", {address}},
        {"report:LabReport_Antibiogram_GramDistribution.rpt", "Antibiogram Report", "Laboratory", {company}},
        {"report:Reagent Report per Section.rpt", "Laboratory Reagent Report per Section", "Laboratory Reagent Report per Section",
         {company, address}},
        {"report:Reagent Report per Item.rpt", "Laboratory Reagent Report per Item", "Laboratory Reagent Report per Item",
         {company, address}},
        {"report:DoctorsCommisionReport.rpt", "Doctor's Commision", "Doctor's Commision", {company, address, "Maria Santos"}},
        {"report:DoctorsCommisionPaid.rpt", "Doctor's Commision", "Doctor's Commision", {company, address, "Maria Santos"}},
        {"report:IncomeReport_Lab.rpt", "Income Report", "Laboratory Income Report", {}},
        {"report:ProcedureCount_Lab.rpt", "Income Report", "Laboratory Income Report", {}},
        {"report:AdjustmentReport.rpt", "Adjustment Report", "Laboratory Adjustment Report", {address, "ADJUSTMENT REPORT", "L"}},
        {"report:CancellationReport.rpt", "Cancellation Report", "Laboratory Cancellation Report",
         {company, address, "CANCELLATION REPORT", "L"}},
        {"report:LabReport_IncomeAllSections.rpt", "Laboratory Monthly Report", "Laboratory Monthly Report", {company, address}},
        {"report:LabReportStatisticalCount.rpt", "Laboratory Monthly Report", "Laboratory Stat Report", {company, address}},
        {"report:Monthly_Report_Summarized.RPT", "Summarized Statistical Report", "Laboratory", {"L", company, address, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        shown.clear();
        titles.clear();
        ASSERT_TRUE(run(QString::fromLatin1(c.action)));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(titles, QStringList{QString::fromLatin1(c.title)});
        EXPECT_EQ(shown[0].caption, QString::fromLatin1(c.caption));
        const auto& g = lab::G();
        EXPECT_EQ(shown[0].params, (QVariantList{g.gstrStartDate, g.gstrEndDate} + c.after));
        EXPECT_GT(shown[0].details, 0);
    }

    // The census reports: the address before the name, the kind as a whole number, the user's code.
    for (const auto& [action, kind, caption] : {std::tuple{"report:Lab_MonthlyReport_Detailed.rpt", 2, "Census Report Detailed"},
                                                std::tuple{"report:Lab_MonthlyReport.rpt", 1, "Census Report Summary"}}) {
        SCOPED_TRACE(action);
        shown.clear();
        ASSERT_TRUE(run(QString::fromLatin1(action)));
        ASSERT_EQ(shown.size(), 1);
        const auto& g = lab::G();
        EXPECT_EQ(shown[0].caption, QString::fromLatin1(caption));
        EXPECT_EQ(shown[0].params, (QVariantList{address, company, g.gstrStartDate, g.gstrEndDate, kind, QString(), "MT01"}));
        EXPECT_EQ(shown[0].params[4].typeId(), QMetaType::Int);
    }
    // Paid and unpaid assessments differ in their first value, file and title; the caption is one.
    for (const auto& [action, status, title] : {std::tuple{"report:LabReport_PaidAssessment.rpt", "1", "Laboratory Paid Assessment Report"},
                                                std::tuple{"report:LabReport_Assessment.rpt", "X", "Unpaid Assessment Report"}}) {
        SCOPED_TRACE(action);
        shown.clear();
        titles.clear();
        ASSERT_TRUE(run(QString::fromLatin1(action)));
        ASSERT_EQ(shown.size(), 1);
        const auto& g = lab::G();
        EXPECT_EQ(titles, QStringList{QString::fromLatin1(title)});
        EXPECT_EQ(shown[0].caption, QStringLiteral("Laboratory Assessment Report"));
        EXPECT_EQ(shown[0].params, (QVariantList{status, g.gstrStartDate, g.gstrEndDate, company, address}));
        EXPECT_GT(shown[0].details, 0);
    }
}

TEST_F(LauncherTest, AssessmentContributionAndTheDayReportTakeTheirOwnValues) {
    grantFinancialRight();
    answerDates(3);
    ASSERT_TRUE(run(QStringLiteral("report:AssessReport.rpt")));
    ASSERT_TRUE(run(QStringLiteral("report:DoctorsContribution_NoHeading.rpt")));
    ASSERT_TRUE(run(QStringLiteral("report:AssessReport.RPT|day")));
    ASSERT_EQ(shown.size(), 3);
    const auto& g = lab::G();
    EXPECT_EQ(shown[0].params, QVariantList{g.gstrStartDate});
    EXPECT_EQ(shown[0].caption, QStringLiteral("Laboratory Assessment Report"));
    EXPECT_EQ(shown[1].params, (QVariantList{"ST. EXAMPLE", "415 Rizal Avenue", "DOCTORS CONTRIBUTION - LABORATORY",
                                             g.gstrStartDate, g.gstrEndDate}));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Doctors Contribution - Laboratory"));
    EXPECT_EQ(shown[2].file, QStringLiteral("AssessReport.RPT"));
    EXPECT_EQ(shown[2].params, QVariantList{g.gstrStartDate});
    EXPECT_EQ(titles.last(), QStringLiteral("Assessment Report"));
    // Only the day report keeps the end date from being changed.
    EXPECT_EQ(endEnabled, (QVector<bool>{true, true, false}));
    EXPECT_EQ(lab::reportlaunchers::findRow(QStringLiteral("report:AssessReport.RPT|day"))->reachedByNothing, true);
}

// The year reports: the year, then the division, semester or fixed code of the row.
TEST_F(LauncherTest, YearRowsHandTheYearAndTheirDivisionSemesterOrCode) {
    answerDates();
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        const char* action;
        QVariantList params;  // "ACP" is the division the dialog preselects, "0" no semester picked
        const char* caption;
    };
    const QVector<Case> cases = {
        {"report:ComparativeReportOnWorkloadAndIncome_Month.rpt", {year, "ACP", "3"}, "Comparative Report on Workload and Income - Month"},
        {"report:ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt", {year, "ACP", "1"},
         "Comparative Report on Workload and Income - Section/Patient"},
        {"report:ComparativeStatistics.rpt", {year, "1", "1"}, "Comparative Statistics"},
        {"report:IncomeReport10Years_ MonthYear.rpt", {year, "ACP", "2"}, "Income Report"},
        {"report:PerformanceMeasurement_AnnualDept.rpt", {year}, "Performance Measurement - Department/Annual"},
        {"report:PerformanceMeasurement_AnnualDivision.rpt", {year, "ACP"}, "Performance Measurement - Division/Annual"},
        {"report:PerformanceMeasurement_SemesterDept.rpt", {year, "1"}, "Performance Measurement - Department/Semester"},
        {"report:PerformanceMeasurement_SemesterDivision.rpt|1", {year, "ACP", "1"}, "Performance Measurement - Division/Semester"},
        {"report:PerformanceMeasurement_SemesterDivision.rpt|2", {year, "ACP", "2"}, "Performance Measurement - Division/Semester"},
        {"report:GraphExamPerformanceTarget_Department.rpt", {year, "1"}, "Graph Examination Performance Target - Department"},
        {"report:GraphIncomePerformanceTarget_Department.rpt", {year, "2"}, "Graph Income Performance Target - Department"},
        {"report:GraphWorkLoadReport10Years_ MonthYear.rpt", {year, "ACP", "3"}, "Graph Workload Report - 10 Years"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        shown.clear();
        ASSERT_TRUE(run(QString::fromLatin1(c.action)));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].params, c.params);
        EXPECT_EQ(shown[0].caption, QString::fromLatin1(c.caption));
        EXPECT_GT(shown[0].details, 0);
    }
    // No semester picked: "0".
    semester = -1;
    shown.clear();
    ASSERT_TRUE(run(QStringLiteral("report:PerformanceMeasurement_SemesterDept.rpt")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].params, (QVariantList{year, "0"}));
    // Every annual row is in the table, and none is a financial report.
    EXPECT_EQ(lab::reportlaunchers::annualRows().size(), 22);
    for (const auto& r : lab::reportlaunchers::annualRows()) EXPECT_FALSE(r.financial) << r.action.toStdString();
}

TEST_F(LauncherTest, ACancelledDialogOpensNothingAndWritesNoAuditLine) {
    grantFinancialRight();
    cancelDates();
    for (const char* action : {"report:LabPrint_MicroBarGraph.rpt", "report:GraphAnnualIncome_Dept.rpt", "report:IncomeReport_Lab.rpt"}) {
        EXPECT_FALSE(run(QString::fromLatin1(action))) << action;
    }
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(auditRemarks().isEmpty());
    // and the next confirmed dialog opens its report
    answerDates();
    EXPECT_TRUE(run(QStringLiteral("report:GraphAnnualIncome_Dept.rpt")));
    EXPECT_EQ(shown.size(), 1);
}

// The financial reports check the right when they run, whatever reached them (a key, an entry of
// the dispatcher): without it, or with it withdrawn, "Access denied!" and no dialog.
TEST_F(LauncherTest, FinancialReportsCheckTheRightWhenTheyRun) {
    answerDates();
    const QStringList financial = {"report:AssessReport.rpt", "report:DoctorsCommisionReport.rpt", "report:DoctorsCommisionPaid.rpt",
                                   "report:DoctorsContribution_NoHeading.rpt", "report:LabReport_ProfessionalFee.rpt",
                                   "report:IncomeReport_Lab.rpt", "report:ProcedureCount_Lab.rpt",
                                   "report:LabReport_PaidAssessment.rpt", "report:LabReport_Assessment.rpt",
                                   "report:Monthly_Report_Summarized.RPT"};
    for (const QString& action : financial) {
        SCOPED_TRACE(action.toStdString());
        ASSERT_NE(findRow(action), nullptr);
        EXPECT_TRUE(findRow(action)->financial);
        platform.dialogs().clearMessages();
        EXPECT_FALSE(run(action));
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, QStringLiteral("Access denied!"));
    }
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    grantFinancialRight(false);  // a withdrawn (inactive) grant does not count
    EXPECT_FALSE(run(QStringLiteral("report:IncomeReport_Lab.rpt")));
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabPasswordMain SET Active = 1 WHERE EmployeeID = ?"), {user->employeeCode});
    EXPECT_TRUE(run(QStringLiteral("report:IncomeReport_Lab.rpt")));
    // The reports under "Laboratory Reports" need no right.
    for (const char* open : {"report:AdjustmentReport.rpt", "report:CancellationReport.rpt", "report:Lab_MonthlyReport.rpt"})
        EXPECT_FALSE(findRow(QString::fromLatin1(open))->financial) << open;
}

// The professional fees are for the doctor chosen in this showing of the dialog ("0" all doctors),
// never for the one chosen in an earlier showing.
TEST_F(LauncherTest, ProfessionalFeesAreForTheDoctorOfThisShowing) {
    grantFinancialRight();
    QString typed = QStringLiteral("0");
    platform.dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [&typed](QWidget* w) {
        auto& d = static_cast<lab::frmDoctorDate&>(*w);
        d.dtStart->setDate(QDate::currentDate().addDays(-60));
        if (!typed.isEmpty()) {
            d.txtDoctorID->setText(typed);
            d.LookUpDoctor();
        }
        d.cmdDate[0]->click();
    });
    ASSERT_TRUE(run(QStringLiteral("report:LabReport_ProfessionalFee.rpt")));
    typed.clear();  // the next showing chooses nobody
    ASSERT_TRUE(run(QStringLiteral("report:LabReport_ProfessionalFee.rpt")));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].params.value(4), QVariant(QStringLiteral("0")));
    EXPECT_EQ(shown[0].params.value(0), QVariant(QStringLiteral("ST. EXAMPLE")));
    EXPECT_GT(shown[0].details, 0);
    EXPECT_EQ(shown[1].params.value(4).toString(), QString());
    EXPECT_EQ(shown[1].details, 0);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Summary of Professional Fees"));
}

// The monthly reports of one section: the laboratory report makes the pick the program's current
// section (kept when the search is cancelled, and even when the dates are then cancelled); the stat
// report keeps its pick to itself and reports an empty section when the search is cancelled.
TEST_F(LauncherTest, TheMonthlyReportsPickTheirSection) {
    auto& g = lab::G();
    g.gstrSectionID = QStringLiteral("CHEM");
    answerDates();

    search->code = QStringLiteral("HIST");
    search->name = QStringLiteral("HISTOPATHOLOGY");
    ASSERT_TRUE(run(QStringLiteral("report:LabReportStatistical_PerSection.rpt")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].params.size(), 5);
    EXPECT_EQ(shown[0].params[4], QVariant(QStringLiteral("HIST")));
    EXPECT_GT(shown[0].details, 0);
    EXPECT_EQ(g.gstrSectionID, QStringLiteral("HIST"));
    EXPECT_EQ(g.gstrSectionName, QStringLiteral("HISTOPATHOLOGY"));

    search->code.clear();  // cancelled: the current section is reported
    ASSERT_TRUE(run(QStringLiteral("report:LabReportStatistical_PerSection.rpt")));
    EXPECT_EQ(shown[1].params[4], QVariant(QStringLiteral("HIST")));

    search->code = QStringLiteral("SERO");
    search->name = QStringLiteral("SEROLOGY");
    cancelDates();
    EXPECT_FALSE(run(QStringLiteral("report:LabReportStatistical_PerSection.rpt")));
    EXPECT_EQ(g.gstrSectionID, QStringLiteral("SERO"));

    answerDates();
    search->code = QStringLiteral("HIST");
    ASSERT_TRUE(run(QStringLiteral("report:LabReportStatisticalCount_PerSection.rpt")));
    EXPECT_EQ(shown.last().params[4], QVariant(QStringLiteral("HIST")));
    EXPECT_EQ(shown.last().caption, QStringLiteral("Laboratory Stat Report"));
    EXPECT_EQ(g.gstrSectionID, QStringLiteral("SERO"));
    search->code.clear();
    ASSERT_TRUE(run(QStringLiteral("report:LabReportStatisticalCount_PerSection.rpt")));
    EXPECT_EQ(shown.last().params[4].toString(), QString());

    // "All Sections" asks no section and hands four values.
    const int searches = search->searches;
    ASSERT_TRUE(run(QStringLiteral("report:LabReport_IncomeAllSections.rpt")));
    EXPECT_EQ(shown.last().params.size(), 4);
    EXPECT_EQ(search->searches, searches);
}

// The antibiogram window: its lists from the interpretation build file once it is shown, "&Ok" twice
// reports twice with the window's choices at that moment (typed ones too, bound as values), and
// stays open.
TEST_F(LauncherTest, TheAntibiogramReportsTwiceWithItsCurrentChoices) {
    lab::frmAntiBiogram& w = lab::frmAntiBiogram::instance();
    support::showAsMenuWindow(w);
    QStringList specimens, organisms;
    for (int i = 0; i < w.cmbSpecimen->count(); ++i) specimens << w.cmbSpecimen->itemText(i);
    for (int i = 0; i < w.cmbOrganism->count(); ++i) organisms << w.cmbOrganism->itemText(i);
    EXPECT_EQ(specimens, (QStringList{"URINE, MIDSTREAM CLEAN CATCH", "BLOOD", "SPUTUM"}));
    EXPECT_EQ(organisms, (QStringList{"ESCHERICHIA COLI", "KLEBSIELLA PNEUMONIAE", "STAPHYLOCOCCUS AUREUS"}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Date Entry"));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("AntiBiogram Generation Report"));

    const QDate from = QDate::currentDate().addDays(-80), to = QDate::currentDate();
    w.dtStart->setDate(from);
    w.dtEnd->setDate(to);
    w.cmbSpecimen->setCurrentIndex(0);
    w.cmbOrganism->setCurrentIndex(0);
    w.cmdDate[0]->click();
    w.cmbSpecimen->setEditText(QStringLiteral("BLOOD' OR '1'='1"));  // typed: a value, never SQL
    w.cmdDate[0]->click();
    ASSERT_EQ(shown.size(), 2);
    const QString start = from.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 12:00 AM");
    const QString end = to.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 11:59 PM");
    EXPECT_EQ(shown[0].file, QStringLiteral("LabReport_Antibiogram.rpt"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Laboratory Antibiogram Report"));
    EXPECT_EQ(shown[0].params, (QVariantList{start, end, "St. Example General Hospital", "415 Rizal Avenue",
                                             "URINE, MIDSTREAM CLEAN CATCH", "ESCHERICHIA COLI"}));
    EXPECT_GT(shown[0].details, 0);
    EXPECT_EQ(shown[1].params.value(4), QVariant(QStringLiteral("BLOOD' OR '1'='1")));
    EXPECT_EQ(shown[1].details, 0);
    EXPECT_FALSE(w.unloaded());
    w.cmdDate[1]->click();
    EXPECT_TRUE(w.unloaded());
    EXPECT_EQ(shown.size(), 2);
}

}  // namespace management_launchers
