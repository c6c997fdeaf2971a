/*
 * Holds the look-up steps shared by the cash and regular searches. Each subclass supplies only a
 * `Kind` (procedure, list title, walk-in button) and its ID-number rule. `validate` queries once,
 * may fall back to the frmPatientList list and re-fetch the chosen code, then calls `fill`.
 */
#include "lab/patients/clsPatientSearch.h"

#include "lab/patients/frmPatientList.h"
#include "lab/patients/patients.h"


namespace lab {
bool clsPatientMasterSearch::validate(const Kind& kind, const QString& searchType, const QString& AdmNum,
                                      bool ViewList) {
    platform::Connection& conn = patients::userConnection();
    // The first try binds an empty first parameter; the re-fetch after a choice binds "0".
    platform::Recordset rs = conn.call(kind.procedure, {QString(), searchType, AdmNum});
    if (rs.recordCount() != 1) {
        // Without `ViewList`, zero or several rows simply give False, and no list opens.
        if (!ViewList) return false;
        frmPatientList& list = frmPatientList::instance();
        list.setListCaption(kind.listCaption);
        // The current caption is cleared, so a caption left from an earlier showing does not carry
        // over.
        list.setCurrentCaption(QString());
        list.setPatientRecord(AdmNum);
        // The query is the procedure name followed by three quoted placeholders; for example,
        // "Lab_SearchCashPatients '#1','#2','#3'".
        list.setPatientQuery(kind.procedure + QStringLiteral(" '#1','#2','#3'"));
        list.setAddWalkInVisible(kind.canAddWalkIn);
        list.Show();
        if (!list.Valid()) return false;
        rs = conn.call(kind.procedure, {QStringLiteral("0"), searchType, list.ResultCode()});
        // The patient may have gone between the choice and the fetch: nothing is taken then.
        if (rs.eof()) return false;
    }
    fill(rs);
    return true;
}

void clsPatientMasterSearch::fill(const platform::Recordset& rs) {
    // The four required columns are read into locals first. A failed read among them leaves every
    // member as before.
    const QString hospitalNumber = patients::RequiredText(rs, QStringLiteral("HospNum"));
    const QString last = patients::RequiredText(rs, QStringLiteral("LastName"));
    const QString first = patients::RequiredText(rs, QStringLiteral("FirstName"));
    const QString middle = patients::RequiredText(rs, QStringLiteral("MiddleName"));
    m_hospitalNumber = hospitalNumber;
    m_lastName = last;
    m_firstName = first;
    m_middleName = middle;
    // `CivilStatusWord` turns the stored code into its word.
    m_civilStatus = patients::CivilStatusWord(rs.text(QStringLiteral("CivilStatus")));
    m_sex = rs.text(QStringLiteral("Sex"));
    m_birthDate = rs.text(QStringLiteral("BirthDate"));
    m_age = rs.text(QStringLiteral("Age"));
    m_houseStreet = rs.text(QStringLiteral("HouseStreet"));
    m_barangay = rs.text(QStringLiteral("Barangay"));
    m_town = rs.text(QStringLiteral("Town"));
    m_province = rs.text(QStringLiteral("Province"));
    // The virtual rule builds the ID from the hospital number: for 12345, the cash search gives
    // "12345" and the regular search gives "T12345C".
    m_idNumber = idNumberOf(hospitalNumber);
}

bool clsCashPatientSearch::ValidatePatient(const QString& AdmNum, bool ViewList) {
    // Cash look-ups always search with type "1" and let the list add a walk-in.
    return validate({QStringLiteral("Lab_SearchCashPatients"), QStringLiteral("Walk In Patients"), true},
                    QStringLiteral("1"), AdmNum, ViewList);
}

bool clsRegularPatientSearch::ValidatePatient(const QString& strSearchType, const QString& AdmNum, bool ViewList) {
    // Regular look-ups pass the caller's search type and hide the walk-in option.
    return validate({QStringLiteral("Laboratory..spGlobal_RegularPatients"), QStringLiteral("Regular Patients"), false},
                    strSearchType, AdmNum, ViewList);
}

}  // namespace lab
