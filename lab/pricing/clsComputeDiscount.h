// The discount a patient's visit is entitled to and the discounted price of one item, as the
// discount procedures of the Radiology database compute them, and the discount type in words.
#pragma once

#include "platform/database.h"
#include "platform/money.h"

#include <QString>

#include <memory>

namespace lab {

class clsComputeDiscount {
public:
    // Kept for the caller; every query runs on the shared connection.
    void setConnection(std::shared_ptr<platform::Connection> connection) { m_connection = std::move(connection); }
    void setHospNum(const QString& v) { m_hospNum = v; }
    void setIdNum(const QString& v) { m_idNum = v; }
    void setRevenueID(const QString& v) { m_revenueID = v; }

    QString DiscountType() const { return m_discountType; }
    QString MSSClassification() const { return m_mssClassification; }

    // Each reads the discount type and the classification afresh. NetAmount and DiscountAmount
    // answer the last amount read when the item is unknown; ItemPrice answers 0 then.
    platform::Money NetAmount(const QString& item);
    platform::Money DiscountAmount(const QString& item);
    platform::Money ItemPrice(const QString& item);

    // Refresh the kept values; a visit or patient without a row keeps the previous value.
    void getDiscountType();
    void getMSSClassification();

    // The discount type in words; empty for a type without a name.
    QString DiscountName();

private:
    // The discount row of the item, or an empty recordset.
    platform::Recordset discountRow(const QString& item);

    std::shared_ptr<platform::Connection> m_connection;
    QString m_hospNum, m_idNum, m_revenueID;
    QString m_discountType, m_mssClassification;
    platform::Money m_netAmount, m_discountAmount;
};

}  // namespace lab
