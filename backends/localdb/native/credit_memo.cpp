// The credit memo's server-side check: whether a charge slip carries charges of a visit.
#include "backends/localdb/localdb.h"

namespace {

// 1 when the charge slip holds a charge (not cancelled, not a credit line) of the visit, else 0.
QVariant labCheckRefNum(localdb::LocalConnection& c, const QVariantList& args) {
    const QVariantList key = {args.value(0).toString().trimmed(), args.value(1).toString().trimmed()};
    const platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT 1 FROM Billing.tbBillDailyBill WHERE RefNum = ?1 AND IDNum = ?2 AND Cancelled = 0 "
                       "AND coalesce(BillingFlag, '') <> 'CM' "
                       "UNION ALL SELECT 1 FROM Billing.tbBillOPDailyOut WHERE RefNum = ?1 AND IDNum = ?2 "
                       "AND Cancelled = 0 AND coalesce(BillingFlag, '') <> 'CM' LIMIT 1"),
        key);
    return rs.eof() ? 0 : 1;
}

const bool registered = [] {
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabCheckRefNum"), 2, labCheckRefNum);
    return true;
}();

}  // namespace
