// The stand-in procedures and tables of pricing, driven through the records and the engine.
#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/clsChargeProperties.h"
#include "lab/pricing/clsComputeDiscount.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/globals.h"
#include "tests/lab/pricing/markup_host.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

using platform::Money;

namespace {

// Parses a literal amount; a text that fails to parse yields a default Money instead of failing,
// so a mistyped expected value shows up as a mismatch against that default.
Money money(const char* text) { return Money::parse(QString::fromLatin1(text)).value_or(Money()); }

class PricingStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals are cleared before the connection is installed, so nothing a previous test left
        // in them reaches this one; the records under test read the database through gcnnMain.
        lab::resetGlobals();
        conn = support::freshDatabase();
        lab::G().gcnnMain = conn;
        support::insertRow(conn, "Build_File.tbCoLabSection", {{"LabSectionID", "HEMA"}, {"LabSection", "HEMATOLOGY"}});
        support::insertRows(conn, "Build_File.tbCoLabExam",
                            {"LabExamID", "LabExam", "SectionID", "RateA", "RateI", "ProfFeeA", "MarkupPercentage",
                             "IsStat", "MaxQty", "Detail", "Status"},
                            {{"1001", "COMPLETE BLOOD COUNT", "HEMA", 350.0, 437.5, 150.5, 20.0, "Y", 2, 1, "A"},
                             {"1002", "PLATELET COUNT", "HEMA", 180.0, 225.0, 0.0, 10.0, "N", 1, 0, "A"},
                             {"1009", "RETIRED EXAM", "HEMA", 99.0, 99.0, 0.0, 0.0, "N", 1, 0, "I"}});
    }
    // Clearing again drops the globals' hold on this test's connection before the next test builds
    // its own.
    void TearDown() override { lab::resetGlobals(); }
    std::shared_ptr<localdb::LocalConnection> conn;
    support::PlatformScope platform;
};

TEST_F(PricingStandIn, ExamRecordLoadsFromTheMaster) {
    lab::clsLoadExam exam;
    exam.LoadExam("1001");
    ASSERT_TRUE(exam.Found());
    EXPECT_EQ(exam.Exam(), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(exam.Section(), "HEMATOLOGY");
    EXPECT_EQ(exam.RateI(), money("437.5"));
    EXPECT_EQ(exam.ProfFeeA(), "150.5");
    EXPECT_EQ(exam.MaxQty(), "2");
    EXPECT_TRUE(exam.Detail());
    EXPECT_TRUE(exam.AutoMarkUp());
    EXPECT_EQ(exam.Classification(), "A");
    exam.LoadExam("1001 ");  // sent as given: no such code
    EXPECT_FALSE(exam.Found());
    // Each load makes one call to sp_LabLoadExamEntry, and the last call's only parameter still
    // carries the trailing space.
    ASSERT_EQ(support::loggedCalls(conn, "sp_LabLoadExamEntry").size(), 2);
    EXPECT_EQ(support::loggedCalls(conn, "sp_LabLoadExamEntry").last().params, QVariantList{QStringLiteral("1001 ")});
}

TEST_F(PricingStandIn, DateStatAndSurchargeRules) {
    lab::clsDateSettings rules;
    EXPECT_EQ(rules.GetDatePart(5), "9");
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(17, 5)));
    EXPECT_EQ(rules.GetDatePart(5), "17");
    // At 17:05 a limit of 16 is passed and 18 is not; at 05:59 the same 18 still counts as after
    // hours, so early morning falls outside hours as well as evening.
    EXPECT_TRUE(rules.IsAfterHours(16, QString()));
    EXPECT_FALSE(rules.IsAfterHours(18, QString()));
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(5, 59)));
    EXPECT_TRUE(rules.IsAfterHours(18, QString()));

    EXPECT_EQ(rules.IsStat("1001"), "Y");
    EXPECT_EQ(rules.IsStat("1002"), "N");
    EXPECT_EQ(rules.IsStat("NOSUCH"), "");

    support::insertRows(conn, "Laboratory.tbLabSurcharge", {"LabExamID", "PatientType", "WithSurcharge"},
                        {{"1001", "I", "Y"}, {"1001", "O", "N"}});
    // Padding on both the code and the patient type is ignored; 1002 has no surcharge row at all
    // and counts as without.
    EXPECT_TRUE(rules.WithSurcharge(" 1001 ", "I "));
    EXPECT_FALSE(rules.WithSurcharge("1001", "O"));
    EXPECT_FALSE(rules.WithSurcharge("1002", "I"));

    // The expected 420 equals 350 × 1.20, matching the 20.0 MarkupPercentage seeded for 1001, an
    // in-patient exam whose surcharge row says Y; the call also sets the global flag that a
    // surcharge was applied.
    const Money p = modGlobal::ComputeSurchargedPrice("1001", money("350"), "I");
    EXPECT_EQ(p, money("420"));
    EXPECT_TRUE(lab::G().gblnSurchargeApplied);
}

