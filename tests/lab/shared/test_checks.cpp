// The patient and billing checks against stand-in rows, with the values they bind.
#include "db_fixture.h"
#include "lab/shared/modGlobal.h"

using namespace modGlobal;
using namespace sharedtest;

namespace {

// Fixture that seeds two companies, two admissions and four out-patient visits before every test;
// each test adds its own lab, room, billing or right rows on top and reads back through
// lastCommand() what the function under test sent.
class Checks : public DbTest {
protected:
    // HMO01 is an HMO of class A and CO001 a company that is not one; HMO03, the account of visit
    // 2612031B, has no company row at all.
    void SetUp() override {
        DbTest::SetUp();
        support::insertRow(*conn, QStringLiteral("Build_File.tbCoCompany"),
                           {{"AccountNum", "HMO01"}, {"Company", "HEALTHWAY CARE PLANS"}, {"IsHMO", 1}, {"HMOClass", "A"}});
        support::insertRow(*conn, QStringLiteral("Build_File.tbCoCompany"),
                           {{"AccountNum", "CO001"}, {"Company", "PACIFIC AGRO"}, {"IsHMO", 0}, {"HMOClass", ""}});
        // In-patient admissions: 2612015 is under HMO01 and has no billing date, while 2612007 has
        // no account and is billed.
        admission("2612015", "0010001", "MED101", "HMO01", QVariant());
        admission("2612007", "0010005", "SUR201", "", QStringLiteral("2026-12-05 10:00:00"));
        // Only 2612040B carries an ER number; 2612028B is billed later on its visit's own day, and
        // 2612033B on the day before its visit.
        visit("2612040B", "0010008", QStringLiteral("ER-2612-040"), "", QVariant());
        visit("2612031B", "0010007", QVariant(), "HMO03", QVariant());
        visit("2612028B", "0010009", QVariant(), "CO001", QStringLiteral("2026-12-07 08:15:00"));
        visit("2612033B", "0010010", QVariant(), "", QStringLiteral("2026-12-06 15:00:00"));
    }
    // Inserts an in-patient row; every admission shares one admission time, and an empty account
    // is the self-pay case that GetHmoClass answers with nothing.
    void admission(const char* id, const char* hn, const char* room, const char* account, const QVariant& billed) {
        support::insertRow(*conn, QStringLiteral("Patient_Data.tbPatient"),
                           {{"IDNum", id}, {"HospNum", hn}, {"AdmDate", "2026-12-01 08:00:00"}, {"RoomID", room},
                            {"AccountNum", account}, {"BillingDate", billed}});
    }
    // Inserts an out-patient row; er and billed may be a null QVariant, which leaves ERNum or
    // BillingDate empty.
    void visit(const char* id, const char* hn, const QVariant& er, const char* account, const QVariant& billed) {
        support::insertRow(*conn, QStringLiteral("Patient_Data.tbOutPatient"),
                           {{"IDNum", id}, {"HospNum", hn}, {"AdmDate", "2026-12-07 08:00:00"}, {"ERNum", er},
                            {"AccountNum", account}, {"BillingDate", billed}});
    }
    // Adds a lab request for item 1001 of patient 0010001 under the given IDNum and charge slip
    // RefNum; a null resultStatus is work without a result, and cancelled set to 1 takes the row
    // out of open work.
    void labRow(const char* id, const char* refNum, const QVariant& resultStatus, int cancelled = 0) {
        support::insertRow(*conn, QStringLiteral("Laboratory.tbLabMaster"),
                           {{"HospNum", "0010001"}, {"IDNum", id}, {"ItemID", "1001"}, {"RefNum", refNum},
                            {"RequestDate", "2026-12-06 08:00:00"}, {"ResultStatus", resultStatus},
                            {"Cancelled", cancelled}});
    }
};

TEST_F(Checks, ClosedBillPerVisitWithTheDepartmentBound) {
    struct Case {
        const char* id;
        bool closed;
    };
    // An out-patient visit's bill is closed on the day it was billed; billed on an earlier day, the
    // visit takes the day's charges again.
    const Case cases[] = {{"2612007", true},   {"2612015", false},  {"2612028B", true},
                          {"2612033B", false}, {"2612031B", false}, {"NOSUCH", false}};
    // Against the seeded rows: 2612007 is billed, 2612015 never was, 2612028B was billed on its
    // visit's day, 2612033B a day before it, 2612031B not at all, and an unknown id is not closed.
    for (const auto& c : cases) EXPECT_EQ(IsPatientCleared(QString::fromLatin1(c.id)), c.closed) << c.id;

    // The clearance check is a stored procedure that binds the department code from the globals as
    // its second value, so the code set here is what the server receives.
    lab::G().gstrDeptCode = QStringLiteral("BBK");
    // The leading space is kept: unlike the other look-ups in these tests, this id reaches the
    // server untrimmed.
    IsPatientCleared(QStringLiteral(" 2612007"));
    EXPECT_EQ(lastCommand().text, QStringLiteral("Laboratory..Lab_CheckClearance"));
    EXPECT_EQ(lastCommand().params, (QVariantList{" 2612007", "BBK"}));  // sent untrimmed
}

// Open work comes from two places: lab requests that have no result and are not cancelled, and
// nurse communication requests.
TEST_F(Checks, PendingRequestsCountOpenWorkOnly) {
    labRow("2612015", "C1001L", QVariant());          // charged, no result yet
    labRow("2612007", "C1002L", QStringLiteral("V")); // verified
    labRow("2612007", "C1003L", QVariant(), 1);       // cancelled
    // This nurse communication request alone makes 2612040B pending; no lab row exists for that
    // visit.
    support::insertRow(*conn, QStringLiteral("Station.tbNurseCommunicationFile"),
                       {{"IDNum", "2612040B"}, {"HospNum", "0010008"}, {"RequestNum", "R1"}, {"ItemID", "1001"},
                        {"StationID", "ER"}, {"RequestDate", "2026-12-07 08:00:00"}});
    // The id is trimmed before it is bound, and LB is bound beside it as the second value.
    EXPECT_TRUE(HasPendingRequests(QStringLiteral("  2612015 ")));
    EXPECT_EQ(lastCommand().params, (QVariantList{"2612015", "LB"}));
    // Both lab rows of 2612007 are closed, one verified and one cancelled, so the server's count
    // comes back zero.
    EXPECT_FALSE(HasPendingRequests(QStringLiteral("2612007")));  // a row with Total 0
    EXPECT_TRUE(HasPendingRequests(QStringLiteral("2612040B")));
    EXPECT_FALSE(HasPendingRequests(QStringLiteral("NOSUCH")));
}

// The class comes from the company of the patient's account, and only a company marked as an HMO
// gives one.
TEST_F(Checks, HmoClassOfThePayingAccount) {
    EXPECT_EQ(GetHmoClass(QStringLiteral(" 2612015 ")), QStringLiteral("A"));
    EXPECT_EQ(lastCommand().params, QVariantList{"2612015"});
    // CO001 has IsHMO 0, so its row yields no class; 2612007 has no account and so no company row
    // to read.
    EXPECT_EQ(GetHmoClass(QStringLiteral("2612028B")), QString());  // a company, not an HMO
    EXPECT_EQ(GetHmoClass(QStringLiteral("2612007")), QString());   // self-pay
}

// The old accounts of one hospital number are summed before the message is built: 4350.5 plus 100
// gives the 4450.5 in the prompt.
TEST_F(Checks, OldAccountBalanceIsShownOnceWhenThereIsOne) {
    support::insertRow(*conn, QStringLiteral("Billing.tbBillOldAccounts"),
                       {{"HospNum", "0010007"}, {"IDNum", "2503011"}, {"Amount", 4350.5}});
    support::insertRow(*conn, QStringLiteral("Billing.tbBillOldAccounts"),
                       {{"HospNum", "0010007"}, {"IDNum", "2504002"}, {"Amount", 100}});
    ShowOldAccountBalance(QStringLiteral("0010007"));
    // ASSERT stops the test here, so front() below is never read from an empty list.
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    const auto& m = platform.dialogs().messages().front();
    EXPECT_EQ(m.prompt, QStringLiteral("The patient has unpaid bill of 4450.5"));
    EXPECT_EQ(m.icon, platform::MsgIcon::Information);
    EXPECT_EQ(m.buttons, platform::MsgButtons::OK);
    EXPECT_EQ(m.title, QStringLiteral("Message"));

    // Patient 0010001 has no old account rows, so nothing more is shown and the count stays at
    // one.
    ShowOldAccountBalance(QStringLiteral("0010001"));
    EXPECT_EQ(platform.dialogs().messages().size(), 1u);
}

// A visit is an ER visit when its ERNum is filled; 2612031B has it null, and an unknown id has no
// row.
TEST_F(Checks, EmergencyRoomVisits) {
    EXPECT_TRUE(IsERPatient(QStringLiteral("2612040B")));
    EXPECT_FALSE(IsERPatient(QStringLiteral("2612031B")));
    EXPECT_FALSE(IsERPatient(QStringLiteral("NOSUCH")));
    // Even an id with no row is sent to the server as given.
    EXPECT_EQ(lastCommand().params, QVariantList{"NOSUCH"});
}

// In these cases a room under the ICU or PICU station counts, a room under NUR counts only with
// NICU in its text, and NICU under MED does not; RoomID and RoomDescription are equal here, so the
// cases do not show which of the two is read.
TEST_F(Checks, IntensiveCareRooms) {
    struct Case {
        const char* room;
        const char* station;
        bool icu;
    };
    const Case cases[] = {
        {"ICU01", "ICU", true},      {"PICU01", "PICU", true},   {"NICU01", "NUR", true},
        {"RM-NICU2", "NUR", true},   {"NUR01", "NUR", false},    {"NICU-MED", "MED", false},
        {"MED101", "MED", false},
    };
    for (const auto& c : cases) {
        support::insertRow(*conn, QStringLiteral("Build_File.tbCoRoom"),
                           {{"RoomID", c.room}, {"RoomDescription", c.room}, {"StationID", c.station}, {"RoomClassID", "C"}});
    }
    for (const auto& c : cases) EXPECT_EQ(IsICURoom(QString::fromLatin1(c.room)), c.icu) << c.room;
    EXPECT_FALSE(IsICURoom(QStringLiteral("NOSUCH")));
    EXPECT_EQ(lastCommand().params, QVariantList{"NOSUCH"});
}

// The ICU rate is read per revenue and item; a null ICURate and a missing row both give a zero
// Money.
TEST_F(Checks, IcuRateOfAnItem) {
    support::insertRow(*conn, QStringLiteral("Billing.tbBillExamListing"),
                       {{"RevenueID", "LB"}, {"ItemID", "1001"}, {"Rate", 300}, {"ICURate", 450.75}});
    support::insertRow(*conn, QStringLiteral("Billing.tbBillExamListing"),
                       {{"RevenueID", "LB"}, {"ItemID", "2001"}, {"Rate", 120}, {"ICURate", QVariant()}});
    // The stored 450.75 is expected as fromUnits(4507500), that is 450.75 times 10000 units.
    EXPECT_EQ(GetICURate(QStringLiteral("1001"), QStringLiteral("LB")), platform::Money::fromUnits(4507500));
    // The revenue id is bound first and the item second, the reverse of the argument order.
    EXPECT_EQ(lastCommand().params, (QVariantList{"LB", "1001"}));
    EXPECT_EQ(GetICURate(QStringLiteral("2001"), QStringLiteral("LB")), platform::Money());
    EXPECT_EQ(GetICURate(QStringLiteral("1001"), QStringLiteral("XR")), platform::Money());
}

// A special HMO code belongs to an account, and its rates are kept per code, revenue and item.
TEST_F(Checks, SpecialHmoOfOutPatientsOnly) {
    support::insertRow(*conn, QStringLiteral("Radiology.tbRadioSpecialHMO"),
                       {{"HMOCode", "SHMO1"}, {"AccountNum", "HMO03"}, {"Description", "PRIME SPECIAL RATES"}});
    support::insertRow(*conn, QStringLiteral("Radiology.tbRadioSpecialHMO"),
                       {{"HMOCode", "SHMO2"}, {"AccountNum", "HMO01"}, {"Description", "HEALTHWAY SPECIAL"}});
    support::insertRow(*conn, QStringLiteral("Radiology.tbRadioSpecialHMORates"),
                       {{"HMOCode", "SHMO1"}, {"RevenueID", "LB"}, {"ItemID", "1001"}, {"Rate", 280}});

    // Visit 2612031B is under HMO03, which has SHMO1; the id is trimmed before binding.
    EXPECT_EQ(GetSpecialHmoCode(QStringLiteral(" 2612031B ")), QStringLiteral("SHMO1"));
    EXPECT_EQ(lastCommand().params, QVariantList{"2612031B"});
    // 2612040B has no account, so no code is found.
    EXPECT_EQ(GetSpecialHmoCode(QStringLiteral("2612040B")), QString());
    // An in-patient admission gets none, even of an HMO with special rates, and the server is not asked.
    conn->clearCommandLog();
    // The log was cleared just before, so the empty log shows that no command went out for this
    // in-patient id, although its account HMO01 has SHMO2.
    EXPECT_EQ(GetSpecialHmoCode(QStringLiteral("2612015")), QString());
    EXPECT_TRUE(log().isEmpty());

    // The rate query binds the item, the revenue LB and the code, in that order; item 2001 has no
    // rate row and gives a zero Money.
    EXPECT_EQ(GetSpecialHmoRate(QStringLiteral("1001"), QStringLiteral("SHMO1")), platform::Money::fromWhole(280));
    EXPECT_EQ(lastCommand().text, QStringLiteral("Radiology..Radio_SpecialHMORates"));
    EXPECT_EQ(lastCommand().params, (QVariantList{"1001", "LB", "SHMO1"}));
    EXPECT_EQ(GetSpecialHmoRate(QStringLiteral("2001"), QStringLiteral("SHMO1")), platform::Money());
}

// A charge slip counts as used when a lab request already carries it as RefNum; the number is
// trimmed before it is sent.
TEST_F(Checks, UsedChargeSlipNumbers) {
    labRow("2612015", "C1001L", QVariant());
    EXPECT_TRUE(IsChargeSlipUsed(QStringLiteral(" C1001L ")));
    EXPECT_EQ(lastCommand().text, QStringLiteral("Verifiy_Chargeslip"));
    EXPECT_EQ(lastCommand().params, QVariantList{"C1001L"});
    EXPECT_FALSE(IsChargeSlipUsed(QStringLiteral("C1002L")));
}

// All three cases return an empty string or the name: no row, a row, and a failing command all
// come back without raising.
TEST_F(Checks, ClientNameNeverRaises) {
    EXPECT_EQ(GetClientName(), QString());  // no row
    support::insertRow(*conn, QStringLiteral("Patient_Data.tbHospitalInfo"), {{"Company", "SIMC"}, {"ClientName", "BXGH"}});
    EXPECT_EQ(GetClientName(), QStringLiteral("BXGH"));
    // With a command made to fail, the read below must still give an empty string instead of
    // raising.
    conn->failCommand(1);
    EXPECT_EQ(GetClientName(), QString());
}

// A revoked (inactive) grant of right 11 does not let anyone verify.
TEST_F(Checks, VerifyRightIsAnActiveRowOfRightCodeEleven) {
    // MT01 gives no Active value and is expected to verify; ST01 has the same right with Active 0,
    // and RC01 has right 1.
    support::insertRow(*conn, QStringLiteral("Laboratory.tbLabPasswordMain"), {{"EmployeeID", "MT01"}, {"RightCode", 11}});
    support::insertRow(*conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{"EmployeeID", "ST01"}, {"RightCode", 11}, {"Active", 0}});
    support::insertRow(*conn, QStringLiteral("Laboratory.tbLabPasswordMain"), {{"EmployeeID", "RC01"}, {"RightCode", 1}});
    struct Case {
        const char* employee;
        bool canVerify;
    };
    for (const Case& c : {Case{"MT01", true}, Case{"ST01", false}, Case{"RC01", false}, Case{"NOBODY", false}}) {
        // The flag is first set to the opposite of the expected value, so each case proves that
        // LoadCanVerifyRight writes it, true or false, instead of leaving it as it was.
        lab::G().gblnCanVerify = !c.canVerify;
        LoadCanVerifyRight(QString::fromLatin1(c.employee));
        EXPECT_EQ(lab::G().gblnCanVerify, c.canVerify) << c.employee;
    }
}

