// The exam record, the date and surcharge rules, the two pricing helpers, the charge line and the
// discount look-up, against a connection that answers from a script.
#include "lab/pricing/clsChargeProperties.h"
#include "lab/pricing/clsComputeDiscount.h"
#include "lab/pricing/pricing.h"
#include "lab/shared/globals.h"
#include "tests/lab/pricing/exam_rows.h"
#include "tests/support/scripted_connection.h"
#include "tests/lab/pricing/markup_host.h"

#include <gtest/gtest.h>

using lab::clsLoadExam;
using platform::Money;
using FakeConnection = support::ScriptedConnection;
using pricingtest::examRow;
using support::oneRow;

namespace {

// Parses the literal into Money and falls back to an empty Money when parsing fails, so a mistyped
// literal compares as zero instead of failing at this line.
Money amt(const char* text) { return Money::parse(QString::fromLatin1(text)).value_or(Money()); }

// Each test starts from reset globals and puts a fresh scripted connection into gcnnMain; a query
// with no scripted answer comes back without a row, which several tests below rely on.
class PricingRecords : public ::testing::Test {
protected:
    // Globals are reset before the connection is installed, so any record a test constructs
    // afterwards binds to this connection.
    void SetUp() override {
        lab::resetGlobals();
        conn = std::make_shared<FakeConnection>();
        lab::G().gcnnMain = conn;
    }
    // Resetting again drops shared records such as gobjLoadExam, so what one test loads never
    // leaks into the next.
    void TearDown() override { lab::resetGlobals(); }
    std::shared_ptr<FakeConnection> conn;
};

// ---- exam record ---------------------------------------------------------------------------------

TEST_F(PricingRecords, LoadExamSendsTheCodeAsGivenAndReadsEveryColumn) {
    // Answers are keyed by procedure name; examRow() is the default exam row that the expectations
    // below read back.
    conn->answer("sp_LabLoadExamEntry", examRow());
    clsLoadExam exam;
    // The trailing space is deliberate: the sent parameter keeps it, while ExamID reads "1001"
    // from the returned row, not from the argument.
    exam.LoadExam(QStringLiteral("1001 "));
    ASSERT_EQ(conn->sent().size(), 1u);
    EXPECT_EQ(conn->sent()[0].params, QVariantList{QStringLiteral("1001 ")});
    EXPECT_TRUE(exam.Found());
    EXPECT_EQ(exam.ExamID(), "1001");
    EXPECT_EQ(exam.Exam(), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(exam.RateI(), amt("437.5"));
    EXPECT_EQ(exam.Classification(), "R");
    // The fee accessors answer text, with trailing zeros dropped ("150.50" reads "150.5"), while
    // profFee('E') answers Money.
    EXPECT_EQ(exam.ProfFeeA(), "150.5");
    EXPECT_EQ(exam.ProfFeeB(), "150");
    EXPECT_EQ(exam.ProfFeeC(), "0");
    EXPECT_EQ(exam.profFee('E'), amt("120"));
    EXPECT_TRUE(exam.WithPF());
    EXPECT_TRUE(exam.OpenQuantity());
    EXPECT_FALSE(exam.FixRate());
    EXPECT_EQ(exam.ProfID1(), "8101");
    EXPECT_EQ(exam.SectionID(), "HEMA");
    EXPECT_EQ(exam.Section(), "HEMATOLOGY");
    EXPECT_EQ(exam.LabGroup(), "G1");
    EXPECT_EQ(exam.ISOFormCode(), "ISO-1");
    EXPECT_TRUE(exam.HolidayMarkUp());
    EXPECT_DOUBLE_EQ(exam.FeMaleMaxValue(), 15.5);
    EXPECT_EQ(exam.MarkupPercentage(), amt("20"));
    EXPECT_EQ(exam.MaxQty(), "2");
    EXPECT_EQ(exam.ResultWholePage(), "N");
    EXPECT_EQ(exam.PathoSelection(), "");
    EXPECT_EQ(exam.Operator(), "");
    EXPECT_TRUE(exam.Detail());
}

// A miss after a hit must reset every field to its default instead of leaving the 1001 values in
// place.
TEST_F(PricingRecords, UnknownCodeEmptiesTheRecordInsteadOfKeepingThePreviousExam) {
    conn->answer("sp_LabLoadExamEntry", examRow());
    clsLoadExam exam;
    exam.LoadExam("1001");
    ASSERT_TRUE(exam.Found());
    // An empty Recordset stands for "no row", the same as an unknown exam code.
    conn->answer("sp_LabLoadExamEntry", platform::Recordset());
    exam.LoadExam("NOSUCH");
    EXPECT_FALSE(exam.Found());
    EXPECT_EQ(exam.ExamID(), "");
    EXPECT_TRUE(exam.RateA().isZero());
    EXPECT_TRUE(exam.RateI().isZero());
    EXPECT_TRUE(exam.MarkupPercentage().isZero());
    // After a miss, fee and MaxQty strings read "0", not "", and Money fields read zero.
    EXPECT_EQ(exam.ProfFeeA(), "0");
    EXPECT_EQ(exam.MaxQty(), "0");
    EXPECT_FALSE(exam.WithPF());
}

// A record that never loaded reads the same defaults as one whose last load missed.
TEST_F(PricingRecords, NewRecordReadsEmpty) {
    clsLoadExam exam;
    EXPECT_FALSE(exam.Found());
    EXPECT_EQ(exam.Exam(), "");
    EXPECT_EQ(exam.Classification(), "");
    EXPECT_EQ(exam.ProfFeeE(), "0");
    EXPECT_EQ(exam.MaxQty(), "0");
    EXPECT_FALSE(exam.AutoMarkUp());
    EXPECT_FALSE(exam.Detail());
}

// Each case overrides one column of the default row, loads a fresh record and reads one accessor
// as text.
TEST_F(PricingRecords, ColumnConversions) {
    struct Case {
        const char* column;
        QVariant value;
        std::function<QString(const clsLoadExam&)> read;
        const char* expected;
    };
    // Maps bool to "T" or "F", so that every case compares strings.
    auto b = [](bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); };
    // Null RateA reads "0.0000" and Null Classification reads "A". AutoMarkUp is false only for an
    // exact "N": "n", "" and Null all read true. FixRate and Confidential are true only for an
    // exact "Y". WithReagent is true for 1 and false for an empty string.
    const std::vector<Case> cases = {
        {"RateA", QVariant(), [](const clsLoadExam& e) { return e.RateA().toString(); }, "0.0000"},
        {"Classification", QVariant(), [](const clsLoadExam& e) { return e.Classification(); }, "A"},
        {"OpenProfFee", QVariant(), [&](const clsLoadExam& e) { return b(e.OpenProfFee()); }, "F"},
        {"OpenQuantity", QVariant(), [&](const clsLoadExam& e) { return b(e.OpenQuantity()); }, "F"},
        {"IsProcedure", QVariant(), [&](const clsLoadExam& e) { return b(e.IsProcedure()); }, "F"},
        {"WithPF", QVariant(), [&](const clsLoadExam& e) { return b(e.WithPF()); }, "F"},
        {"WithPF", QString(), [&](const clsLoadExam& e) { return b(e.WithPF()); }, "F"},
        {"WithReagent", QString(), [&](const clsLoadExam& e) { return b(e.WithReagent()); }, "F"},
        {"WithReagent", 1, [&](const clsLoadExam& e) { return b(e.WithReagent()); }, "T"},
        {"AutoMarkUp", "N", [&](const clsLoadExam& e) { return b(e.AutoMarkUp()); }, "F"},
        {"AutoMarkUp", "n", [&](const clsLoadExam& e) { return b(e.AutoMarkUp()); }, "T"},
        {"AutoMarkUp", "", [&](const clsLoadExam& e) { return b(e.AutoMarkUp()); }, "T"},
        {"AutoMarkUp", QVariant(), [&](const clsLoadExam& e) { return b(e.AutoMarkUp()); }, "T"},
        {"Common", "N", [&](const clsLoadExam& e) { return b(e.Common()); }, "F"},
        {"Confidential", "Y", [&](const clsLoadExam& e) { return b(e.Confidential()); }, "T"},
        {"Confidential", "N", [&](const clsLoadExam& e) { return b(e.Confidential()); }, "F"},
        {"FixRate", "Y", [&](const clsLoadExam& e) { return b(e.FixRate()); }, "T"},
        {"FixRate", "y", [&](const clsLoadExam& e) { return b(e.FixRate()); }, "F"},
        {"FixRate", QVariant(), [&](const clsLoadExam& e) { return b(e.FixRate()); }, "F"},
        {"ProfFeeA", 150, [](const clsLoadExam& e) { return e.ProfFeeA(); }, "150"},
        {"ProfFeeA", "150.50", [](const clsLoadExam& e) { return e.ProfFeeA(); }, "150.5"},
        {"MaxQty", 3, [](const clsLoadExam& e) { return e.MaxQty(); }, "3"},
        {"Detail", 0, [&](const clsLoadExam& e) { return b(e.Detail()); }, "F"},
        {"EditNurseRequest", QVariant(), [](const clsLoadExam& e) { return e.EditNurseRequest(); }, ""},
        {"WholePage", QVariant(), [](const clsLoadExam& e) { return e.ResultWholePage(); }, ""},
    };
    // Each pass re-scripts the answer, which replaces the previous one, and builds a new record,
    // so no case sees another case's values.
    for (const Case& c : cases) {
        conn->answer("sp_LabLoadExamEntry", examRow({{QString::fromLatin1(c.column), c.value}}));
        clsLoadExam exam;
        exam.LoadExam("1001");
        // The column and value are streamed so that a failure names the case that broke.
        EXPECT_EQ(c.read(exam), QString::fromLatin1(c.expected)) << c.column << " = " << c.value.toString().toStdString();
    }
}

// The second argument of examRow lists columns to drop; a missing Detail column reads false
// without raising, and the exam still counts as found.
TEST_F(PricingRecords, DetailIsFalseWhenTheProcedureCarriesNoSuchColumn) {
    conn->answer("sp_LabLoadExamEntry", examRow({}, {"Detail"}));
    clsLoadExam exam;
    exam.LoadExam("1001");
    EXPECT_TRUE(exam.Found());
    EXPECT_FALSE(exam.Detail());
}

// ExamID is overridden to 2001 in every case so that any mix of the old 1001 record and the new
// row would show up after the throw.
TEST_F(PricingRecords, FailedConversionRaisesAndNeverMixesTwoExams) {
    conn->answer("sp_LabLoadExamEntry", examRow());
    clsLoadExam exam;
    exam.LoadExam("1001");
    // Null in ProfID1, MarkupPercentage or HolidayMarkUp raises "Invalid use of Null", MaxQty
    // 40000 raises "Overflow", and a non-numeric RateA raises "Type mismatch".
    const struct {
        const char* column;
        QVariant value;
        const char* error;
    } cases[] = {{"ProfID1", QVariant(), "Invalid use of Null"},
                 {"MarkupPercentage", QVariant(), "Invalid use of Null"},
                 {"HolidayMarkUp", QVariant(), "Invalid use of Null"},
                 {"MaxQty", 40000, "Overflow"},
                 {"RateA", "abc", "Type mismatch"}};
    for (const auto& c : cases) {
        conn->answer("sp_LabLoadExamEntry", examRow({{"ExamID", "2001"}, {QString::fromLatin1(c.column), c.value}}));
        try {
            exam.LoadExam("2001");
            // Reaching this line means the load did not throw, which every case forbids.
            ADD_FAILURE() << c.column << " loaded";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.error) << c.column;
        }
        // After a throw, the record is left empty: not found, blank ID, zero rate.
        EXPECT_FALSE(exam.Found()) << c.column;
        EXPECT_EQ(exam.ExamID(), "") << c.column;
        EXPECT_TRUE(exam.RateA().isZero()) << c.column;
    }
}

