/*
 * Fetches one visit through "Lab_Get_PatientInfo" on the global connection. It builds a fresh
 * `Data` and swaps it in with a single assignment. The two dates are kept as `QDateTime` and are
 * formatted only when read.
 */
#include "lab/patients/clsGetPatientInfo.h"

#include "lab/patients/patients.h"
#include "lab/shared/globals.h"
#include "platform/vb.h"

namespace lab {
namespace {

// An invalid date replaces itself with the zero date before `vb::GeneralDate` formats it. An
// emptied record (null birthday or admission date) therefore prints the same as the zero date.
QString generalDate(const QDateTime& d) {
    // The zero date of the classic runtime: 12/30/1899 at midnight.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return vb::GeneralDate(d.isValid() ? d : zero);
}

}  // namespace

QString clsGetPatientInfo::BirthDate() const { return generalDate(d.birthDate); }
QString clsGetPatientInfo::AdmDate() const { return generalDate(d.admDate); }

bool clsGetPatientInfo::GetPatientInfo(const QString& IdNum) {
    // The ID is trimmed before binding, so " 123 " and "123" look up the same visit.
    const platform::Recordset rs = db().call(QStringLiteral("Lab_Get_PatientInfo"), {IdNum.trimmed()});
    if (rs.eof()) {
        d = Data();
        return false;
    }
    // The row is read into the local `n`, and `d` changes only at the final assignment. A read
    // that throws therefore leaves the previous visit's values whole.
    Data n;
    n.hospitalNumber = rs.text(QStringLiteral("HospNum"));
    n.patientName = rs.text(QStringLiteral("PatientName"));
    n.sex = rs.text(QStringLiteral("Sex"));
    n.age = rs.text(QStringLiteral("Age"));
    n.civilStatus = rs.text(QStringLiteral("CivilStatus"));
    n.roomID = rs.text(QStringLiteral("RoomID"));
    n.roomClass = rs.text(QStringLiteral("RoomClass"));
    n.houseStreet = rs.text(QStringLiteral("HouseStreet"));
    n.barangay = rs.text(QStringLiteral("Barangay"));
    n.zipCode = rs.text(QStringLiteral("ZipCode"));
    n.physician = rs.text(QStringLiteral("Physician"));
    n.stationID = rs.text(QStringLiteral("StationID"));
    n.company = rs.text(QStringLiteral("Company"));
    n.physicianID = rs.text(QStringLiteral("PhysicianID"));
    n.packageID = rs.text(QStringLiteral("PackageID"));
    n.package = rs.text(QStringLiteral("Package"));
    // The column is "Birthday", not "BirthDate". `DateOf` gives the `QDateTime` that `generalDate`
    // formats later.
    n.birthDate = patients::DateOf(rs.value(QStringLiteral("Birthday")));
    n.admDate = patients::DateOf(rs.value(QStringLiteral("AdmDate")));
    d = n;
    return true;
}

}  // namespace lab
