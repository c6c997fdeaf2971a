/*
 * Builds and writes the lines of a user's staged charge slip. It covers the reader-fee item codes
 * and descriptions, the replacement of the user's lines inside one transaction, and the report's
 * parameters in position order.
 */
#include "lab/charging/StagedChargeSlip.h"

#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/vb.h"

namespace lab::staging {

// For example, " D07 " gives "D07J".
QString ReaderItemCode(const QString& readerCode) { return vb::Trim(readerCode) + QStringLiteral("J"); }

QString ReaderDescription(const QString& readerCode) {
    const QString code = vb::Trim(readerCode);
    platform::Recordset rs = db().query(
        QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {code});
    if (rs.eof()) return code;
    return vb::Trim(rs.text(QStringLiteral("LastName"))) + QStringLiteral(",") + vb::Trim(rs.text(QStringLiteral("FirstName")));
}

void StageChargeSlip(const QString& employeeCode, const QVector<StagedLine>& lines) {
    StageChargeSlip(db(), employeeCode, lines);
}

void StageChargeSlip(platform::Connection& c, const QString& employeeCode, const QVector<StagedLine>& lines) {
    // A transaction is begun and committed here only when the connection has none open; otherwise
    // the lines join the caller's transaction.
    const bool own = !c.inTransaction();
    if (own) c.beginTrans();
    try {
        c.execute(QStringLiteral("delete from laboratory..tbLabChargeSlip where UserId = ?"), {employeeCode});
        for (const StagedLine& l : lines)
            c.call(QStringLiteral("laboratory..lab_savechargeslip2"),
                   {l.itemCode, l.description, l.quantity, QVariant::fromValue(l.amount), l.remarks, employeeCode});
        if (own) c.commitTrans();
    } catch (...) {
        // When the caller's transaction was in use, rolling back is left to the caller.
        if (own && c.inTransaction()) {
            try {
                c.rollbackTrans();
            } catch (const std::exception&) {
                // The first error is the one to report.
            }
        }
        // The original exception is always rethrown, whether or not a rollback ran.
        throw;
    }
}

QVariantList StagedSlipParameters::positional() const {
    // The list order is the report's parameter order, so moving a field here moves it on the
    // printed slip.
    return {patientName, accountNumber, hospitalNumber, documentNumber, room,    doctor,  age,
            idNumber,    medTech,       date,           title,          address, copy,    sex,
            civilStatus, time,          spare17,        spare18,        user,    tinNo,   forwarding};
}

}  // namespace lab::staging
