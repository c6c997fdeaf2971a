// The patient records' server-side logic that needs more than one statement: whether the
// laboratory may still post to a visit, and the registration of a walk-in under the next number of
// the walk-in counter.
#include "backends/localdb/localdb.h"

#include "platform/vb.h"

#include <QDateTime>

namespace {

// "Y" while the visit's bill is open (no billing date), "N" for a billed or unknown visit.
QVariant labCanPost(localdb::LocalConnection& c, const QVariantList& args) {
    const platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT BillingDate FROM Patient_Data.tbOutPatient WHERE IDNum = ?1 "
                       "UNION ALL SELECT BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?1"),
        {args.value(0).toString().trimmed()});
    return QString::fromLatin1(!rs.eof() && rs.isNull(0) ? "Y" : "N");
}

// The next free walk-in number after the counter's: the counter's prefix letter and its number
// plus one, skipping numbers a walk-in already holds. The counter moves to the number given.
QString takeNextWalkInNumber(localdb::LocalConnection& c) {
    platform::Recordset counter = c.queryNative(QStringLiteral("SELECT lastopd FROM Patient_Data.tbLastWalkInNum LIMIT 1"));
    if (counter.eof()) {
        c.execNative(QStringLiteral("INSERT INTO Patient_Data.tbLastWalkInNum (lastopd, transnum) VALUES ('W0', '0')"));
        counter = c.queryNative(QStringLiteral("SELECT lastopd FROM Patient_Data.tbLastWalkInNum LIMIT 1"));
    }
    const QString last = counter.text(0).trimmed();
    if (last.isEmpty()) throw platform::DatabaseError(QStringLiteral("The walk-in counter holds no number."));
    const QString prefix = last.left(1);
    qint64 number = qint64(vb::Val(last.mid(1)));
    QString next;
    do {
        next = prefix + QString::number(++number);
    } while (!c.queryNative(QStringLiteral("SELECT 1 FROM Patient_Data.tbCashPatient WHERE HospNum = ?1"), {next}).eof());
    c.execNative(QStringLiteral("UPDATE Patient_Data.tbLastWalkInNum SET lastopd = ?1, transnum = ?2"),
                 {next, QString::number(number)});
    return next;
}

// A typed birth date as stored, or null when it is not a date.
QVariant storedDate(const QVariant& typed) {
    const QDateTime d = vb::CDate(typed.toString().trimmed());
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
}

// Arguments: last, first and middle name, house and street, purok, zip code, birth date, age, sex,
// civil status. Returns the new walk-in's hospital number.
platform::Recordset addNewCashPatient(localdb::LocalConnection& c, const QVariantList& a) {
    const QString hospNum = takeNextWalkInNumber(c);
    c.execNative(QStringLiteral("INSERT INTO Patient_Data.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                                "HouseStreet, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatus, DateRegistered) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, getdate())"),
                 {hospNum, a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
                  a.value(4).toString(), a.value(5).toString(), storedDate(a.value(6)), a.value(7).toString(),
                  a.value(8).toString(), a.value(9).toString()});
    return platform::Recordset({QStringLiteral("HospNum")}, {{hospNum}});
}

const bool registered = [] {
    localdb::registerScalarFunction(QStringLiteral("Laboratory.dbo.fn_LabCanPost"), 1, labCanPost);
    localdb::registerNativeProcedure(
        QStringLiteral("Laboratory..LAB_AddNewCashPatient"),
        {QStringLiteral("@LastName"), QStringLiteral("@FirstName"), QStringLiteral("@MiddleName"),
         QStringLiteral("@HouseStreet"), QStringLiteral("@Purok"), QStringLiteral("@ZipCode"), QStringLiteral("@BirthDate"),
         QStringLiteral("@Age"), QStringLiteral("@Sex"), QStringLiteral("@CivilStatus")},
        addNewCashPatient);
    return true;
}();

}  // namespace
