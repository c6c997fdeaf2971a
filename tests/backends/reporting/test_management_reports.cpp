// The management reports (microbiology, reagents, assessments, fees, the annual statistics, income,
// census and the monthly reports) on the demo hospital: each definition loads, takes the values
// its launcher hands it, in order, and shows the demo rows for them; the graphs draw their chart.
#include "report_fixture.h"

#include "page_room.h"
#include "patient_names.h"
#include "tests/support/localdb_fixture.h"

#include <QDate>

using namespace reporting_test;

namespace {

// Opens each management report definition on the demo database and sets the values its launcher
// passes, by position and in order. It then lays out every page and checks the rows: there is at
// least one detail row, the expected text appears, a chart row appears exactly when the case
// expects one, nothing is cut short on the page and every patient has a name. Each Case holds the
// definition file, the database name set on the report, the launcher's values, a text the rows
// must contain and whether a chart is expected. A second test checks that one section's grand
// totals equal that section's line in the all-sections report, and that semester "0" reads no
// month.
struct Case {
    const char* file;
    const char* database;
    QVariantList params;
    QString expect;  // a text the first page shows
    bool chart = false;
};

// Dates are counted back from today, so the demo window moves with the clock; for example, day(0)
// is today and day(89) is 89 days earlier, in the MM/dd/yyyy form the launchers pass.
QString day(int daysAgo) { return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("MM/dd/yyyy")); }

// Pages are numbered from 1 and the count is read once before any page is rendered; a report with
// no pages gives an empty list.
QVector<platform::RenderedRow> allRows(platform::Report& report) {
    QVector<platform::RenderedRow> rows;
    const int pages = report.pageCount();
    for (int p = 1; p <= pages; ++p) rows += report.renderedPage(p).rows;
    return rows;
}

}  // namespace

