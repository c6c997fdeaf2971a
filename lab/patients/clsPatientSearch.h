// The cash (walk-in) and regular patient look-ups: a hospital number or a name into one patient's
// master data. The typed text is first tried as a hospital number; exactly one patient is taken at
// once, anything else opens the pick list frmPatientList and the chosen patient is fetched again by
// hospital number. A look-up record lives for one look-up; one that gives False stays empty.
#pragma once

#include "platform/database.h"

#include <QString>

namespace lab {

// The values both look-ups fill; the differences are the procedure, the list's title and the ID
// number built from the hospital number.
class clsPatientMasterSearch {
public:
    virtual ~clsPatientMasterSearch() = default;

    QString HospitalNumber() const { return m_hospitalNumber; }
    QString LastName() const { return m_lastName; }
    QString FirstName() const { return m_firstName; }
    QString MiddleName() const { return m_middleName; }
    QString Sex() const { return m_sex; }
    QString BirthDate() const { return m_birthDate; }
    QString Age() const { return m_age; }
    QString HouseStreet() const { return m_houseStreet; }
    QString Barangay() const { return m_barangay; }
    QString Town() const { return m_town; }
    QString Province() const { return m_province; }
    // The civil status word ("Single" for an empty code; an unknown code as it came).
    QString CivilStatus() const { return m_civilStatus; }
    QString Idnumber() const { return m_idNumber; }

protected:
    struct Kind {
        QString procedure;  // the look-up's procedure
        QString listCaption;
        bool canAddWalkIn;
    };
    bool validate(const Kind& kind, const QString& searchType, const QString& AdmNum, bool ViewList);
    virtual QString idNumberOf(const QString& hospitalNumber) const = 0;

private:
    void fill(const platform::Recordset& rs);

    QString m_hospitalNumber, m_lastName, m_firstName, m_middleName, m_sex, m_birthDate, m_age;
    QString m_houseStreet, m_barangay, m_town, m_province, m_civilStatus, m_idNumber;
};

class clsCashPatientSearch : public clsPatientMasterSearch {
public:
    // The walk-ins of "Lab_SearchCashPatients"; the ID number is the hospital number.
    bool ValidatePatient(const QString& AdmNum, bool ViewList);

protected:
    QString idNumberOf(const QString& hospitalNumber) const override { return hospitalNumber; }
};

class clsRegularPatientSearch : public clsPatientMasterSearch {
public:
    // The persons of "Laboratory..spGlobal_RegularPatients"; the ID number is "T" & hospital
    // number & "C" (the transaction number).
    bool ValidatePatient(const QString& strSearchType, const QString& AdmNum, bool ViewList);
    QString AdmNumber() const { return {}; }  // never filled

protected:
    QString idNumberOf(const QString& hospitalNumber) const override {
        return QStringLiteral("T") + hospitalNumber + QStringLiteral("C");
    }
};

}  // namespace lab