// The record binds to the connection in gcnnMain when it is constructed, so replacing gcnnMain
// afterwards does not redirect its queries.
TEST_F(PricingRecords, RecordKeepsTheConnectionItWasCreatedWith) {
    clsLoadExam exam;
    auto other = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = other;
    exam.LoadExam("1001");
    EXPECT_EQ(conn->sent().size(), 1u);
    EXPECT_TRUE(other->sent().empty());
}

// Once its own connection is closed, the record falls back to whatever gcnnMain holds at the time
// of the load.
TEST_F(PricingRecords, RecordWhoseConnectionWasClosedTakesTheSharedOne) {
    clsLoadExam exam;
    auto other = std::make_shared<FakeConnection>();
    other->answer("sp_LabLoadExamEntry", examRow());
    lab::G().gcnnMain = other;
    conn->close();  // the log-in of an unlock closed the old user's connection
    exam.LoadExam("1001");
    EXPECT_TRUE(exam.Found());
    EXPECT_TRUE(conn->sent().empty());
}

// releaseLoadExam discards the shared record, so the next gobjLoadExam() hands out an empty one.
TEST_F(PricingRecords, ReleasedExamRecordStartsAfresh) {
    conn->answer("sp_LabLoadExamEntry", examRow());
    lab::gobjLoadExam().LoadExam("1001");
    clsLoadExam* first = &lab::gobjLoadExam();
    EXPECT_EQ(first->ExamID(), "1001");
    lab::releaseLoadExam();
    EXPECT_EQ(lab::gobjLoadExam().ExamID(), "");
    EXPECT_FALSE(lab::gobjLoadExam().Found());
}

