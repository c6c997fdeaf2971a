// The application shell's own services: the rule of one running instance, the end of the program,
// the log-in through the current-user component, the rights dialog, the workstation switches, the
// auto-lock settings and the registry of windows that the main window opens.
#pragma once

#include "lab/shared/globals.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

namespace shell {

// ---- Program and instance -------------------------------------------------------------------------

// The lock that keeps one running instance per user; none installed: every start may run.
void setInstanceLock(std::shared_ptr<platform::InstanceLock> lock);
platform::InstanceLock* instanceLock();

// Ends the program (the default quits the application's event loop); tests install a recorder.
void setProgramEnd(std::function<void()> end);
void EndProgram();

// ---- Log-in and rights ----------------------------------------------------------------------------

// Creates the current-user component anew, gives it the laboratory's department code "3" (and
// `parent` as its parent window when given) and shows its log-in. Returns the component when a user
// signed in, else nullptr; the caller makes it gobjCurrentUser and its connection the shared one.
std::shared_ptr<platform::CurrentUser> LogInCurrentUser(QWidget* parent);

// The rights dialog: department code, right code and title, in that order, then the prompt. True
// only when the prompt was passed. No rights dialog (not created) counts as refused. A prompt that
// could not check the password (the database refused its log-on until the program is started
// again) raises that error: the action that asked stops and says why, and nobody is told "Access
// denied!" for a right password.
bool AskRights(const QString& deptCode, const QString& rightCode, const QString& title);
// "Access denied!" titled "Security Check", critical icon.
void ShowAccessDenied();
// AskRights; refused, "Access denied!" titled "Unauthorized user" with the information icon, or,
// with `exclamation`, untitled with the exclamation icon.
bool AskRightsOrRefuse(const QString& deptCode, const QString& rightCode, const QString& title, bool exclamation = false);

// The station codes that mean the whole laboratory: "3" and "ALL". Any other value binds the user
// to the sections of that station.
bool IsWholeLaboratoryStation(const QString& station);

// ---- Workstation switches and auto-lock -------------------------------------------------------------

inline constexpr const char* kSettingsApp = "LABORATORY";
inline constexpr const char* kSettingsSection = "Settings";

// The workstation switches and auto-lock settings, which only the shell reads: filled by the three
// readers below, put back to their start values with the shared state (lab::resetGlobals).
struct WorkstationSettings {
    bool gblnAgentOn = false, gblnNotifyRequest = false, gblnNotifyCashCom = false;
    bool gblnIPDRequest = false, gblnOPDRequest = false, gblnCashAssessment = false;
    bool gblnAutoLock = false;
    QString gstrAutoLockTime;
};
WorkstationSettings& workstation();

// `Agent`, `NotifyRequest`, `NotifyCashCom`: on when the text converts to the number 1 (so "01" is
// on); `IPDRequest`, `OPDRequest`, `CashAssessment`: on when the text is exactly "1".
bool SwitchConvertsToOne(const QString& text);
// Reads the three notice switches (Agent 0, NotifyCashCom 0, NotifyRequest 1 by default).
void ReadNoticeSwitches();
// Reads the three entry switches (each "1" by default).
void ReadEntrySwitches();

// gblnAutoLock and gstrAutoLockTime from LABORATORY..TBLABSETUP; off and "0" without a row or on
// any error.
void LoadAutoLockSettings();

// The idle-time object of the main window.
class ElapseTimer {
public:
    // The time from `tmrStartTime` to the server's current time in display mode 1 (seconds within
    // the minute), 2 (whole minutes; exactly 60 gives "00"), 3 (whole hours) or 4 (a readable
    // duration); empty text when the start is no date or the mode is unknown.
    QString Elapsed(const QVariant& tmrStartTime, long timeDisPlay) const;
    // The same computation for a known number of seconds (no server asked).
    static QString Format(qint64 seconds, long timeDisPlay);
};

// ---- The windows and actions that the main window opens ---------------------------------------------

// The main window opens the windows of the subsystems built on the shell without knowing their
// classes: the composition root registers each one, one line per window, by its class,
//     shell::registerWindow<frmInpatientRequestEntry>();
// under the class's own name without its namespace ("frmInpatientRequestEntry"), the name the
// entry table and the menus use. Its one instance for the run is the class's own `instance()` when
// it has one, else the window's run slot (lab::runWindow). A window that is not registered yet is
// offered as unavailable, and opening it says so.
using WindowFactory = std::function<QWidget*()>;
// The name a window class is registered and opened under.
QString windowName(const QMetaObject& meta);

template <class W>
void registerWindow();
bool isWindowAvailable(const QString& className);
// The window's one instance; nullptr when its class is not registered.
QWidget* windowInstance(const QString& className);
QStringList registeredWindows();
void clearWindowRegistry();

// Registers a factory under a name of its own: for test doubles that stand in for the windows of
// other folders. The program registers its windows by class (above). A name registered already
// raises std::logic_error, for windows and actions alike.
void registerWindowFactory(const QString& className, WindowFactory factory);

template <class W>
void registerWindow() {
    static_assert(QtPrivate::HasQ_OBJECT_Macro<W>::Value, "a registered window declares Q_OBJECT: its name is its class name");
    registerWindowFactory(windowName(W::staticMetaObject), [] {
        if constexpr (requires { W::instance(); }) return static_cast<QWidget*>(&W::instance());
        else return static_cast<QWidget*>(&lab::runWindow<W>());
    });
}

// Named actions of the main window (the report launchers, keyed by "report:" and the report's file
// name, with "|" and the argument where menu items give one launcher of a file different arguments,
// as "report:CommRequest.rpt|U"; and the launchers of the request lists). Unregistered names are
// unavailable.
using Action = std::function<void()>;
void registerAction(const QString& name, Action action);
bool isActionAvailable(const QString& name);
// Runs the action; false when it is not registered.
bool runAction(const QString& name);
QStringList registeredActions();
void clearActionRegistry();

// The message of an entry whose window or launcher is not part of the program yet.
QString NotAvailableText();
// Says so: "Not available yet: <what>." with the information icon ("Not available yet." when
// `what` is empty).
void ShowNotAvailable(const QString& what);

// Sets a declared property of a window; a window that does not declare it raises std::logic_error
// (a dynamic property would be ignored by the window and hide the mistake).
void setWindowProperty(QWidget* window, const char* name, const QVariant& value);

}  // namespace shell
