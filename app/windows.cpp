/*
 * Registers with the shell each window class and named action that the main window's entries and
 * menus can open. It first installs the Qt exam grid and the rule that keeps lists whole, which
 * the registered windows then find in place. runProgram calls it after the components and report
 * engine are set and before the splash starts, so nothing is registered while any of these windows
 * can be open. namesNotBuiltYet lists the names that stay unregistered, for a test that compares
 * them with the entry table and the menus.
 */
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
#include "lab/shared/columnwidths.h"
#include "lab/reportlaunchers/frmAntiBiogram.h"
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
#include "lab/communications/frmCommBBK.h"
#include "lab/communications/frmCommunication.h"
#include "lab/charging/frmChargeSlipVerification.h"
#include "lab/corrections/frmRequestNumEntry.h"
#include "lab/corrections/frmRequestStatus.h"
#include "lab/corrections/frmCancellation.h"
#include "lab/corrections/frmCashCancellationRequest.h"
#include "lab/corrections/frmChangeSpecimen.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/latecharges/frmReceivableEntry.h"
#include "lab/corrections/frmRefund.h"
#include "lab/communications/frmPendingList.h"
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
    // Every list and grid shows its headings and values whole, and every window stays on the screen.
    modGlobal::KeepListsWhole();
    // The catalogue build-file windows: each line makes one window class openable by the shell.
    shell::registerWindow<lab::frmBuildInstrumentValues>();
    shell::registerWindow<lab::frmBuildLabExams>();
    shell::registerWindow<lab::frmBuildLabForms>();
    shell::registerWindow<lab::frmBuildLabProfile>();
    shell::registerWindow<lab::frmBuildLabSection>();
    shell::registerWindow<lab::frmBuildSpecimenExam>();
    shell::registerWindow<lab::frmBuildTAT>();
    shell::registerWindow<lab::frmItemsExams>();
    // The reference build-file windows (antibiotics, interpretations, reagents, age values,
    // medical technologists).
    shell::registerWindow<lab::frmBuildAntibiotic>();
    shell::registerWindow<lab::frmBuildBacteria>();
    shell::registerWindow<lab::frmBuildInterpretation>();
    shell::registerWindow<lab::frmBuildReagents>();
    shell::registerWindow<lab::frmBuildAgeValues>();
    shell::registerWindow<lab::frmBuildMedTech>();
    shell::registerWindow<lab::frmBuildReagentValues>();
    shell::registerWindow<lab::frmDefaultPatho>();
    // The request entry windows, then the host that the patient displayer writes into once the
    // out-patient entry window is registered.
    shell::registerWindow<lab::frmInpatientRequestEntry>();
    shell::registerWindow<lab::frmOutpatientRequestEntry>();
    shell::registerWindow<lab::frmSearchRequestForm>();
    lab::requests::registerOutpatientDisplayerHost();  // the patient displayer writes into it
    // A walk-in saved in the walk-in entry shows its OR number on the out-patient entry window.
    lab::frmAddWalkIn::setAfterSave(
        [](const QString& patOrNum) { lab::frmOutpatientRequestEntry::instance().lblRequestEntry[4]->setText(patOrNum); });
    // The patient windows: in-patient census, patient information, posted procedures and the
    // walk-in update.
    shell::registerWindow<lab::frmInPatientCensus>();
    shell::registerWindow<lab::frmPatientInfo>();
    shell::registerWindow<lab::frmProcPosted>();
    shell::registerWindow<lab::frmWalkInUpdate>();
    // Charge slips, assessments, communications and the pending lists.
    shell::registerWindow<lab::frmChargeSlipVerification>();
    shell::registerWindow<lab::frmAssessmentEntry>();
    shell::registerWindow<lab::frmCommunication>();
    shell::registerWindow<lab::frmListAssessment>();
    shell::registerWindow<lab::frmVerification>();
    shell::registerWindow<lab::frmPendingList>();
    shell::registerWindow<lab::frmCommBBK>();
    // The action reaches the main window through instance() only when it runs, so registering it
    // here does not need the main window to exist yet.
    shell::registerAction(QStringLiteral("ShowNursingPendingIPD"), [] { lab::frmLABMain::instance().ShowNursingPendingIPD(); });
    // Discharge notices, cash communications, patient clearing and the request number and status
    // windows.
    shell::registerWindow<lab::frmDischargeNotice>();
    shell::registerWindow<lab::frmPrintCashComm>();
    shell::registerWindow<lab::frmClearPatient>();
    shell::registerWindow<lab::frmRequestNumEntry>();
    shell::registerWindow<lab::frmRequestStatus>();
    // The prepaid request's two loads are static functions, registered as named actions rather
    // than as a window.
    shell::registerAction(QStringLiteral("frmPrepaidRequest.LoadPackageRequests"), [] { lab::frmPrepaidRequest::LoadPackageRequests(); });
    shell::registerAction(QStringLiteral("frmPrepaidRequest.LoadPrepaidRequests"), [] { lab::frmPrepaidRequest::LoadPrepaidRequests(); });
    // The administrator's windows: lab users, machine selection, setup and the user logs.
    shell::registerWindow<lab::frmAddLabUser>();
    shell::registerWindow<lab::frmSelectMachine>();
    shell::registerWindow<lab::frmSetup>();
    shell::registerWindow<lab::frmUserLogs>();
    // Result entry, verification and inquiry, and the antibiogram report window.
    shell::registerWindow<lab::frmRandomEntry>();
    shell::registerWindow<lab::frmResultVerification>();
    shell::registerWindow<lab::frmPatientResultInquiry>();
    shell::registerWindow<lab::frmAntiBiogram>();
    // The two correction windows that live in their own namespace, lab::corrections.
    shell::registerWindow<lab::corrections::frmCancellation>();
    shell::registerWindow<lab::corrections::frmChangeSpecimen>();
    // The late-charge windows: receivables and backlog entry.
    shell::registerWindow<lab::frmReceivableEntry>();
    shell::registerWindow<lab::frmBackLogEntry>();
    // Each report launcher of the main window is registered by the launcher table's own function,
    // not one line per launcher here.
    lab::reportlaunchers::registerLaunchers();
    // The cash cancellation request and the refund windows.
    shell::registerWindow<lab::frmCashCancellationRequest>();
    shell::registerWindow<lab::frmRefund>();
}

// Returns an empty list: no name is kept as not built.
QStringList namesNotBuiltYet() {
    return {};
}

}  // namespace app
