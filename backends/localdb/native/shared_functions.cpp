// The server's scalar functions that the shared services call inside their statements: the age of
// a patient, the result-format code and the special HMO of an out-patient visit.
#include "backends/localdb/localdb.h"

#include "platform/vb.h"

#include <QDate>
#include <QDateTime>

namespace {

// A date as stored ("yyyy-MM-dd ..."), or as a user typed it ("12/7/2026").
QDate toDate(const QVariant& v) {
    const QString text = v.toString().trimmed();
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : vb::CDate(text).date();
}

// Whole years between the birth date and the given date; a future birth date gives 0.
QVariant labComputeAge(localdb::LocalConnection&, const QVariantList& args) {
    const QDate born = toDate(args.value(0));
    const QDate at = toDate(args.value(1));
    if (!born.isValid() || !at.isValid()) return QVariant();
    int years = at.year() - born.year();
    if (at.month() < born.month() || (at.month() == born.month() && at.day() < born.day())) --years;
    return QString::number(std::max(0, years));
}

QVariant labGetFormatCode(localdb::LocalConnection& c, const QVariantList& args) {
    platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT Code FROM Laboratory.tbLab_BuildFormFormats WHERE ValueType = ?1 AND FormType = ?2 "
                       "ORDER BY Code LIMIT 1"),
        {args.value(0), args.value(1)});
    return rs.eof() ? QVariant(0) : rs.value(0);
}

QVariant radioCheckIfSpecialHMO(localdb::LocalConnection& c, const QVariantList& args) {
    platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT h.HMOCode FROM Radiology.tbRadioSpecialHMO h "
                       "JOIN Patient_Data.tbOutPatient o ON o.AccountNum = h.AccountNum WHERE o.IDNum = ?1 LIMIT 1"),
        {args.value(0)});
    return rs.eof() ? QVariant(QString()) : rs.value(0);
}

const bool registered = [] {
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabComputeAge"), 2, labComputeAge);
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabGetFormatCode"), 2, labGetFormatCode);
    localdb::registerScalarFunction(QStringLiteral("Radiology.dbo.fn_Radio_CheckIfSpecialHMO"), 1, radioCheckIfSpecialHMO);
    return true;
}();

}  // namespace
