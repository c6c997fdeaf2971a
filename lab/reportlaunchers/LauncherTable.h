// The report launchers of the main window as one table: each row is what the launch sequence needs
// for one menu item or dispatcher entry (dialog and title, report file, database, parameters in
// order, sub-reports, viewer caption, group tree), keyed by the shell action the item runs
// ("report:" and the file, with "|" and the item's argument where several items share one file).
// Rows live in topic files (one per family of reports); a few rows carry steps of their own before
// the dialog (a section choice, a question) and after the launch.
#pragma once

#include "lab/shared/reportout.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

namespace lab::reportlaunchers {

struct LauncherRow {
    QString action;  // "report:LRA_Logbook_In.RPT", "report:CommRequest.rpt|U"
    modGlobal::ReportDialog dialog = modGlobal::ReportDialog::DateRange;
    QString dialogTitle;
    std::function<void()> ownDialog;  // ReportDialog::Own
    QString file;
    QString database;
    std::function<QVariantList()> parameters;  // built after the dialog closed, from the shared values
    QVector<modGlobal::ReportSubreportLaunch> subreports;
    QString caption;
    bool groupTree = false;
    // Under "Financial Reports": the launcher itself checks the financial-reports right (right code
    // 12, active) for the user signed in when it runs, whatever reached it.
    bool financial = false;
    // The right letters its menu item asks (any one of them), where the item names its own; empty:
    // those of the dispatcher entry that opens the same report file, if any.
    QString letters;
    // Values read when the launcher runs (the STAT flag of the main window): adjusts a copy of the row.
    std::function<void(LauncherRow&)> vary;
    // Steps of its own before the dialog; false opens nothing.
    std::function<bool()> before;
    // Runs after the launch whatever happened (also after a cancel or a refused `before`).
    std::function<void()> after;
    // No menu item, key or entry runs it: kept in the table (its report is there and tested) but not
    // registered as a shell action.
    bool reachedByNothing = false;
};

// Every row of every topic file, in the table's order.
const QVector<LauncherRow>& launcherRows();
// The row of a shell action, or nullptr.
const LauncherRow* findRow(const QString& action);

// The launch: the right (financial rows), `vary`, `before`, the launch sequence, `after`. Traps its
// own errors. True when the report was shown. The viewer it opens belongs to the user signed in when
// the report stands behind a right (the financial reports', or right letters): see ReportGate.
bool runRow(const LauncherRow& row);
// The right letters that stand behind a row (its own, else its dispatcher entry's), or empty text.
QString rowLetters(const LauncherRow& row);

// Registers every row, and the launchers that are no row (the sample report), into the shell's actions.
void registerLaunchers();

// Dates as the launchers hand them: the stored dialog text as two-digit month and day and a
// four-digit year ("12/05/2026").
QString mmddyyyy(const QString& storedDate);

// ---- topic files: each gives its rows
QVector<LauncherRow> lraRows();        // LRA logbooks, turnaround time and census
QVector<LauncherRow> resultListRows(); // request and result lists, nursing requests, turnaround summary
QVector<LauncherRow> catalogueRows();  // exam catalogue listings
QVector<LauncherRow> logbookRows();    // section logbooks, laboratory logbook, PhilHealth, electrolytes
QVector<LauncherRow> statisticalRows();// daily, statistical, monthly, send-outs and audit reports

// The sample report of the hidden "Laboratory Report" menu (action "ShowSampleReport").
void ShowSampleReport();

}  // namespace lab::reportlaunchers