// ---- date rules --------------------------------------------------------------------------------

TEST_F(PricingRecords, DateRulesBindTheirArguments) {
    // DatePart is answered as the integer 17, but GetDatePart returns it as the string "17".
    conn->answer("Lab_GetDatePart", oneRow({"DatePart"}, {17}));
    conn->answer("Lab_GetExamType", oneRow({"Stat"}, {"Y"}));
    lab::clsDateSettings rules;
    EXPECT_EQ(rules.GetDatePart(5), "17");
    // The integer argument is bound as the string "5".
    EXPECT_EQ(conn->sent().back().params, QVariantList{QStringLiteral("5")});
    // IsStat sends the code untrimmed, while WithSurcharge trims both of its arguments before
    // binding them.
    EXPECT_EQ(rules.IsStat(" 1001 "), "Y");
    EXPECT_EQ(conn->sent().back().params, QVariantList{QStringLiteral(" 1001 ")});
    rules.WithSurcharge(" 1001 ", " I ");
    EXPECT_EQ(conn->sent().back().params, (QVariantList{QStringLiteral("1001"), QStringLiteral("I")}));

    EXPECT_FALSE(rules.IsAfterHours(18, QString()));
    EXPECT_TRUE(rules.IsAfterHours(16, QString()));
}

// Without scripted answers each rule finds no row and yields "" or false; a Null Stat column also
// reads "".
TEST_F(PricingRecords, DateRulesWithoutARow) {
    lab::clsDateSettings rules;
    EXPECT_EQ(rules.GetDatePart(5), "");
    EXPECT_EQ(rules.IsStat("X"), "");
    EXPECT_FALSE(rules.WithSurcharge("X", "O"));
    conn->answer("Lab_GetExamType", oneRow({"Stat"}, {QVariant()}));
    EXPECT_EQ(rules.IsStat("X"), "");
}

