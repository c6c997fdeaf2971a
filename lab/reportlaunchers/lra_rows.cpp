// LRA logbooks (detailed and summary, in-patients "0" or out-patients), the detailed turnaround time
// of one section and the census of one section's procedures. The section of the last two was chosen
// by the main window's section choice before the launcher runs; the STAT flag is the main window's.
#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/shared/globals.h"
#include "lab/shell/frmLABMain.h"

namespace lab::reportlaunchers {

namespace {

// The main report gets the address and the two dates reformatted by mmddyyyy. The SummaryReport
// sub-report also gets the company in front of them.
LauncherRow lraDetailed(const QString& file) {
    LauncherRow r;
    r.action = QStringLiteral("report:") + file;
    r.dialogTitle = QStringLiteral("LRA Logbook");
    r.file = file;
    r.database = QStringLiteral("LABORATORY");
    r.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrAddress, mmddyyyy(g.gstrStartDate), mmddyyyy(g.gstrEndDate)};
    };
    r.subreports = {{QStringLiteral("SummaryReport"), [] {
                         const auto& g = G();
                         return QVariantList{g.gstrCompany, g.gstrAddress, mmddyyyy(g.gstrStartDate),
                                             mmddyyyy(g.gstrEndDate)};
                     }}};
    r.caption = QStringLiteral("LRA Logbook");
    return r;
}

// This matches the detailed row but has no sub-report. Both kinds share the caption "LRA Logbook".
LauncherRow lraSummary(const QString& file) {
    LauncherRow r;
    r.action = QStringLiteral("report:") + file;
    r.dialogTitle = QStringLiteral("LRA Summary Report");
    r.file = file;
    r.database = QStringLiteral("LABORATORY");
    r.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrAddress, mmddyyyy(g.gstrStartDate), mmddyyyy(g.gstrEndDate)};
    };
    r.caption = QStringLiteral("LRA Logbook");
    return r;
}

// The flag is read when a launcher runs, through `vary`, not when the table is built.
bool statFlag() { return frmLABMain::instance().mblnReportStat; }

}  // namespace

QVector<LauncherRow> lraRows() {
    QVector<LauncherRow> rows;
    rows << lraDetailed(QStringLiteral("LRA_Logbook_In.RPT")) << lraDetailed(QStringLiteral("LRA_Logbook_Out.RPT"))
         << lraSummary(QStringLiteral("LRA_Logbook_SummaryIn.RPT"))
         << lraSummary(QStringLiteral("LRA_Logbook_SummaryOut.RPT"));

    LauncherRow tat;
    tat.action = QStringLiteral("report:LabReport_TurnAroundTime.RPT");
    tat.dialogTitle = QStringLiteral("Turnaround Time Report (Routine)");
    tat.file = QStringLiteral("LabReport_TurnAroundTime.RPT");
    tat.database = QStringLiteral("LABORATORY");
    tat.caption = QStringLiteral("Quality Control: Detailed Turnaround-Time for Laboratory Procedures (Routine)");
    tat.groupTree = true;
    // `vary` changes only the copy made for this run, so the STAT titles never stay on the table's
    // row. The row has no parameters until this sets them.
    tat.vary = [](LauncherRow& r) {
        const bool stat = statFlag();
        if (stat) {
            r.dialogTitle = QStringLiteral("Turnaround Time Report (STAT)");
            r.caption = QStringLiteral("Quality Control: Detailed Turnaround-Time for Laboratory Procedures (STAT)");
        }
        // The flag is captured once per run. For example, with STAT set the fourth value is "1"
        // and both titles say STAT, and otherwise it is "0".
        r.parameters = [stat] {
            const auto& g = G();
            return QVariantList{g.gstrSectionID, g.gstrStartDate, g.gstrEndDate,
                                stat ? QStringLiteral("1") : QStringLiteral("0"), g.gstrCompany, g.gstrAddress};
        };
    };
    rows << tat;

    LauncherRow census;
    census.action = QStringLiteral("report:XKZ Report Census.rpt");
    census.dialogTitle = QStringLiteral("Census Report");
    census.file = QStringLiteral("XKZ Report Census.rpt");
    census.database = QStringLiteral("LABORATORY");
    census.caption = QStringLiteral("Census Report-ROUTINE Procedures");
    // The caption is captured after any STAT change, so the heading passed first always matches
    // the viewer's caption.
    census.vary = [](LauncherRow& r) {
        // The flag becomes the fifth value as "Y" or "N".
        const bool stat = statFlag();
        if (stat) r.caption = QStringLiteral("Census Report-STAT Procedures");
        // The report prints the viewer's caption as its heading.
        r.parameters = [stat, caption = r.caption] {
            const auto& g = G();
            return QVariantList{caption, g.gstrStartDate, g.gstrEndDate, g.gstrSectionID,
                                stat ? QStringLiteral("Y") : QStringLiteral("N")};
        };
    };
    rows << census;
    return rows;
}

}  // namespace lab::reportlaunchers
