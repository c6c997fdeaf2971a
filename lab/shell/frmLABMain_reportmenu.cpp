// The report menus of the menu bar: "Repor&ts" with its laboratory and financial reports, and the two
// hidden menus of annual reports and result logbooks. Each report item runs its launcher, named
// "report:" and its report file (with "|" and the item's argument where several items share one file).
#include "lab/shell/frmLABMain.h"

#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shell/modShell.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace lab {

namespace {

// Builds the launcher name of a report item, for example r("AdjustmentReport.rpt") gives
// "report:AdjustmentReport.rpt" and r("CommRequest.rpt", "U") gives "report:CommRequest.rpt|U";
// items that share one report file tell themselves apart only by this argument.
QString r(const char* file, const char* argument = nullptr) {
    QString name = QStringLiteral("report:") + QString::fromLatin1(file);
    // Only a null argument leaves out the bar, so an empty string would still yield a trailing "|"
    // after the file name.
    if (argument) name += QLatin1Char('|') + QString::fromLatin1(argument);
    return name;
}

}  // namespace

// Creates three menus on the bar in this order: "Repor&ts", then the hidden "Laboratory Report",
// then the hidden "Laboratory Result Logbook". Each item is registered under its object name, so
// those names must stay distinct across all three menus.
void frmLABMain::buildReportMenus(QMenuBar* bar) {
    using K = QKeySequence;
    // The two results lists are for these letters only; the user without them gets no reaction.
    const QString listLetters = QStringLiteral("AEBGJ");
    // The turnaround-time and census items: the STAT flag, then the section choice that opens the report.
    auto sectionReport = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, bool stat,
                                int kind) {
        // Kind 3 picks the turnaround-time report and any other kind the census one; the calls
        // below pass only 3 and 4, so a new kind would silently fall through to the census
        // launcher.
        const QString launcher = kind == 3 ? r("LabReport_TurnAroundTime.RPT") : r("XKZ Report Census.rpt");
        // The same launcher name is handed to menuItem and checked again when the item runs, so
        // the menu entry and the run-time check always refer to the same report.
        return menuItem(menu, name, caption, key, Shown, {launcher}, [this, launcher, stat, kind] {
            platform::runInSession([&] {
                // The STAT flag is stored before the availability check, so it changes even when
                // the report then turns out not to be available and nothing opens.
                mblnReportStat = stat;
                if (!shell::isActionAvailable(launcher)) {
                    shell::ShowNotAvailable(m_runningItem);
                    return;
                }
                // Reached only after the launcher passed the check; the flag set above is read by
                // whatever opens the chosen section, which is why it is stored first.
                OpenSectionEntry(kind);
            });
        });
    };
    // Both inquiry items open the one window frmPatientResultInquiry and differ only by the
    // SearchType value and the window caption: "A" for the LRA per-patient search, "B" for the
    // crossmatching logbook.
    auto inquiry = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                          const char* searchType, const QString& windowCaption) {
        return menuItem(menu, name, caption, key, Shown, {QStringLiteral("frmPatientResultInquiry")},
                        [this, searchType, windowCaption] {
                            platform::runInSession([&] {
                                // Each action written out in this file runs inside
                                // platform::runInSession, as this one does.
                                showWindow(QStringLiteral("frmPatientResultInquiry"),
                                           {{"SearchType", QString::fromLatin1(searchType)}}, windowCaption);
                            });
                        });
    };

    // Every shortcut key in this file is used once: Ctrl+Q, X, Y, O, R, Z, T, Ctrl+F2 to F5,
    // Shift+F1 to F5, Ctrl+Shift+F6, Shift+F7 and Shift+F12; check this list before adding a key.
    QMenu* reports = subMenu(bar, "mnuReports", QStringLiteral("Repor&ts"));

    // ---- Laboratory Reports: open to every user, but for the letters an item keeps
    QMenu* lab = subMenu(reports, "mnuLabReports", QStringLiteral("Laboratory Reports"));
    reportItem(lab, "mRep_ExamSpecimen", QStringLiteral("&List of Exams and Specimen"), r("LabExamWithSpecimen.rpt"),
               K(Qt::CTRL | Qt::Key_Q));
    QMenu* doh = subMenu(lab, "mnuDOH", QStringLiteral("DOH "));
    // Every entryItem call in this file passes 3 as its first number; the second numbers (0, 2, 3,
    // 8, 9, 10, 11, 12) are all different, and 6 is taken by the price list's FindEntry(3, 6).
    entryItem(doh, "mRep_DOHMonthly", QStringLiteral("Monthly Report of Laboratory Examinations"), {}, 3, 12);
    // This list and the next pass the same listLetters string, so changing it affects both items
    // at once.
    reportItem(lab, "mRep_PendingResults", QStringLiteral("List of &Requests Without Results"), r("PendingResults.RPT"),
               K(Qt::CTRL | Qt::Key_X), Shown, listLetters);
    reportItem(lab, "mRep_FinishedResults", QStringLiteral("List of &Requests With Results"), r("FinishedResults.RPT"),
               K(Qt::CTRL | Qt::Key_Y), Shown, listLetters);
    QMenu* nursing = subMenu(lab, "mnuRepNursing", QStringLiteral("Requests from &Nursing"));
    // Five items share CommRequest.rpt and are told apart only by the argument: U for pending, and
    // A, P, S and R for the processed lists.
    reportItem(nursing, "mRepNursing_Pending", QStringLiteral("&Pending Requests"), r("CommRequest.rpt", "U"),
               K(Qt::CTRL | Qt::Key_F5));
    QMenu* processed = subMenu(nursing, "mnuRepNursingProcessed", QStringLiteral("P&rocessed Requests"));
    reportItem(processed, "mRep_AllCommRequest", QStringLiteral("All Comm. Requests"), r("CommRequest.rpt", "A"));
    reportItem(processed, "mRep_CommRequest", QStringLiteral("Processed Comm. Request"), r("CommRequest.rpt", "P"));
    reportItem(processed, "mRep_StatRequests", QStringLiteral("STAT Request"), r("CommRequest.rpt", "S"));
    reportItem(processed, "mRep_RoutineRequests", QStringLiteral("ROUTINE Requests"), r("CommRequest.rpt", "R"));
    // Hidden entry items still keep their shortcut keys in the list above, so their keys are
    // reserved even while they are hidden.
    entryItem(lab, "mRep_ProfileExams", QStringLiteral("Profile &Exams Report"), K(Qt::CTRL | Qt::Key_F2), 3, 9, Hidden);
    entryItem(lab, "mRep_ProcessedComm", QStringLiteral("Processed Re&quests From Communication"), K(Qt::CTRL | Qt::Key_F4),
              3, 11, Hidden);
    // The submenu is hidden as a whole; its items carry no flags of their own.
    QMenu* turnaround = subMenu(lab, "mnuRepTurnAround", QStringLiteral("Turnaround Time"), Hidden);
    QMenu* detailed = subMenu(turnaround, "mnuRepTurnAroundDetailed", QStringLiteral("Detailed"));
    // The two detailed items differ only in the STAT flag; both use kind 3, the turnaround-time
    // launcher.
    sectionReport(detailed, "mRepTurnAround_DetailedRoutine", QStringLiteral("Routine"), {}, false, 3);
    sectionReport(detailed, "mRepTurnAround_DetailedStat", QStringLiteral("STAT"), {}, true, 3);
    reportItem(turnaround, "mRepTurnAround_Routine", QStringLiteral("Summary"), r("LabReport_TurnAroundTimeSummary.RPT"),
               K(Qt::SHIFT | Qt::Key_F12));
    QMenu* cancellation = subMenu(lab, "mnuRepCancellation", QStringLiteral("Cancellation Report"));
    reportItem(cancellation, "mRep_Adjustment", QStringLiteral("Adjustment Report"), r("AdjustmentReport.rpt"));
    reportItem(cancellation, "mRep_AdjustmentDetailed", QStringLiteral("Adjustment Report (Detailed)"),
               r("CancellationReport.rpt"));
    reportItem(lab, "mRep_ResultEntryProfile", QStringLiteral("Laboratory Result Entry Profiles"), r("ResultEntryProfile.rpt"),
               {}, Hidden);
    reportItem(lab, "mRep_NormalValues", QStringLiteral("Laboratory Normal Values"), r("ResultNormalValues.rpt"), {}, Hidden);
    QMenu* reagent = subMenu(lab, "mnuRepReagent", QStringLiteral("Reagent Report"), Hidden);
    reportItem(reagent, "mRep_ReagentSection", QStringLiteral("Reagent Report per Section"),
               r("Reagent Report per Section.rpt"));
    reportItem(reagent, "mRep_ReagentItem", QStringLiteral("Reagent Report per Item"), r("Reagent Report per Item.rpt"));
    QMenu* philhealth = subMenu(lab, "mnuPhilhealth", QStringLiteral("Philhealth Logbook"));
    // One logbook file with arguments 1, 2 and 3 for in-patients, out-patients and all.
    reportItem(philhealth, "mnuPhilhealthin", QStringLiteral("In-Patients"), r("Lab_PhilHealthLogbook.rpt", "1"));
    reportItem(philhealth, "mnuPhilhealthout", QStringLiteral("Out-Patients"), r("Lab_PhilHealthLogbook.rpt", "2"));
    reportItem(philhealth, "mnuPhilhealthall", QStringLiteral("All"), r("Lab_PhilHealthLogbook.rpt", "3"));
    // Shown (never enabled) by the load for one client.
    mRep_Electrolytes = reportItem(lab, "mRep_Electrolytes", QStringLiteral("Electrolytes Test Report"),
                                   r("Lab_Report_Electrolytes.rpt"), {}, Hidden | Disabled);
    // Like mRep_Electrolytes, kept in a member so it can be changed after the build; it opens the
    // window frmAntiBiogram instead of a report file.
    mRep_Antibiogram = menuItem(lab, "mRep_Antibiogram", QStringLiteral("Antibiogram Generation Report"), {}, Hidden | Disabled,
                                {QStringLiteral("frmAntiBiogram")},
                                [this] { platform::runInSession([this] { showWindow(QStringLiteral("frmAntiBiogram")); }); });
    // Hidden and Disabled are set on the submenu only; its two items carry no flags of their own.
    QMenu* census = subMenu(lab, "mnuRepCensusMonthly", QStringLiteral("Census Report"), Hidden | Disabled);
    reportItem(census, "mRep_CensusDetailed", QStringLiteral("Detailed"), r("Lab_MonthlyReport_Detailed.rpt"));
    reportItem(census, "mRep_CensusSummary", QStringLiteral("Summary"), r("Lab_MonthlyReport.rpt"));
    QMenu* lra = subMenu(lab, "mnuRepLRADetailed", QStringLiteral("LRA Logbook Detailed"), Hidden);
    reportItem(lra, "mRep_LRAIn", QStringLiteral("In-Patients"), r("LRA_Logbook_In.RPT"), K(Qt::SHIFT | Qt::Key_F3));
    reportItem(lra, "mRep_LRAOut", QStringLiteral("Out-Patients"), r("LRA_Logbook_Out.RPT"), K(Qt::SHIFT | Qt::Key_F4));
    // Per-patient search uses SearchType "A"; see the inquiry helper above.
    inquiry(lra, "mRep_LRASearch", QStringLiteral("Per Patient Search"), K(Qt::SHIFT | Qt::Key_F5), "A",
            QStringLiteral("Patient's Laboratory Requests Inquiry (LRA Logbook)"));
    QMenu* lraSummary = subMenu(lab, "mnuRepLRASummary", QStringLiteral("LRA Logbook Summary"), Hidden);
    // This key adds Ctrl to Shift, while the other LRA keys use Shift alone; Shift+F6 is not taken
    // anywhere in this file.
    reportItem(lraSummary, "mRep_LRASummaryIn", QStringLiteral("In-Patient"), r("LRA_Logbook_SummaryIn.RPT"),
               K(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
    reportItem(lraSummary, "mRep_LRASummaryOut", QStringLiteral("Out-Patient"), r("LRA_Logbook_SummaryOut.RPT"),
               K(Qt::SHIFT | Qt::Key_F7));

    // ---- Financial Reports: for holders of right code 12, checked again when an item runs
    mnuFinReports = subMenu(reports, "mnuFinReports", QStringLiteral("Financial Reports"), Financial);
    // Items under the financial submenu carry no Financial flag of their own; the flag sits on
    // mnuFinReports, kept in a member.
    entryItem(mnuFinReports, "mFin_Daily", QStringLiteral("Daily &Transaction Report"), K(Qt::CTRL | Qt::Key_O), 3, 0);
    QMenu* statistical = subMenu(mnuFinReports, "mnuStatistical", QStringLiteral("&Statistical Report"));
    entryItem(statistical, "mFin_StatDaily", QStringLiteral("&Daily"), K(Qt::CTRL | Qt::Key_R), 3, 2, Hidden);
    entryItem(statistical, "mFin_StatDetailed", QStringLiteral("&Detailed"), K(Qt::CTRL | Qt::Key_Z), 3, 8);
    reportItem(statistical, "mFin_StatSummarized", QStringLiteral("Summarized"), r("Monthly_Report_Summarized.RPT"));
    QMenu* income = subMenu(mnuFinReports, "mnuIncome", QStringLiteral("&Income Report"));
    reportItem(income, "mFin_IncomeDetailed", QStringLiteral("Detailed"), r("IncomeReport_Lab.rpt"));
    reportItem(income, "mFin_IncomeSummarized", QStringLiteral("Summarized"), r("ProcedureCount_Lab.rpt"));
    entryItem(mnuFinReports, "mFin_DoctorsContribution", QStringLiteral("Doctors &Contribution"), K(Qt::CTRL | Qt::Key_T), 3, 3);
    QMenu* commission = subMenu(mnuFinReports, "mnuReportDoctorsCommision", QStringLiteral("Doctor's Commision"));
    reportItem(commission, "mnuReportDoctorsCommisionTDate", QStringLiteral("Report based on the Transaction Date"),
               r("DoctorsCommisionReport.rpt"));
    reportItem(commission, "mnuReportDoctorsCommisionPDate", QStringLiteral("Report based on the Payment Date"),
               r("DoctorsCommisionPaid.rpt"));
    reportItem(mnuFinReports, "mFin_Audit", QStringLiteral("Audit Report"), r("Laboratory_Audit.rpt"));
    reportItem(mnuFinReports, "mFin_SendOuts", QStringLiteral("Laboratory Send Outs"), r("Report_SendOuts.RPT"), {},
               Hidden | Disabled);
    // The price list is the dispatcher's own report (entry 3.6), opened the same way.
    menuItem(mnuFinReports, "mRep_PriceList", QStringLiteral("Laboratory Price List"), {}, Shown,
             {QStringLiteral("report-file:ListExamsLab.rpt")}, [this] {
                 platform::runInSession([this] {
                     // The right is refreshed first and then read from mblnFinancialRight, so the
                     // flag reflects the current user rather than an earlier check.
                     CheckFinancialReportsRight();
                     // The right is tested before availability, so a user without it sees "access
                     // denied" even when the entry is also unavailable.
                     if (!mblnFinancialRight) {
                         shell::ShowAccessDenied();
                         return;
                     }
                     if (!EntryAvailable(*FindEntry(3, 6))) {
                         shell::ShowNotAvailable(m_runningItem);
                         return;
                     }
                     // Its viewer belongs to the user who passed the right (see guardedwindows.h).
                     const ReportGate gate(true, {});
                     OpenPriceList(true);
                 });
             });
    reportItem(mnuFinReports, "mFin_DailyAssessment", QStringLiteral("Daily Assessment Report"), r("AssessReport.rpt"));
    reportItem(mnuFinReports, "mFin_PaidAssessment", QStringLiteral("Paid Assessment Report"),
               r("LabReport_PaidAssessment.rpt"));
    reportItem(mnuFinReports, "mFin_UnpaidAssessment", QStringLiteral("Unpaid Assessment Report"),
               r("LabReport_Assessment.rpt"));
    reportItem(mnuFinReports, "mFin_ProfessionalFee", QStringLiteral("Summary of Professional Fees"),
               r("LabReport_ProfessionalFee.rpt"));

    // ---- the rest of "Repor&ts"
    entryItem(reports, "mRep_ListAssessment", QStringLiteral("List of &Assessment"), K(Qt::CTRL | Qt::Key_F3), 3, 10, Hidden);
    // These census items use kind 4 and differ only in the STAT flag; Shift+F1 opens STAT and
    // Shift+F2 routine.
    QMenu* censusProcedures = subMenu(reports, "mnuRepCensus", QStringLiteral("Census Report"), Hidden);
    sectionReport(censusProcedures, "mRepCensus_Stat", QStringLiteral("STAT Procedures"), K(Qt::SHIFT | Qt::Key_F1), true, 4);
    sectionReport(censusProcedures, "mRepCensus_Routine", QStringLiteral("ROUTINE Procedures"), K(Qt::SHIFT | Qt::Key_F2),
                  false, 4);
    reportItem(reports, "mRep_MicroGraph", QStringLiteral("Microbiology - Graph per Category"), r("LabPrint_MicroBarGraph.rpt"),
               {}, Hidden);
    reportItem(reports, "mRep_MicroAntibiotics", QStringLiteral("Microbiology - Statistics Report of Antibiotics Used"),
               r("LabPrint_MicroByAntibiotics.rpt"), {}, Hidden);
    QMenu* monthly = subMenu(reports, "mnuRepMonthlyLab", QStringLiteral("Monthly Laboratory Report"), Hidden);
    reportItem(monthly, "mRep_MonthlyLabSection", QStringLiteral("Per Section"), r("LabReportStatistical_PerSection.rpt"));
    reportItem(monthly, "mRep_MonthlyLabAll", QStringLiteral("All Sections"), r("LabReport_IncomeAllSections.rpt"));
    QMenu* monthlyStat = subMenu(reports, "mnuRepMonthlyStat", QStringLiteral("Monthly Stat Report"), Hidden);
    reportItem(monthlyStat, "mRep_MonthlyStatSection", QStringLiteral("Per Section"),
               r("LabReportStatisticalCount_PerSection.rpt"));
    reportItem(monthlyStat, "mRep_MonthlyStatAll", QStringLiteral("All Sections"), r("LabReportStatisticalCount.rpt"));
    // "Others" is shown, but the antibiogram item inside it is hidden.
    QMenu* others = subMenu(reports, "mnuRepOthers", QStringLiteral("Others"));
    reportItem(others, "mnuAntibiogram", QStringLiteral("Antibiogram Report"), r("LabReport_Antibiogram_GramDistribution.rpt"),
               {}, Hidden);
    reportItem(others, "mRep_Logbook", QStringLiteral("Laboratory Logbook"), r("LogbookReport.rpt"));
    // This item lists two window names but its action calls only ShowDischargeNotices.
    menuItem(others, "mRep_DischargeNotices", QStringLiteral("View Discharge Notices"), {}, Shown,
             {QStringLiteral("frmDischargeNotice"), QStringLiteral("frmClearPatient")},
             [this] { platform::runInSession([this] { ShowDischargeNotices(); }); });

    // ---- "Laboratory Report": hidden, and no item has a key; the annual reports
    QMenu* annual = subMenu(bar, "mnuLabReport", QStringLiteral("Laboratory Report"), Hidden);
    QMenu* comparative = subMenu(annual, "mnuRepComparative", QStringLiteral("Comparative Report On Workload and Income"));
    reportItem(comparative, "mRep_CompareMonth", QStringLiteral("Grouped by Month"),
               r("ComparativeReportOnWorkloadAndIncome_Month.rpt"));
    reportItem(comparative, "mRep_CompareMonthPatient", QStringLiteral("Grouped by Month, Patient Type"),
               r("ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt"));
    reportItem(comparative, "mRep_CompareSectionMonth", QStringLiteral("Grouped by Section, Month"),
               r("ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt"));
    reportItem(comparative, "mRep_CompareSectionPatient", QStringLiteral("Grouped by Section, Patient Type"),
               r("ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt"));
    reportItem(annual, "mRep_ComparativeStatistics", QStringLiteral("Comparative Statistics"), r("ComparativeStatistics.rpt"));
    // The space after the underscore is part of the file name passed to r, which keeps it
    // unchanged; the two graph items below use names of the same form.
    reportItem(annual, "mRep_Income10Years", QStringLiteral("Income Report"), r("IncomeReport10Years_ MonthYear.rpt"));
    reportItem(annual, "mRep_Workload10Years", QStringLiteral("Workload Report"), r("WorkLoadReport10Years_ MonthYear.rpt"));
    QMenu* professional = subMenu(annual, "mnuRepProfessional", QStringLiteral("Statistical Report On Professional Services"));
    reportItem(professional, "mRep_ProfessionalSectionExam", QStringLiteral("Grouped by Section, Examination"),
               r("StatisticalReportOnProfessionalServices_SectionExamName.rpt"));
    reportItem(professional, "mRep_ProfessionalSectionPatient", QStringLiteral("Grouped by Section, Patient Type"),
               r("StatisticalReportOnProfessionalServices_SectionPatientType.rpt"));
    QMenu* performance = subMenu(annual, "mnuRepPerformance", QStringLiteral("Performance Measurement"));
    reportItem(performance, "mRep_PerformMeasureDept", QStringLiteral("Department - Annual"),
               r("PerformanceMeasurement_AnnualDept.rpt"));
    reportItem(performance, "mRep_PerformMeasureDiv", QStringLiteral("Division - Annual"),
               r("PerformanceMeasurement_AnnualDivision.rpt"));
    reportItem(performance, "mRep_PerformMeasureDeptSem", QStringLiteral("Department - Semester"),
               r("PerformanceMeasurement_SemesterDept.rpt"));
    QMenu* semester = subMenu(performance, "mnuRepPerformDivSem", QStringLiteral("Division - Semester"));
    // One file serves both semesters; arguments 1 and 2 select them.
    reportItem(semester, "mRep_PerformMeasureDivSem1", QStringLiteral("First Semester"),
               r("PerformanceMeasurement_SemesterDivision.rpt", "1"));
    reportItem(semester, "mRep_PerformMeasureDivSem2", QStringLiteral("Second Semester"),
               r("PerformanceMeasurement_SemesterDivision.rpt", "2"));
    reportItem(annual, "mRep_PerformanceTarget", QStringLiteral("Performance Target"), r("PerformanceTarget_AnnualDivision.rpt"));
    QMenu* graphExams = subMenu(annual, "mnuRepGraphExams", QStringLiteral("Graph - Annual Examinations"));
    reportItem(graphExams, "mRep_GraphExamsDept", QStringLiteral("Department"), r("GraphAnnualExaminations_Dept.rpt"));
    reportItem(graphExams, "mRep_GraphExamsDiv", QStringLiteral("Division"), r("GraphAnnualExaminations_DivSec.rpt"));
    reportItem(annual, "mRep_GraphIncome", QStringLiteral("Graph - Annual Income"), r("GraphAnnualIncome_Dept.rpt"));
    QMenu* graphTarget = subMenu(annual, "mnuRepGraphTarget", QStringLiteral("Graph - Performance Target"));
    reportItem(graphTarget, "mRep_GraphTargetExams", QStringLiteral("Examinations"),
               r("GraphExamPerformanceTarget_Department.rpt"));
    reportItem(graphTarget, "mRep_GraphTargetIncome", QStringLiteral("Income"), r("GraphIncomePerformanceTarget_Department.rpt"));
    reportItem(annual, "mRep_GraphIncome10Years", QStringLiteral("Graph - Income Report"),
               r("GraphIncomeReport10Years_ MonthYear.rpt"));
    reportItem(annual, "mRep_GraphWorkload10Years", QStringLiteral("Graph - Workload Report"),
               r("GraphWorkLoadReport10Years_ MonthYear.rpt"));
    // The only reportItem here not built with r: its name "ShowSampleReport" has no "report:"
    // prefix and no file.
    reportItem(annual, "mRep_Sample", QStringLiteral("Sample Report"), QStringLiteral("ShowSampleReport"));

    // ---- "Laboratory Result Logbook": hidden, and no item has a key
    QMenu* logbooks = subMenu(bar, "mnuResultLogbook", QStringLiteral("Laboratory Result Logbook"), Hidden);
    reportItem(logbooks, "mRep_LogbookABG", QStringLiteral("ABG Logbook"), r("LabLogbookABG.rpt"));
    reportItem(logbooks, "mRep_LogbookStool", QStringLiteral("Fecalysis Logbook"), r("LabLogbookStool.rpt"));
    reportItem(logbooks, "mRep_LogbookNV", QStringLiteral("Normal Values Logbook"), r("Logbook_NVExams.RPT"));
    reportItem(logbooks, "mRep_LogbookShortForm", QStringLiteral("Short Form (Free Typing logbook)"), r("Logbook_ShortForm.RPT"));
    reportItem(logbooks, "mRep_LogbookUrinalysis", QStringLiteral("Urinalysis Logbook"), r("LabLogbookUrinalysis.rpt"));
    // Uses SearchType "B" and passes an empty key, so this item has no shortcut, in line with the
    // rest of the menu.
    inquiry(logbooks, "mRep_LogbookCrossmatch", QStringLiteral("Crossmatching Result Logbook"), {}, "B",
            QStringLiteral("Patient's Crossmatching Results Logbook"));
}

}  // namespace lab
