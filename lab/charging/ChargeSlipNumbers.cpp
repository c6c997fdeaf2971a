/*
 * Gives out charge-slip numbers of the form C<n>L, from either an employee's own counter row or
 * the shared row of the series for all, and checks before posting whether a user's next number is
 * already used. LoadSetting and SettingIsPerUser decide which series applies. CheckUserChargeSlip
 * only reads the per-user counter, and through the hook it can send the user to the series window
 * until the next number is free. AllocateChargeSlip is the only step that advances a counter. It
 * skips numbers already used and records the number it takes, all in one transaction that it opens
 * itself unless the caller's connection already has one open.
 */
#include "lab/charging/ChargeSlipNumbers.h"

#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <stdexcept>

namespace lab::chargeslip {
namespace {

using platform::Connection;
using platform::DatabaseError;
using platform::Recordset;

// Used by both ReadUserSeries and AllocateChargeSlip with the employee code as its one parameter;
// only the first row returned is ever read.
const QString kUserSeries = QStringLiteral("Select * from Laboratory..tbChargeslip where employeeid = ?");

// The counter as stored; a null counter cannot be advanced.
qint64 counterOf(const Recordset& rs, const QString& series) {
    // A missing row and a null counter are both refused with a DatabaseError that names the series
    // table, so no caller goes on from an undefined counter.
    if (rs.eof() || rs.isNull(QStringLiteral("ChargeSlip")))
        throw DatabaseError(QStringLiteral("The charge-slip series (%1) holds no number. Please enter a new series "
                                           "(Change Charge Slip) and save again.")
                                .arg(series));
    return rs.value(QStringLiteral("ChargeSlip")).toLongLong();
}

}  // namespace

// SlipText(42) gives "C42L"; the number is not padded, so the text grows with the counter.
QString SlipText(qint64 n) { return QStringLiteral("C%1L").arg(n); }

QString LoadSetting() {
    Recordset rs = db().call(QStringLiteral("Sp_LabSetup"), {QStringLiteral("1")});
    // No set-up row gives an empty text, which SettingIsPerUser then refuses.
    if (rs.eof()) return {};
    return rs.text(QStringLiteral("ChargeSlipSetup"));
}

bool SettingIsPerUser(const QString& setting) {
    try {
        // Blank or whitespace-only text is raised here so that it reaches the same message as text
        // that CBool cannot read; any std::exception in this block becomes the runtime_error
        // below.
        if (vb::Trim(setting).isEmpty()) throw std::invalid_argument("empty");
        return vb::CBool(setting);
    } catch (const std::exception&) {
        throw std::runtime_error(
            "The charge-slip set-up (ChargeSlipSetup) is not set. Please ask the administrator to choose "
            "between one series per user and one series for all in the laboratory's settings.");
    }
}

bool ReadUserSeries(const QString& employeeCode, qint64* last) {
    Recordset rs = db().query(kUserSeries, {employeeCode});
    if (rs.eof()) return false;
    // Unlike counterOf, a null counter is read as 0, so the next number shown is 1; last may be
    // null when only the row's existence matters.
    if (last) *last = rs.isNull(QStringLiteral("ChargeSlip")) ? 0 : rs.value(QStringLiteral("ChargeSlip")).toLongLong();
    return true;
}

QString AlreadyTakenMessage(qint64 n) {
    return QStringLiteral("Chargeslip No. : %1 is already taken! Please enter a new series.").arg(n);
}

QString CheckUserChargeSlip(const QString& employeeCode, const SeriesWindowHook& hook) {
    qint64 last = 0;
    // The window is shown with prefill only when the user has no row and a hook is set; the second
    // read picks up whatever that window saved, and a user who still has none gets an empty text.
    if (!ReadUserSeries(employeeCode, &last) && hook.showSeriesWindow) hook.showSeriesWindow(true);
    if (!ReadUserSeries(employeeCode, &last)) return {};
    for (;;) {
        const qint64 next = last + 1;
        // With last 41 this checks "C42L". The check only reads and reserves nothing, so
        // AllocateChargeSlip still skips a number taken between this check and the posting.
        if (!modGlobal::IsChargeSlipUsed(SlipText(next))) return SlipText(next);
        platform::msgBox(AlreadyTakenMessage(next));
        if (hook.showSeriesWindow) hook.showSeriesWindow(false);
        qint64 again = 0;
        // Left without a new series: the posting itself passes over the used number.
        if (!ReadUserSeries(employeeCode, &again) || again == last) return SlipText(next);
        // A new series saved in the window restarts the check from it: a series set to 500 is
        // checked next as C501L.
        last = again;
    }
}

QString AllocateChargeSlip(bool perUser, const QString& employeeCode) {
    return AllocateChargeSlip(db(), perUser, employeeCode);
}

QString AllocateChargeSlip(Connection& c, bool perUser, const QString& employeeCode) {
    // When the caller's connection is already in a transaction, the allocation joins it and the
    // caller's commit or rollback decides whether the counter move and the register row stay.
    const bool own = !c.inTransaction();
    const QString series = perUser ? QStringLiteral("Laboratory..tbChargeslip") : QStringLiteral("Laboratory..tbLabslip");
    if (own) c.beginTrans();
    try {
        qint64 n = 0;
        // The loop ends only when a number is both free in the register and recorded; moved counts
        // only the failed conditional updates of the shared row.
        for (int moved = 0;;) {
            if (perUser) {
                // The increment is done by the database, so the row stays locked until the commit
                // and two workstations cannot read the same counter. Zero rows changed means the
                // employee has no series row.
                const int changed = c.execute(QStringLiteral("UPDATE Laboratory..tbChargeslip SET ChargeSlip = ChargeSlip + 1 "
                                                             "WHERE employeeid = ?"),
                                              {employeeCode});
                if (changed == 0)
                    throw DatabaseError(QStringLiteral("You have no charge-slip series yet. Please enter a new series "
                                                       "(Change Charge Slip) and save again."));
                // Reads back the value just written in the same transaction. A null counter stays
                // null after ChargeSlip + 1 under SQL rules, and counterOf then raises.
                n = counterOf(c.query(kUserSeries, {employeeCode}), series);
            } else {
                // The series for all is the table's first row; the table has no key, so the row is
                // named by what it holds. A workstation that advanced it meanwhile leaves nothing to
                // change here: the row is read again.
                const Recordset first = c.query(QStringLiteral("Select * from Laboratory..tbLabslip "));
                if (first.eof())
                    throw DatabaseError(QStringLiteral("The charge-slip series for all users (Laboratory..tbLabslip) "
                                                       "has no row. Please ask the administrator to start it."));
                const qint64 last = counterOf(first, series);
                // The counter together with RequestNum names the row. A null RequestNum needs IS
                // NULL, because "= NULL" matches no row in SQL.
                const QVariant request = first.value(QStringLiteral("RequestNum"));
                const int changed =
                    request.isNull()
                        ? c.execute(QStringLiteral("UPDATE Laboratory..tbLabslip SET ChargeSlip = ? WHERE ChargeSlip = ? "
                                                   "AND RequestNum IS NULL"),
                                    {last + 1, last})
                        : c.execute(QStringLiteral("UPDATE Laboratory..tbLabslip SET ChargeSlip = ? WHERE ChargeSlip = ? "
                                                   "AND RequestNum = ?"),
                                    {last + 1, last, request});
                if (changed == 0) {
                    // The 101st failed update raises; each failure means another workstation moved
                    // the row between the read and the update.
                    if (++moved > 100)
                        throw DatabaseError(QStringLiteral("The charge-slip series for all users keeps changing under "
                                                           "this workstation. Please save again."));
                    continue;
                }
                n = last + 1;
            }
            // The check and the taking are one step: a number another workstation has taken is in
            // the register from the moment it was taken, before its slip's rows are committed.
            if (!c.call(QStringLiteral("Verifiy_Chargeslip"), {SlipText(n)}).eof()) continue;
            // The employee code is stored for either series, so the register tells who took each
            // number.
            c.execute(QStringLiteral("INSERT INTO Laboratory..tbChargeslipTaken (ChargeSlip, EmployeeID, DateTaken) "
                                     "VALUES (?, ?, getdate())"),
                      {SlipText(n), employeeCode});
            break;
        }
        if (own) c.commitTrans();
        return SlipText(n);
    } catch (...) {
        // Only a transaction that this call began is rolled back; a caller's transaction is left
        // for the caller to end.
        if (own && c.inTransaction()) {
            try {
                c.rollbackTrans();
            } catch (const std::exception&) {
                // The first error is the one to report.
            }
        }
        throw;
    }
}

}  // namespace lab::chargeslip
