// The pricing helpers that read set-up and exam rows, and the assessment line.
#include "db_fixture.h"
#include "lab/shared/modGlobal.h"

using namespace modGlobal;
using namespace sharedtest;

namespace {

using PricingHelpers = DbTest;

// GetExamBillingFlag answers with the text "False", not a bool, both for a real exam and section
// code pair and for two empty codes.
TEST_F(PricingHelpers, BillingFlagIsAlwaysFalse) {
    EXPECT_EQ(GetExamBillingFlag(QStringLiteral("0010001"), QStringLiteral("1001")), QStringLiteral("False"));
    EXPECT_EQ(GetExamBillingFlag(QString(), QString()), QStringLiteral("False"));
}

// Two exam rows are inserted, one marked exempt (1) and one not (0). An unknown code and a command
// that fails both read as not exempt instead of raising an error.
TEST_F(PricingHelpers, HemodialysisSurchargeExemption) {
    support::insertRow(*conn, QStringLiteral("Build_File.tbCoLabExam"),
                       {{"LabExamID", "2001"}, {"LabExam", "CREATININE"}, {"SectionID", "CHEM"}, {"HemoSurchargeExempted", 1}});
    support::insertRow(*conn, QStringLiteral("Build_File.tbCoLabExam"),
                       {{"LabExamID", "1001"}, {"LabExam", "CBC"}, {"SectionID", "HEMA"}, {"HemoSurchargeExempted", 0}});
    EXPECT_TRUE(IsHemoSurchargeExempted(QStringLiteral("2001")));
    // The exam code must arrive as the single bound parameter of the lookup, not as part of the
    // command text.
    EXPECT_EQ(lastCommand().params, QVariantList{"2001"});
    EXPECT_FALSE(IsHemoSurchargeExempted(QStringLiteral("1001")));
    EXPECT_FALSE(IsHemoSurchargeExempted(QStringLiteral("9999")));
    // failCommand(1) makes the next command on the connection fail, so the exempt code is looked
    // up again on a failing read.
    conn->failCommand(1);
    EXPECT_FALSE(IsHemoSurchargeExempted(QStringLiteral("2001")));
}

// The default is on. No set-up row gives true, a row of 1 gives true, and only a stored 0 gives
// false.
TEST_F(PricingHelpers, StatOnSurchargeCountsAsOnUnlessTheSetUpSaysOff) {
    EXPECT_TRUE(IsStatOnSurcharge());  // no set-up row
    support::insertRow(*conn, QStringLiteral("Laboratory.tbLabSetUp"), {{"StatOnSurcharge", 1}});
    EXPECT_TRUE(IsStatOnSurcharge());
    conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabSetUp SET StatOnSurcharge = 0"));
    EXPECT_FALSE(IsStatOnSurcharge());
    // A failed read falls back to on, even though the stored row now says off.
    conn->failCommand(1);
    EXPECT_TRUE(IsStatOnSurcharge());
}

// The code fields carry padding spaces so the builder's trimming shows. The name and remarks hold
// an apostrophe to show they pass through whole, and the date is month/day/year text.
AssessmentEntry sampleEntry() {
    AssessmentEntry e;
    e.patientName = QStringLiteral("DELA CRUZ, JUAN O'NEIL");
    e.examCode = QStringLiteral(" 1001 ");
    // fromUnits counts ten-thousandths, so 3505000 / 10000 = 350.50.
    e.amount = platform::Money::fromUnits(3505000);  // 350.50
    e.employeeCode = QStringLiteral("RC01");
    e.date = QStringLiteral("12/07/2026");
    e.lineNumber = 2;
    e.quantity = 1;
    e.doctorCode = QStringLiteral(" 8201 ");
    e.specimenId = QStringLiteral("S01");
    e.statText = QStringLiteral("Y");
    e.transplantText = QStringLiteral("0");
    e.dialysisText = QStringLiteral("1");
    e.hospitalNumber = QStringLiteral(" W1001 ");
    e.assessmentNumber = QStringLiteral("LB704");
    e.idNumber = QStringLiteral(" W1001 ");
    e.doctorName = QStringLiteral("REYES, ANA");
    e.readerCode = QStringLiteral(" D210 ");
    e.readerFee = platform::Money::fromWhole(150);
    e.forwardResult = 1;
    e.barcode = QStringLiteral("HC1001L01");
    e.remarks = QStringLiteral("patient's own request");
    return e;
}

// The stored procedure binds its values by position, so each of the 24 values is checked at its
// index. Trimmed fields (exam, doctor, hospital, ID, reader) come back without their spaces, and
// positions 8 and 9 come back empty because the entry supplies nothing for them.
TEST_F(PricingHelpers, AssessmentLineHasItsTwentyFourValuesInOrder) {
    const ProcedureCall call = BuildAssessmentEntryCommand(sampleEntry());
    EXPECT_EQ(call.procedure, QStringLiteral("Laboratory..LAB_AssessmentEntry"));
    ASSERT_EQ(call.params.size(), 24);
    const QVariantList& p = call.params;
    EXPECT_EQ(p[0], QVariant(QStringLiteral("DELA CRUZ, JUAN O'NEIL")));
    EXPECT_EQ(p[1].toString(), QStringLiteral("1001"));
    EXPECT_EQ(platform::Money::fromVariant(p[2]), platform::Money::fromUnits(3505000));
    EXPECT_EQ(p[3].toString(), QStringLiteral("RC01"));
    EXPECT_EQ(p[4].toDate(), QDate(2026, 12, 7));
    EXPECT_EQ(p[5].toInt(), 2);
    EXPECT_EQ(p[6].toDouble(), 1.0);
    EXPECT_EQ(p[7].toString(), QStringLiteral("8201"));
    EXPECT_EQ(p[8].toString(), QString());
    EXPECT_EQ(p[9].toString(), QString());
    // The eighth text, "LB", comes from no field of the entry, so the builder adds it itself
    // between the ID number and the doctor's name.
    const QStringList texts = {"S01", "Y", "0", "1", "W1001", "LB704", "W1001", "LB", "REYES, ANA", "D210"};
    // The failure message counts positions from one, so these texts are reported as values 11 to
    // 20.
    for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(p[10 + i].toString(), texts[i]) << "value " << 11 + i;
    EXPECT_EQ(platform::Money::fromVariant(p[20]), platform::Money::fromWhole(150));
    EXPECT_EQ(p[21].toInt(), 1);
    EXPECT_EQ(p[22].toString(), QStringLiteral("HC1001L01"));
    EXPECT_EQ(p[23].toString(), QStringLiteral("patient's own request"));
}

// Running the built call inside the caller's begin/commit must leave exactly one row in
// Billing.tbCashAssessment. The procedure maps the assessment number to RefNum, the trimmed
// hospital number to HospNum, the exam code to ItemID and the reader code to ReaderID.
TEST_F(PricingHelpers, AssessmentLineRunsAsABoundCallInTheCallersTransaction) {
    const ProcedureCall call = BuildAssessmentEntryCommand(sampleEntry());
    conn->beginTrans();
    conn->call(call.procedure, call.params);
    conn->commitTrans();
    platform::Recordset rs = conn->queryNative(QStringLiteral(
        "SELECT RefNum, HospNum, PatientName, ItemID, Amount, ReaderID, PF, Stat, Remarks FROM Billing.tbCashAssessment"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("RefNum")), QStringLiteral("LB704"));
    EXPECT_EQ(rs.text(QStringLiteral("HospNum")), QStringLiteral("W1001"));
    EXPECT_EQ(rs.text(QStringLiteral("PatientName")), QStringLiteral("DELA CRUZ, JUAN O'NEIL"));
    EXPECT_EQ(rs.text(QStringLiteral("ItemID")), QStringLiteral("1001"));
    EXPECT_EQ(platform::Money::fromVariant(rs.value(QStringLiteral("Amount"))), platform::Money::fromUnits(3505000));
    EXPECT_EQ(rs.text(QStringLiteral("ReaderID")), QStringLiteral("D210"));
    EXPECT_EQ(rs.text(QStringLiteral("Stat")), QStringLiteral("Y"));
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), QStringLiteral("patient's own request"));
}

// Month 13 cannot be parsed, so the builder throws std::invalid_argument and never yields a call.
// A date field set from a QDate is accepted as it is.
TEST_F(PricingHelpers, AssessmentDateThatIsNoDateFailsInTheCaller) {
    AssessmentEntry e = sampleEntry();
    e.date = QStringLiteral("13/45/2026");
    EXPECT_THROW(BuildAssessmentEntryCommand(e), std::invalid_argument);
    e.date = QDate(2026, 12, 7);
    EXPECT_EQ(BuildAssessmentEntryCommand(e).params[4].toDate(), QDate(2026, 12, 7));
}

}  // namespace
