// The registered out-patient and ER visit look-up: turns what a user typed into a patient box (an
// admission number or a last name) into one visit that the laboratory may still charge.
//
// `ValidatePatient` first asks "spGlobal_RegisteredOPD" for the text as an admission number. One
// visit is taken at once when the laboratory may post to it ("fn_LabCanPost" answers "Y"; during a
// cash search no such test). Otherwise the pick list frmRegisteredOPD opens with the text; a visit
// chosen there is fetched again by its admission number and, like a typed one, taken only when it
// may be posted to. A look-up that is not accepted leaves every value as it was.
#pragma once

#include "platform/database.h"

#include <QString>

#include <memory>

namespace lab {

class clsOutpatientSearch {
public:
    // True when a visit was accepted and the values were filled. Traps its errors: their
    // description is shown (exclamation icon) and the result is False.
    bool ValidatePatient(const QString& AdmNum);

    QString Idnumber() const { return m_idNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    QString LastName() const { return m_lastName; }
    QString FirstName() const { return m_firstName; }
    QString MiddleName() const { return m_middleName; }
    QString AccountNum() const { return m_accountNum; }
    QString Company() const { return m_company; }
    QString AdmDate() const { return m_admDate; }          // "mm/dd/yyyy"
    QString AdmTime() const { return m_admTime; }          // "hh:mmAM"
    QString DcrDate() const { return m_dcrDate; }          // empty when not discharged
    QString DcrTime() const { return m_dcrTime; }
    QString BillingDate() const { return m_billingDate; }  // empty when not billed
    QString Sex() const { return m_sex; }
    QString BirthDate() const { return m_birthDate; }
    QString Age() const { return m_age; }
    QString HouseStreet() const { return m_houseStreet; }
    QString Barangay() const { return m_barangay; }
    QString Town() const { return m_town; }
    QString Province() const { return m_province; }
    QString CivilStatus() const { return m_civilStatus; }  // code "0" to "5"; "1" when none
    QString PatientType() const { return m_patientType; }  // "P" pay patient, else service
    QString CompanyClassID() const { return {}; }          // never filled

    // The two listings, as the pick list runs them with their bound values, read as the list shows
    // them. During a cash search the out-patient listing searches with kind "5".
    static std::unique_ptr<platform::Cursor> spOutpatient(const QString& strCurrent, QString strType, const QString& strCriteria);
    static std::unique_ptr<platform::Cursor> spERpatient(const QString& strCurrent, const QString& strType, const QString& strCriteria);

private:
    static bool CanPost(const QString& text);
    void fill(const platform::Recordset& rs);

    QString m_idNumber, m_hospitalNumber, m_lastName, m_firstName, m_middleName, m_accountNum, m_company;
    QString m_admDate, m_admTime, m_dcrDate, m_dcrTime, m_billingDate, m_sex, m_birthDate, m_age;
    QString m_houseStreet, m_barangay, m_town, m_province, m_civilStatus, m_patientType;
};

}  // namespace lab