// Only the last two characters of the trimmed text are judged: 2612031B ends in 1B and A1 is A1,
// so both fail, while 12-1 passes because -1 reads as a number. A one-character text such as 5 is
// judged whole, and empty or blank text is false.
TEST(HasNumericSuffix, LastTwoCharactersOfTheTrimmedText) {
    struct Case {
        const char* text;
        bool numeric;
    };
    const Case cases[] = {{"", false},       {"   ", false},     {"2612015", true}, {" 2612015  ", true},
                          {"2612031B", false}, {"W1001", true},  {"5", true},       {"A1", false},
                          {"12-1", true},    {"AB", false}};
    for (const auto& c : cases) EXPECT_EQ(HasNumericSuffix(QString::fromLatin1(c.text)), c.numeric) << '"' << c.text << '"';
}

// The prefix is looked up per section by a stored procedure; a section without a row gives an
// empty string.
TEST_F(Checks, BarcodePrefixOfASection) {
    support::insertRow(*conn, QStringLiteral("Laboratory.tbLabBarcodePrefix"), {{"SectionID", "HEMA"}, {"BarcodeID", "H"}});
    EXPECT_EQ(GetBarcodePrefix(QStringLiteral("HEMA")), QStringLiteral("H"));
    EXPECT_EQ(lastCommand().text, QStringLiteral("Laboratory..Lab_Barcode_GetPrefix"));
    EXPECT_EQ(lastCommand().params, QVariantList{"HEMA"});
    EXPECT_EQ(GetBarcodePrefix(QStringLiteral("CHEM")), QString());
}