TEST(ManagementReportsOnTheDemo, EachShowsTheDemoRowsForItsLaunchersValues) {
    auto db = support::demoDatabase();
    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    // The annual statistics take the year as text, so the ten-year reports are expected to show
    // the year nine before it.
    const QString year = QString::number(QDate::currentDate().year());
    // Together, start and end span 90 days counting both ends.
    const QString start = day(89), end = day(0);
    const QString company = QStringLiteral("St. Example General Hospital"), address = QStringLiteral("415 Rizal Avenue");
    // The antibiogram takes times rather than dates, so the window runs from the first minute of
    // the start day to the last minute of the end day.
    const QString startTime = start + QStringLiteral(" 12:00 AM"), endTime = end + QStringLiteral(" 11:59 PM");
    // Some files appear more than once with different values, such as a fee reader of "8101" and
    // then "0", or a section of "" and then "HIST", so each branch of the definition is run.
    const QVector<Case> cases = {
        // microbiology and reagents
        {"LabPrint_MicroBarGraph.rpt", "Laboratory", {start, end, address}, "URINE", true},
        {"LabPrint_MicroByAntibiotics.rpt", "Laboratory", {start, end, address}, "CEFTRIAXONE"},
        {"LabReport_Antibiogram_GramDistribution.rpt", "Laboratory", {start, end, company}, "KLEBSIELLA PNEUMONIAE", true},
        {"Reagent Report per Section.rpt", "Laboratory", {start, end, company, address}, "GLUCOSE REAGENT KIT"},
        {"Reagent Report per Item.rpt", "Laboratory", {start, end, company, address}, "CLINICAL CHEMISTRY"},
        {"LabReport_Antibiogram.rpt", "Laboratory",
         {startTime, endTime, company, address, "URINE, MIDSTREAM CLEAN CATCH", "ESCHERICHIA COLI"}, "AMIKACIN"},
        // assessments, commissions and fees
        {"AssessReport.rpt", "Laboratory", {day(10)}, "LB602"},
        {"AssessReport.RPT", "Laboratory", {day(10)}, "OR-0044002"},
        {"DoctorsCommisionReport.rpt", "Laboratory", {start, end, company, address, "ADMINISTRATOR"}, "8204"},
        {"DoctorsCommisionPaid.rpt", "Laboratory", {start, end, company, address, "ADMINISTRATOR"}, "CASTILLO, ELENA"},
        {"DoctorsContribution_NoHeading.rpt", "Laboratory",
         {"ST. EXAMPLE", address, "DOCTORS CONTRIBUTION - LABORATORY", start, end}, "SALAZAR, RENATO"},
        {"LabReport_ProfessionalFee.rpt", "Laboratory", {"ST. EXAMPLE", address, start, end, "8101"}, "MADRIGAL, TERESITA"},
        {"LabReport_ProfessionalFee.rpt", "Laboratory", {"ST. EXAMPLE", address, start, end, "0"}, "SALAZAR, RENATO"},
        // the annual statistics
        {"ComparativeReportOnWorkloadAndIncome_Month.rpt", "Laboratory", {year, "ACP", "3"}, "December"},
        {"ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt", "Laboratory", {year, "HTM", "3"}, "OUT-PATIENT"},
        {"ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt", "Laboratory", {year, "IMM", "2"}, "MICROBIOLOGY"},
        {"ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt", "Laboratory", {year, "ACP", "1"}, "HISTOPATHOLOGY"},
        {"ComparativeStatistics.rpt", "Laboratory", {year, "1", "1"}, "Division HTM"},
        {"IncomeReport10Years_ MonthYear.rpt", "Laboratory", {year, "ACP", "2"}, QString::number(year.toInt() - 9)},
        {"WorkLoadReport10Years_ MonthYear.rpt", "Laboratory", {year, "ACP", "1"}, QString::number(year.toInt() - 9)},
        {"StatisticalReportOnProfessionalServices_SectionExamName.rpt", "Laboratory", {year, "HTM", "5"}, "CROSSMATCHING"},
        {"StatisticalReportOnProfessionalServices_SectionPatientType.rpt", "Laboratory", {year, "HTM", "5"}, "BLOOD BANK"},
        {"PerformanceMeasurement_AnnualDept.rpt", "Laboratory", {year}, "IMM"},
        {"PerformanceMeasurement_AnnualDivision.rpt", "Laboratory", {year, "ACP"}, "CLINICAL MICROSCOPY"},
        {"PerformanceMeasurement_SemesterDept.rpt", "Laboratory", {year, "2"}, "HTM"},
        {"PerformanceMeasurement_SemesterDivision.rpt", "Laboratory", {year, "IMM", "1"}, "SEROLOGY"},
        {"PerformanceMeasurement_SemesterDivision.rpt", "Laboratory", {year, "IMM", "2"}, "SEROLOGY"},
        {"PerformanceTarget_AnnualDivision.rpt", "Laboratory", {year, "ACP"}, "CLINICAL CHEMISTRY"},
        {"GraphAnnualExaminations_Dept.rpt", "Laboratory", {year}, "January", true},
        {"GraphAnnualExaminations_DivSec.rpt", "Laboratory", {year, "HTM", "6"}, "HEMATOLOGY", true},
        {"GraphAnnualIncome_Dept.rpt", "Laboratory", {year}, "June", true},
        {"GraphExamPerformanceTarget_Department.rpt", "Laboratory", {year, "1"}, "ACP", true},
        {"GraphIncomePerformanceTarget_Department.rpt", "Laboratory", {year, "2"}, "IMM", true},
        {"GraphIncomeReport10Years_ MonthYear.rpt", "Laboratory", {year, "ACP", "4"}, year, true},
        {"GraphWorkLoadReport10Years_ MonthYear.rpt", "Laboratory", {year, "IMM", "3"}, year, true},
        // income, adjustments, cancellations, census, assessments
        {"IncomeReport_Lab.rpt", "LABORATORY", {start, end}, "HISTOPATHOLOGY (SMALL SPECIMEN)"},
        {"ProcedureCount_Lab.rpt", "LABORATORY", {start, end}, "HISTOPATHOLOGY"},
        {"AdjustmentReport.rpt", "STATION", {start, end, address, "ADJUSTMENT REPORT", "L"}, "Senior citizen discount"},
        {"CancellationReport.rpt", "Laboratory", {start, end, company, address, "CANCELLATION REPORT", "L"},
         "FASTING BLOOD SUGAR (FBS)"},
        {"Lab_MonthlyReport_Detailed.rpt", "Laboratory", {address, company, start, end, 2, "", "MT01"}, "PAP SMEAR"},
        {"Lab_MonthlyReport.rpt", "Laboratory", {address, company, start, end, 1, "", "MT01"}, "HISTOPATHOLOGY"},
        {"LabReport_PaidAssessment.rpt", "Laboratory", {"1", start, end, company, address}, "OR-0044002"},
        {"LabReport_Assessment.rpt", "Laboratory", {"X", start, end, company, address}, "LB603"},
        // the monthly reports
        {"LabReport_IncomeAllSections.rpt", "Laboratory", {start, end, company, address}, "HISTOPATHOLOGY"},
        {"LabReportStatistical_PerSection.rpt", "Laboratory", {start, end, company, address, "HIST"}, "PAP SMEAR"},
        {"LabReportStatisticalCount.rpt", "Laboratory", {start, end, company, address}, "HISTOPATHOLOGY"},
        {"LabReportStatisticalCount_PerSection.rpt", "Laboratory", {start, end, company, address, "HIST"}, "PAP SMEAR"},
        {"Monthly_Report_Summarized.RPT", "Laboratory", {start, end, "L", company, address, ""}, "HISTOPATHOLOGY"},
        {"Monthly_Report_Summarized.RPT", "Laboratory", {start, end, "L", company, address, "HIST"}, "HISTOPATHOLOGY"},
        // daily transactions and the logbook: walk-in patients are named as registered ones are
        {"DailyReport.RPT", "Laboratory", {day(1), day(0), "3", company, address, "DAILY TRANSACTION REPORT"}, "MORALES"},
        {"LogbookReport.rpt", "Laboratory", {company, address, "LABORATORY LOGBOOK", start, end}, "MORALES"},
    };
    for (const Case& c : cases) {
        // The trace names the file and its values, so a failure points to its case; numeric values
        // such as 2 show as text here.
        SCOPED_TRACE(std::string(c.file) + " " + QVariant(c.params).toStringList().join(", ").toStdString());
        std::shared_ptr<platform::Report> report;
        // A definition that fails to load ends the whole test, because the cases after it would
        // only repeat the failure.
        ASSERT_NO_THROW(report = engine.open(QString::fromLatin1(c.file)));
        // The number of parameters the definition declares must match how many values its launcher
        // hands it.
        EXPECT_EQ(report->parameterCount(), c.params.size());
        report->setDocumentText(company);
        report->setDatabase(QString::fromLatin1(c.database));
        // Values are set by index, so a launcher's order matters: swapping start and end would
        // change which rows are read.
        for (int i = 0; i < c.params.size(); ++i) report->setParameter(i, c.params[i]);
        QVector<platform::RenderedRow> rows;
        // Lay out every page first, so that a failure in any page shows up as a thrown error here.
        ASSERT_NO_THROW(rows = allRows(*report));
        int details = 0;
        const platform::RenderedRow* chart = nullptr;
        QStringList text;
        // Count the detail rows, keep the last chart row and collect each row's text and cells
        // into one list for the search below.
        for (const auto& r : rows) {
            details += r.kind == Kind::Detail ? 1 : 0;
            if (r.kind == Kind::Chart) chart = &r;
            text << r.text << r.cells;
        }
        EXPECT_GT(details, 0);
        // On failure, the whole joined text is printed so the expected text can be looked for by
        // eye.
        EXPECT_TRUE(text.join(u'|').contains(c.expect)) << c.expect.toStdString() << "\n" << text.join(u'|').toStdString();
        // Reports without a graph must draw no chart row, and graphs must draw one.
        EXPECT_EQ(chart != nullptr, c.chart);
        // The helper is given the reports folder, the file and the rendered rows, and the test
        // expects an empty list back.
        const QStringList cut = cutOnThePage(QStringLiteral(LAB_SOURCE_DIR "/reports"), QString::fromLatin1(c.file), rows);
        EXPECT_TRUE(cut.isEmpty()) << "cut short on the page: " << cut.join(QStringLiteral(" | ")).toStdString();
        // The helper returns the rows' patients that have no name, and the list must be empty;
        // walk-in patients count too.
        const QStringList unnamed = unnamedPatients(rows);
        EXPECT_TRUE(unnamed.isEmpty()) << "patients without a name: " << unnamed.join(QStringLiteral(", ")).toStdString();
        if (chart) {
            // A drawn chart must carry at least two cells.
            EXPECT_GE(chart->cells.size(), 2);
        }
    }
}

