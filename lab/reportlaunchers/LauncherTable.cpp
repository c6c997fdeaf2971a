#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/shared/globals.h"
#include "lab/shell/modShell.h"
#include "platform/vb.h"

namespace lab::reportlaunchers {

const QVector<LauncherRow>& launcherRows() {
    static const QVector<LauncherRow> rows = [] {
        QVector<LauncherRow> all;
        // One line per topic file.
        all += lraRows();
        all += resultListRows();
        all += catalogueRows();
        all += logbookRows();
        all += statisticalRows();
        return all;
    }();
    return rows;
}

const LauncherRow* findRow(const QString& action) {
    for (const LauncherRow& row : launcherRows())
        if (row.action == action) return &row;
    return nullptr;
}

bool HoldsFinancialReportsRight() {
    platform::Recordset rs = lab::db().query(
        QStringLiteral("select top 1 * from Laboratory..tbLabPasswordMain where employeeid = ? and "
                       "(rightcode = '12') and Active = '1'"),
        {lab::currentUser().Employeecode()});
    return !rs.eof();
}

QString mmddyyyy(const QString& storedDate) {
    return vb::Format(vb::CDate(storedDate), QStringLiteral("mm/dd/yyyy"));
}

bool runRow(const LauncherRow& source) {
    bool shown = false;
    shell::Guarded([&] {
        if (source.financial && !HoldsFinancialReportsRight()) {
            shell::ShowAccessDenied();
            return;
        }
        LauncherRow row = source;
        if (row.vary) row.vary(row);
        struct After {
            const std::function<void()>& after;
            ~After() {
                if (after) after();
            }
        } after{row.after};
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
    shell::registerAction(QStringLiteral("ShowSampleReport"), [] { shell::Guarded([] { ShowSampleReport(); }); });
}

}  // namespace lab::reportlaunchers
