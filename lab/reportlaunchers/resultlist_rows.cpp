// The laboratory's working lists: requests with and without results, the ward (communication)
// requests by kind, the in-patient requests processed from the stations and the turnaround summary.
#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/shared/globals.h"

namespace lab::reportlaunchers {

namespace {

// The letters the menu items of the two results lists ask (Repor&ts > Laboratory Reports).
const QString kListLetters = QStringLiteral("AEBGJ");

// Returns the start date, end date, company and address, in that order. The report is handed this
// function itself, so G() is read each time the report runs, not when the row is built.
QVariantList datesCompanyAddress() {
    const auto& g = G();
    return {g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress};
}

// Builds one CommRequest.rpt row. The letter follows "|" in the action, so rows built here share
// file, title and caption but differ in action. The report gets the letter first, then start date,
// end date, company and address, with the heading last. The lambda captures letter and heading by
// value, so they outlive this call.
LauncherRow communicationRequests(const QString& letter, const QString& heading) {
    LauncherRow r;
    r.action = QStringLiteral("report:CommRequest.rpt|") + letter;
    r.dialogTitle = QStringLiteral("Communication Requests");
    r.file = QStringLiteral("CommRequest.rpt");
    r.database = QStringLiteral("Laboratory");
    r.parameters = [letter, heading] {
        const auto& g = G();
        return QVariantList{letter, g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress, heading};
    };
    r.caption = QStringLiteral("Laboratory Communication Request");
    return r;
}

}  // namespace

// Builds the rows in this order: the two results lists, the in-patient processed list, five
// communication rows, the turnaround summary, then two communication lists, each of them marked
// reachedByNothing.
QVector<LauncherRow> resultListRows() {
    QVector<LauncherRow> rows;

    LauncherRow finished;
    finished.action = QStringLiteral("report:FinishedResults.RPT");
    finished.dialogTitle = QStringLiteral("List of Requests With Results");
    finished.file = QStringLiteral("FinishedResults.RPT");
    finished.database = QStringLiteral("Laboratory");
    // The function is assigned, not its result, so the parameters are gathered at run time.
    finished.parameters = datesCompanyAddress;
    finished.caption = QStringLiteral("List of Requests With Results");
    finished.letters = kListLetters;
    rows << finished;

    LauncherRow pending;
    pending.action = QStringLiteral("report:PendingResults.RPT");
    pending.dialogTitle = QStringLiteral("List of Requests Without Results");
    pending.file = QStringLiteral("PendingResults.RPT");
    pending.database = QStringLiteral("Laboratory");
    // Holds the same four values as datesCompanyAddress, but in company, address, start, end
    // order. Swapping in the shared builder would change the parameter order this report receives.
    pending.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrCompany, g.gstrAddress, g.gstrStartDate, g.gstrEndDate};
    };
    pending.caption = QStringLiteral("List of Requests Without Results");
    pending.letters = kListLetters;
    rows << pending;

    // Unlike the two lists above, this row has no letters set.
    LauncherRow processed;
    processed.action = QStringLiteral("report:LabReport_InpatientProcessedRequests.rpt");
    processed.dialogTitle = QStringLiteral("Inpatient Processed Requests");
    processed.file = QStringLiteral("LabReport_InpatientProcessedRequests.rpt");
    processed.database = QStringLiteral("Laboratory");
    processed.parameters = datesCompanyAddress;
    processed.caption = QStringLiteral("List of Processed Requests From Stations");
    rows << processed;

    // Example: the "S" row has the action "report:CommRequest.rpt|S" and the parameters "S", start
    // date, end date, company, address and "STAT Requests".
    rows << communicationRequests(QStringLiteral("U"), QStringLiteral("Pending Requests"))
         << communicationRequests(QStringLiteral("A"), QStringLiteral("Communication Requests"))
         << communicationRequests(QStringLiteral("P"), QStringLiteral("Processed Requests"))
         << communicationRequests(QStringLiteral("S"), QStringLiteral("STAT Requests"))
         << communicationRequests(QStringLiteral("R"), QStringLiteral("ROUTINE Requests"));

    LauncherRow summary;
    summary.action = QStringLiteral("report:LabReport_TurnAroundTimeSummary.RPT");
    summary.dialogTitle = QStringLiteral("Turnaround Time (Summary)");
    summary.file = QStringLiteral("LabReport_TurnAroundTimeSummary.RPT");
    summary.database = QStringLiteral("LABORATORY");
    // Six parameters: section id, start date, end date, the literal "0", company and address. The
    // subreports get only the first four of these.
    summary.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrSectionID, g.gstrStartDate, g.gstrEndDate, QStringLiteral("0"), g.gstrCompany,
                            g.gstrAddress};
    };
    // Both subreports share this one lambda, so the Out and IN subreports always receive identical
    // parameters.
    const auto subParameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrSectionID, g.gstrStartDate, g.gstrEndDate, QStringLiteral("0")};
    };
    summary.subreports = {{QStringLiteral("SubReport_TurnAroundTimeOut.rpt"), subParameters},
                          {QStringLiteral("SubReport_TurnAroundTimeIN.rpt"), subParameters}};
    summary.caption = QStringLiteral("Quality Control: Turnaround-Time for Laboratory Procedures (Summary)");
    rows << summary;

    LauncherRow commPending;
    commPending.action = QStringLiteral("report:LabReport_CommunicationPendingRequests.RPT");
    // Shows no dialog, and the report gets only the address as a parameter.
    commPending.dialog = modGlobal::ReportDialog::None;
    commPending.file = QStringLiteral("LabReport_CommunicationPendingRequests.RPT");
    commPending.database = QStringLiteral("Laboratory");
    commPending.parameters = [] { return QVariantList{G().gstrAddress}; };
    commPending.caption = QStringLiteral("List of Pending Requests");
    commPending.reachedByNothing = true;
    rows << commPending;

    // Named after its own report, not after the pending list it was copied from.
    LauncherRow commProcessed;
    commProcessed.action = QStringLiteral("report:LabReport_CommunicationProcessedRequests.RPT");
    commProcessed.dialogTitle = QStringLiteral("Processed Requests");
    commProcessed.file = QStringLiteral("LabReport_CommunicationProcessedRequests.RPT");
    commProcessed.database = QStringLiteral("Laboratory");
    // Gets the dates and address but no company, unlike the pending list above, which gets the
    // address alone.
    commProcessed.parameters = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrAddress};
    };
    commProcessed.caption = QStringLiteral("List of Processed Requests");
    commProcessed.reachedByNothing = true;
    rows << commProcessed;
    return rows;
}

}  // namespace lab::reportlaunchers
