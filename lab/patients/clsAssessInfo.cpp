/*
 * Runs the cash assessment procedure with the two options and the search text, either whole
 * through `command` or as a cursor through `PatientRows`. `PatientList` and
 * `PatientInformationFound` each run the procedure afresh, so two calls in a row query twice.
 * `PatientInformationFound` copies the first row's columns into the public fields.
 */
#include "lab/patients/clsAssessInfo.h"

#include "lab/patients/patients.h"

namespace lab {

// Both options are bound as decimal text; for example, options 4 and 2 go as "4" and "2", ahead of
// the search text. The call uses the user connection.
platform::Recordset clsAssessInfo::command(short intOption1, short intOption2, const QString& strSearch) {
    return patients::userConnection().call(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo"),
                                           {QString::number(intOption1), QString::number(intOption2), strSearch});
}

// Runs the same procedure with the same parameters but opens a cursor, so rows are read as needed
// rather than all at once.
std::unique_ptr<platform::Cursor> clsAssessInfo::PatientRows(short intOption1, short intOption2, const QString& strSearch) {
    return patients::userConnection().openCallCursor(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo"),
                                                     {QString::number(intOption1), QString::number(intOption2), strSearch});
}

std::optional<platform::Recordset> clsAssessInfo::PatientList(short intOption1, short intOption2,
                                                              const QString& strSearch) {
    platform::Recordset rs = command(intOption1, intOption2, strSearch);
    // An end of file straight after the call means no row matched.
    if (rs.eof()) return std::nullopt;
    return rs;
}

bool clsAssessInfo::PatientInformationFound(short intOption1, short intOption2, const QString& strSearch) {
    const platform::Recordset rs = command(intOption1, intOption2, strSearch);
    if (rs.eof()) return false;
    // Only the first row is read; any later rows are ignored. No field changes unless a row
    // exists.
    Idnumber = rs.text(QStringLiteral("IdNum"));
    HospNumber = rs.text(QStringLiteral("HospNum"));
    FirstName = rs.text(QStringLiteral("FirstName"));
    LastName = rs.text(QStringLiteral("LastName"));
    MiddleName = rs.text(QStringLiteral("MiddleName"));
    ZipCode = rs.text(QStringLiteral("ZipCode"));
    Barangay = rs.text(QStringLiteral("Barangay"));
    HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    Address = rs.text(QStringLiteral("Address"));
    Sex = rs.text(QStringLiteral("Sex"));
    // BirthDate is the one field formatted by `patients::DateText`; the rest are read as text.
    BirthDate = patients::DateText(rs.value(QStringLiteral("BirthDate")));
    // The value comes from the "CivilStatusId" column, so it holds the code and not a word.
    CivilStatus = rs.text(QStringLiteral("CivilStatusId"));
    Age = rs.text(QStringLiteral("Age"));
    return true;
}

}  // namespace lab
