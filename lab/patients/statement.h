// The patient's statement of account by department, shared by the ledger and the clearance for
// discharge: its heading read from "HEMODIALYSIS..sp_Hemo_PatientInfoForSOA" and the report
// "StatementOfAccountPatientsLedgerByDepartment.rpt" with its sub-reports "HospitalBill" and
// "MedicalFee", previewed.
#pragma once

#include <QString>

namespace lab::patients {

// The heading of a visit's statement; every value empty when the procedure returns no row.
struct StatementHeader {
    bool found = false;
    QString AccountNum, PatientName, Address, Company, HospNum, AdmDate, DcrDate, RoomID, RoomRate;
    QString AdmTime, DcrTime, BillDate, Billtime, Doctorname;
};

// Reads the heading on the signed-in user's connection. Errors reach the caller.
StatementHeader ReadStatementHeader(const QString& hospitalNumber, const QString& idNumber);

// Opens the statement for the ID number with the heading's values (the hospital number as given)
// and previews it as "Patient Ledger". A report that cannot be opened was reported by the report
// layer; nothing is shown then and the result is False. Sub-report errors reach the caller.
bool PrintStatementOfAccount(const QString& idNumber, const QString& hospitalNumber, const StatementHeader& h);

}  // namespace lab::patients