// The match is exact: lower case, a trailing space, an empty string and Null all read false.
TEST_F(PricingRecords, WithSurchargeIsTrueOnlyForAnExactY) {
    const struct {
        QVariant value;
        bool expected;
    } cases[] = {{"Y", true}, {"y", false}, {"N", false}, {"", false}, {QVariant(), false}, {"Y ", false}};
    lab::clsDateSettings rules;
    for (const auto& c : cases) {
        conn->answer("Lab_WithSurcharge", oneRow({"WithSurcharge"}, {c.value}));
        EXPECT_EQ(rules.WithSurcharge("1001", "I"), c.expected) << c.value.toString().toStdString();
    }
}

// ---- pricing helpers -----------------------------------------------------------------------------

TEST_F(PricingRecords, SurchargedPriceAddsThePercentageUnrounded) {
    // With a Y answer, the exam is loaded into the surcharge record and its MarkupPercentage is
    // added without rounding: 333.33 × 1.10 = 366.663, keeping the third decimal.
    conn->answer("Lab_WithSurcharge", oneRow({"WithSurcharge"}, {"Y"}));
    conn->answer("sp_LabLoadExamEntry", examRow({{"ExamID", "2001"}, {"MarkupPercentage", 10}}));
    const Money p = modGlobal::ComputeSurchargedPrice("2001", amt("333.33"), "I");
    EXPECT_EQ(p, amt("366.663"));
    EXPECT_TRUE(lab::G().gblnSurchargeApplied);
    EXPECT_EQ(lab::gobjLoadExamSurcharge().ExamID(), "2001");
    // The surcharge uses its own record, so the shared gobjLoadExam that rows rely on is not
    // touched.
    EXPECT_EQ(lab::gobjLoadExam().ExamID(), "");  // the row's own record is left alone
}

