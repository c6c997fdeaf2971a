// One charged item of a posted charge slip: its quantity, exam name, amount and revenue code, as the
// refund window reads it to build a credit memo.
#pragma once

#include "platform/money.h"

#include <QString>

namespace lab {

class clsChargeProperties {
public:
    // True when the item was charged on the slip and the record now holds it; False (and the
    // record unchanged) otherwise. A row that does not convert raises its error and leaves the
    // record unchanged.
    bool GetDetailsProp(const QString& CSNum, const QString& ItemID);

    qint16 Quantity() const { return m_quantity; }
    QString ExamName() const { return m_examName; }
    platform::Money Amount() const { return m_amount; }
    QString RevenueID() const { return m_revenueID; }

private:
    qint16 m_quantity = 0;
    QString m_examName;
    platform::Money m_amount;
    QString m_revenueID;
};

}  // namespace lab
