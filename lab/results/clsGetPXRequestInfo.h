// The header of one laboratory request, looked up by its laboratory number ("Lab #"): the patient,
// the visit, the requesting doctor, the exam and its section, and whether its result is verified.
// The result entry hand-off and the verification list show it above their hand-off; `Verified` tells
// them whether a supervisor must clear it.
//
// A look-up that finds nothing returns false and leaves the record as it was: the caller decides
// what a miss means (both callers refuse to hand over a request they could not find).
#pragma once

#include <QDateTime>
#include <QString>

namespace lab {

class clsGetPXRequestInfo {
public:
    // Runs Lab_Get_PatientInformation with the trimmed number; true when a row came back. Database
    // errors reach the caller.
    bool GetPatientRequestInfo(const QString& RequestNum);

    bool Verified() const { return m_verified; }
    QString HospNum() const { return m_hospNum; }
    QString IdNum() const { return m_idNum; }
    QString Sex() const { return m_sex; }
    QString Age() const { return m_age; }
    QString CivilStatus() const { return m_civilStatus; }
    QString PatientName() const { return m_patientName; }
    QString RoomID() const { return m_roomId; }
    QString RoomClass() const { return m_roomClass; }
    QString StationID() const { return m_stationId; }
    QDateTime RequestDate() const { return m_requestDate; }
    QString Physician() const { return m_physician; }
    QString Stat() const { return m_stat; }
    QString CSNum() const { return m_csNum; }
    QString Transplant() const { return m_transplant; }
    QString Dialysis() const { return m_dialysis; }
    QString ORNum() const { return m_orNum; }
    QString ExamName() const { return m_examName; }
    QString LabSection() const { return m_labSection; }
    QString Specimen() const { return m_specimen; }
    QString BirthDate() const { return m_birthDate; }

private:
    bool m_verified = false;
    QString m_hospNum, m_idNum, m_sex, m_age, m_civilStatus, m_patientName, m_roomId, m_roomClass, m_stationId;
    QDateTime m_requestDate;
    QString m_physician, m_stat, m_csNum, m_transplant, m_dialysis, m_orNum, m_examName, m_labSection, m_specimen,
        m_birthDate;
};

// The application-wide header record, created on first use.
clsGetPXRequestInfo& gobjPXRequestInfo();
// Releases it: the next use starts from an empty record. The hand-off window does so when it closes.
void releasePXRequestInfo();

// The older request record: reads the same procedure, with the number as given (not trimmed), and
// keeps four of its values. Nothing in the program uses it.
class clsGetRequestInfo {
public:
    void setRequestNum(const QString& number) { m_requestNum = number; }
    // True when a row came back; with none the values stay as they were. Errors reach the caller.
    bool Get_RequestInformation();
    QDateTime RequestDate() const { return m_requestDate; }
    QString Age() const { return m_age; }
    QString CivilStatus() const { return m_civilStatus; }
    QString HospNum() const { return m_hospNum; }

private:
    QString m_requestNum;
    QDateTime m_requestDate;
    QString m_age, m_civilStatus, m_hospNum;
};

}  // namespace lab
