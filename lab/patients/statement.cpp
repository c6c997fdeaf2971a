/*
 * Reads a visit's statement heading from a stored procedure, then feeds it with the ID and
 * hospital numbers into the statement report and its two sub-reports for preview.
 * PrintStatementOfAccount takes the heading as it is given and does not look at `found`, so an
 * empty heading prints with blank fields.
 */
#include "lab/patients/statement.h"

#include "lab/patients/patients.h"
#include "lab/shared/globals.h"
#include "lab/shared/reportout.h"

namespace lab::patients {

StatementHeader ReadStatementHeader(const QString& hospitalNumber, const QString& idNumber) {
    const platform::Recordset rs =
        userConnection().call(QStringLiteral("HEMODIALYSIS..sp_Hemo_PatientInfoForSOA"), {hospitalNumber, idNumber});
    StatementHeader h;
    // Only the first row is read; with no row the heading keeps found false and every text empty.
    if (rs.eof()) return h;
    h.found = true;
    h.AccountNum = rs.text(QStringLiteral("AccountNum"));
    h.PatientName = rs.text(QStringLiteral("PatientName"));
    h.Address = rs.text(QStringLiteral("address1"));
    // Address2 is joined with one space only when it is not null, so a null second line adds no
    // trailing blank.
    if (!rs.isNull(QStringLiteral("Address2"))) h.Address += QLatin1Char(' ') + rs.text(QStringLiteral("Address2"));
    h.Company = rs.text(QStringLiteral("Company"));
    h.HospNum = rs.text(QStringLiteral("HospNum"));
    h.AdmDate = rs.text(QStringLiteral("AdmDate"));
    h.DcrDate = rs.text(QStringLiteral("DcrDate"));
    h.RoomID = rs.text(QStringLiteral("RoomID"));
    h.RoomRate = rs.text(QStringLiteral("RoomRate"));
    h.AdmTime = rs.text(QStringLiteral("AdmTime"));
    h.DcrTime = rs.text(QStringLiteral("DcrTime"));
    h.BillDate = rs.text(QStringLiteral("BillDate"));
    h.Billtime = rs.text(QStringLiteral("Billtime"));
    h.Doctorname = rs.text(QStringLiteral("Doctorname"));
    return h;
}

bool PrintStatementOfAccount(const QString& idNumber, const QString& hospitalNumber, const StatementHeader& h) {
    auto& g = G();
    const QString billing = QStringLiteral("BILLING");
    // The report's parameters are positional, so this order must match the report's; the hospital
    // number passed in is used rather than h.HospNum.
    if (!modGlobal::OpenCrystalReport(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt"), billing,
                                      {idNumber, g.gstrAddress, h.PatientName, h.Address, h.AccountNum, h.Company,
                                       hospitalNumber, h.AdmDate, h.DcrDate, h.RoomID, h.RoomRate, h.AdmTime, h.DcrTime,
                                       h.BillDate, h.Billtime, currentUser().EmployeeName(), h.Doctorname,
                                       QStringLiteral("LB")}))
        return false;
    // The sub-reports are opened only after the main report opened, and each is filtered by the ID
    // number alone.
    modGlobal::OpenCrystalSubreport(QStringLiteral("HospitalBill"), billing, {idNumber});
    modGlobal::OpenCrystalSubreport(QStringLiteral("MedicalFee"), billing, {idNumber});
    modGlobal::ShowCrystalReport(false, QStringLiteral("Patient Ledger"), false);
    return true;
}

}  // namespace lab::patients
