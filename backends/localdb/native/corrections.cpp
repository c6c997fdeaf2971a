// Server-side logic of the corrections of charged requests that a single statement cannot hold.
#include "backends/localdb/localdb.h"
#include "backends/localdb/registry.h"

namespace {

// "Y" when the charges of an admission whose bill is already closed may still be taken back (after
// a supervisor's approval): billing keeps a bill closed today open to adjustments until the day
// ends. "N" for any other visit, and for an unknown one.
QVariant labCanCancelBilled(localdb::LocalConnection& c, const QVariantList& args) {
    const platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = ?1 AND BillingDate IS NOT NULL "
                       "AND date(BillingDate) = date(getdate())"),
        {args.value(0).toString().trimmed()});
    return QString::fromLatin1(rs.eof() ? "N" : "Y");
}

const bool registered = [] {
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabCanCancelBilled"), 1, labCanCancelBilled);
    return true;
}();

}  // namespace