// The per-section and the all-sections reports read the same charges: a section's totals are its
// line of the all-sections report. A summarized report with no section pending lists every section.
TEST(ManagementReportsOnTheDemo, OneSectionsTotalsAreItsLineOfAllSections) {
    auto db = support::demoDatabase();
    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    // Both count reports take these four values; the per-section one also takes the section code
    // as a fifth.
    const QVariantList four{day(89), day(0), "Hospital", "Address"};
    // Unlike the first test, this helper sets neither the database nor the document text, only the
    // values.
    auto open = [&](const char* file, QVariantList params) {
        auto report = engine.open(QString::fromLatin1(file));
        for (int i = 0; i < params.size(); ++i) report->setParameter(i, params[i]);
        return report;
    };
    auto all = open("LabReportStatisticalCount.rpt", four);
    QStringList histLine;
    // Keep the cells after the section name; if several rows match, the last one is kept.
    for (const auto& r : allRows(*all))
        if (r.kind == Kind::Detail && r.cells.value(0) == QLatin1String("HISTOPATHOLOGY")) histLine = r.cells.mid(1);
    ASSERT_FALSE(histLine.isEmpty());
    // Run the per-section report for the section whose line was read above.
    auto one = open("LabReportStatisticalCount_PerSection.rpt", four + QVariantList{"HIST"});
    QStringList grand;
    // Skip the label cell, so only the totals are compared, column by column.
    for (const auto& r : allRows(*one))
        if (r.kind == Kind::GrandTotal) grand = r.cells.mid(1);
    // Equal lists mean the same values in the same column order.
    EXPECT_EQ(grand, histLine);

    // The semester's months only: no semester picked ("0") reads no month.
    auto none = open("ComparativeStatistics.rpt", {QString::number(QDate::currentDate().year()), "0", "1"});
    int details = 0;
    for (const auto& r : allRows(*none)) details += r.kind == Kind::Detail ? 1 : 0;
    EXPECT_EQ(details, 0);
}
