/*
 * Refunds paid cash request lines as one transaction: the user's staged credit-memo rows are
 * emptied, each line is cancelled for refund, one advice number is drawn, and one advice line is
 * written per line under that number. It also assembles the refund form's values in the order the
 * form reads them.
 */
#include "lab/corrections/RefundSave.h"

#include "lab/charging/AssessmentNumber.h"
#include "platform/database.h"

namespace lab::refund {

QString SaveRefund(platform::Connection& c, const QString& employeeCode, const RefundHeader& header,
                   const QVector<RequestLine>& lines) {
    // An empty list is refused before the transaction opens, so no advice number is drawn for a
    // refund that has no lines.
    if (lines.isEmpty()) throw platform::DatabaseError(QStringLiteral("There is no request line to refund."));
    platform::Transaction t(c);
    c.execute(QStringLiteral("Delete from tbLabCreditMemo where userId = ?"), {employeeCode});
    for (const RequestLine& l : lines)
        c.call(QStringLiteral("Lab_Cancel_ForRefund"), {l.key.trimmed(), employeeCode});
    // Inside the transaction: the counter row stays locked to the commit, and a failure below gives
    // the number back.
    const QString advice = assessment::TakeCreditMemoAdviceNumber(c);
    // Every advice line carries the same advice number. It passes the line's amount twice, and it
    // pads the receipt number and the employee code with one trailing space.
    for (const RequestLine& l : lines)
        c.call(QStringLiteral("BILLING..spCash_SaveCMAdvise"),
               {QStringLiteral("LB"), advice, header.orNumber.trimmed() + QLatin1Char(' '), header.patientName.trimmed(),
                l.examCode.trimmed(), l.amount.trimmed(), l.quantity.trimmed(), l.amount.trimmed(),
                employeeCode + QLatin1Char(' ')});
    t.commit();
    return advice;
}

QVariantList RefundFormParameters(const QString& patientName, const QString& employeeName, const QString& accountNumber,
                                  const QString& employeeCode, const QString& adviceNumber) {
    // The seven values are positional: two fixed labels sit between the employee code and the
    // advice number.
    return {patientName, employeeName, accountNumber, employeeCode, QStringLiteral("CASHIER"),
            QStringLiteral("LABORATORY RECEPTION AREA"), adviceNumber};
}

}  // namespace lab::refund
