// Windows opened behind the rights prompt belong to the user signed in when the prompt was passed.
//
// The prompt is asked when a guarded window opens (User Rights, Module Settings, ...). What it lets
// through is that user's, not the workstation's: when another user unlocks the workstation, those
// windows close without saving, and a save of such a window checks, when it runs, that the right
// was passed for the user signed in at that moment. The grant lives on the window itself, so that it
// goes with the window and a window opened without a prompt holds none.
//
// A report viewer opened behind a right is held the same way: the launcher that checked the right
// (the financial reports' right code 12, or the right letters of its menu item) says so for the
// time of its launch (ReportGate), and the viewer opened meanwhile is granted to the user signed in.
// It closes when another user unlocks, and its print and export check, when they run, that the user
// signed in holds that right.
//
// Nothing of the locked session shows over the lock screen: a box asked while the workstation is
// locked waits for the unlock in the call that asks it (platform::showModalAcrossSessions), and a
// window's message that nobody waits on is kept for the unlock (DeferWhileLocked).
#pragma once

#include "lab/shared/reprintplace.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QWidget;

namespace lab {

struct RightGrant {
    QString deptCode;   // "00" administration, "3" the laboratory
    QString rightCode;  // "7" user rights, "12" the financial reports, ...
    QString title;      // the prompt's title, as the user saw it
    QString holder;     // the employee signed in when the prompt was passed
    QString approver;   // the employee whose password passed it (the holder or a supervisor)
};

// Marks `window` as opened under `grant`, replacing any grant of an earlier opening.
void GrantWindow(QWidget* window, const RightGrant& grant);
// The grant `window` was opened under; an empty holder when none.
RightGrant WindowGrant(const QWidget* window);

// The name of `window` in messages: its caption, or, for a window whose caption is blank, the
// caption of the menu item that opened it (as given by SetMenuCaption).
QString WindowName(const QWidget* window);
void SetMenuCaption(QWidget* window, const QString& caption);

// Whether `window` may save now: it was opened behind its rights prompt for the user signed in at
// this moment. Otherwise the user is told why, nothing is saved, and false is returned.
bool RightHoldsForSave(QWidget* window);

// Closes, without saving and without asking, every window of the program opened under the rights
// of a user other than `employee`, and returns their captions. Their unsaved input is dropped: a
// window shown again starts afresh, as every guarded window does when it opens, and keeps its grant
// until its prompt is passed again, so that a save pressed in it meanwhile is refused.
QStringList CloseWindowsGrantedToOthers(const QString& employee);

// Marks `window` as the program's main window: what every user starts from, the one window that
// stays across another user's unlock.
void MarkMainWindow(QWidget* window);

// Work that was saved and still owes a part of it (a form to print after its save) says so for as
// long as it owes it, by an OwedWork that lives that long: in the handler's frame from the save on,
// or in the window while the window holds it. When another user's unlock ends the session, what
// is owed then is named in his notice as not done (`notDone`: "the refund form of LB690 was not
// printed"), and nothing does it afterwards. It is worded when the unlock takes it, for the user
// who unlocked: he reads the notice, and what it tells him to do must be his to do.
class OwedWork {
public:
    // `notDone` words it for the user signed in when it is called; empty: nothing is owed.
    explicit OwedWork(std::function<QString()> notDone);
    ~OwedWork();
    OwedWork(const OwedWork&) = delete;
    OwedWork& operator=(const OwedWork&) = delete;
    // What is owed has changed (the form is now shown in its viewer, and may have been printed).
    void setNotDone(std::function<QString()> notDone) { m_notDone = std::move(notDone); }
    QString notDone() const { return m_notDone ? m_notDone() : QString(); }

private:
    std::function<QString()> m_notDone;
};

// A print-out that a save owes (the charge slip of a posting, the request form that goes with its
// specimens): owed from the commit until it has been shown, and named so, with where it is printed
// again: "the request form of C1234L was not printed: F7 (Request Form Reprinting) prints it again"
// (for a user whose rights do not open F7: "… a user with the right to reprint request forms can
// print it again"). Once its printing has begun (its viewer up) it may have been printed; once that
// printing has failed before anything of it was shown (its read cancelled or failed), it was not.
class OwedPrintOut {
public:
    // Where a print-out is printed again, as the main window's key panel names the place.
    static ReprintPlace chargeSlipAgain();   // a charge slip or a cash assessment's slip: F8
    static ReprintPlace requestFormAgain();  // a request form: F7
    // Where the print-out whose printing runs now (the innermost one) is printed again: a report
    // viewer opened meanwhile shows that print-out, and says so when its read fails. Empty when no
    // owed print-out is being printed, or nothing else prints it.
    static ReprintPlace placeOfPrinting();
    // `what`: "the request form of C1234L"; `again`: where it is printed again, empty when nothing
    // else prints it.
    OwedPrintOut(const QString& what, const ReprintPlace& again);
    ~OwedPrintOut();
    OwedPrintOut(const OwedPrintOut&) = delete;
    OwedPrintOut& operator=(const OwedPrintOut&) = delete;
    // Its printing begins: from now on it may have been printed.
    void printing();
    // It has been shown: nothing is owed any more.
    void printed();
    // Its printing ended before anything of it was shown (nothing read, a report that could not be
    // opened): it was not printed. Nothing changes once it has been shown.
    void notPrinted();
    // The same, for a printing that ended in `failure` (its read cancelled or failed): also what the
    // user is told of it (modGlobal::ReportFailureText), where it is printed again included.
    QString failed(std::exception_ptr failure);

private:
    // What is owed, worded when it is read.
    std::function<QString()> said(const QString& state) const;
    QString m_what;
    ReprintPlace m_again;
    bool m_printing = false;
    OwedWork m_owed;
};

// What another user's unlock closed of the user before, by name, and what his work still owed.
struct ClosedAtUnlock {
    QStringList granted;   // windows opened behind a right (CloseWindowsGrantedToOthers)
    QStringList leftOpen;  // every other window, dialog, message box, file dialog and prompt open
    QStringList notDone;   // what his saved work still owed (OwedWork), not done
    bool empty() const { return granted.isEmpty() && leftOpen.isEmpty() && notDone.isEmpty(); }
};

// At another user's unlock: ends the session of the user before (platform::endSession) and closes,
// unsaved, everything shown above the main window but the windows in `keep` (the lock screen):
// the windows opened behind his rights, the working windows of the menus, a report's date or
// parameter dialog (as its Cancel does), a message box (Qt's own boxes included, with their Esc
// answer), a file dialog and a prompt with nothing chosen, any other window without its own
// handlers (which could ask to save). The code that waited on any of them does not go on: each
// call that showed one ends, for its caller, as platform::SessionEnded. What was saved before
// stays saved; what his work still owed is named (OwedWork).
//
// Then every window of his lets go of what it held: each window kept for the run (its run slot),
// shown or not, but the main window and `keep`, is taken out of its slot, so that its next opening
// makes it anew, as at its first opening. The old one is deleted once nothing of it runs any more
// (platform::whenNothingShown: the unlock runs in a loop above its own loops and handlers).
ClosedAtUnlock CloseWhatOthersLeftOpen(const QString& employee, const QList<const QWidget*>& keep);

// For the time the notice of what an unlock closed is shown: a later unlock closes it without
// naming it (it is no work of anyone's).
class UnlockNoticeShown {
public:
    explicit UnlockNoticeShown(const QString& notice);
    ~UnlockNoticeShown();
    UnlockNoticeShown(const UnlockNoticeShown&) = delete;
    UnlockNoticeShown& operator=(const UnlockNoticeShown&) = delete;

private:
    QString m_notice;
};

// Before the program ends without its user (its database lost): the same, so that nothing runs on
// when the loops of what was shown return.
void CancelEverythingShown(const QList<const QWidget*>& keep);

// True when the signed-in user holds the financial-reports right now (right code 12, active, in
// Laboratory..tbLabPasswordMain).
bool HoldsFinancialReportsRight();

// For the time of a report launch: the right its launcher checked before it opens the report
// (`financial`: right code 12; `letters`: any one of these right letters). Launches nest; the
// innermost one counts.
class ReportGate {
public:
    ReportGate(bool financial, const QString& letters);
    ~ReportGate();
    ReportGate(const ReportGate&) = delete;
    ReportGate& operator=(const ReportGate&) = delete;

private:
    const ReportGate* m_outer;
    bool m_financial;
    QString m_letters;
    QString m_holder;  // signed in when the launch began
    friend void GrantReportViewer(QWidget* viewer);
    friend bool ReportGateHolds();
};

// Asked as a report opens, after its parameters were asked: whether the innermost launch's right
// (ReportGate) holds now. It does when the launch stands behind no right, or when the user signed
// in now is the one who launched it and holds its right at this moment. Otherwise he is told why,
// under "Security Check", nothing opens, and false is returned.
bool ReportGateHolds();

// For the time a window opened behind the rights prompt is shown: what it opens meanwhile (a report
// viewer) is held under the window's grant, and closes with it when another user unlocks.
class GrantedWindowScope {
public:
    explicit GrantedWindowScope(QWidget* window);
    ~GrantedWindowScope();
    GrantedWindowScope(const GrantedWindowScope&) = delete;
    GrantedWindowScope& operator=(const GrantedWindowScope&) = delete;

private:
    const GrantedWindowScope* m_outer;
    const QWidget* m_window;
    friend void GrantReportViewer(QWidget* viewer);
};

// Grants `viewer`, opened now, to the user signed in when the launch that opens it stands behind a
// right (ReportGate), or else under the grant of the window it is opened from (GrantedWindowScope);
// a viewer opened behind neither is left as it is.
void GrantReportViewer(QWidget* viewer);

// Whether the report `viewer` may be printed or exported (`what`: "printed", "exported") now: it was
// granted to the user signed in, and he holds its right at this moment. Otherwise he is told why,
// under "Security Check", and false is returned. A viewer opened behind no right always may.
bool ViewerRightHolds(QWidget* viewer, const QString& what);

// The lock screen says that it shows (each time, as it is shown); the workstation counts as locked
// while it does.
void WatchLockScreen(QWidget* lockScreen);
bool WorkstationLocked();
// Runs `show` (a message of `window`'s) now; while the workstation is locked, once it is unlocked,
// and then only when `window` is still shown or the user who unlocked is the one signed in now;
// otherwise never.
void DeferWhileLocked(QWidget* window, std::function<void()> show);

}  // namespace lab
