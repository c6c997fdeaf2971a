// The details of one visit by its ID number ("Lab_Get_PatientInfo"): the person, room and room
// class, attending physician, station, company, and the pre-paid package the visit is under.
//
// A visit that is not found empties the record, so that no caller goes on with the previous visit's
// package or details; the dates then read as the zero date.
#pragma once

#include <QDateTime>
#include <QString>

namespace lab {

class clsGetPatientInfo {
public:
    // True when the visit was found and the record filled from its first row. A failed command
    // reaches the caller; the record is then as before.
    bool GetPatientInfo(const QString& IdNum);

    QString HospitalNumber() const { return d.hospitalNumber; }
    QString Sex() const { return d.sex; }
    QString BillingDate() const { return {}; }  // never filled
    QString Age() const { return d.age; }
    QString HouseStreet() const { return d.houseStreet; }
    QString Barangay() const { return d.barangay; }
    QString ZipCode() const { return d.zipCode; }
    QString Province() const { return {}; }  // never filled
    QString CivilStatus() const { return d.civilStatus; }
    QString PatientName() const { return d.patientName; }
    QString RoomID() const { return d.roomID; }
    QString RoomClass() const { return d.roomClass; }
    QString Physician() const { return d.physician; }
    QString StationID() const { return d.stationID; }
    QString Company() const { return d.company; }
    QString PhysicianID() const { return d.physicianID; }
    // Empty when the visit is under no package.
    QString PackageID() const { return d.packageID; }
    QString Package() const { return d.package; }
    // The dates in the general date form; the zero date (no value) reads as its time alone.
    QString BirthDate() const;
    QString AdmDate() const;

private:
    struct Data {
        QString hospitalNumber, patientName, sex, age, civilStatus, roomID, roomClass, houseStreet, barangay;
        QString zipCode, physician, stationID, company, physicianID, packageID, package;
        QDateTime birthDate, admDate;
    } d;
};

}  // namespace lab
