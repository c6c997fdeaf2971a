// The state of the running program that more than one subsystem needs: the signed-in user and the
// shared connection, the outside components, the hospital information, the workstation switches,
// the answers of the report parameter dialogs and a few hand-overs between windows. A value that
// one folder alone reads lives in that folder (a mark-up engine keeps its own options); a field
// comes here when a second subsystem reads it.
//
// One instance for the whole run (`lab::G()`), touched only on the user-interface thread. Texts
// start empty, Booleans false, numbers zero, object slots empty. Tests call `lab::resetGlobals()`.
//
// The application-wide record objects of later subsystems (the exam record, the date rules, the
// patient look-ups, the request header ...) live beside their classes in their own folders, each
// created on first use; they register a reset with `lab::onGlobalsReset` so that one reset clears all.
#pragma once

#include "platform/components.h"
#include "platform/database.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

namespace platform {
class Report;
class ReportEngine;
}

namespace modGlobal {
void DropPressesOfClosedWindows();  // modGlobal.h
}

namespace lab {

void WatchButtonPresses();  // leaverule.h

struct Globals {
    // Current user and outside components.
    std::shared_ptr<platform::CurrentUser> gobjCurrentUser;
    std::shared_ptr<platform::Connection> gcnnMain;
    std::shared_ptr<platform::CodeSearch> gobjCodeSearch;
    std::shared_ptr<platform::LabCodeSearch> gobjLabSearch;
    std::shared_ptr<platform::RightsPrompt> gobjRights;
    std::shared_ptr<platform::AdmissionSearch> gobjPatientSearch;  // created at start-up, not initialised
    std::shared_ptr<platform::SuppliesList> gobjListDrugs;
    std::shared_ptr<platform::SupplyRecord> gobjDrug;
    std::shared_ptr<platform::ComponentFactory> components;  // creates the components by role
    std::shared_ptr<platform::ReportEngine> reportEngine;     // opens report definitions
    std::shared_ptr<platform::Report> gobjReport;             // the report opened last, or empty

    // Hospital information (first row of Patient_Data..tbHospitalInfo, read at start-up).
    QString gstrCompany, gstrAddress, gstrTitle, gstrTinNo, gstrMtsServerName, gstrClientName;
    QString gstrAllowWalkInEntry;

    // The user and the workstation.
    QString gstrWindowsUser, gstrDeptCode, gstrUserStation, gstrUserSectionID;
    bool gblnAllowWalkIn = false, gblnClerk = false, gblnCanVerify = false;

    // Pricing switches.
    bool gblnHoliday = false, gblnStatOnSurcharge = false, gblnSurchargeApplied = false;

    // Report parameter answers.
    QString gstrStartDate, gstrEndDate, gstrReportYear, gstrDivision, gstrSemester;
    QString gstrSectionID, gstrGridSection;
    // The section logbooks' section name; the daily transactions window's patient option and heading.
    QString gstrSectionName, gstrDailyReportOption, gstrDailyReportTitle;

    // Hand-overs between windows.
    bool gblnCancelRequest = false;
    bool gblnDisplayForLedger = false;
    bool gblnSearchFound = false;
    // The patient windows: a row was chosen in the displayer or a walk-in registered (read by the
    // out-patient entry), the displayer reacts to its search box, a cash assessment runs its
    // registered-visit look-up.
    bool gblnDisplaySelected = false, gblnDisplayEventsOn = false, gblnCashSearch = false;
    QString gstrRefNumResult;

    // The result of the format-code look-up, opened, read and released by it alone.
    platform::Recordset grstMain;
};

Globals& G();
// Puts every variable back to its start value and runs the resets registered by other folders.
void resetGlobals();
void onGlobalsReset(std::function<void()> reset);

// The slot of the one object of type T that lives for the whole run (a record, a window, a
// dialog): empty until its owner fills it; a reset of the shared state deletes the object and
// empties the slot. A window's slot is a QPointer, so that it empties itself when Qt deletes the
// window some other way. Another user's unlock empties the slots of the windows of the user before
// (takeRunObjects), so that each opens afresh for him.
template <class T>
using RunSlot = std::conditional_t<std::is_base_of_v<QObject, T>, QPointer<T>, T*>;

namespace detail {
// Makes the run slot of an object of Qt's (a window, a dialog) known to takeRunObjects: `held`
// gives what it holds, `empty` empties it.
void addObjectSlot(QObject* (*held)(), void (*empty)());
}  // namespace detail

template <class T>
RunSlot<T>& runSlot() {
    static RunSlot<T> object = nullptr;
    static const bool registered = [] {
        onGlobalsReset([] {
            delete static_cast<T*>(object);
            object = nullptr;
        });
        if constexpr (std::is_base_of_v<QObject, T>)
            detail::addObjectSlot([]() -> QObject* { return object.data(); }, [] { object = nullptr; });
        return true;
    }();
    (void)registered;
    return object;
}

// Empties the run slot of every object of Qt's (a window, a dialog) for which `letGo` answers
// true, and returns those objects, not deleted: the caller deletes them once nothing of them runs
// any more. The next use of such a slot makes a new object, as at its first use.
QList<QObject*> takeRunObjects(const std::function<bool(QObject*)>& letGo);

// The one window (or dialog) of class W for the run, created by `create` on first use and kept in
// its run slot. Every window that lives for the run is made this way, through the window's own
// `instance()` when its constructor is private, so that one reset clears them all.
template <class W, class Create>
W& runWindow(Create create) {
    auto& slot = runSlot<W>();
    if (!slot) {
        // A press given to a window acts there or nowhere once the window closes, and a button's
        // access key acts before what was typed after it.
        modGlobal::DropPressesOfClosedWindows();
        WatchButtonPresses();
        slot = create();
    }
    return *slot;
}
template <class W>
W& runWindow() {
    return runWindow<W>([] { return new W(); });
}
// Whether the window of class W has been made and not deleted since.
template <class W>
bool windowExists() {
    return bool(runSlot<W>());
}
// Deletes the window of class W now (the next use makes a new one).
template <class W>
void releaseWindow() {
    auto& slot = runSlot<W>();
    delete static_cast<W*>(slot);
    slot = nullptr;
}

// The shared connection; raises DatabaseError "Not connected to the database." when there is none.
platform::Connection& db();
// The signed-in user; raises std::runtime_error when no user is signed in.
platform::CurrentUser& currentUser();

}  // namespace lab
