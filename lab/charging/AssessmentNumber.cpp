#include "lab/charging/AssessmentNumber.h"

#include "lab/shared/globals.h"
#include "platform/database.h"

namespace lab::assessment {

QString AssessmentText(qint64 n) { return QStringLiteral("LB%1").arg(n); }

QString TakeAssessmentNumber() { return TakeAssessmentNumber(db()); }

namespace {

// Advances a counter of Billing..tbAssessmentNum and reads the number it gives, in a transaction of
// its own unless the caller's is open (the row stays locked from the update to the commit).
qint64 TakeCounter(platform::Connection& c, const QString& advance, const QString& readBack, const QString& what) {
    const bool own = !c.inTransaction();
    if (own) c.beginTrans();
    try {
        if (c.execute(advance) == 0)
            throw platform::DatabaseError(QStringLiteral(
                "The %1 counter (Billing..tbAssessmentNum) has no row. Please ask the administrator to start it.")
                                              .arg(what));
        platform::Recordset rs = c.query(readBack);
        if (rs.eof() || rs.isNull(0))
            throw platform::DatabaseError(QStringLiteral(
                "The %1 counter (Billing..tbAssessmentNum) holds no number. Please ask the administrator to set it.")
                                              .arg(what));
        const qint64 n = rs.value(0).toLongLong();
        if (own) c.commitTrans();
        return n;
    } catch (...) {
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

}  // namespace

QString TakeAssessmentNumber(platform::Connection& c) {
    // The column holds the last number handed out.
    return AssessmentText(TakeCounter(
        c, QStringLiteral("UPDATE Billing..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1"),
        QStringLiteral("Select AssessmentNum as ChargeSlip from Billing..tbAssessmentNum"), QStringLiteral("assessment")));
}

QString TakeCreditMemoAdviceNumber(platform::Connection& c) {
    // The column holds the next number to give, a null standing for 0: the number given is the
    // value before the increment, which the increment itself starts from a null.
    return AssessmentText(TakeCounter(
        c, QStringLiteral("Update BILLING..tbAssessmentNum Set CMAdvisenum = IsNull(CMAdvisenum,0) + 1"),
        QStringLiteral("Select CMAdvisenum - 1 CMAdvisenum From BILLING..tbAssessmentNum"),
        QStringLiteral("credit-memo advice")));
}

}  // namespace lab::assessment