TEST_F(PricingStandIn, MarkUpOptionsAreStoredAndReadBack) {
    // The first call, with the single argument 2, runs before any store; the two stores that
    // follow differ only in the fourth value, 50 then 60, and leave a single row whose stat rate
    // is the later 60.
    conn->call("Laboratory..Lab_MarkUpOptions_KQZLH", {"2"});
    conn->call("Laboratory..Lab_MarkUpOptions_KQZLH",
               {"1", "0.3", "*", "50", "+", "0", "", "30", "+", "10", "+", "06:00:00 AM", "05:00:00 PM", "0", "0", "1", "0"});
    conn->call("Laboratory..Lab_MarkUpOptions_KQZLH",
               {"1", "0.3", "*", "60", "+", "0", "", "30", "+", "10", "+", "06:00:00 AM", "05:00:00 PM", "0", "0", "1", "0"});
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMarkUpOptions"), 1);

    pricingtest::MemoryHost host;
    lab::MarkUpEngine engine(host);
    engine.GetMarkUps();
    EXPECT_EQ(engine.StatRate(), money("60"));
    EXPECT_EQ(engine.options().HolidayOperator, "*");
    EXPECT_EQ(engine.options().BRHEndTime, "05:00:00 PM");
    EXPECT_EQ(engine.options().ExER, "1");
    EXPECT_FALSE(host.enabled[int(lab::MarkUpBox::ERPatient)]);

    // 09:30 lies inside regular hours; at 17:30 the beyond-hours mark-up applies.
    host.grid.add("1002", "ROUTINE", "1", "180.00", "180.00");
    // InitMarkUps reprices the grid's row in place: at 09:30 it keeps 180.00, and once the clock
    // reads 17:30, past the stored 05:00 PM end of regular hours, it becomes 190.00, 10 more.
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(1), "180.00");
    conn->setClock(QDateTime(QDate(2026, 12, 7), QTime(17, 30)));
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(1), "190.00");
}

TEST_F(PricingStandIn, RequestAndHolidayChecksRunOnTheStandIn) {
    // The nurse request R100 is stat and comes from station ER, and a holiday row is seeded, so
    // each of the three validations below ticks its box on the host.
    support::insertRow(conn, "Station.tbNurseCommunicationFile",
                       {{"IDNum", "000123"}, {"HospNum", "H1"}, {"RequestNum", "R100"}, {"ItemID", "1001"},
                        {"Stat", "Y"}, {"StationID", "ER"}, {"RequestDate", "2026-12-07 08:00:00"}});
    support::insertRow(conn, "Build_File.tbCoHolidays",
                       {{"HolidayDate", "2026-12-07 00:00:00"}, {"HolidayName", "Test Day"}, {"isFixed", "1"}});
    pricingtest::MemoryHost host;
    host.request = "R100";
    lab::MarkUpEngine engine(host);
    engine.ValidateStat();
    engine.ValidateER();
    engine.ValidateHoliday();
    EXPECT_TRUE(host.ticked[int(lab::MarkUpBox::Stat)]);
    EXPECT_TRUE(host.ticked[int(lab::MarkUpBox::ERPatient)]);
    EXPECT_TRUE(host.ticked[int(lab::MarkUpBox::Holiday)]);
    engine.ValidateTime();
    EXPECT_FALSE(engine.IsBeyondRegHrs());  // no options read: no configured hours
}

