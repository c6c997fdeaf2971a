#include "app/windows.h"

#include "backends/qtui/qt_entry_grid.h"
#include "lab/buildfiles/catalogue/frmBuildInstrumentValues.h"
#include "lab/buildfiles/catalogue/frmBuildLabExams.h"
#include "lab/buildfiles/catalogue/frmBuildLabForms.h"
#include "lab/buildfiles/catalogue/frmBuildLabProfile.h"
#include "lab/buildfiles/catalogue/frmBuildLabSection.h"
#include "lab/buildfiles/catalogue/frmBuildSpecimenExam.h"
#include "lab/buildfiles/catalogue/frmBuildTAT.h"
#include "lab/buildfiles/catalogue/frmItemsExams.h"
#include "lab/buildfiles/reference/frmBuildAgeValues.h"
#include "lab/buildfiles/reference/frmBuildAntibiotic.h"
#include "lab/buildfiles/reference/frmBuildInterpretation.h"
#include "lab/buildfiles/reference/frmBuildMedTech.h"
#include "lab/buildfiles/reference/frmBuildReagents.h"
#include "lab/buildfiles/reference/frmBuildReagentValues.h"
#include "lab/buildfiles/reference/frmDefaultPatho.h"
#include "lab/patients/frmAddWalkIn.h"
#include "lab/patients/frmClearPatient.h"
#include "lab/reportlaunchers/LauncherTable.h"
#include "lab/patients/frmInPatientCensus.h"
#include "lab/patients/frmPatientInfo.h"
#include "lab/patients/frmProcPosted.h"
#include "lab/patients/frmWalkInUpdate.h"
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/cash/frmDischargeNotice.h"
#include "lab/cash/frmListAssessment.h"
#include "lab/cash/frmPrepaidRequest.h"
#include "lab/cash/frmPrintCashComm.h"
#include "lab/cash/frmVerification.h"
#include "lab/communications/frmCommunication.h"
#include "lab/charging/frmChargeSlipVerification.h"
#include "lab/corrections/frmRequestNumEntry.h"
#include "lab/corrections/frmRequestStatus.h"
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmChangeSpecimen.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/latecharges/frmReceivableEntry.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/OutpatientDisplayerHost.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/requests/frmSearchRequestForm.h"
#include "lab/results/frmPatientResultInquiry.h"
#include "lab/results/frmRandomEntry.h"
#include "lab/results/frmResultVerification.h"
#include "lab/shell/admin/frmAddLabUser.h"
#include "lab/shell/admin/frmSelectMachine.h"
#include "lab/shell/admin/frmSetup.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"