// The applied flag follows the Y answer, not whether the price changed: at 0% the price stays
// 100.005, yet the flag is set.
TEST_F(PricingRecords, SurchargeWithZeroPercentStillCountsAsApplied) {
    conn->answer("Lab_WithSurcharge", oneRow({"WithSurcharge"}, {"Y"}));
    conn->answer("sp_LabLoadExamEntry", examRow({{"MarkupPercentage", 0}}));
    EXPECT_EQ(modGlobal::ComputeSurchargedPrice("1001", amt("100.005"), "O"), amt("100.005"));
    EXPECT_TRUE(lab::G().gblnSurchargeApplied);
}

TEST_F(PricingRecords, WithoutSurchargeThePriceIsRoundedToCents) {
    // The flag is set beforehand to show that an N answer clears it.
    lab::G().gblnSurchargeApplied = true;
    conn->answer("Lab_WithSurcharge", oneRow({"WithSurcharge"}, {"N"}));
    // Without a surcharge the price is rounded to cents: 100.005 becomes 100.01.
    EXPECT_EQ(modGlobal::ComputeSurchargedPrice("1001", amt("100.005"), "O"), amt("100.01"));
    EXPECT_FALSE(lab::G().gblnSurchargeApplied);
    // Only the WithSurcharge query is sent; no exam load follows an N answer.
    EXPECT_EQ(conn->sent().size(), 1u);  // no exam load
}

// ApplyExamMarkup loads the exam into the shared gobjLoadExam and applies its percentage: 350.00 ×
// 1.20 = 420.00.
TEST_F(PricingRecords, ExamMarkupLoadsTheRowRecord) {
    conn->answer("sp_LabLoadExamEntry", examRow({{"MarkupPercentage", 20}}));
    EXPECT_EQ(modGlobal::ApplyExamMarkup(amt("350.00"), "1001"), amt("420.00"));
    EXPECT_EQ(lab::gobjLoadExam().ExamID(), "1001");
}

// ---- charge line -------------------------------------------------------------------------------

TEST_F(PricingRecords, ChargeLineKeepsTheLastItemFound) {
    // GetDetailsProp sends the charge number and the item code; a found row replaces all four
    // fields and answers true.
    lab::clsChargeProperties line;
    conn->answer("Lab_Cancel_GetCharges_PerItem",
                 oneRow({"Quantity", "Examination", "Amount", "RevenueID"}, {2, "CBC", 700.0, "LB"}));
    EXPECT_TRUE(line.GetDetailsProp("C5004L", "1001"));
    EXPECT_EQ(conn->sent().back().params, (QVariantList{QStringLiteral("C5004L"), QStringLiteral("1001")}));
    conn->answer("Lab_Cancel_GetCharges_PerItem",
                 oneRow({"Quantity", "Examination", "Amount", "RevenueID"}, {1, "FBS", 180.0, "LB"}));
    EXPECT_TRUE(line.GetDetailsProp("C5004L", "2001"));
    EXPECT_EQ(line.ExamName(), "FBS");
    conn->answer("Lab_Cancel_GetCharges_PerItem", platform::Recordset());
    EXPECT_FALSE(line.GetDetailsProp("C5004L", "9999"));
    // After a miss, all four fields still hold the FBS row.
    EXPECT_EQ(line.Quantity(), 1);
    EXPECT_EQ(line.ExamName(), "FBS");
    EXPECT_EQ(line.Amount(), amt("180"));
    EXPECT_EQ(line.RevenueID(), "LB");

    conn->answer("Lab_Cancel_GetCharges_PerItem",
                 oneRow({"Quantity", "Examination", "Amount", "RevenueID"}, {3, "PT", QVariant(), "LB"}));
    // A Null Amount raises, and ExamName keeps FBS rather than taking PT from the partly read row.
    EXPECT_THROW(line.GetDetailsProp("C5004L", "1003"), std::exception);
    EXPECT_EQ(line.ExamName(), "FBS");
}

