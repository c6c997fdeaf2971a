// Report opening and output, and the launch sequence every report launcher follows.
//
// There is one current report at a time, the shared slot `gobjReport` (lab::G()). Opening a report
// fills it; printing it directly or closing its preview empties it. A report that cannot be opened,
// prepared, laid out or printed is released at once and the user is told why, so that a later
// launcher never shows or prints a report left over from an earlier one.
//
// The report engine runs the report's data commands on the program's own connection, or on one it
// opens from that one for what it reads apart from the window: no log-on values are handed to it.
// What a print-out reads and prints without a viewer (ReadCurrentReport, a direct print) runs apart:
// the program answers meanwhile, and a window with a Cancel says so once it takes a moment.
#pragma once

#include "platform/dialogs.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace modGlobal {

// The folder the reports are read from: "Reports" under the program's folder (a folder of that name
// in any case; "Reports" when there is none yet).
QString ReportsFolder();

// The file name part of a report path: the text after its last "\" (or "/").
QString ReportFileName(const QString& reportPath);

// Opens the report named by the file-name part of `reportPath` from the reports folder, gives it the
// hospital's name, points it at `database` and gives its parameter fields, in the report's order,
// the values of `params` (fields beyond the list receive nothing, values beyond the fields are
// ignored); then writes "OPENED REPORT <file name>" to the audit trail. It becomes the current
// report. Traps its own errors: a missing file shows "<path>" is missing or has been deleted.",
// any other failure its description; in both cases no report is current afterwards and the result
// is false.
bool OpenCrystalReport(const QString& reportPath, const QString& database, const QVariantList& params);

// Prepares the sub-report `name` of the current report the same way (hospital name, database,
// parameters). No audit line. Raises platform::ReportError (no current report, no such sub-report,
// an unknown database name) for its caller to handle.
void OpenCrystalSubreport(const QString& name, const QString& database, const QVariantList& params);

// With `directPrint`, prints the current report on the default printer without any dialog and
// releases it; otherwise previews it in a new report viewer window with `caption`, the group tree
// shown as `showGroupTree` says, modally, and returns when the window closes (the window releases
// the report). A viewer opened within a launch behind a right (lab::ReportGate) belongs to the user
// signed in. Traps its own errors: a report that cannot be laid out or printed is released and its
// failure shown. With no current report it does nothing (the failure to open it was shown already).
// True when the report was printed or previewed.
bool ShowCrystalReport(bool showGroupTree, const QString& caption, bool directPrint);

// Reads the first page of the current report now, before it is shown, so that a print-out whose
// data cannot be read fails while its caller can still say that the save stands; on a failure (a
// Cancel: ReportCancelled) the report is let go and the failure raised. With no current report it
// does nothing.
void ReadCurrentReport();

// ---- Work running apart ---------------------------------------------------------------------

// Input held while the user waits on a report, with a Cancel in `cancelHere` that can always be
// reached: `cancelHere` and what it holds take input as usual (a click there that none of them
// takes goes no further, and is not refused either). Every key, click or close the hold refuses is
// refused visibly: it beeps once and `refused` is told (the holder shows its Cancel and says to
// wait), so that no key is silently lost. Shift, Alt and the like alone are no key typed: the key
// pressed with them is refused. What the hold reaches is its Reach:
//
// WorkApart: a report read, printed or exported apart from the window's thread (Report::runApart: a
// print-out's read, a direct print, a viewer's print or export). The program's windows repaint and
// its timers run, but the work's caller waits for it in the middle of its handler. So, for as long
// as the hold lives:
// - input to the windows that were on screen when the work began, and to the rest of the window of
//   `cancelHere`, is refused: a second Save is not taken. Nothing is made modal for the work, since
//   Qt drops input to a window blocked by a modal one before anything of the program sees it; for
//   the same reason the window of `cancelHere` must be one that no modal window blocks: the
//   innermost window shown modally (a viewer), or a transient window of it (the window a print-out's
//   read shows, whatever window of the menus, window opened from one, or message began it);
// - their close is refused the same way: a window never closes in the middle of its save. The close
//   of the window of `cancelHere` is let through: closing a viewer stops its work (its close stops
//   what it runs). So is the window system's close request (the close box) for a window that a
//   modal one blocks, which Qt drops before any event of the program: on X it is seen as the
//   WM_DELETE_WINDOW message it comes as, and refused aloud like the rest;
// - the window of `cancelHere` has the keyboard while it is shown: it takes it when it shows, and
//   takes it back whenever one of the windows held takes it (a click on one, which a window system
//   without a window manager answers with the keyboard), so that the Cancel's access key (Alt+C)
//   always reaches it. A window shown without a window manager is given no keyboard by itself;
// - a window opened while the work runs (a message a timer shows) takes its input (and keeps the
//   keyboard) as usual: it is never stranded under the work, which cannot end while that window is up;
// - the idle lock waits (WorkRunningApart), since the user's input is not seen as activity meanwhile.
//
// KeysAhead: a window waiting on a read the user asked for (a viewer's first page), where the keys
// the user typed ahead for the window he left (the next patient's name, a Tab and a Space, an Esc)
// would press its buttons. Every key for the window of `cancelHere` is refused, but its shortcuts in
// `cancelHere` (its Cancel's access key, Alt+C); every click is taken, since a click is no key typed
// ahead. It holds for as long as `holds` says so, ending by itself at the first event after that,
// when `ended` is told. It is no work apart: the idle lock does not wait for it.
class InputHold : public QObject {
public:
    enum class Reach { WorkApart, KeysAhead };
    InputHold(Reach reach, QWidget* cancelHere, std::function<void()> refused, std::function<bool()> holds = {},
              std::function<void()> ended = {});
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
    // Refuses aloud, as the hold refuses what it holds, what its holder refuses itself (a click the
    // hold takes): a beep, and `refused` told.
    void refuse();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held(QObject* watched, bool evenThere = false) const;
    // Whether `window` is one of those held (not the Cancel's, which is held at its widgets).
    bool heldWindow(const QWindow* window) const;
    // A close request of the window system for `window`: refused, and true, when the hold refuses it.
    bool refuseCloseRequest(QWindow* window);
    bool inCancelsPart(const QWidget* widget) const;
    // A click that reaches `watched` on its way up from a widget of `cancelHere` that did not take it.
    bool passedOnFromCancelsPart(QObject* watched, QEvent* event) const;
    // The keyboard is on `now`: it goes to the Cancel's window, when that is shown and `now` is held.
    void keepKeyboard(QWindow* now);
    void end();

