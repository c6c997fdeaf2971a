// The refund of paid cash request lines, without its window: which lines a refund takes, their
// cancellation for refund with the credit-memo advice that tells the cashier what to pay back, and
// the refund form's parameters.
//
// The refund is all or nothing: the user's credit-memo rows are emptied, each line is cancelled for
// refund, one advice number is taken from the counter and one advice line is written per refunded
// line, in one transaction. A failure at any step leaves every table and the counter as they were,
// so no line is refunded without its advice and no number is used up by a refund that did not
// happen. Taking the number inside the transaction also keeps it from two workstations at once.
//
// Widget-free: it reads nothing from a window and shows no message; a failure raises
// platform::DatabaseError for the window to report.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

namespace platform {
class Connection;
}

namespace lab::refund {

// One request line to refund, as the window's grid holds it. Which lines a refund takes (tagged
// and of a status that may be tagged) is the charge-slip panel's rule (ChargeSlipPanel::ActionRows).
struct RequestLine {
    QString key;       // the line's request key (Lab_Cancel_ForRefund)
    QString examCode;  // the exam's code
    QString amount;    // the line's amount
    QString quantity;  // the line's whole quantity
};

// The header values the advice carries.
struct RefundHeader {
    QString orNumber;     // the official receipt
    QString patientName;
};

// Refunds `lines` for the user and returns the advice number ("LB" & n).
// Raises platform::DatabaseError when any step fails (nothing is then changed) or when there is no
// line to refund.
QString SaveRefund(platform::Connection& connection, const QString& employeeCode, const RefundHeader& header,
                   const QVector<RequestLine>& lines);

// The refund form and its seven parameters.
inline const QString kRefundFormReport = QStringLiteral("LabFormRefund.rpt");
QVariantList RefundFormParameters(const QString& patientName, const QString& employeeName, const QString& accountNumber,
                                  const QString& employeeCode, const QString& adviceNumber);

}  // namespace lab::refund
