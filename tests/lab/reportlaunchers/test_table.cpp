// One walk over every row of the launcher table, reached as a user reaches it (menu item, key's
// entry, or the action where nothing reaches it): the dialog and its title, then the previewed
// report (file, database, typed parameters in order, sub-reports, caption, group tree) showing the
// demo hospital's rows; and the same launch cancelled: nothing opened, no audit line.
#include "launchers_fixture.h"

#include "tests/backends/reporting/page_room.h"
#include "tests/backends/reporting/patient_names.h"
#include "lab/reportlaunchers/frmDailyReport.h"
#include "lab/shared/frmDoctorDate.h"
#include "platform/vb.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace launcherstest {
namespace {

using lab::reportlaunchers::launcherRows;

// One launch to check: how a user reaches it, the modal dialog it should raise and that dialog's
// title, then what the preview must show. The table fills these fields in order, and later fields
// have defaults. So a row stops after its caption unless it needs a group tree, section answers or
// `demoRows` set to false. The STAT turnaround row, for example, spells out true, {"CHEM"} and
// true after its caption.
struct Case {
    const char* reach;   // "item:<menu item>", "entry:<mode>.<index>" or "action:<shell action>"
    const char* dialog;  // the dialog's class, "" for none
    const char* title;   // the dialog's title
    const char* file;
    const char* database;
    // expand() also replaces "{D}" (the daily report's day), "{Y}" (this year) and "{UC}" (the
    // user's code). Non-string entries such as the PhilHealth 1/2/3 or the census 2/1 are kept as
    // they are. Each value's type is compared too, so writing "2" where the launcher hands an int
    // fails.
    QVariantList parameters;  // "{S}"/"{E}" stored dates, "{MS}"/"{ME}" mm/dd/yyyy, "{C}" company, "{A}" address, "{T}" title, "{U}" user
    // Keyed by sub-report name. Only the leading parameters listed here are compared. The number
    // of keys must also equal the number of sub-report titles the preview reports.
    QMap<QString, QVariantList> subreports = {};
    const char* caption;
    bool groupTree = false;
    // Copied into the fixture's section search before the launch, so the rows that ask for a
    // section get these codes. An empty list clears the previous row's answers.
    QStringList sections = {};  // answers of the section search
    bool stat = false;     // the main window's STAT flag set by the item
    bool demoRows = true;  // false: the report of the dialog's start day alone, which the range's first day has none of
};

// Built once, on the first call, as a function-local static. Both tests walk it in this order and
// read the same rows.
const QVector<Case>& cases() {
    static const QVector<Case> table = {
        // LRA logbooks, turnaround time and census
        {"item:mRep_LRAIn", "lab::frmDateEntry", "LRA Logbook", "LRA_Logbook_In.RPT", "LABORATORY", {"{A}", "{MS}", "{ME}"},
         {{"SummaryReport", {"{C}", "{A}", "{MS}", "{ME}"}}}, "LRA Logbook"},
        {"item:mRep_LRAOut", "lab::frmDateEntry", "LRA Logbook", "LRA_Logbook_Out.RPT", "LABORATORY", {"{A}", "{MS}", "{ME}"},
         {{"SummaryReport", {"{C}", "{A}", "{MS}", "{ME}"}}}, "LRA Logbook"},
        {"item:mRep_LRASummaryIn", "lab::frmDateEntry", "LRA Summary Report", "LRA_Logbook_SummaryIn.RPT", "LABORATORY",
         {"{A}", "{MS}", "{ME}"}, {}, "LRA Logbook"},
        {"item:mRep_LRASummaryOut", "lab::frmDateEntry", "LRA Summary Report", "LRA_Logbook_SummaryOut.RPT", "LABORATORY",
         {"{A}", "{MS}", "{ME}"}, {}, "LRA Logbook"},
        {"item:mRepTurnAround_DetailedRoutine", "lab::frmDateEntry", "Turnaround Time Report (Routine)",
         "LabReport_TurnAroundTime.RPT", "LABORATORY", {"CHEM", "{S}", "{E}", "0", "{C}", "{A}"}, {},
         "Quality Control: Detailed Turnaround-Time for Laboratory Procedures (Routine)", true, {"CHEM"}},
        {"item:mRepTurnAround_DetailedStat", "lab::frmDateEntry", "Turnaround Time Report (STAT)", "LabReport_TurnAroundTime.RPT",
         "LABORATORY", {"CHEM", "{S}", "{E}", "1", "{C}", "{A}"}, {},
         "Quality Control: Detailed Turnaround-Time for Laboratory Procedures (STAT)", true, {"CHEM"}, true},
        {"item:mRepCensus_Routine", "lab::frmDateEntry", "Census Report", "XKZ Report Census.rpt", "LABORATORY",
         {"Census Report-ROUTINE Procedures", "{S}", "{E}", "HEMA", "N"}, {}, "Census Report-ROUTINE Procedures", false, {"HEMA"}},
        {"item:mRepCensus_Stat", "lab::frmDateEntry", "Census Report", "XKZ Report Census.rpt", "LABORATORY",
         {"Census Report-STAT Procedures", "{S}", "{E}", "HEMA", "Y"}, {}, "Census Report-STAT Procedures", false, {"HEMA"}, true},
        // request and result lists
        {"item:mRep_FinishedResults", "lab::frmDateEntry", "List of Requests With Results", "FinishedResults.RPT", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}"}, {}, "List of Requests With Results"},
        {"item:mRep_PendingResults", "lab::frmDateEntry", "List of Requests Without Results", "PendingResults.RPT", "Laboratory",
         {"{C}", "{A}", "{S}", "{E}"}, {}, "List of Requests Without Results"},
        {"item:mRep_ProcessedComm", "lab::frmDateEntry", "Inpatient Processed Requests", "LabReport_InpatientProcessedRequests.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}"}, {}, "List of Processed Requests From Stations"},
        {"item:mRepNursing_Pending", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"U", "{S}", "{E}", "{C}", "{A}", "Pending Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_AllCommRequest", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"A", "{S}", "{E}", "{C}", "{A}", "Communication Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_CommRequest", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"P", "{S}", "{E}", "{C}", "{A}", "Processed Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_StatRequests", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"S", "{S}", "{E}", "{C}", "{A}", "STAT Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRep_RoutineRequests", "lab::frmDateEntry", "Communication Requests", "CommRequest.rpt", "Laboratory",
         {"R", "{S}", "{E}", "{C}", "{A}", "ROUTINE Requests"}, {}, "Laboratory Communication Request"},
        {"item:mRepTurnAround_Routine", "lab::frmDateEntry", "Turnaround Time (Summary)", "LabReport_TurnAroundTimeSummary.RPT",
         "LABORATORY", {"", "{S}", "{E}", "0", "{C}", "{A}"},
         {{"SubReport_TurnAroundTimeOut.rpt", {"", "{S}", "{E}", "0"}}, {"SubReport_TurnAroundTimeIN.rpt", {"", "{S}", "{E}", "0"}}},
         "Quality Control: Turnaround-Time for Laboratory Procedures (Summary)"},
        {"action:report:LabReport_CommunicationPendingRequests.RPT", "", "", "LabReport_CommunicationPendingRequests.RPT",
         "Laboratory", {"{A}"}, {}, "List of Pending Requests"},
        {"action:report:LabReport_CommunicationProcessedRequests.RPT", "lab::frmDateEntry", "Processed Requests",
         "LabReport_CommunicationProcessedRequests.RPT", "Laboratory", {"{S}", "{E}", "{A}"}, {}, "List of Processed Requests"},
        // exam catalogue listings
        {"item:mRep_ExamSpecimen", "", "", "LabExamWithSpecimen.rpt", "Laboratory", {"{A}", "Laboratory Exams With Specimen"}, {},
         "Laboratory Exams With Specimen"},
        {"item:mRep_ProfileExams", "", "", "LabProfileExams.rpt", "Laboratory", {"{A}", "Laboratory Profile Exams With Specimen"},
         {}, "Laboratory Profile Exams With Specimen"},
        {"item:mRep_ResultEntryProfile", "", "", "ResultEntryProfile.rpt", "Laboratory", {"{C}", "{A}"}, {},
         "Laboratory Profiles Report"},
        {"item:mRep_NormalValues", "", "", "ResultNormalValues.rpt", "Laboratory", {"{C}", "{A}"}, {},
         "Laboratory Normal Values Report"},
        // logbooks
        {"item:mRep_LogbookShortForm", "lab::frmDateEntry", "Logbook", "Logbook_ShortForm.RPT", "Laboratory",
         {"CHEM", "{S}", "{E}", "{C}", "{A}", "{U}"}, {}, "Logbook Report", false, {"CHEM"}},
        {"item:mRep_LogbookNV", "lab::frmDateEntry", "NV Format Logbook", "Logbook_NVExams.RPT", "Laboratory",
         {"HEMA", "{S}", "{E}", "{C}", "{A}", "{U}"}, {}, "Logbook Normal Values Report", false, {"HEMA"}},
        {"item:mRep_LogbookUrinalysis", "lab::frmDateEntry", "Urinalysis Logbook", "LabLogbookUrinalysis.rpt", "Laboratory",
         {"{C}", "{A}", "B", "URINALYSIS", "{S}", "{E}"}, {{"Urinalysis2", {"B", "{S}", "{E}"}}}, "Urinalysis Logbook"},
        {"item:mRep_LogbookStool", "lab::frmDateEntry", "Stool Logbook", "LabLogbookStool.rpt", "Laboratory",
         {"{C}", "{A}", "", "PARASITOLOGY", "{S}", "{E}"}, {}, "Fecalysis Logbook"},
        {"item:mRep_LogbookABG", "lab::frmDateEntry", "ABG Logbook", "LabLogbookABG.rpt", "Laboratory",
         {"{C}", "{A}", "", "CHEMISTRY", "{S}", "{E}"}, {}, "ABG Logbook"},
        {"item:mRep_Logbook", "lab::frmDateEntry", "Laboratory Logbook Report", "LogbookReport.rpt", "Laboratory",
         {"{C}", "{A}", "Laboratory Logbook Report", "{S}", "{E}"}, {}, "Laboratory Logbook Report"},
        {"item:mnuPhilhealthin", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 1}, {}, "Laboratory Philhealth Logbook"},
        {"item:mnuPhilhealthout", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 2}, {}, "Laboratory Philhealth Logbook"},
        {"item:mnuPhilhealthall", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 3}, {}, "Laboratory Philhealth Logbook"},
        {"entry:3.5", "lab::frmDateEntry", "Laboratory Philhealth Logbook", "Lab_PhilHealthLogbook.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "Laboratory Philhealth Logbook", 3}, {}, "Laboratory Philhealth Logbook"},
        {"action:report:Lab_Report_Electrolytes.rpt", "lab::frmDateEntry", "ELECTROLYTES TEST", "Lab_Report_Electrolytes.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}", "REPORT FOR ELECTROLYTES TEST"}, {}, "ELECTROLYTES TEST"},
        // statistical, daily, monthly and audit reports
        {"item:mFin_Daily", "lab::frmDailyReport", "", "DailyReport.RPT", "Laboratory",
         {"{D}", "{D}", "3", "{T}", "{A}", "ALL-PATIENT TRANSACTIONS"}, {}, "Daily Transactions Report"},
        {"item:mFin_StatDaily", "lab::frmDateEntry", "Statistical Report", "DailyStatistical.RPT", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}"}, {}, "Daily Statistical Report"},
        {"item:mFin_StatDetailed", "lab::frmDateEntry", "Detailed Statistical Report", "Monthly_Report.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", ""}, {}, "Detailed Statistical Report"},
        {"entry:3.1", "lab::frmDateEntry", "Detailed Statistical Report", "Monthly_Report.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", ""}, {}, "Detailed Statistical Report"},
        {"item:mRep_DOHMonthly", "lab::frmDateEntry", "Statistical Report", "DOH_Monthly_Report.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}"}, {}, "Monthy Report of Laboratory Examinations"},
        {"action:report:Report_SendOuts.RPT", "lab::frmDateEntry", "Send Outs Report", "Report_SendOuts.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", "%%"}, {}, "Send Outs Report"},
        {"item:mFin_Audit", "lab::frmDateEntry", "Laboratory Audit Report", "Laboratory_Audit.rpt", "Laboratory",
         {"{C}", "{A}", "Laboratory Audit Report", "LB", "{S}", "{E}"}, {}, "Laboratory Audit Report"},
        // microbiology, antibiogram and reagents
        {"item:mRep_MicroGraph", "lab::frmDateEntry", "Graph per Category Report", "LabPrint_MicroBarGraph.rpt", "Laboratory",
         {"{S}", "{E}", "{A}"}, {}, "Laboratory"},
        {"item:mRep_MicroAntibiotics", "lab::frmDateEntry", " Statistics Report of Antibiotics Used", "LabPrint_MicroByAntibiotics.rpt",
         "Laboratory", {"{S}", "{E}", "{A}"}, {}, "Laboratory"},
        {"item:mnuAntibiogram", "lab::frmDateEntry", "Antibiogram Report", "LabReport_Antibiogram_GramDistribution.rpt", "Laboratory",
         {"{S}", "{E}", "{C}"}, {}, "Laboratory"},
        {"item:mRep_ReagentSection", "lab::frmDateEntry", "Laboratory Reagent Report per Section", "Reagent Report per Section.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}"}, {}, "Laboratory Reagent Report per Section"},
        {"item:mRep_ReagentItem", "lab::frmDateEntry", "Laboratory Reagent Report per Item", "Reagent Report per Item.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}"}, {}, "Laboratory Reagent Report per Item"},
        // assessments, commissions and fees
        {"item:mFin_DailyAssessment", "lab::frmDateEntry", "Laboratory Assessment Report", "AssessReport.rpt", "Laboratory",
         {"{S}"}, {}, "Laboratory Assessment Report", false, {}, false, false},
        {"entry:3.7", "lab::frmDateEntry", "Laboratory Assessment Report", "AssessReport.rpt", "Laboratory", {"{S}"}, {},
         "Laboratory Assessment Report", false, {}, false, false},
        {"action:report:AssessReport.RPT|day", "lab::frmDateEntry", "Assessment Report", "AssessReport.RPT", "Laboratory", {"{S}"}, {},
         "Assessment Report", false, {}, false, false},
        {"item:mnuReportDoctorsCommisionTDate", "lab::frmDateEntry", "Doctor's Commision", "DoctorsCommisionReport.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "{U}"}, {}, "Doctor's Commision"},
        {"item:mnuReportDoctorsCommisionPDate", "lab::frmDateEntry", "Doctor's Commision", "DoctorsCommisionPaid.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "{U}"}, {}, "Doctor's Commision"},
        {"entry:3.3", "lab::frmDateEntry", "Doctors Contribution", "DoctorsContribution_NoHeading.rpt", "Laboratory",
         {"{T}", "{A}", "DOCTORS CONTRIBUTION - LABORATORY", "{S}", "{E}"}, {}, "Doctors Contribution - Laboratory"},
        {"item:mFin_ProfessionalFee", "lab::frmDoctorDate", "Professional Fees", "LabReport_ProfessionalFee.rpt", "Laboratory",
         {"{T}", "{A}", "{S}", "{E}", "0"}, {}, "Summary of Professional Fees"},
        // the annual statistics (the year frame as it opens: this year, "ACP", the first semester)
        {"item:mRep_CompareMonth", "lab::frmDateEntry", "Comparative Report Month", "ComparativeReportOnWorkloadAndIncome_Month.rpt",
         "Laboratory", {"{Y}", "ACP", "3"}, {}, "Comparative Report on Workload and Income - Month"},
        {"item:mRep_CompareMonthPatient", "lab::frmDateEntry", "Comparative Report Month/Patient Type",
         "ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt", "Laboratory", {"{Y}", "ACP", "3"}, {},
         "Comparative Report on Workload and Income - Month/Patient Type"},
        {"item:mRep_CompareSectionMonth", "lab::frmDateEntry", "Comparative Report Section/Month",
         "ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt", "Laboratory", {"{Y}", "ACP", "2"}, {},
         "Comparative Report on Workload and Income - Section/Month"},
        {"item:mRep_CompareSectionPatient", "lab::frmDateEntry", "Comparative Report Section/Patient",
         "ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt", "Laboratory", {"{Y}", "ACP", "1"}, {},
         "Comparative Report on Workload and Income - Section/Patient"},
        {"item:mRep_ComparativeStatistics", "lab::frmDateEntry", "Comparative Statistics", "ComparativeStatistics.rpt", "Laboratory",
         {"{Y}", "1", "1"}, {}, "Comparative Statistics"},
        {"item:mRep_Income10Years", "lab::frmDateEntry", "Income Report", "IncomeReport10Years_ MonthYear.rpt", "Laboratory",
         {"{Y}", "ACP", "2"}, {}, "Income Report"},
        {"item:mRep_Workload10Years", "lab::frmDateEntry", "Workload Report", "WorkLoadReport10Years_ MonthYear.rpt", "Laboratory",
         {"{Y}", "ACP", "1"}, {}, "Workload Report"},
        {"item:mRep_ProfessionalSectionExam", "lab::frmDateEntry", "Statistical Report On Professional Services",
         "StatisticalReportOnProfessionalServices_SectionExamName.rpt", "Laboratory", {"{Y}", "ACP", "5"}, {},
         "Statistical Report On Professional Services - Section/Examination"},
        {"item:mRep_ProfessionalSectionPatient", "lab::frmDateEntry", "Statistical Report On Professional Services",
         "StatisticalReportOnProfessionalServices_SectionPatientType.rpt", "Laboratory", {"{Y}", "ACP", "5"}, {},
         "Statistical Report On Professional Services - Section/Patient Type"},
        {"action:report:PerformanceMeasurement_AnnualDept.rpt", "lab::frmDateEntry", "Performance Measurement - Department/Annual",
         "PerformanceMeasurement_AnnualDept.rpt", "Laboratory", {"{Y}"}, {}, "Performance Measurement - Department/Annual"},
        {"action:report:PerformanceMeasurement_AnnualDivision.rpt", "lab::frmDateEntry", "Performance Measurement - Division/Annual",
         "PerformanceMeasurement_AnnualDivision.rpt", "Laboratory", {"{Y}", "ACP"}, {}, "Performance Measurement - Division/Annual"},
        {"action:report:PerformanceMeasurement_SemesterDept.rpt", "lab::frmDateEntry", "Performance Measurement - Department/Semester",
         "PerformanceMeasurement_SemesterDept.rpt", "Laboratory", {"{Y}", "1"}, {}, "Performance Measurement - Department/Semester"},
        {"action:report:PerformanceMeasurement_SemesterDivision.rpt|1", "lab::frmDateEntry", "Performance Measurement - Division/Semester",
         "PerformanceMeasurement_SemesterDivision.rpt", "Laboratory", {"{Y}", "ACP", "1"}, {}, "Performance Measurement - Division/Semester"},
        {"action:report:PerformanceMeasurement_SemesterDivision.rpt|2", "lab::frmDateEntry", "Performance Measurement - Division/Semester",
         "PerformanceMeasurement_SemesterDivision.rpt", "Laboratory", {"{Y}", "ACP", "2"}, {}, "Performance Measurement - Division/Semester"},
        {"item:mRep_PerformanceTarget", "lab::frmDateEntry", "Performance Target", "PerformanceTarget_AnnualDivision.rpt", "Laboratory",
         {"{Y}", "ACP"}, {}, "Performance Target"},
        {"item:mRep_GraphExamsDept", "lab::frmDateEntry", "Graph Annual Examinations - Department", "GraphAnnualExaminations_Dept.rpt",
         "Laboratory", {"{Y}"}, {}, "Graph Annual Examinations - Department"},
        {"item:mRep_GraphExamsDiv", "lab::frmDateEntry", "Graph Annual Examinations - Division", "GraphAnnualExaminations_DivSec.rpt",
         "Laboratory", {"{Y}", "ACP", "6"}, {}, "Graph Annual Examinations - Division"},
        {"item:mRep_GraphIncome", "lab::frmDateEntry", "Graph Annual Income - Department", "GraphAnnualIncome_Dept.rpt", "Laboratory",
         {"{Y}"}, {}, "Graph Annual Income - Department"},
        {"item:mRep_GraphTargetExams", "lab::frmDateEntry", "Graph Examination Performance Target - Department",
         "GraphExamPerformanceTarget_Department.rpt", "Laboratory", {"{Y}", "1"}, {}, "Graph Examination Performance Target - Department"},
        {"item:mRep_GraphTargetIncome", "lab::frmDateEntry", "Graph Income Performance Target - Department",
         "GraphIncomePerformanceTarget_Department.rpt", "Laboratory", {"{Y}", "2"}, {}, "Graph Income Performance Target - Department"},
        {"item:mRep_GraphIncome10Years", "lab::frmDateEntry", "Graph Income Report - 10 Years", "GraphIncomeReport10Years_ MonthYear.rpt",
         "Laboratory", {"{Y}", "ACP", "4"}, {}, "Graph Income Report - 10 Years"},
        {"item:mRep_GraphWorkload10Years", "lab::frmDateEntry", "Graph Workload Report - 10 Years",
         "GraphWorkLoadReport10Years_ MonthYear.rpt", "Laboratory", {"{Y}", "ACP", "3"}, {}, "Graph Workload Report - 10 Years"},
        // income, adjustments, cancellations, census (its sub-menu hidden and disabled), assessments
        {"item:mFin_IncomeDetailed", "lab::frmDateEntry", "Income Report", "IncomeReport_Lab.rpt", "LABORATORY", {"{S}", "{E}"}, {},
         "Laboratory Income Report"},
        {"item:mFin_IncomeSummarized", "lab::frmDateEntry", "Income Report", "ProcedureCount_Lab.rpt", "LABORATORY", {"{S}", "{E}"}, {},
         "Laboratory Income Report"},
        {"item:mRep_Adjustment", "lab::frmDateEntry", "Adjustment Report", "AdjustmentReport.rpt", "STATION",
         {"{S}", "{E}", "{A}", "ADJUSTMENT REPORT", "L"}, {}, "Laboratory Adjustment Report"},
        {"item:mRep_AdjustmentDetailed", "lab::frmDateEntry", "Cancellation Report", "CancellationReport.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}", "CANCELLATION REPORT", "L"}, {}, "Laboratory Cancellation Report"},
        {"action:report:Lab_MonthlyReport_Detailed.rpt", "lab::frmDateEntry", "Laboratory Census Report", "Lab_MonthlyReport_Detailed.rpt", "Laboratory",
         {"{A}", "{C}", "{S}", "{E}", 2, "", "{UC}"}, {}, "Census Report Detailed"},
        {"action:report:Lab_MonthlyReport.rpt", "lab::frmDateEntry", "Laboratory Census Report", "Lab_MonthlyReport.rpt", "Laboratory",
         {"{A}", "{C}", "{S}", "{E}", 1, "", "{UC}"}, {}, "Census Report Summary"},
        {"item:mFin_PaidAssessment", "lab::frmDateEntry", "Laboratory Paid Assessment Report", "LabReport_PaidAssessment.rpt",
         "Laboratory", {"1", "{S}", "{E}", "{C}", "{A}"}, {}, "Laboratory Assessment Report"},
        {"item:mFin_UnpaidAssessment", "lab::frmDateEntry", "Unpaid Assessment Report", "LabReport_Assessment.rpt", "Laboratory",
         {"X", "{S}", "{E}", "{C}", "{A}"}, {}, "Laboratory Assessment Report"},
        // monthly laboratory and stat reports
        {"item:mRep_MonthlyLabSection", "lab::frmDateEntry", "Laboratory Monthly Report", "LabReportStatistical_PerSection.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}", "HIST"}, {}, "Laboratory Monthly Report", false, {"HIST"}},
        {"item:mRep_MonthlyLabAll", "lab::frmDateEntry", "Laboratory Monthly Report", "LabReport_IncomeAllSections.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}"}, {}, "Laboratory Monthly Report"},
        {"item:mRep_MonthlyStatSection", "lab::frmDateEntry", "Laboratory Monthly Report", "LabReportStatisticalCount_PerSection.rpt",
         "Laboratory", {"{S}", "{E}", "{C}", "{A}", "HIST"}, {}, "Laboratory Stat Report", false, {"HIST"}},
        {"item:mRep_MonthlyStatAll", "lab::frmDateEntry", "Laboratory Monthly Report", "LabReportStatisticalCount.rpt", "Laboratory",
         {"{S}", "{E}", "{C}", "{A}"}, {}, "Laboratory Stat Report"},
        {"item:mFin_StatSummarized", "lab::frmDateEntry", "Summarized Statistical Report", "Monthly_Report_Summarized.RPT", "Laboratory",
         {"{S}", "{E}", "L", "{C}", "{A}", ""}, {}, "Laboratory"},
    };
    return table;
}

