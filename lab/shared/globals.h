// The state of the running program that more than one window needs: the signed-in user and the
// shared connection, the outside components, the hospital information, the workstation switches,
// the answers of the report parameter dialogs and a few hand-overs between windows.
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
#include "platform/record.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {
class Report;
class ReportEngine;
}

namespace lab {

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

    // Workstation switches and auto-lock settings.
    bool gblnAgentOn = false, gblnNotifyRequest = false, gblnNotifyCashCom = false;
    bool gblnIPDRequest = false, gblnOPDRequest = false, gblnCashAssessment = false;
    bool gblnAutoLock = false;
    QString gstrAutoLockTime;

    // Pricing switches.
    bool gblnHoliday = false, gblnStatOnSurcharge = false, gblnSurchargeApplied = false;
    QString gstrExStat, gstrExBeyond, gstrExER, gstrExHoliday;

    // Report parameter answers.
    QString gstrStartDate, gstrEndDate, gstrReportYear, gstrDivision, gstrSemester;
    QString gstrSectionID, gstrSectionName, gstrGridSection;
    QString gstrDailyReportTitle, gstrDailyReportOption;
    const QString gstrBlankParam;  // never assigned: always empty

    // Hand-overs between windows.
    bool gblnCancelRequest = false;
    bool gblnDisplayForLedger = false, gblnDisplaySelected = false, gblnDisplayEventsOn = false;
    bool gblnCashSearch = false;
    bool gblnSearchFound = false;
    platform::Record gvarSearchRecord;
    QString gstrBarcode, gstrRefNumResult, gstrCytologyControlNum, gstrHistopathRequestNum;
    long glngLabCodeListType = 0;
    // The code-list browser of the reference build files knows the same variable by this name.
    long& glngLabCodeType = glngLabCodeListType;

    // The result of the format-code look-up, opened, read and released by it alone.
    platform::Recordset grstMain;
};

Globals& G();
// Puts every variable back to its start value and runs the resets registered by other folders.
void resetGlobals();
void onGlobalsReset(std::function<void()> reset);

// The slot of the one object of type T that lives for the whole run (a window, a dialog): empty
// until its owner fills it; a reset of the shared state deletes the object and empties the slot.
template <class T>
T*& runSlot() {
    static T* object = nullptr;
    static const bool registered = [] {
        onGlobalsReset([] {
            delete object;
            object = nullptr;
        });
        return true;
    }();
    (void)registered;
    return object;
}

// The shared connection; raises DatabaseError "Not connected to the database." when there is none.
platform::Connection& db();
// The signed-in user; raises std::runtime_error when no user is signed in.
platform::CurrentUser& currentUser();

}  // namespace lab
