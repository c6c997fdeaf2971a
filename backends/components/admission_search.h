// The stand-in of the admission search: in-patient admissions and the patient master, read from
// Patient_Data (tbPatient, tbMaster) with the room, account and doctor from Build_File.
//
// ValidateAdmission answers an exact admission number at once, without a window (any admission,
// discharged or not); anything else (an empty text, a last name, part of a number) opens the search
// window over the admissions still in the hospital that the text names. openadmission and
// LoadPatient never show a window. A look-up that finds nothing changes nothing.
#pragma once

#include "backends/components/search_window.h"
#include "backends/components/stand_in_components.h"
#include "platform/components.h"

#include <QString>

#include <functional>
#include <memory>

namespace components {

// The admission search's window: admission number, hospital number, name, room, admission date.
class frmAdmissionSearch : public SearchWindow {
    Q_OBJECT
public:
    using SearchWindow::SearchWindow;
};

// Gives the records the connection of the search that owns them.
using ConnectionGetter = std::function<platform::Connection&()>;

class StandInAdmission : public platform::AdmissionRecord {
public:
    explicit StandInAdmission(ConnectionGetter connection) : m_connection(std::move(connection)) {}
    bool openadmission(const QString& idNumber) override;

private:
    ConnectionGetter m_connection;
};

class StandInPatientMaster : public platform::PatientMasterRecord {
public:
    explicit StandInPatientMaster(ConnectionGetter connection) : m_connection(std::move(connection)) {}
    bool LoadPatient(const QString& hospitalNumber) override;

private:
    ConnectionGetter m_connection;
};

class StandInAdmissionSearch : public platform::AdmissionSearch {
public:
    explicit StandInAdmissionSearch(ConnectionSource source);

    void InitConnection(std::shared_ptr<platform::Connection> connection, const QString& serverName) override;
    bool ValidateAdmission(const QString& searchText) override;
    platform::AdmissionRecord& Admission() override { return m_admission; }
    platform::PatientMasterRecord& PatientMaster() override { return m_patientMaster; }

    // The search window's rows: the admissions still in the hospital, at most 500, by name. A text
    // narrows them to admission numbers beginning with it or to the name "LAST, FIRST" (the last name
    // whole once a comma follows it, the first name a beginning; without a comma a beginning of the
    // last name), through the name index; an empty text lists them all.
    platform::Recordset CurrentAdmissions(const QString& searchText);

private:
    platform::Connection& connection();

    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_serverName;
    StandInAdmission m_admission;
    StandInPatientMaster m_patientMaster;
};

}  // namespace components
