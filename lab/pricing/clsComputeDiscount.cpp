#include "lab/pricing/clsComputeDiscount.h"

#include "lab/pricing/columns.h"
#include "lab/shared/globals.h"
#include "platform/vb.h"

namespace lab {

void clsComputeDiscount::getDiscountType() {
    // When the procedure returns no row, the previous discount type is kept.
    const platform::Recordset rs = db().call(QStringLiteral("Radiology..spRadio_GetDiscountType"), {m_hospNum, m_idNum});
    if (!rs.eof()) m_discountType = rs.text(QStringLiteral("DiscType"));
}

void clsComputeDiscount::getMSSClassification() {
    const platform::Recordset rs = db().query(
        QStringLiteral("SELECT MSSClassification FROM Patient_Data..tbMaster WHERE HospNum = ?"), {vb::Trim(m_hospNum)});
    if (!rs.eof()) m_mssClassification = rs.text(QStringLiteral("MSSClassification"));
}

// Refreshes the type and classification before each lookup, so every price call makes three
// database round trips.
platform::Recordset clsComputeDiscount::discountRow(const QString& item) {
    getDiscountType();
    getMSSClassification();
    return db().call(QStringLiteral("Radiology..spRadio_GetDiscount"),
                     {m_revenueID, item, m_discountType, m_mssClassification});
}

platform::Money clsComputeDiscount::NetAmount(const QString& item) {
    const platform::Recordset rs = discountRow(item);
    if (!rs.eof()) {
        const platform::Money net = columns::money(rs, QStringLiteral("NetAmount"));
        columns::money(rs, QStringLiteral("Price"));  // must read as a number, as the amount does
        // This is assigned only after both reads succeed, so a failing row leaves the previous net
        // amount to be returned.
        m_netAmount = net;
    }
    return m_netAmount;
}

platform::Money clsComputeDiscount::DiscountAmount(const QString& item) {
    const platform::Recordset rs = discountRow(item);
    if (!rs.eof()) {
        const platform::Money discount = columns::money(rs, QStringLiteral("Discount"));
        // As in NetAmount, Price must convert too, and the discount is kept only when both columns
        // read.
        columns::money(rs, QStringLiteral("Price"));
        m_discountAmount = discount;
    }
    return m_discountAmount;
}

platform::Money clsComputeDiscount::ItemPrice(const QString& item) {
    const platform::Recordset rs = discountRow(item);
    // An unknown item answers a zero amount, not a kept value.
    if (rs.eof()) return {};
    return columns::money(rs, QStringLiteral("Price"));
}

QString clsComputeDiscount::DiscountName() {
    getDiscountType();
    // The table is built once, on first use, and shared by every instance.
    static const QHash<QString, QString> names = {
        {QStringLiteral("SM"), QStringLiteral("Senior Citizen")},
        {QStringLiteral("QF"), QStringLiteral("Med.Social Service Discount")},
        {QStringLiteral("GE"), QStringLiteral("Gov`t Employees Discount")},
        {QStringLiteral("GD"), QStringLiteral("Gov`t Employees Dependent Discount")},
        {QStringLiteral("KE"), QStringLiteral("QZFB Employees Discount")},
        {QStringLiteral("KD"), QStringLiteral("QZFB Employees Dependent Discount")},
    };
    // A type missing from the table, or one never read, answers an empty QString.
    return names.value(m_discountType);
}

}  // namespace lab
