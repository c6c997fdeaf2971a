#include "app/windows.h"

#include "lab/buildfiles/catalogue/frmBuildLabExams.h"
#include "lab/buildfiles/catalogue/frmBuildLabSection.h"
#include "lab/buildfiles/catalogue/frmBuildTAT.h"
#include "lab/buildfiles/catalogue/frmItemsExams.h"
#include "lab/shell/modShell.h"

namespace app {

// One line per window, by its class, as each subsystem lands, for example:
//     shell::registerWindow<lab::frmInpatientRequestEntry>();
// and one per report launcher or list launcher of the main window:
//     shell::registerAction(QStringLiteral("report:DailyReport.RPT"), [] { shellreports::DailyReport(); });
// A window or launcher that is not registered stays in the menus, disabled, "Not available yet".
void registerLaboratoryWindows() {
    shell::registerWindow<lab::frmBuildLabExams>();
    shell::registerWindow<lab::frmBuildLabSection>();
    shell::registerWindow<lab::frmBuildTAT>();
    shell::registerWindow<lab::frmItemsExams>();
}

}  // namespace app
