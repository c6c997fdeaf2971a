/*
 * Collects the report launcher rows from the topic lists once and runs a row on request. Running a
 * row checks the financial right and holds a ReportGate. It applies vary to a copy of the row,
 * then calls before, LaunchReport and after in that order. registerLaunchers registers every row
 * that is not marked reachedByNothing, plus the sample report.
 */
#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/reportlaunchers/ManagementRows.h"

#include "lab/shared/globals.h"
#include "lab/shared/guardedwindows.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/modShell.h"
#include "platform/vb.h"

namespace lab::reportlaunchers {

const QVector<LauncherRow>& launcherRows() {
    // Built once, so pointers from findRow and references captured in registerLaunchers stay
    // valid.
    static const QVector<LauncherRow> rows = [] {
        QVector<LauncherRow> all;
        // One line per topic file.
        all += lraRows();
        all += resultListRows();
        all += catalogueRows();
        all += logbookRows();
        all += statisticalRows();
        all += microbiologyRows();
        all += feeRows();
        all += annualRows();
        all += incomeRows();
        all += monthlyRows();
        return all;
    }();
    return rows;
}

const LauncherRow* findRow(const QString& action) {
    // With duplicate actions, the first row wins.
    for (const LauncherRow& row : launcherRows())
        if (row.action == action) return &row;
    return nullptr;
}

QString mmddyyyy(const QString& storedDate) {
    return vb::Format(vb::CDate(storedDate), QStringLiteral("mm/dd/yyyy"));
}

QString rowLetters(const LauncherRow& row) {
    // A row's own letters win; otherwise the menu entry's letters are used, and only when its rule
    // is AnyOf.
    if (!row.letters.isEmpty()) return row.letters;
    const SubMenuEntry* entry = frmLABMain::ReportEntry(row.action);
    return entry && entry->rule == SubMenuEntry::Rights::AnyOf ? entry->letters : QString();
}

bool runRow(const LauncherRow& source) {
    bool shown = false;
    platform::runInSession([&] {
        if (source.financial && !HoldsFinancialReportsRight()) {
            shell::ShowAccessDenied();
            return;
        }
        // What this right let through is the signed-in user's: the viewer goes when another unlocks.
        const ReportGate gate(source.financial, rowLetters(source));
        // vary changes a copy, so the shared static row stays untouched for later runs.
        LauncherRow row = source;
        if (row.vary) row.vary(row);
        // After is set up before before runs, so after is called on every exit path, including a
        // refused before or an exception.
        struct After {
            const std::function<void()>& after;
            ~After() {
                if (after) after();
            }
        } after{row.after};
        // A false answer from before stops the run, and runRow then returns false.
        if (row.before && !row.before()) return;
        modGlobal::ReportLaunch launch;
        launch.dialog = row.dialog;
        launch.dialogTitle = row.dialogTitle;
        launch.ownDialog = row.ownDialog;
        launch.fileName = row.file;
        launch.database = row.database;
        launch.parameters = row.parameters;
        launch.subreports = row.subreports;
        launch.groupTree = row.groupTree;
        launch.caption = row.caption;
        shown = modGlobal::LaunchReport(launch);
    });
    return shown;
}

void registerLaunchers() {
    for (const LauncherRow& row : launcherRows())
        if (!row.reachedByNothing) shell::registerAction(row.action, [&row] { runRow(row); });
    shell::registerAction(QStringLiteral("ShowSampleReport"), [] { platform::runInSession([] { ShowSampleReport(); }); });
}

}  // namespace lab::reportlaunchers