// Adds to the launchers fixture the placeholder expansion, the three ways of reaching a row, and
// the scripting of each kind of dialog.
class LauncherTableTest : public LaunchersTest {
protected:
    // The day picked in the daily-report dialog, two days before the range end. If `end` is the
    // 20th, the dialog is set to the 18th and every "{D}" expands to the 18th in short-date form.
    QDate day() const { return end.addDays(-2); }

    // Only string-like values are expanded. Ints and other types are returned unchanged, so their
    // type survives for the type check at the comparison. A QByteArray or Char comes back as a
    // QString.
    QVariant expand(const QVariant& v) const {
        if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray && v.typeId() != QMetaType::Char) return v;
        const auto& g = lab::G();
        QString s = v.toString();
        // None of the placeholders is a substring of another ("{U}" is not found in "{UC}", nor
        // "{S}" in "{MS}"), so the order of the replacements does not change the result.
        const QString mm = QStringLiteral("MM/dd/yyyy");
        // "{S}"/"{E}" take the form vb::ShortDate gives, while "{MS}"/"{ME}" below always use the
        // MM/dd/yyyy pattern. Both forms expand from the fixture's `start` and `end`, the same
        // dates scriptDialog and answerDates set in the dialogs.
        s.replace(QStringLiteral("{S}"), vb::ShortDate(start)).replace(QStringLiteral("{E}"), vb::ShortDate(end));
        s.replace(QStringLiteral("{MS}"), start.toString(mm)).replace(QStringLiteral("{ME}"), end.toString(mm));
        s.replace(QStringLiteral("{D}"), vb::ShortDate(day()));
        s.replace(QStringLiteral("{C}"), g.gstrCompany).replace(QStringLiteral("{A}"), g.gstrAddress);
        s.replace(QStringLiteral("{T}"), g.gstrTitle).replace(QStringLiteral("{U}"), user->name);
        // The year as plain decimal digits, e.g. "2031" for a run in 2031. That is the year the
        // year frame shows when it opens.
        s.replace(QStringLiteral("{UC}"), user->code).replace(QStringLiteral("{Y}"), QString::number(QDate::currentDate().year()));
        return s;
    }
    // Expands each element in order, keeping positions so that index i here matches parameter i of
    // the preview.
    QVariantList expand(const QVariantList& list) const {
        QVariantList out;
        for (const QVariant& v : list) out << expand(v);
        return out;
    }

    // Launches a row the way its `reach` text says. The modal handlers must already be registered,
    // because the dialog opens and is answered inside this call.
    void reach(const Case& c) {
        // Set first, since the section search is asked during the launch, before the report opens.
        codeSearch->sections.assign(c.sections.begin(), c.sections.end());
        const QString how = QString::fromLatin1(c.reach);
        if (how.startsWith(QLatin1String("item:"))) {
            // "item:" is five characters. The rest names the menu action, triggered as a click
            // would.
            item(how.mid(5).toLatin1().constData())->trigger();
        } else if (how.startsWith(QLatin1String("entry:"))) {
            // "entry:3.5" becomes mode 3, index 5 for the main window's menu dispatcher.
            const QStringList parts = how.mid(6).split(QLatin1Char('.'));
            main->RunMenuEntry(parts[0].toInt(), parts[1].toInt());
        } else {
            // Not reachable from the menus (or hidden and disabled there): the launcher itself.
            if (how.contains(QLatin1String("SendOuts"))) platform.dialogs().answer(platform::MsgResult::No);
            // Passes when the shell runs the action, or when the shell does not offer it. A fatal
            // assertion here returns from reach() only, and the test carries on to its own checks.
            ASSERT_TRUE(shell::runAction(how.mid(7)) || !shell::isActionAvailable(how.mid(7)));
            // An action the shell does not offer is run straight from its launcher row. An action
            // that ran at the line above is not run a second time.
            if (!shell::isActionAvailable(how.mid(7))) lab::reportlaunchers::runRow(*lab::reportlaunchers::findRow(how.mid(7)));
        }
    }

    // Registers the handler for the row's dialog before reach(): `ok` confirms and false cancels.
    // Rows without a dialog fall to the date-entry branch, whose handler then never fires.
    void scriptDialog(const Case& c, bool ok) {
        // Cleared so that a title left over from the previous row's dialog cannot satisfy this
        // row's title check.
        dialogTitle.clear();
        if (QLatin1String(c.dialog) == QLatin1String("lab::frmDailyReport")) {
            platform.dialogs().onModal(QStringLiteral("lab::frmDailyReport"), [this, ok](QWidget* w) {
                auto& d = static_cast<lab::frmDailyReport&>(*w);
                d.dtpReportDate->setDate(day());
                // Button 3 confirms and button 4 cancels the daily-report dialog, after its date
                // is set to day().
                d.cmdOptions[ok ? 3 : 4]->click();
            });
        } else if (QLatin1String(c.dialog) == QLatin1String("lab::frmDoctorDate")) {
            platform.dialogs().onModal(QStringLiteral("lab::frmDoctorDate"), [this, ok](QWidget* w) {
                auto& d = static_cast<lab::frmDoctorDate&>(*w);
                d.dtStart->setDate(start);
                d.dtEnd->setDate(end);
                // Doctor code "0" is typed and looked up, which the professional-fee row expects
                // as its fifth parameter.
                d.txtDoctorID->setText(QStringLiteral("0"));
                d.LookUpDoctor();
                // For this dialog, index 0 of cmdDate confirms and index 1 cancels.
                d.cmdDate[ok ? 0 : 1]->click();
            });
        } else if (ok) {
            // The fixture's date-entry scripts, which also record the dialog's title in
            // dialogTitle.
            answerDates();
        } else {
            cancelDates();
        }
    }
};