// ---- discount ----------------------------------------------------------------------------------

TEST_F(PricingRecords, DiscountLookUp) {
    // The hospital number keeps its spaces here: the discount-type query sends it as given, and
    // the MSS query sends it trimmed.
    lab::clsComputeDiscount d;
    d.setHospNum(" H100 ");
    d.setIdNum("OP1");
    d.setRevenueID("LB");
    // no discount row: the type stays empty and has no name
    EXPECT_EQ(d.DiscountName(), "");
    EXPECT_EQ(conn->sent().back().params, (QVariantList{QStringLiteral(" H100 "), QStringLiteral("OP1")}));

    // NetAmount runs three queries in turn: the discount type, the patient's MSS classification,
    // and then spRadio_GetDiscount with revenue ID, item code, type and classification.
    conn->answer("Radiology..spRadio_GetDiscountType", oneRow({"DiscType"}, {"SM"}));
    conn->answer("SELECT MSSClassification FROM Patient_Data..tbMaster WHERE HospNum = ?",
                 oneRow({"MSSClassification"}, {"C1"}));
    conn->answer("Radiology..spRadio_GetDiscount",
                 oneRow({"Price", "Discount", "NetAmount"}, {350.0, 70.0, 280.0}));
    EXPECT_EQ(d.NetAmount("1001"), amt("280"));
    EXPECT_EQ(d.DiscountAmount("1001"), amt("70"));
    EXPECT_EQ(d.ItemPrice("1001"), amt("350"));
    EXPECT_EQ(d.DiscountType(), "SM");
    EXPECT_EQ(d.MSSClassification(), "C1");
    EXPECT_EQ(conn->sent().back().params,
              (QVariantList{QStringLiteral("LB"), QStringLiteral("1001"), QStringLiteral("SM"), QStringLiteral("C1")}));
    // The MSS query is not the last one sent, so every sent query is scanned, and the last
    // matching query decides.
    bool trimmedSeen = false;
    for (const auto& s : conn->sent())
        if (s.text.startsWith("SELECT MSSClassification")) trimmedSeen = s.params == QVariantList{QStringLiteral("H100")};
    EXPECT_TRUE(trimmedSeen);

    // an unknown item: no price, the last amounts stay
    conn->answer("Radiology..spRadio_GetDiscount", platform::Recordset());
    // An unknown item prices at zero, but Net and Discount amounts keep the last found values, 280
    // and 70.
    EXPECT_TRUE(d.ItemPrice("NOSUCH").isZero());
    EXPECT_EQ(d.NetAmount("NOSUCH"), amt("280"));
    EXPECT_EQ(d.DiscountAmount("NOSUCH"), amt("70"));

    // a visit without a discount row keeps the type read before
    conn->answer("Radiology..spRadio_GetDiscountType", platform::Recordset());
    // With no discount row, the type read earlier ("SM") stays, so the name is still Senior
    // Citizen.
    EXPECT_EQ(d.DiscountName(), "Senior Citizen");
}

// The mapping from type to name is exact and case-sensitive: "sm" and unknown codes give an empty
// name.
TEST_F(PricingRecords, DiscountNames) {
    const struct {
        const char* type;
        const char* name;
    } cases[] = {{"SM", "Senior Citizen"},
                 {"QF", "Med.Social Service Discount"},
                 {"GE", "Gov`t Employees Discount"},
                 {"GD", "Gov`t Employees Dependent Discount"},
                 {"KE", "QZFB Employees Discount"},
                 {"KD", "QZFB Employees Dependent Discount"},
                 {"sm", ""},
                 {"XX", ""}};
    for (const auto& c : cases) {
        // A fresh object per case keeps an earlier type from carrying over when a look-up finds no
        // row.
        lab::clsComputeDiscount d;
        conn->answer("Radiology..spRadio_GetDiscountType", oneRow({"DiscType"}, {c.type}));
        EXPECT_EQ(d.DiscountName(), QString::fromLatin1(c.name)) << c.type;
    }
}

}  // namespace
