#include "lab/charging/AssessmentNumber.h"

#include "lab/shared/globals.h"
#include "platform/database.h"

namespace lab::assessment {

QString AssessmentText(qint64 n) { return QStringLiteral("LB%1").arg(n); }

QString TakeAssessmentNumber() { return TakeAssessmentNumber(db()); }

QString TakeAssessmentNumber(platform::Connection& c) {
    const bool own = !c.inTransaction();
    if (own) c.beginTrans();
    try {
        const int changed =
            c.execute(QStringLiteral("UPDATE Billing..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1"));
        if (changed == 0)
            throw platform::DatabaseError(QStringLiteral(
                "The assessment counter (Billing..tbAssessmentNum) has no row. Please ask the administrator to "
                "start it."));
        platform::Recordset rs = c.query(QStringLiteral("Select AssessmentNum as ChargeSlip from Billing..tbAssessmentNum"));
        if (rs.eof() || rs.isNull(QStringLiteral("ChargeSlip")))
            throw platform::DatabaseError(QStringLiteral(
                "The assessment counter (Billing..tbAssessmentNum) holds no number. Please ask the administrator to "
                "set it."));
        const qint64 n = rs.value(QStringLiteral("ChargeSlip")).toLongLong();
        if (own) c.commitTrans();
        return AssessmentText(n);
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

}  // namespace lab::assessment