TEST_F(PricingStandIn, ChargeLineOfASlip) {
    // The bill line of slip C5004L for exam 1001 carries quantity 2 and amount 700, twice the
    // exam's rate A of 350.
    support::insertRow(conn, "Billing.tbBillDailyBill",
                       {{"HospNum", "H1"}, {"IDNum", "000123"}, {"TransDate", "2026-12-07 09:00:00"}, {"RevenueID", "LB"},
                        {"ItemID", "1001"}, {"Quantity", 2}, {"RefNum", "C5004L"}, {"Amount", 700.0}});
    lab::clsChargeProperties line;
    EXPECT_TRUE(line.GetDetailsProp("C5004L", "1001"));
    EXPECT_EQ(line.Quantity(), 2);
    EXPECT_EQ(line.ExamName(), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(line.Amount(), money("700"));
    EXPECT_EQ(line.RevenueID(), "LB");
    // A miss returns false and leaves the values of the last found line in place, as the unchanged
    // exam name shows.
    EXPECT_FALSE(line.GetDetailsProp("C5004L", "1002"));
    EXPECT_EQ(line.ExamName(), "COMPLETE BLOOD COUNT");
}

TEST_F(PricingStandIn, DiscountOfAVisit) {
    support::insertRow(conn, "Patient_Data.tbMaster",
                       {{"HospNum", "H1"}, {"LastName", "CRUZ"}, {"FirstName", "ANA"}, {"MSSClassification", "C1"}});
    support::insertRow(conn, "Radiology.tbRadioDiscountType", {{"HospNum", "H1"}, {"IDNum", "OP1"}, {"DiscType", "QF"}});
    // Two LB rates exist for type QF: 10 percent for a blank classification and 50 for C1; the
    // patient's C1 selects the 50, so a price of 350 gives a 175 discount and a 175 net.
    support::insertRows(conn, "Radiology.tbRadioDiscountRates", {"RevenueID", "DiscType", "MSSClassification", "Percentage"},
                        {{"LB", "QF", "", 10.0}, {"LB", "QF", "C1", 50.0}});
    lab::clsComputeDiscount d;
    d.setHospNum("H1 ");
    d.setIdNum("OP1");
    d.setRevenueID("LB");
    EXPECT_EQ(d.DiscountName(), "");  // the type procedure gets the hospital number untrimmed
    d.setHospNum("H1");
    EXPECT_EQ(d.DiscountName(), "Med.Social Service Discount");
    EXPECT_EQ(d.ItemPrice("1001"), money("350"));
    EXPECT_EQ(d.DiscountAmount("1001"), money("175"));
    EXPECT_EQ(d.NetAmount("1001"), money("175"));
    EXPECT_TRUE(d.ItemPrice("NOSUCH").isZero());
}

TEST(PricingDemo, DemoHospitalPricesARow) {
    lab::resetGlobals();
    support::PlatformScope platform;
    auto conn = support::demoDatabase();
    lab::G().gcnnMain = conn;
    EXPECT_GT(support::rowCount(conn, "Radiology.tbRadioDiscountRates"), 0);
    pricingtest::MemoryHost host;
    lab::MarkUpEngine engine(host);
    engine.GetMarkUps();
    EXPECT_FALSE(engine.StatRate().isZero());
    lab::gobjLoadExam().LoadExam("1001");
    ASSERT_TRUE(lab::gobjLoadExam().Found());
    const QString price = lab::gobjLoadExam().RateA().toString();
    host.grid.add("1001", "STAT", "1", price, price);
    engine.InitMarkUps();  // Monday 09:30: inside regular hours
    EXPECT_FALSE(engine.IsBeyondRegHrs());
    EXPECT_NE(host.grid.amount(1), "");
    EXPECT_TRUE(platform.dialogs().messages().empty());
    lab::resetGlobals();
}

// Every exam the exam search offers for charging on the demo hospital carries a price, whatever the
// text typed: the exams that only show a result layout are not offered.
TEST(PricingDemo, TheExamSearchOffersOnlyPricedExams) {
    auto conn = support::demoDatabase();
    QStringList unpriced;
    int offered = 0;
    // The empty text, two words and a number are each searched; codes are counted over all four
    // searches, so an exam found twice is checked twice.
    for (const char* text : {"", "URINALYSIS", "ROUTINE", "65"}) {
        const platform::Recordset found =
            conn->call(QStringLiteral("Laboratory..Lab_SearchLabExamNew"), {QString::fromLatin1(text), QString(), QStringLiteral("0")});
        for (int i = 0; i < found.recordCount(); ++i) {
            const QString code = found.row(i).value(0).toString();
            ++offered;
            const platform::Recordset rate = conn->query(
                QStringLiteral("select RateA, LabExam from Build_File..tbCoLabExam where LabExamID = ?"), {code});
            // Each offered code is looked up in the exam master; a rate A of zero or less lists
            // the code with its exam name for the failure message.
            if (rate.value(QStringLiteral("RateA")).toDouble() <= 0)
                unpriced << code + QLatin1Char(' ') + rate.text(QStringLiteral("LabExam"));
        }
    }
    // More than 20 offers make sure the searches returned rows, so the empty list below is not met
    // by finding nothing.
    EXPECT_GT(offered, 20);
    EXPECT_TRUE(unpriced.isEmpty()) << unpriced.join(", ").toStdString();
}

}  // namespace
