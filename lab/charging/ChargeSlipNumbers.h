// Charge-slip numbers: the text "C" & n & "L". The number n comes from the user's own series
// (Laboratory..tbChargeslip, one row per employee) or from the one series for all
// (Laboratory..tbLabslip), as the laboratory's set-up says (ChargeSlipSetup of "Sp_LabSetup '1'").
//
// Widget-free: the series check names the series window it needs through a hook, so that every
// window that posts (the entry windows, the communication and cash windows) shares one service.
//
// Taking a number is safe between workstations on one database: the counter is advanced inside a
// short transaction of its own (the row stays locked from the update to the commit), a number that
// is already used is passed over, and the number taken is written to the register of numbers taken
// (Laboratory..tbChargeslipTaken) in that same transaction. The check reads the register, so a
// number another user's series has taken is used from that moment on, before its slip's rows are
// committed: two slips never share a number, whichever series each came from. The number is stored
// before the posting's own transaction begins and is never given back.
#pragma once

#include <QString>

#include <functional>

namespace platform {
class Connection;
}

namespace lab::chargeslip {

// "C" & n & "L".
QString SlipText(qint64 n);

// The set-up's ChargeSlipSetup as text ("Sp_LabSetup '1'"); an empty text when the field is null.
QString LoadSetting();
// Reads a setting text as the laboratory reads a Boolean ("True"/"False" or a number). A text that
// reads as neither raises std::runtime_error with a message that says what to do.
bool SettingIsPerUser(const QString& setting);

// The user's last used number of the own series; false when the user has no series.
bool ReadUserSeries(const QString& employeeCode, qint64* last);

// What a window must do when the user's series needs the series window.
struct SeriesWindowHook {
    // Shows the series window modally. `prefill`: write the user's code and name into it first
    // (the user has no series yet).
    std::function<void(bool prefill)> showSeriesWindow;
};

// The check an entry window runs when it opens and before each posting, with the per-user series
// switched on: a user without a series is shown the series window; a user whose next number is
// already used is told so and shown the series window, and the check looks again until the number
// is free or the user leaves the window without changing anything. Returns the next number the
// user's series will take ("C" & n & "L"), or an empty text when the user has no series.
QString CheckUserChargeSlip(const QString& employeeCode, const SeriesWindowHook& hook);

// The message of a used next number n.
QString AlreadyTakenMessage(qint64 n);

// Takes the next number: advances the counter of the user's series (perUser) or of the first row of
// the series for all, past every number already used or taken, and stores it and registers it as
// taken at once, in a transaction of its own. Raises
// platform::DatabaseError when the series has no row ("no series") or the database refuses.
QString AllocateChargeSlip(bool perUser, const QString& employeeCode);
// The same on a given connection (another workstation's, in tests and benchmarks).
QString AllocateChargeSlip(platform::Connection& connection, bool perUser, const QString& employeeCode);

}  // namespace lab::chargeslip