// The 33 values go to the inventory procedure in its own order, not in the order they sit in args.
TEST_F(Checks, StockCardLineSendsTheThirtyThreeValuesInTheInventorysOrder) {
    StockCardArgs args;
    // Each value is v followed by its one-based position, so a misplaced value names where it came
    // from; four are then replaced by a date, a number, a zero and a Money to carry types other
    // than text.
    for (int i = 0; i < 33; ++i) args[std::size_t(i)] = QStringLiteral("v%1").arg(i + 1);
    args[3] = QDate(2026, 12, 7);                            // 4: the date
    args[5] = 2.5;                                           // 6: quantity
    args[6] = 0;                                             // 7
    args[7] = QVariant::fromValue(platform::Money::fromWhole(125));  // 8: amount
    // The log is cleared so that the size check below counts only the commands of this call.
    conn->clearCommandLog();
    AddStockCardEntry(args);
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(lastCommand().text, QStringLiteral("Inventory.dbo.Drug_AddStockCard"));
    const QVariantList& sent = lastCommand().params;
    ASSERT_EQ(sent.size(), 33);
    // order[k] is the one-based position in args of the k-th value sent: the procedure's first
    // value is value 17, then values 1 to 4, then value 16.
    const int order[33] = {17, 1, 2, 3, 4, 16, 5, 6, 7, 8, 9, 10, 18, 19, 11, 12, 13, 14,
                           20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 15, 30, 31, 32, 33};
    for (int k = 0; k < 33; ++k) EXPECT_EQ(sent[k], args[std::size_t(order[k] - 1)]) << "value " << k + 1;

    // Reading the stock card back shows where the sent order lands: value 17 becomes TransType, 1
    // HospNum, 3 ItemID, 16 RevenueID, 6 Quantity, 12 LocationID and 25 CreditMemo.
    platform::Recordset rs = conn->queryNative(QStringLiteral(
        "SELECT TransType, HospNum, IDNum, ItemID, RevenueID, RefNum, Quantity, UserID, LocationID, CreditMemo "
        "FROM Inventory.tbInvStockCard"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("TransType")), QStringLiteral("v17"));
    EXPECT_EQ(rs.text(QStringLiteral("HospNum")), QStringLiteral("v1"));
    EXPECT_EQ(rs.text(QStringLiteral("ItemID")), QStringLiteral("v3"));
    EXPECT_EQ(rs.text(QStringLiteral("RevenueID")), QStringLiteral("v16"));
    EXPECT_EQ(rs.value(QStringLiteral("Quantity")).toDouble(), 2.5);
    EXPECT_EQ(rs.text(QStringLiteral("LocationID")), QStringLiteral("v12"));
    EXPECT_EQ(rs.text(QStringLiteral("CreditMemo")), QStringLiteral("v25"));
}

}  // namespace
