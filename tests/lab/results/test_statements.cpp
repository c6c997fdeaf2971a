// Every statement these windows send as text is served by an index on the growing tables, and the
// names they build are off the list of names not built yet.
#include "tests/support/localdb_fixture.h"
#include "tests/support/query_plans.h"

#include <gtest/gtest.h>

namespace {

// Each statement that the windows send as text is planned against the schema, and none of the
// plans may scan a table that grows with use. A scan fails the check and prints both the statement
// and the scans it caused.
TEST(ResultStatements, UseAnIndexOnGrowingTables) {
    // Each run plans against a database freshly built by the support library.
    auto conn = support::freshDatabase();
    // The statements are copied here verbatim, parameter markers included, because the plan is
    // taken of the text exactly as sent. A statement changed in a window must be changed here too
    // to stay covered.
    const char* const statements[] = {
        "SELECT * FROM tbLabLogBook WHERE RequestNum = ?",
        // the stand-in result components
        "UPDATE Laboratory..tbLabLogBook SET Result = ?, ResultBy = ? WHERE RequestNum = ?",
        "UPDATE Laboratory..tbLabMaster SET ResultStatus = 'R', ResultDate = getdate(), VerifiedBy = NULL, "
        "VerifiedDate = NULL WHERE LabMasterID = (SELECT LabMasterID FROM Laboratory..tbLabLogBook "
        "WHERE RequestNum = ?) AND Cancelled = 0",
        "UPDATE Laboratory..tbLabMaster SET ResultStatus = 'V', VerifiedBy = ?, "
        "VerifiedDate = getdate() WHERE LabMasterID = (SELECT LabMasterID FROM "
        "Laboratory..tbLabLogBook WHERE RequestNum = ?) AND ResultStatus = 'R'",
        "SELECT lb.RequestNum, lb.Result, lb.LabExamID, lm.ResultStatus, lm.HospNum, lm.Stat, "
        "isnull(e.LabExam, lm.ItemID) AS Exam, isnull(s.LabSection, lm.SectionID) AS Section "
        "FROM Laboratory..tbLabLogBook lb JOIN Laboratory..tbLabMaster lm ON lm.LabMasterID = lb.LabMasterID "
        "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = lm.ItemID "
        "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = lm.SectionID "
        "WHERE lb.RequestNum = ? AND lm.Cancelled = 0",
        "SELECT i.Description FROM Laboratory..tbLabInstrumentExam ie JOIN Laboratory..tbLabInstrumentname i "
        "ON i.Code = ie.InstrumentID WHERE ie.ExamID = ?",
        "SELECT LastName, FirstName, MiddleName FROM Patient_Data..tbMaster WHERE HospNum = ?",
        "SELECT LastName, FirstName, MiddleName FROM Patient_Data..tbCashPatient WHERE HospNum = ?",
        "SELECT lb.RequestNum, lm.RequestDate, isnull(e.LabExam, lm.ItemID) AS Exam, lm.SectionID, "
        "lm.ResultStatus, lb.Result, lm.VerifiedBy FROM Laboratory..tbLabMaster lm "
        "JOIN Laboratory..tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID "
        "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = lm.ItemID "
        "WHERE lm.IDNum = ? AND lm.Cancelled = 0 AND (? = '' OR lm.RefNum = ?) "
        "AND (? <> '2' OR lm.SectionID = 'BBNK') ORDER BY lm.RequestDate, lb.RequestNum",
    };
    // fromLatin1 is enough because every statement here is plain ASCII.
    for (const char* tsql : statements) {
        const auto scans = support::growingTableScansOfStatement(*conn, QString::fromLatin1(tsql));
        // describe renders the scans that were found, so a failure names the table that was
        // scanned.
        EXPECT_TRUE(scans.isEmpty()) << tsql << "\n" << support::describe(scans).toStdString();
    }
}

}  // namespace
