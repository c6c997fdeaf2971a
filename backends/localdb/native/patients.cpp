// The patient records' server-side logic that needs more than one statement: whether the
// laboratory may still post to a visit, and the registration of a walk-in under the next number of
// the walk-in counter.
#include "backends/localdb/localdb.h"
#include "backends/localdb/registry.h"

#include "platform/vb.h"

#include <QDateTime>

namespace {

// "Y" for a visit the laboratory may still charge, "N" for an admission whose bill is closed (it
// has a billing date) and for an unknown visit. An out-patient visit is not closed by its billing
// date here, nor by the laboratory's clearance: the entry window refuses a visit billed today or
// cleared for discharge itself, with its closed-bill message, and takes one billed on an earlier day.
QVariant labCanPost(localdb::LocalConnection& c, const QVariantList& args) {
    const platform::Recordset rs = c.queryNative(
        QStringLiteral("SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = ?1 "
                       "UNION ALL SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = ?1 AND BillingDate IS NULL"),
        {args.value(0).toString().trimmed()});
    return QString::fromLatin1(rs.eof() ? "N" : "Y");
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

// The census of the day "yyyy/mm/dd" (the second argument is not used): every admission in the
// hospital on that day, written to tbAdmCensus for the census reports, replacing that day's census.
platform::Recordset prepareCensus(localdb::LocalConnection& c, const QVariantList& a) {
    const QDateTime day = vb::CDate(a.value(0).toString().trimmed().replace(u'/', u'-'));
    if (!day.isValid()) throw platform::DatabaseError(QStringLiteral("The census date is not a date."));
    const QString census = day.date().toString(QStringLiteral("yyyy/MM/dd"));
    const QString from = day.date().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString to = day.date().addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    c.execNative(QStringLiteral("DELETE FROM Patient_Data.tbAdmCensus WHERE CensusDate = ?1"), {census});
    c.execNative(
        QStringLiteral(
            "INSERT INTO Patient_Data.tbAdmCensus (CensusDate, IDNum, HospNum, PatientName, Sex, Age, StationID, "
            "Station, RoomID, AdmDate, DcrDate, Doctor, Company) "
            "SELECT ?3, p.IDNum, p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, m.Sex, "
            "coalesce(laboratory_fn_labcomputeage(m.BirthDate, ?1), m.Age), r.StationID, s.Station, p.RoomID, "
            "p.AdmDate, p.DcrDate, d.LastName || ', ' || d.FirstName, c.Company "
            "FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID "
            "LEFT JOIN Build_File.tbCoStation s ON s.StationID = r.StationID "
            "LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.AttendingDr1 "
            "LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum "
            "WHERE (p.DcrDate IS NULL OR p.DcrDate >= ?1) AND p.AdmDate < ?2"),
        {from, to, census});
    return platform::Recordset();
}

// The one statement of a procedure file, run with `params` and with `from` replaced by `to` in its
// text: two procedures that differ only in a value or a table share one text.
platform::Recordset runFileWith(localdb::LocalConnection& c, const QString& key, const QVariantList& params,
                                const QString& from = {}, const QString& to = {}) {
    const auto file = localdb::detail::findSqlProcedure(key);
    if (!file) throw platform::DatabaseError(QStringLiteral("Could not find stored procedure '%1'.").arg(key));
    QString body = file->body;
    if (!from.isEmpty()) body.replace(from, to);
    return c.queryNative(body, params);
}

// The registered ER visits: the registered-visit search with its ER-only value.
platform::Recordset registeredER(localdb::LocalConnection& c, const QVariantList& a) {
    return runFileWith(c, QStringLiteral("laboratory..spglobal_registeredopd"),
                       {a.value(0), a.value(1), a.value(2), QStringLiteral("1")});
}

// The regular patients: the walk-in search over the patient master, which has the same columns and
// the same name index.
platform::Recordset regularPatients(localdb::LocalConnection& c, const QVariantList& a) {
    return runFileWith(c, QStringLiteral("laboratory..lab_searchcashpatients"), a,
                       QStringLiteral("Patient_Data.tbCashPatient"), QStringLiteral("Patient_Data.tbMaster"));
}

const bool registered = [] {
    const QStringList search = {QStringLiteral("@CurrentOnly"), QStringLiteral("@SearchKind"), QStringLiteral("@SearchText")};
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..spGlobal_RegisteredER"), search, registeredER);
    localdb::registerNativeProcedure(QStringLiteral("Laboratory..spGlobal_RegularPatients"), search, regularPatients);
    for (const char* name : {"Patient_Data..sp_adm_censusbystation", "Patient_Data..sp_adm_censusallpatient"})
        localdb::registerNativeProcedure(QString::fromLatin1(name), {QStringLiteral("@Date"), QStringLiteral("@Station")},
                                         prepareCensus);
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
