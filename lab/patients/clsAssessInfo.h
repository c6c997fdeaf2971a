// The out-patient and cash patient record of the ledger and its pick lists, read through
// "RADIOLOGY..Radio_CashAssessmentInfo": `PatientList` hands a list of matching patients to a pick
// list, `PatientInformationFound` loads one patient. Option 1: 4 out-patients of the current visit,
// 5 previous consultations too; option 2: 1 a list, 2 one patient.
#pragma once

#include "platform/database.h"

#include <QString>

#include <memory>
#include <optional>

namespace lab {

class clsAssessInfo {
public:
    // The matching patients (column 0 the ID number or "CASH", 1 the hospital number, 2 to 4 the
    // names), or nothing when none matches. Errors reach the caller.
    std::optional<platform::Recordset> PatientList(short intOption1, short intOption2, const QString& strSearch);
    // The same list read as a pick list shows it (a batch at a time); no rows when none matches.
    static std::unique_ptr<platform::Cursor> PatientRows(short intOption1, short intOption2, const QString& strSearch);
    // Loads the first matching patient; False (and nothing changed) when none matches.
    bool PatientInformationFound(short intOption1, short intOption2, const QString& strSearch);

    QString CivilStatus, BirthDate, Age, Sex, Barangay, HouseStreet, Address, ZipCode;
    QString MiddleName, FirstName, LastName, HospNumber, Idnumber;

private:
    static platform::Recordset command(short intOption1, short intOption2, const QString& strSearch);
};

}  // namespace lab
