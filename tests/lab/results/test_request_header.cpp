// The request header record, the older request record and the tabular result window, over the demo
// hospital's laboratory numbers.
#include "lab/results/clsGetPXRequestInfo.h"
#include "lab/results/frmTabularResult.h"
#include "tests/lab/results/results_fixture.h"

#include <QTableWidget>

namespace resultstest {
namespace {

using HeaderTest = ResultsTest;

TEST_F(HeaderTest, ReadsTheRequestUnderItsTrimmedLaboratoryNumber) {
    const QString number = labNumber("C7203L", "5002");  // ICU crossmatch, verified, on dialysis
    ASSERT_FALSE(number.isEmpty());
    lab::clsGetPXRequestInfo info;
    ASSERT_TRUE(info.GetPatientRequestInfo(QStringLiteral("  ") + number + QStringLiteral(" ")));
    // The number is sent with two spaces in front and one behind, yet the procedure must receive
    // it trimmed. value(0) yields an empty entry when nothing was logged, so a missing call fails
    // this comparison rather than crashing.
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Get_PatientInformation").value(0).params, QVariantList{number});
    EXPECT_EQ(info.HospNum(), "0010003");
    EXPECT_EQ(info.IdNum(), "2612009");
    EXPECT_EQ(info.PatientName(), "BAUTISTA, EMMANUEL REYES");
    EXPECT_EQ(info.ExamName(), "CROSSMATCHING");
    EXPECT_EQ(info.LabSection(), "BLOOD BANK");
    EXPECT_EQ(info.Stat(), "STAT");
    EXPECT_EQ(info.CSNum(), "C7203L");
    EXPECT_EQ(info.Dialysis(), "YES");
    EXPECT_EQ(info.RoomID(), "ICU01");
    // Verified reads true here because this crossmatch's result has been verified; the next test
    // checks the flag over other result states.
    EXPECT_TRUE(info.Verified());
    EXPECT_EQ(info.BirthDate(), "11/20/1949");
}

// Three requests cover one verified result and two that are not. SCOPED_TRACE puts the charge slip
// into any failure so the failing case can be told apart.
TEST_F(HeaderTest, VerifiedFollowsTheResultStateAndNullColumnsReadEmpty) {
    struct Case {
        const char* slip;
        const char* item;
        bool verified;
    } cases[] = {{"C7206L", "1001", true}, {"C7202L", "2001", false}, {"C7201L", "1002", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        lab::clsGetPXRequestInfo info;
        ASSERT_TRUE(info.GetPatientRequestInfo(labNumber(c.slip, c.item)));
        EXPECT_EQ(info.Verified(), c.verified);
    }
    // A walk-in's request without an O.R. number, specimen or birth date on record.
    const QString number = labNumber("C7208L", "1001");
    // The columns are cleared directly in the database so the getters face NULLs, which must read
    // back as empty text rather than make the lookup fail.
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabMaster SET ORNumber = NULL, SpecimenID = NULL WHERE RefNum = 'C7208L'"));
    // The walk-in's birth date is kept in the cash patient table under hospital number W1001, not
    // in the patient master.
    conn->execNative(QStringLiteral("UPDATE Patient_Data.tbCashPatient SET BirthDate = NULL WHERE HospNum = 'W1001'"));
    lab::clsGetPXRequestInfo info;
    ASSERT_TRUE(info.GetPatientRequestInfo(number));
    EXPECT_EQ(info.PatientName(), "MORALES, JUAN PEREZ");
    EXPECT_EQ(info.ORNum(), "");
    EXPECT_EQ(info.Specimen(), "");
    EXPECT_EQ(info.BirthDate(), "");
}

TEST_F(HeaderTest, AMissLeavesTheRecordAsItWasAndSaysFalse) {
    lab::clsGetPXRequestInfo info;
    // A successful read fills the record first, so the failed lookup that follows can be shown to
    // leave every field as it was.
    ASSERT_TRUE(info.GetPatientRequestInfo(labNumber("C7203L", "5002")));
    EXPECT_FALSE(info.GetPatientRequestInfo(QStringLiteral("NOSUCH")));
    EXPECT_EQ(info.HospNum(), "0010003");
    EXPECT_TRUE(info.Verified());
    // A fresh record that finds nothing stays empty.
    lab::clsGetPXRequestInfo fresh;
    // A record that has never been filled reports empty text, false and an invalid request date
    // after a miss.
    EXPECT_FALSE(fresh.GetPatientRequestInfo(QStringLiteral("NOSUCH")));
    EXPECT_EQ(fresh.HospNum(), "");
    EXPECT_FALSE(fresh.Verified());
    EXPECT_FALSE(fresh.RequestDate().isValid());
}

TEST_F(HeaderTest, TheSharedRecordStartsEmptyAgainOnceReleased) {
    // gobjPXRequestInfo returns one shared record. It is filled here, and after
    // releasePXRequestInfo the next access must give an empty one.
    ASSERT_TRUE(lab::gobjPXRequestInfo().GetPatientRequestInfo(labNumber("C7203L", "5002")));
    lab::releasePXRequestInfo();
    EXPECT_EQ(lab::gobjPXRequestInfo().HospNum(), "");
}

TEST_F(HeaderTest, TheOlderRecordSendsTheNumberAsSetAndKeepsFourValues) {
    lab::clsGetRequestInfo info;
    const QString number = labNumber("C7202L", "2001");
    // The trailing space is kept on purpose: unlike GetPatientRequestInfo, Get_RequestInformation
    // sends the number exactly as set, so this lookup misses.
    info.setRequestNum(number + QStringLiteral(" "));
    EXPECT_FALSE(info.Get_RequestInformation());  // not trimmed: no such number
    info.setRequestNum(number);
    ASSERT_TRUE(info.Get_RequestInformation());
    EXPECT_EQ(info.HospNum(), "0010002");
    EXPECT_EQ(info.CivilStatus(), "2");
    // Age and the request date are only checked as present, not compared with fixed values.
    EXPECT_FALSE(info.Age().isEmpty());
    EXPECT_TRUE(info.RequestDate().isValid());
}

TEST_F(HeaderTest, TheTabularWindowTurnsTheResultOnItsSide) {
    lab::frmTabularResult window;
    // Form_Load runs the tabular urinalysis report once, with the six parameters below, and fills
    // both grids from its rows.
    window.Form_Load();
    const auto calls = support::loggedCalls(conn, "Lab_Report_Tabular_Urinalysis");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].params, (QVariantList{"tbLabResultHCodes", "0010009", "H", "10", "2", "URI"}));
    QTableWidget* g1 = window.MSHFlexGrid1;
    QTableWidget* g2 = window.MSHFlexGrid2;
    ASSERT_GE(g1->rowCount(), 2);  // the demo patient's urinalysis, header row included
    EXPECT_EQ(g1->columnCount(), 5);
    // MSHFlexGrid2 is MSHFlexGrid1 turned on its side: the second grid has as many rows as the
    // first has columns, and as many columns as the first has rows.
    EXPECT_EQ(g2->rowCount(), g1->columnCount());
    EXPECT_EQ(g2->columnCount(), g1->rowCount());
    // Leaving out the first grid's header row and first column, cell (r, c) of the first grid must
    // appear at (c - 1, r) of the second. For example, first grid (1, 1) lands at second grid (0,
    // 1).
    for (int c = 1; c < g1->columnCount(); ++c)
        for (int r = 1; r < g1->rowCount(); ++r)
            EXPECT_EQ(g2->item(c - 1, r)->text(), g1->item(r, c)->text()) << r << "," << c;
    EXPECT_EQ(g2->item(0, 1)->text(), labNumber("C1003L", "3001"));
}

TEST_F(HeaderTest, TheTabularWindowWithoutRowsKeepsTwoByTwoGridsOfEmptyText) {
    // Every request of this patient is cancelled, so the report returns no rows.
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabMaster SET Cancelled = 1 WHERE HospNum = '0010009'"));
    lab::frmTabularResult window;
    window.Form_Load();
    // Even with no rows, both grids keep two rows and two columns, and their cells hold items with
    // empty text rather than no item at all.
    EXPECT_EQ(window.MSHFlexGrid1->rowCount(), 2);
    EXPECT_EQ(window.MSHFlexGrid1->columnCount(), 2);
    EXPECT_EQ(window.MSHFlexGrid2->rowCount(), 2);
    EXPECT_EQ(window.MSHFlexGrid2->columnCount(), 2);
    EXPECT_EQ(window.MSHFlexGrid2->item(0, 1)->text(), "");
}

}  // namespace
}  // namespace resultstest