    Reach m_reach;
    QPointer<QWidget> m_open;
    std::function<void()> m_refused;
    std::function<bool()> m_holds;
    std::function<void()> m_ended;
    bool m_on = true;
    bool m_showing = false;  // the Cancel's window shows, not on screen yet
    QVector<QPointer<QWidget>> m_onScreen;  // WorkApart: the windows shown when the work began
    std::unique_ptr<platform::CloseRequestWatch> m_closeRequests;
};

// Whether work runs apart now (a hold of work apart lives).
bool WorkRunningApart();

// The workstation's beep at each key or click a hold refuses (QApplication::beep when none is set).
// Returns the one set before; tests count the refusals with it.
std::function<void()> SetRefusalBeep(std::function<void()> beep);

// ---- The launch sequence ---------------------------------------------------------------------

// The parameter dialog a report asks its values with.
enum class ReportDialog {
    DateRange,              // frmDateEntry as it loads: start and end date
    DateRangeWithDivision,  // the division list shown beside the dates (not stored)
    YearAndDivision,        // the year frame: year and division
    YearOnly,               // the year frame without the division list
    YearAndSemester,        // the year frame with the semester list instead of the division
    DoctorDate,             // frmDoctorDate: a doctor and a date range
    Own,                    // a window of the launcher's own (`ownDialog`)
    None,                   // no dialog at all (and no cancel test)
};

struct ReportSubreportLaunch {
    QString name;
    std::function<QVariantList()> parameters;  // built after the dialog closed
};

// One report launcher's row: the values the launch sequence needs.
struct ReportLaunch {
    ReportDialog dialog = ReportDialog::DateRange;
    QString dialogTitle;               // lblTitle of the dialog
    std::function<void()> ownDialog;   // ReportDialog::Own: shows the window; "CANCEL" in gstrStartDate stops
    QString fileName;                  // "LRA_Logbook_In.RPT"
    QString database;                  // "Laboratory", "BILLING" ...
    std::function<QVariantList()> parameters;  // built after the dialog closed, from the shared values
    QVector<ReportSubreportLaunch> subreports;
    bool groupTree = false;
    QString caption;                   // the viewer's caption
    bool directPrint = false;
};

// A launcher gives its row and nothing else, for example:
//     modGlobal::ReportLaunch l;
//     l.dialogTitle = "Inpatient LRA Logbook";
//     l.fileName = "LRA_Logbook_In.RPT";
//     l.database = "Laboratory";
//     l.parameters = [] { auto& g = lab::G(); return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrAddress}; };
//     l.caption = "Inpatient LRA Logbook";
//     modGlobal::LaunchReport(l);
// The launch sequence: the dialog (with its title and mode), the "CANCEL" test, the parameter list,
// OpenCrystalReport with the program's folder, "\" and the file name, each sub-report, then
// ShowCrystalReport. Traps every error and shows its description. True when the report was shown
// or printed; false when the user cancelled or something failed (and was reported).
bool LaunchReport(const ReportLaunch& launch);

}  // namespace modGlobal