namespace app {

// One line per window, by its class, as each subsystem lands, for example:
//     shell::registerWindow<lab::frmInpatientRequestEntry>();
// and one per report launcher or list launcher of the main window:
//     shell::registerAction(QStringLiteral("report:DailyReport.RPT"), [] { shellreports::DailyReport(); });
// A window or launcher that is not registered stays in the menus, disabled, "Not available yet".
void registerLaboratoryWindows() {
    // The entry windows' exam grid is the Qt one.
    qtui::QtEntryGrid::install();
    shell::registerWindow<lab::frmBuildInstrumentValues>();
    shell::registerWindow<lab::frmBuildLabExams>();
    shell::registerWindow<lab::frmBuildLabForms>();
    shell::registerWindow<lab::frmBuildLabProfile>();
    shell::registerWindow<lab::frmBuildLabSection>();
    shell::registerWindow<lab::frmBuildSpecimenExam>();
    shell::registerWindow<lab::frmBuildTAT>();
    shell::registerWindow<lab::frmItemsExams>();
    shell::registerWindow<lab::frmBuildAntibiotic>();
    shell::registerWindow<lab::frmBuildBacteria>();
    shell::registerWindow<lab::frmBuildInterpretation>();
    shell::registerWindow<lab::frmBuildReagents>();
    shell::registerWindow<lab::frmBuildAgeValues>();
    shell::registerWindow<lab::frmBuildMedTech>();
    shell::registerWindow<lab::frmBuildReagentValues>();
    shell::registerWindow<lab::frmDefaultPatho>();
    shell::registerWindow<lab::frmInpatientRequestEntry>();
    shell::registerWindow<lab::frmOutpatientRequestEntry>();
    shell::registerWindow<lab::frmSearchRequestForm>();
    lab::requests::registerOutpatientDisplayerHost();  // the patient displayer writes into it
    // A walk-in saved in the walk-in entry shows its OR number on the out-patient entry window.
    lab::frmAddWalkIn::setAfterSave(
        [](const QString& patOrNum) { lab::frmOutpatientRequestEntry::instance().lblRequestEntry[4]->setText(patOrNum); });
    shell::registerWindow<lab::frmInPatientCensus>();
    shell::registerWindow<lab::frmPatientInfo>();
    shell::registerWindow<lab::frmProcPosted>();
    shell::registerWindow<lab::frmWalkInUpdate>();
    shell::registerWindow<lab::frmChargeSlipVerification>();
    shell::registerWindow<lab::frmAssessmentEntry>();
    shell::registerWindow<lab::frmCommunication>();
    shell::registerWindow<lab::frmListAssessment>();
    shell::registerWindow<lab::frmVerification>();
    shell::registerWindow<lab::frmDischargeNotice>();
    shell::registerWindow<lab::frmPrintCashComm>();
    shell::registerWindow<lab::frmClearPatient>();
    shell::registerWindow<lab::frmRequestNumEntry>();
    shell::registerWindow<lab::frmRequestStatus>();
    shell::registerAction(QStringLiteral("frmPrepaidRequest.LoadPackageRequests"), [] { lab::frmPrepaidRequest::LoadPackageRequests(); });
    shell::registerAction(QStringLiteral("frmPrepaidRequest.LoadPrepaidRequests"), [] { lab::frmPrepaidRequest::LoadPrepaidRequests(); });
    shell::registerWindow<lab::frmAddLabUser>();
    shell::registerWindow<lab::frmSelectMachine>();
    shell::registerWindow<lab::frmSetup>();
    shell::registerWindow<lab::frmUserLogs>();
    shell::registerWindow<lab::frmRandomEntry>();
    shell::registerWindow<lab::frmResultVerification>();
    shell::registerWindow<lab::frmPatientResultInquiry>();
    shell::registerWindow<lab::corrections::frmCancellation>();
    shell::registerWindow<lab::corrections::frmChangeSpecimen>();
    shell::registerWindow<lab::frmReceivableEntry>();
    shell::registerWindow<lab::frmBackLogEntry>();
    lab::reportlaunchers::registerLaunchers();
}

QStringList namesNotBuiltYet() {
    return {
        // windows
        QStringLiteral("frmCashCancellationRequest"),
        QStringLiteral("frmRefund"),
        // launchers
        QStringLiteral("report:AssessReport.rpt"),
        QStringLiteral("report:DoctorsContribution_NoHeading.rpt"),
        // the menu bar's report tree and the windows of other subsystems it names (main window)
        QStringLiteral("frmAntiBiogram"),
        QStringLiteral("report:AdjustmentReport.rpt"),
        QStringLiteral("report:CancellationReport.rpt"),
        QStringLiteral("report:Reagent Report per Section.rpt"),
        QStringLiteral("report:Reagent Report per Item.rpt"),
        QStringLiteral("report:Lab_MonthlyReport_Detailed.rpt"),
        QStringLiteral("report:Lab_MonthlyReport.rpt"),
        QStringLiteral("report:Monthly_Report_Summarized.RPT"),
        QStringLiteral("report:IncomeReport_Lab.rpt"),
        QStringLiteral("report:ProcedureCount_Lab.rpt"),
        QStringLiteral("report:DoctorsCommisionReport.rpt"),
        QStringLiteral("report:DoctorsCommisionPaid.rpt"),
        QStringLiteral("report:LabReport_PaidAssessment.rpt"),
        QStringLiteral("report:LabReport_Assessment.rpt"),
        QStringLiteral("report:LabReport_ProfessionalFee.rpt"),
        QStringLiteral("report:LabPrint_MicroBarGraph.rpt"),
        QStringLiteral("report:LabPrint_MicroByAntibiotics.rpt"),
        QStringLiteral("report:LabReportStatistical_PerSection.rpt"),
        QStringLiteral("report:LabReport_IncomeAllSections.rpt"),
        QStringLiteral("report:LabReportStatisticalCount_PerSection.rpt"),
        QStringLiteral("report:LabReportStatisticalCount.rpt"),
        QStringLiteral("report:LabReport_Antibiogram_GramDistribution.rpt"),
        QStringLiteral("report:ComparativeReportOnWorkloadAndIncome_Month.rpt"),
        QStringLiteral("report:ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt"),
        QStringLiteral("report:ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt"),
        QStringLiteral("report:ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt"),
        QStringLiteral("report:ComparativeStatistics.rpt"),
        QStringLiteral("report:IncomeReport10Years_ MonthYear.rpt"),
        QStringLiteral("report:WorkLoadReport10Years_ MonthYear.rpt"),
        QStringLiteral("report:StatisticalReportOnProfessionalServices_SectionExamName.rpt"),
        QStringLiteral("report:StatisticalReportOnProfessionalServices_SectionPatientType.rpt"),
        QStringLiteral("report:PerformanceMeasurement_AnnualDept.rpt"),
        QStringLiteral("report:PerformanceMeasurement_AnnualDivision.rpt"),
        QStringLiteral("report:PerformanceMeasurement_SemesterDept.rpt"),
        QStringLiteral("report:PerformanceMeasurement_SemesterDivision.rpt|1"),
        QStringLiteral("report:PerformanceMeasurement_SemesterDivision.rpt|2"),
        QStringLiteral("report:PerformanceTarget_AnnualDivision.rpt"),
        QStringLiteral("report:GraphAnnualExaminations_Dept.rpt"),
        QStringLiteral("report:GraphAnnualExaminations_DivSec.rpt"),
        QStringLiteral("report:GraphAnnualIncome_Dept.rpt"),
        QStringLiteral("report:GraphExamPerformanceTarget_Department.rpt"),
        QStringLiteral("report:GraphIncomePerformanceTarget_Department.rpt"),
        QStringLiteral("report:GraphIncomeReport10Years_ MonthYear.rpt"),
        QStringLiteral("report:GraphWorkLoadReport10Years_ MonthYear.rpt"),
        // the main window's request and tool-bar buttons
        QStringLiteral("frmPendingList"),
        // the nursing communication list of the Results group and menu: the main window's own
        // launcher, registered with the pending list it shows
        QStringLiteral("ShowNursingPendingIPD"),
    };
}

}  // namespace app
