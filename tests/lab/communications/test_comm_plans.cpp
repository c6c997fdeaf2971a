// The statements the communication window and its postings send as text are served by an index at a
// hospital's size (their procedures are checked with every other procedure of the stand-in).
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

namespace commtest {
namespace {

TEST(CommPlans, StatementsUseAnIndexOnGrowingTables) {
    auto conn = support::freshDatabase();
    const char* const statements[] = {
        "select count(*) as ReqCount from laboratory..tbLabMaster where IDNum = ? and RefNum = ? and ItemID = ?",
        "select count(*) as BReqCount from BILLING..tbBillDailyBill where IDNum = ? and RefNum = ? and ItemID = ?",
        "select count(*) as BReqCount from BILLING..tbBillOPDailyOut where IDNum = ? and RefNum = ? and ItemID = ?",
        "UPDATE STATION..tbNurseCommunicationFile Set Printed = 'P' WHERE IdNum = ? AND RequestNum = ? AND ItemID = ? AND RevenueID = 'LB'",
        "DELETE LABORATORY..tbLabChargeSlip where UserId = ?",
        "select stationid from station..tbnursecommunicationfile where revenueid = 'LB' and referencenum = ?",
        "select * from Patient_Data..tbOutPatient where idnum = ?",
        "select ISNull(VIP,'') as VIPPX from patient_data..tbpatient2 Where Idnum = ?",
        "SELECT AdmissionTypeID FROM PATIENT_DATA..TBPATIENT2 WHERE IDNUM = ? and admissionTypeID = '9'",
        "select RateF from Build_file..tbcolabexam where labexamid = ?",
        "Select * from tbLabDonorMaster Where RequestNum = ?",
    };
    for (const char* tsql : statements) {
        const auto scans = support::growingTableScansOfStatement(*conn, QString::fromLatin1(tsql));
        EXPECT_TRUE(scans.isEmpty()) << tsql << "\n" << support::describe(scans).toStdString();
    }
}

}  // namespace
}  // namespace commtest
