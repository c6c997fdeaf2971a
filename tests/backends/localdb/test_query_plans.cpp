// Every procedure of the stand-in and every statement the program sends is served by an index on the
// tables that grow with the hospital's work: SQLite's own query plan says so, on the real schema.
#include "backends/localdb/localdb.h"
#include "backends/localdb/registry.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

namespace {

// The checker itself: it finds a full scan through an alias, a scan to build an automatic index and
// a scan under a sub-query, and passes what an index serves or what stays small.
TEST(QueryPlans, CheckerFindsTheScansThatMatter) {
    auto conn = support::freshDatabase();
    struct Case {
        const char* sql;
        const char* scanned;  // the growing table read whole, or "" for none
    } cases[] = {
        {"SELECT * FROM Laboratory.tbLabMaster lm WHERE lm.Remarks = ?1", "tblabmaster"},
        {"SELECT * FROM Laboratory.tbLabMaster WHERE Remarks = ?1", "tblabmaster"},
        {"SELECT * FROM Laboratory.tbLabMaster AS x WHERE x.RefNum = ?1", ""},
        {"SELECT * FROM (SELECT HospNum FROM Patient_Data.tbPatient WHERE Remarks = ?1) v", "tbpatient"},
        {"SELECT m.LastName FROM Patient_Data.tbMaster m JOIN Laboratory.tbLabMaster lm ON lm.Remarks = m.HospNum "
         "WHERE m.HospNum = ?1",
         "tblabmaster"},
        {"SELECT * FROM Laboratory.tbLabSetUp", ""},
        {"SELECT count(*) FROM Laboratory.tbLabMaster WHERE RequestDate >= ?1 AND RequestDate < ?2", ""},
    };
    for (const Case& c : cases) {
        const auto scans = support::growingTableScans(*conn, QString::fromLatin1(c.sql), 2);
        const QString scanned = QString::fromLatin1(c.scanned);
        if (scanned.isEmpty()) {
            EXPECT_TRUE(scans.isEmpty()) << c.sql << "\n" << support::describe(scans).toStdString();
        } else {
            ASSERT_FALSE(scans.isEmpty()) << c.sql;
            EXPECT_EQ(scans.first().table, scanned) << c.sql;
        }
    }
}

// Every procedure file in the catalogue, whoever adds it.
TEST(QueryPlans, EveryProcedureUsesAnIndexOnGrowingTables) {
    auto conn = support::freshDatabase();
    // The tests' own procedure file writes to their scratch table.
    conn->execNative(QStringLiteral("CREATE TABLE Laboratory.tbScratch (Code varchar(20), Name varchar(50))"));
    conn->execNative(QStringLiteral("CREATE INDEX Laboratory.ixScratchCode ON tbScratch(Code)"));
    const QStringList keys = localdb::detail::sqlProcedureKeys();
    ASSERT_FALSE(keys.isEmpty());
    for (const QString& key : keys) {
        const auto proc = localdb::detail::findSqlProcedure(key);
        ASSERT_TRUE(proc.has_value());
        const auto scans = support::growingTableScans(*conn, proc->body, int(proc->parameters.size()));
        EXPECT_TRUE(scans.isEmpty()) << key.toStdString() << "\n" << support::describe(scans).toStdString();
    }
}

// The statements the program sends as text, as it writes them.
TEST(QueryPlans, ListedStatementsUseAnIndexOnGrowingTables) {
    auto conn = support::freshDatabase();
    const char* const statements[] = {
        // the posting engine: every row's exam at once
        "SELECT LabExamID, Form, SectionID FROM Build_File..tbCoLabExam WHERE LabExamID IN (?, ?, ?)",
        // pricing and the mark-up engine
        "Select * from Station..tbNurseCommunicationFile where requestnum = ?",
        "Select Top 1 isNull(StationID,'') as StationID from Station..tbNurseCommunicationFile where requestnum = ?",
        "SELECT MSSClassification FROM Patient_Data..tbMaster WHERE HospNum = ?",
        "Select * from Build_File..tbcoHolidays where isFixed = ?",
        // shared checks
        "Select * from Patient_Data..tboutPatient where IDNum = ? ",
        "Select isnull(A.StationID,'') as StationID, a.* From Build_File..tbCoRoom A  "
        "Left Outer Join Build_File..tbCoStation B  On A.StationId = B.StationID Where A.Roomid = ?",
        "Select Isnull(ICURate,0)Rate from Billing..tbBillExamListing where RevenueID = ? and ItemId = ?",
        "Select 1 From Laboratory..tbLabPasswordMain Where EmployeeID = ? and RightCode = 11",
        "select top 1 * from Laboratory..tbLabPasswordMain where employeeid = ? and (rightcode = '12') and Active = '1'",
        "SELECT isnull(hemosurchargeexempted,0) as SurchargeExempted FROM Build_file..tbcolabexam WHERE LabexamId = ?",
        "select StatonSurcharge from Laboratory..tblabsetup",
        "select top 1 clientName from patient_data..tbhospitalinfo",
        "select LabSection from Build_File..tbCoLabSection where LabSectionID = ?",
        "Select isnull(saying,'') as saying,isnull(verse,'') as verse from Build_File..tbCosaying where mday = ?",
        // log-in and rights
        "SELECT RightLetter FROM Password..tbPasswordRightLetters WHERE EmployeeID = ?",
        "SELECT EmployeeID FROM Password..tbPasswordRights WHERE EmployeeID = ? AND DeptCode = ? AND RightCode = ?",
        "UPDATE Password..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?",
        // the admission search and the patient master
        "SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, p.AdmDate"
        " FROM Patient_Data..tbPatient p LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
        " WHERE p.DcrDate IS NULL ORDER BY m.LastName, m.FirstName, p.IDNum",
        "SELECT p.IDNum, p.HospNum, r.RoomClassID, c.Company, d.LastName AS DrLastName, m.LastName"
        " FROM Patient_Data..tbPatient p"
        " LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
        " LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID"
        " LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum"
        " LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDr1"
        " WHERE p.IDNum = ?",
        "SELECT m.LastName, m.FirstName FROM Patient_Data..tbMaster m WHERE m.HospNum = ?",
        // machines and reagents per exam, the reagent list, the supplies stand-ins
        "Select IsNull(max(ReagentCode),'0')+1 as Code From  Build_file..TbCoLabReagents",
        "select * from  Build_file..TbCoLabReagents WHERE REagentCode = ? or Reagent = ? and invitemid = ?",
        "SELECT * FROM Build_File..tbCoLabReagents",
        "SELECT status FROM Build_File..tbCoLabReagents where reagentcode = ?",
        "SELECT i.ItemID, i.ItemName, i.Unit, s.SupplierName FROM Inventory..tbInvItem i "
        "LEFT JOIN Inventory..tbInvSupplier s ON s.SupplierID = i.SupplierID "
        "WHERE i.ItemType = ? AND i.Active = 1 ORDER BY i.ItemName",
        "SELECT ItemName FROM Inventory..tbInvItem WHERE ItemID = ?",
        // the normal values build files: the next code
        "Select IsNull(max(AgeCode),'0')+1 as Code From tbLab_BuildAgeNValues",
        "Select IsNull(max(Code),'0')+1 as Code From BUILD_FILE..tbCoLabReagentValues",
        // the laboratory code lists: next code and delete
        "select max(cast(ovaid as integer)) as lastnumber from Build_File..tbCoova",
        "select max(cast(code as integer)) as lastnumber from Build_File..tbCoantibiotic",
        "select max(cast(amoebaid as integer)) as lastnumber from Build_File..tbCoamoeba",
        "delete from Build_File..tbCoova where ovaid = ? ",
        "delete from Build_File..tbCoantibiotic where code = ? ",
        "delete from Build_File..tbCoamoeba where amoebaid = ? ",
        // the medical technologists' build file
        "SELECT FirstName, LastName, MiddleName FROM PASSWORD..tbPAsswordMaster WHERE EMPLOYEEID = ?",
        "SELECT MedTechID FROM BUILD_FILE..tbCoMedTech WHERE MedTechID = ? AND Active = 1",
        "SELECT MedTechID, LastName, FirstName, MiddleName FROM BUILD_FILE..TBCOMEDTECH WHERE  Initial = ?",
        "select Signature FROM BUILD_FILE..tbCoMedTech  where medtechid = ?",
        "UPDATE BUILD_FILE..tbCoMedTech SET Signature = ? WHERE MedTechID = ?",
        "UPDATE BUILD_FILE..tbCoMedTech SET Active = 0 WHERE MedTechId = ?",
        // the main window's charge-slip number, the user-action log and its print staging, the worklist
        "Select * from Laboratory..tbChargeslip where employeeid = ?",
        // taking a charge-slip number: the user's series, the first row of the series for all, the
        // register of numbers taken
        "UPDATE Laboratory..tbChargeslip SET ChargeSlip = ChargeSlip + 1 WHERE employeeid = ?",
        "UPDATE Laboratory..tbLabslip SET ChargeSlip = ? WHERE ChargeSlip = ? AND RequestNum = ?",
        "INSERT INTO Laboratory..tbChargeslipTaken (ChargeSlip, EmployeeID, DateTaken) VALUES (?, ?, getdate())",
        "SELECT *, Laboratory.dbo.fn_LabGetMedTech(userid) as [User] FROM BUILD_FILE..tbBuild_LogUserUpdate "
        "WHERE Department = 'LB'  AND transdate BETWEEN ? and ?  AND Remarks LIKE ? ORDER BY transdate DESC, LogID DESC",
        "SELECT *, Laboratory.dbo.fn_LabGetMedTech(userid) as [User] FROM BUILD_FILE..tbBuild_LogUserUpdate "
        "WHERE Department = 'LB'  AND transdate BETWEEN ? and ?  AND Remarks LIKE ? AND Userid = ? "
        "ORDER BY transdate DESC, LogID DESC",
        "INSERT INTO Laboratory..tbTempUserLogs (UserId, Department, Remarks, HostName, TransDate, UserName, Workstation, "
        "LineNo) SELECT isnull(UserId, ''), 'LB', isnull(Remarks, ''), isnull(HostName, ''), "
        "convert(varchar(10), TransDate, 101), '', host_name(), ROW_NUMBER() OVER (ORDER BY transdate DESC, LogID DESC) "
        "FROM BUILD_FILE..tbBuild_LogUserUpdate WHERE Department = 'LB'  AND transdate BETWEEN ? and ?  AND Remarks LIKE ?",
        "DELETE FROM Laboratory..tbTempUserLogs WHERE Workstation = host_name()",
        // an export put in place: the lines like its own in the audit trail
        "SELECT count(*) AS Lines FROM BUILD_FILE..tbBuild_LogUserUpdate WHERE Department = ? AND "
        "TransDate >= ? AND UserId = ? AND Remarks = ?",
        "SELECT SectionID, Description FROM Laboratory..tbLabInstrumentname WHERE Code = ?",
        "SELECT m.RequestDate, m.RefNum, m.HospNum, m.ItemID, coalesce(e.LabExam, m.ItemID) AS Exam, m.Stat "
        "FROM Laboratory..tbLabMaster m LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = m.ItemID "
        "WHERE m.SectionID = ? AND m.ResultStatus IS NULL ORDER BY m.RequestDate",
        // the cash window: its assessment number, staged slip and package entry
        "UPDATE Billing..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1",
        "Select AssessmentNum as ChargeSlip from Billing..tbAssessmentNum",
        "delete from laboratory..tbLabChargeSlip where UserId = ?",
        "SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?",
        "Select * from Build_File..tbCoLabProfile Where ExamId = ?",
        // the refund's advice number and the credit memo's staging and bill check
        "Update BILLING..tbAssessmentNum Set CMAdvisenum = IsNull(CMAdvisenum,0) + 1",
        "Select CMAdvisenum - 1 CMAdvisenum From BILLING..tbAssessmentNum",
        "Delete from tbLabCreditMemo where userId = ?",
        "Select BillingDate From Patient_Data..tbPatient Where IDNum = ? "
        "Union All Select BillingDate From Patient_Data..tbOutPatient Where IDNum = ?",
    };
    for (const char* tsql : statements) {
        const auto scans = support::growingTableScansOfStatement(*conn, QString::fromLatin1(tsql));
        EXPECT_TRUE(scans.isEmpty()) << tsql << "\n" << support::describe(scans).toStdString();
    }
}

}  // namespace