// Each row is launched twice: once confirmed, checking the preview, its audit line and its page,
// then once cancelled, checking that nothing opens.
TEST_F(LauncherTableTest, EveryRowOpensItsReportWithItsParametersAndDemoRowsAndACancelOpensNothing) {
    QSet<QString> walked;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.reach);
        // As after a start without any section choice (the turnaround summary passes it unchanged).
        lab::G().gstrSectionID.clear();
        // ---- OK in the dialog
        shown.clear();
        // Scripted before the counts below are read, so that the counts cover nothing this row has
        // launched yet.
        scriptDialog(c, true);
        // The modal list and the audit list only grow. Slicing them from these counts after
        // reach() leaves just this launch's dialogs and audit lines.
        const int modalsBefore = int(platform.dialogs().modalWindows().size());
        const int auditBefore = int(auditOpened().size());
        reach(c);
        const QStringList modals = platform.dialogs().modalWindows().mid(modalsBefore);
        // An empty `dialog` string means the row opens its report directly.
        if (*c.dialog) {
            EXPECT_TRUE(modals.contains(QString::fromLatin1(c.dialog))) << modals.join(QLatin1Char(',')).toStdString();
            // Only the date-entry dialog's title is compared. The daily-report and doctor dialogs
            // are checked only by class name.
            if (QLatin1String(c.dialog) == QLatin1String("lab::frmDateEntry")) {
                EXPECT_EQ(dialogTitle, QString::fromLatin1(c.title));
            }
        } else {
            // A row with no dialog must not raise the date-entry dialog on its way to the report.
            EXPECT_FALSE(modals.contains(QStringLiteral("lab::frmDateEntry")));
        }
        // Exactly one preview per launch. If the launch stopped, for example on "Access denied!",
        // the last prompt is printed to show why.
        ASSERT_EQ(shown.size(), 1) << platform.dialogs().lastMessage().prompt.toStdString();
        const Shown& s = shown.front();
        EXPECT_EQ(s.caption, QString::fromLatin1(c.caption));
        // Compared ignoring case, since the table writes ".RPT" or ".rpt" per report and only the
        // name has to match.
        EXPECT_EQ(s.file.toLower(), QString::fromLatin1(c.file).toLower());
        EXPECT_EQ(s.database, QString::fromLatin1(c.database));
        EXPECT_EQ(s.groupTree, c.groupTree);
        // Expanded here, at comparison time, so the company, address, title and user are those of
        // the globals and user set for this run.
        const QVariantList expected = expand(c.parameters);
        // The preview may hold more parameters than the row lists. Only the leading ones are
        // checked, each by value and by type; e.g. the census kind must arrive as an int 2, not
        // "2".
        ASSERT_GE(s.parameters.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(s.parameters[i], expected[i]) << "parameter " << i;
            EXPECT_EQ(s.parameters[i].typeId(), expected[i].typeId()) << "parameter " << i << " is typed as given";
        }
        // Each listed sub-report must be present, and its first parameters must equal the expanded
        // list. Any later parameters it has are ignored.
        for (auto it = c.subreports.cbegin(); it != c.subreports.cend(); ++it) {
            ASSERT_TRUE(s.subreportParameters.contains(it.key())) << it.key().toStdString();
            const QVariantList subExpected = expand(it.value());
            EXPECT_EQ(s.subreportParameters.value(it.key()).mid(0, subExpected.size()), subExpected) << it.key().toStdString();
        }
        // This count check also catches sub-reports the row does not list: a row with no
        // sub-reports must show none.
        EXPECT_EQ(s.subreportTitles.size(), c.subreports.size());
        // Skipped for the assessment rows, which report only the dialog's start day.
        if (c.demoRows) {
            EXPECT_GT(s.details, 0) << "the demo hospital's rows";
        }
        // Rows of sub-reports stand under columns of their own: only reports without them are measured.
        if (s.subreportParameters.isEmpty()) {
            // Texts a reader must read whole, besides the figures: the PhilHealth coverage of each line.
            const QStringList whole = s.file == QLatin1String("Lab_PhilHealthLogbook.rpt")
                                          ? QStringList{QStringLiteral("PHICDescription"), QStringLiteral("LabExam")}
                                          : QStringList{};
            // Checked against the definitions in the source tree's reports folder. A non-empty
            // result names the texts that do not fit, and it is printed whole.
            const QStringList cut = reporting_test::cutOnThePage(QStringLiteral(LAB_SOURCE_DIR "/reports"), s.file, s.rows, whole);
            EXPECT_TRUE(cut.isEmpty()) << s.file.toStdString() << ": cut short on the page: " << cut.join(QStringLiteral(" | ")).toStdString();
        }
        // Every patient listed is named, whatever kind he is (registered, walk-in).
        const QStringList unnamed = reporting_test::unnamedPatients(s.rows);
        EXPECT_TRUE(unnamed.isEmpty()) << s.file.toStdString() << ": patients without a name: "
                                       << unnamed.join(QStringLiteral(", ")).toStdString();
        // Exactly one new audit line, built from the file name as the table spells it. Unlike the
        // file check above, this comparison is case-sensitive.
        EXPECT_EQ(auditOpened().mid(auditBefore), QStringList{QStringLiteral("OPENED REPORT ") + QString::fromLatin1(c.file)});
        // Gathers the file names for the coverage check after the walk.
        walked << QString::fromLatin1(c.file);

        // ---- Cancel in the dialog
        if (!*c.dialog) continue;
        // The cancel pass starts from an empty preview list. The audit count is taken after
        // scripting, so any line this cancelled launch writes shows as a difference.
        shown.clear();
        scriptDialog(c, false);
        const int auditAfter = int(auditOpened().size());
        reach(c);
        // A cancelled dialog must neither open a preview nor log an opened report.
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(auditOpened().size(), auditAfter);
    }
    // No row of this table is left out of the walk.
    for (const auto& row : launcherRows())
        EXPECT_TRUE(walked.contains(row.file) || !row.action.startsWith(QLatin1String("report:"))) << row.action.toStdString();
}

