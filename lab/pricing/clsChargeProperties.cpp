/*
 * Reads one charged item of a posted slip. All four columns are read into locals before any member
 * is set, so a failed conversion leaves the previous item intact.
 */
#include "lab/pricing/clsChargeProperties.h"

#include "lab/pricing/columns.h"
#include "lab/shared/globals.h"

namespace lab {

bool clsChargeProperties::GetDetailsProp(const QString& CSNum, const QString& ItemID) {
    const platform::Recordset rs = db().call(QStringLiteral("Lab_Cancel_GetCharges_PerItem"), {CSNum, ItemID});
    if (rs.eof()) return false;
    const qint16 quantity = columns::smallInteger(rs, QStringLiteral("Quantity"));
    const QString examName = columns::text(rs, QStringLiteral("Examination"));
    const platform::Money amount = columns::money(rs, QStringLiteral("Amount"));
    const QString revenueID = columns::text(rs, QStringLiteral("RevenueID"));
    m_quantity = quantity;
    m_examName = examName;
    m_amount = amount;
    m_revenueID = revenueID;
    return true;
}

}  // namespace lab