// The same walk as a medical technologist sees it: letter E alone and no financial-reports right.
// Every row a menu item outside "Financial Reports" reaches opens its report with the demo rows, and
// none says "Access denied!": the launcher row asks no right that its menu item does not ask.
TEST_F(LauncherTableTest, EveryRowOutsideFinancialReportsOpensWithoutTheFinancialRight) {
    // The user holds letter E only. With an inactive financial grant written for this user's code,
    // the right does not count.
    user->letters = {QStringLiteral("E")};
    grantFinancialRight(user->code, false);
    // Items whose menu path starts with this prefix belong to the financial menu and are left out
    // of this walk.
    const QString financial = QStringLiteral("Repor&ts > Financial Reports");
    int walked = 0;
    for (const Case& c : cases()) {
        const QString how = QString::fromLatin1(c.reach);
        // Only rows reached by a menu item are walked. Dispatcher entries and bare actions are
        // not.
        if (!how.startsWith(QLatin1String("item:"))) continue;
        const QAction* menuItem = item(how.mid(5).toLatin1().constData());
        if (menuItem->property(lab::frmLABMain::kMenuPathProperty).toString().startsWith(financial)) continue;
        SCOPED_TRACE(c.reach);
        ++walked;
        lab::G().gstrSectionID.clear();
        shown.clear();
        // Cleared so that the prompt check below sees only the messages this launch raised.
        platform.dialogs().clearMessages();
        scriptDialog(c, true);
        reach(c);
        // Searches every prompt of this launch, not just the last one, so a denial followed by
        // another message is still caught.
        EXPECT_FALSE(platform.dialogs().prompts().contains(QStringLiteral("Access denied!")));
        // On failure, all of this launch's prompts are printed together to show where it stopped.
        ASSERT_EQ(shown.size(), 1) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(shown[0].file.toLower(), QString::fromLatin1(c.file).toLower());
        if (c.demoRows) {
            EXPECT_GT(shown[0].details, 0) << "the demo hospital's rows";
        }
    }
    // Guards the filter: if the menu-path test skipped nearly every item, the loop would pass
    // without checking anything.
    EXPECT_GT(walked, 40);
}

}  // namespace
}  // namespace launcherstest
