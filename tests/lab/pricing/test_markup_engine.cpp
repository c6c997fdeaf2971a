// The mark-up engine: amounts per row by operator, mark-up, limit and exemption, the variants of
// the communication and cash windows, the totals' formats, and the server checks.
#include "lab/pricing/MarkUpEngine.h"
#include "lab/pricing/clsDateSettings.h"
#include "lab/shared/globals.h"
#include "tests/support/scripted_connection.h"
#include "tests/lab/pricing/markup_host.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QLocale>

using lab::MarkUpBox;
using lab::MarkUpEngine;
using lab::MarkUpOptions;
using lab::MarkUpVariant;
using platform::Money;
using FakeConnection = support::ScriptedConnection;
using pricingtest::MemoryHost;

namespace {

// Parses a money literal, falling back to a default-constructed Money when the text does not
// parse.
Money m(const char* text) { return Money::parse(QString::fromLatin1(text)).value_or(Money()); }
// A rate exactly as configured.
lab::ExactNumber rate(const char* text) { return lab::ExactNumber::parse(QString::fromLatin1(text)).value_or(lab::ExactNumber()); }

class MarkUpEngineTest : public ::testing::Test {
protected:
    // Tests run under US English so Regional captions group with commas and use a decimal point.
    // TearDown restores the C locale so no later test inherits it.
    void SetUp() override {
        lab::resetGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        lab::resetGlobals();
        QLocale::setDefault(QLocale::c());
    }
    support::PlatformScope platform;
};

// Counts only prompts equal to operatorMessage, so other messages, such as the limit warning,
// leave the count unchanged.
int operatorMessages(const support::ScriptedDialogs& d) {
    int n = 0;
    for (const auto& msg : d.messages())
        if (msg.prompt == MarkUpEngine::operatorMessage()) ++n;
    return n;
}

// The options row with every column, empty unless given.
platform::Recordset optionsRow(const QMap<QString, QVariant>& values) {
    // These are the column names of the options read. Every column is present and each value not
    // given is an empty string, not a null, so a test names only the columns it needs.
    const QStringList names = {"HolidayRate", "HolidayOperator", "StatRate", "StatOperator", "ERRate", "EROperator",
                               "MarkUpLimitRate", "MarkUpLimitOperator", "BeyondRegHrsRate", "BeyondRegHrsOperator",
                               "BRHStartTime", "BRHEndTime", "ExStat", "ExBeyond", "ExER", "ExHoliday"};
    QVector<QVariant> row;
    for (const QString& n : names) row.append(values.value(n, QString()));
    return support::oneRow(names, row);
}

// ---- one row, worked out by hand ----------------------------------------------------------------

struct RowCase {
    // The name becomes the test's name, so each must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // The defaults are the standard variant, every rate 0 with "+", nothing exempt, no box ticked
    // and one ROUTINE item at 100.00. With nothing else set, the amount is 100.00.
    MarkUpVariant variant = MarkUpVariant::standard();
    const char* limit = "0";
    const char* limitOp = "+";
    const char* stat = "0";
    const char* statOp = "+";
    const char* er = "0";
    const char* erOp = "+";
    const char* hol = "0";
    const char* holOp = "+";
    const char* exStat = "0";
    const char* exER = "0";
    const char* exHol = "0";
    bool statBox = false, erBox = false, holBox = false;
    const char* type = "ROUTINE";
    const char* qty = "1";
    const char* itemPrice = "100.00";
    const char* price = "100.00";
    bool surcharged = false;
    // amount is the expected Amount cell text; messages is the expected count of operator messages
    // in the first pass.
    const char* amount = "";
    int messages = 0;
};

const MarkUpVariant kComm = MarkUpVariant::communication();
const MarkUpVariant kCash = MarkUpVariant::cashAssessment();

// Plus adds 50 to 100, giving 150. STAT "*" takes the Price: 0.5 × 120 = 60 on a base of 120 gives
// 180. Holiday "*" takes the item price: 120 + 50 = 170. Quantity multiplies base and mark-up:
// (150 + 50) × 2 = 400. With STAT 50 and holiday 20 both limited, the limit 30 replaces them: 100
// + 30 = 130. An exempt holiday comes on top: 100 + 30 + 20 = 150. With only one limited mark-up
// the limit is not used, giving 170.
const RowCase kRowCases[] = {
    // each operator on the STAT mark-up (Price column), quantity 1
    {.name = "plus", .stat = "50", .statOp = "+", .type = "STAT", .amount = "150.00"},
    {.name = "times_on_price", .stat = "0.5", .statOp = "*", .type = "STAT", .price = "120.00", .amount = "180.00"},
    {.name = "minus_lowers", .stat = "10", .statOp = "-", .type = "STAT", .amount = "90.00"},
    {.name = "divide", .stat = "4", .statOp = "/", .type = "STAT", .amount = "125.00"},
    {.name = "unknown_operator", .stat = "10", .statOp = "x", .type = "STAT", .amount = "100.00", .messages = 1},
    // on and off
    {.name = "stat_off_routine", .stat = "50", .type = "ROUTINE", .amount = "100.00"},
    {.name = "stat_box_on_routine_row", .stat = "50", .statBox = true, .type = "ROUTINE", .amount = "150.00"},
    {.name = "er_on", .er = "25", .erBox = true, .amount = "125.00"},
    {.name = "er_off", .er = "25", .amount = "100.00"},
    {.name = "holiday_on", .hol = "20", .holBox = true, .amount = "120.00"},
    // item price versus price
    {.name = "holiday_times_item_price", .hol = "0.5", .holOp = "*", .holBox = true, .itemPrice = "100.00", .price = "120.00", .amount = "170.00"},
    {.name = "holiday_divide_item_price", .hol = "4", .holOp = "/", .holBox = true, .itemPrice = "100.00", .price = "120.00", .amount = "145.00"},
    {.name = "er_times_price", .er = "0.5", .erOp = "*", .erBox = true, .itemPrice = "100.00", .price = "120.00", .amount = "180.00"},
    // quantity above 1: base and every amount multiplied
    {.name = "qty2_plus", .stat = "50", .type = "STAT", .qty = "2", .itemPrice = "150.00", .price = "150.00", .amount = "400.00"},
    {.name = "qty2_holiday_minus", .hol = "5", .holOp = "-", .holBox = true, .qty = "2", .amount = "190.00"},
    {.name = "qty3_divide", .stat = "3", .statOp = "/", .type = "STAT", .qty = "3", .amount = "400.00"},
    {.name = "empty_qty", .stat = "50", .type = "STAT", .qty = "", .amount = "0.00"},
    // the limit
    {.name = "limit_replaces_two_limited", .limit = "30", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .amount = "130.00"},
    {.name = "limit_rate0_adds_all", .limit = "0", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .amount = "170.00"},
    {.name = "one_limited_no_limit", .limit = "30", .stat = "50", .hol = "20", .exHol = "1", .holBox = true, .type = "STAT", .amount = "170.00"},
    {.name = "exempt_added_on_limit", .limit = "30", .stat = "50", .er = "25", .hol = "20", .exHol = "1", .erBox = true, .holBox = true, .type = "STAT", .amount = "150.00"},
    {.name = "exempt_stat_on_limit", .limit = "30", .stat = "50", .er = "25", .hol = "20", .exStat = "1", .erBox = true, .holBox = true, .type = "STAT", .amount = "180.00"},
    {.name = "rate0_stat_counts_toward_limit", .limit = "30", .stat = "0", .hol = "20", .holBox = true, .type = "STAT", .amount = "130.00"},
    {.name = "rate0_holiday_counts_toward_limit", .limit = "30", .stat = "50", .hol = "0", .holBox = true, .type = "STAT", .amount = "130.00"},
    {.name = "limit_works_out_to_zero", .limit = "0.5", .limitOp = "*", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .itemPrice = "0", .price = "0", .amount = "70.00"},
    {.name = "limit_times_price", .limit = "0.1", .limitOp = "*", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .itemPrice = "100.00", .price = "120.00", .amount = "132.00"},
    {.name = "limit_unknown_operator", .limit = "30", .limitOp = "?", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .amount = "170.00", .messages = 1},
    {.name = "exempt_flag_with_blank_is_limited", .limit = "30", .stat = "50", .hol = "20", .exHol = " 1", .holBox = true, .type = "STAT", .amount = "130.00"},
    {.name = "exempt_flag_empty_is_limited", .limit = "30", .stat = "50", .hol = "20", .exHol = "", .holBox = true, .type = "STAT", .amount = "130.00"},
    // the surcharge flag of the row
    {.name = "surcharged_row_no_stat", .stat = "50", .type = "STAT", .surcharged = true, .amount = "100.00"},
    {.name = "surcharged_row_stat_counts", .limit = "30", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .surcharged = true, .amount = "130.00"},
    // communication: STAT by the box only, "*" and "/" on the item price
    {.name = "comm_type_stat_box_clear", .variant = kComm, .stat = "50", .type = "STAT", .amount = "100.00"},
    {.name = "comm_box_routine_row", .variant = kComm, .stat = "50", .statBox = true, .type = "ROUTINE", .amount = "150.00"},
    {.name = "comm_times_item_price", .variant = kComm, .stat = "0.5", .statOp = "*", .statBox = true, .itemPrice = "100.00", .price = "120.00", .amount = "170.00"},
    {.name = "comm_er_divide_item_price", .variant = kComm, .er = "4", .erOp = "/", .erBox = true, .itemPrice = "100.00", .price = "120.00", .amount = "145.00"},
    {.name = "comm_limit_on_item_price", .variant = kComm, .limit = "0.1", .limitOp = "*", .stat = "50", .er = "25", .statBox = true, .erBox = true, .itemPrice = "100.00", .price = "120.00", .amount = "130.00"},
    // rates as configured, the amount rounded once, to its two decimals
    {.name = "divide_exact_over_the_quantity", .stat = "3", .statOp = "/", .type = "STAT", .qty = "300", .amount = "40000.00"},
    {.name = "times_rounded_once", .stat = "0.0995", .statOp = "*", .type = "STAT", .itemPrice = "10.10", .price = "10.10", .amount = "11.10"},
    {.name = "rate_of_five_decimals", .stat = "0.12345", .statOp = "*", .type = "STAT", .itemPrice = "1000.00", .price = "1000.00", .amount = "1123.45"},
    {.name = "rate_below_a_ten_thousandth", .stat = "0.00004", .statOp = "*", .type = "STAT", .itemPrice = "100000.00", .price = "100000.00", .amount = "100004.00"},
    {.name = "limit_of_five_decimals", .limit = "0.12345", .limitOp = "*", .stat = "50", .hol = "20", .holBox = true, .type = "STAT", .itemPrice = "1000.00", .price = "1000.00", .amount = "1123.45"},
    {.name = "divide_by_three_quantity_one", .er = "3", .erOp = "/", .erBox = true, .amount = "133.33"},
    // cash assessment prices as the standard hosts
    {.name = "cash_type_stat", .variant = kCash, .stat = "50", .type = "STAT", .amount = "150.00"},
    {.name = "cash_times_price", .variant = kCash, .stat = "0.5", .statOp = "*", .type = "STAT", .itemPrice = "100.00", .price = "120.00", .amount = "180.00"},
};

// A case reads in a failure as its name, its settings and the amount worked out by hand.
void PrintTo(const RowCase& c, std::ostream* os) {
    // Names the variant in the failure text. A BoxOnly STAT test marks the communication variant,
    // request checks the standard one, and neither marks the cash assessment one.
    const char* variant = c.variant.statTest == MarkUpVariant::StatTest::BoxOnly ? "communication"
                          : c.variant.requestChecks                              ? "standard"
                                                                                 : "cash";
    *os << c.name << " {" << variant << "; limit " << c.limit << c.limitOp << ", stat " << c.stat << c.statOp
        << ", er " << c.er << c.erOp << ", holiday " << c.hol << c.holOp << "; exempt stat/er/holiday '" << c.exStat
        << "'/'" << c.exER << "'/'" << c.exHol << "'; boxes " << (c.statBox ? "S" : "-") << (c.erBox ? "E" : "-")
        << (c.holBox ? "H" : "-") << "; type " << c.type << ", qty '" << c.qty << "', item price " << c.itemPrice
        << ", price " << c.price << (c.surcharged ? ", surcharged" : "") << " => " << c.amount << "}";
}

// A limit that works out to zero (0.5 × 0) is not used, so 50 + 20 are both added, giving 70. A
// STAT rate of 0 still counts as a limited mark-up, so the limit 30 replaces 0 + 20, giving 130.
// Exempt flags of " 1" and "" count as not exempt. A surcharged row gets no STAT, yet its STAT
// still counts toward the limit, giving 130.
class RowAmount : public MarkUpEngineTest, public ::testing::WithParamInterface<RowCase> {};

// 100 / 3 per item over 300 items adds exactly 10000 to a base of 30000, giving 40000.00. 10.10 +
// 10.10 × 0.0995 = 11.10495, rounded once to 11.10. A rate of 0.00004 on 100000 adds 4.00. In the
// communication variant a STAT type adds nothing without the box, and a "*" limit of 0.1 takes the
// item price: 120 + 10 = 130.
TEST_P(RowAmount, MatchesTheHandWorkedAmount) {
    const RowCase& c = GetParam();
    MemoryHost host;
    MarkUpEngine engine(host, c.variant);
    // The options are set directly instead of being read with GetMarkUps. ExBeyond "0" with no
    // beyond-hours rate leaves that mark-up out.
    MarkUpOptions o;
    o.ExStat = QString::fromLatin1(c.exStat);
    o.ExER = QString::fromLatin1(c.exER);
    o.ExHoliday = QString::fromLatin1(c.exHol);
    o.ExBeyond = QStringLiteral("0");
    // rate keeps each rate as written, so "0.12345" and "0.00004" reach the engine with all their
    // digits.
    o.MarkUpLimitRate = rate(c.limit);
    o.MarkUpLimitOperator = QString::fromLatin1(c.limitOp);
    o.StatRate = rate(c.stat);
    o.StatOperator = QString::fromLatin1(c.statOp);
    o.ERRate = rate(c.er);
    o.EROperator = QString::fromLatin1(c.erOp);
    o.HolidayRate = rate(c.hol);
    o.HolidayOperator = QString::fromLatin1(c.holOp);
    engine.setOptions(o);
    // preset ticks the boxes without a click, and this host has no engine attached, so no pass
    // runs before the one below.
    host.preset(MarkUpBox::Stat, c.statBox);
    host.preset(MarkUpBox::ERPatient, c.erBox);
    host.preset(MarkUpBox::Holiday, c.holBox);
    // The returned row is 1, since the grid starts with its header row.
    const int row = host.grid.add(QStringLiteral("CBC"), QString::fromLatin1(c.type), QString::fromLatin1(c.qty),
                                  QString::fromLatin1(c.itemPrice), QString::fromLatin1(c.price), c.surcharged);

    // An unknown operator leaves the amount at its base, or, for the limit, adds every mark-up
    // (170). It also raises one operator message, counted after this first pass only.
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(row), QString::fromLatin1(c.amount));
    EXPECT_EQ(operatorMessages(platform.dialogs()), c.messages);
    for (const auto& msg : platform.dialogs().messages()) {  // a plain box: OK only, no icon, no title
        EXPECT_EQ(msg.buttons, platform::MsgButtons::OK);
        EXPECT_EQ(msg.icon, platform::MsgIcon::None);
        EXPECT_EQ(msg.title, platform::programTitle());
    }

    // A second pass over unchanged rows gives the same amount (the pass rebuilds from Price x Qty).
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(row), QString::fromLatin1(c.amount));
    // The per-row amounts live only within the row.
    EXPECT_TRUE(engine.StatMarkUpAmount().isZero());
    EXPECT_TRUE(engine.MarkUpLimitAmount().isZero());
}

// Each test is named by its case, so a failure names it, for example ending in /plus.
INSTANTIATE_TEST_SUITE_P(Cases, RowAmount, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rounding ----------------------------------------------------------------------------------

TEST_F(MarkUpEngineTest, HalfCentRoundsAwayFromZeroAsTheFormatDoes) {
    struct Case {
        const char* op;
        const char* rate;
        const char* price;
        const char* amount;
    } cases[] = {
        {"*", "0.5", "100.01", "150.02"},  // 100.01 + 50.005 = 150.015
        {"*", "0.5", "0.01", "0.02"},      // 0.01 + 0.005
        {"-", "0.005", "10.00", "10.00"},  // 9.995, which binary floating point would show as 9.99
        {"+", "0.005", "1.00", "1.01"},    // 1.005
    };
    // A fresh host and engine per case, so no amount or option from one case reaches the next.
    for (const auto& c : cases) {
        MemoryHost host;
        MarkUpEngine engine(host);
        MarkUpOptions o;
        o.StatRate = rate(c.rate);
        o.StatOperator = QString::fromLatin1(c.op);
        engine.setOptions(o);
        // Item price and Price are equal, so "*" and "/" give the same result whichever column
        // they use.
        const int row = host.grid.add(QStringLiteral("X"), QStringLiteral("STAT"), QStringLiteral("1"),
                                      QString::fromLatin1(c.price), QString::fromLatin1(c.price));
        engine.InitMarkUps();
        EXPECT_EQ(host.grid.amount(row), QString::fromLatin1(c.amount)) << c.op << " " << c.rate << " " << c.price;
    }
}

// ---- the pass over the table and the totals ----------------------------------------------------

TEST_F(MarkUpEngineTest, UncodedRowsAreLeftAloneButCountInTheTotal) {
    // The blank-code row keeps its 5.00 and is still summed: 300.00 + 5.00 + 1000.50 = 1305.50,
    // shown in the standard caption as "P 1,305.50".
    MemoryHost host;
    MarkUpEngine engine(host);
    const int a = host.grid.add(QStringLiteral("CBC"), QStringLiteral("ROUTINE"), QStringLiteral("2"),
                                QStringLiteral("150.00"), QStringLiteral("150.00"));
    const int blank = host.grid.add(QStringLiteral("   "), {}, QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("50"));
    host.grid.setTextMatrix(blank, lab::markupcol::Amount, QStringLiteral("5.00"));
    // The cell "1000.5" is written back as an amount with two decimals.
    const int b = host.grid.add(QStringLiteral("FBS"), QStringLiteral("ROUTINE"), QStringLiteral("1"),
                                QStringLiteral("1000.5"), QStringLiteral("1000.5"));
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(a), "300.00");
    EXPECT_EQ(host.grid.amount(blank), "5.00");
    EXPECT_EQ(host.grid.amount(b), "1000.50");
    EXPECT_EQ(host.total, "P 1,305.50");
}

// A row with no code keeps its empty Amount, which adds nothing. The standard caption keeps the
// zero before the point, "P 0.00".
TEST_F(MarkUpEngineTest, OnlyAnEmptyRowGivesAZeroTotal) {
    MemoryHost host;
    MarkUpEngine engine(host);
    host.grid.add({}, {}, {}, {}, {});
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(1), "");
    EXPECT_EQ(host.total, "P 0.00");
}

// Grouped drops the zero before the point (".00", ".50") and rounds 1234567.005 half away from
// zero to .01. Regional keeps that zero and the sign, so -12.345 becomes -12.35.
TEST_F(MarkUpEngineTest, TotalCaptionsByVariant) {
    using F = MarkUpVariant::TotalFormat;
    struct Case {
        const char* sum;
        F format;
        const char* caption;
    } cases[] = {
        {"0", F::Grouped, "P .00"},
        {"0.5", F::Grouped, "P .50"},
        {"1234.5", F::Grouped, "P 1,234.50"},
        {"1234.567", F::Grouped, "P 1,234.57"},
        {"1234567.005", F::Grouped, "P 1,234,567.01"},
        {"0", F::Regional, "P 0.00"},
        {"0.5", F::Regional, "P 0.50"},
        {"1234.5", F::Regional, "P 1,234.50"},
        {"-12.345", F::Regional, "P -12.35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkUpEngine::totalCaption(m(c.sum), c.format), QString::fromLatin1(c.caption)) << c.sum;

    // The standard total follows the workstation's settings; the grouped one never does.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(MarkUpEngine::totalCaption(m("1234.5"), F::Regional), "P 1.234,50");
    EXPECT_EQ(MarkUpEngine::totalCaption(m("1234.5"), F::Grouped), "P 1,234.50");
}

// The leading number of a cell is read and the rest ignored. "12abc" reads 12, "1,234.00" stops at
// the comma and reads 1, and text with no leading number reads 0.
TEST_F(MarkUpEngineTest, CellsReadTheirLeadingNumber) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {{"", "0"}, {"abc", "0"}, {"12abc", "12"}, {" 150.50", "150.5"}, {"-3", "-3"}, {"1,234.00", "1"}, {".5", "0.5"}};
    for (const auto& c : cases) EXPECT_EQ(MarkUpEngine::cellNumber(QString::fromLatin1(c.text)), m(c.value)) << c.text;
}

// With the Stat box ticked and STAT 50 "+", each ROUTINE row in the communication variant gets 50
// from the box.
TEST_F(MarkUpEngineTest, CommunicationPassWorksOnTheTableItIsGiven) {
    MemoryHost host;
    MarkUpEngine engine(host, MarkUpVariant::communication());
    MarkUpOptions o;
    o.StatRate = m("50");
    o.StatOperator = "+";
    engine.setOptions(o);
    host.preset(MarkUpBox::Stat, true);
    const int req = host.grid.add(QStringLiteral("CBC"), QStringLiteral("ROUTINE"), QStringLiteral("1"),
                                  QStringLiteral("100"), QStringLiteral("100"));
    pricingtest::MemoryTable added;
    added.add(QStringLiteral("FBS"), QStringLiteral("ROUTINE"), QStringLiteral("1"), QStringLiteral("200"),
              QStringLiteral("200"));
    // Without an argument, the pass works on host.markUpTable(), which now returns the added
    // table.
    host.current = &added;  // after "Add Exam" the host's current table is the added one

    engine.InitMarkUps();  // a box click: the current table
    // 200 + 50 = 250. The requested table's Amount stays empty, and the total covers the added
    // table alone.
    EXPECT_EQ(added.amount(1), "250.00");
    EXPECT_EQ(host.grid.amount(req), "");
    EXPECT_EQ(host.total, "P 250.00");

    engine.InitMarkUps(host.grid);  // an edit in the requested table recomputes and totals that table
    // 100 + 50 = 150. The total now covers this table alone, and the added table's amount is
    // untouched.
    EXPECT_EQ(host.grid.amount(req), "150.00");
    EXPECT_EQ(host.total, "P 150.00");
    EXPECT_EQ(added.amount(1), "250.00");
}

// Row A has Price 110 against an item price of 100. Being surcharged, it keeps 110 with no STAT,
// while row B gets 100 + 50.
TEST_F(MarkUpEngineTest, TheSurchargeFlagBelongsToItsRow) {
    MemoryHost host;
    MarkUpEngine engine(host);
    MarkUpOptions o;
    o.StatRate = m("50");
    o.StatOperator = "+";
    engine.setOptions(o);
    const int surcharged = host.grid.add(QStringLiteral("A"), QStringLiteral("STAT"), QStringLiteral("1"),
                                         QStringLiteral("100"), QStringLiteral("110"), true);
    const int plain = host.grid.add(QStringLiteral("B"), QStringLiteral("STAT"), QStringLiteral("1"),
                                    QStringLiteral("100"), QStringLiteral("100"), false);
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(surcharged), "110.00");
    EXPECT_EQ(host.grid.amount(plain), "150.00");
}

// The answer carries the text "thirty" as the limit rate. GetMarkUps keeps the rate as zero
// instead of failing.
TEST_F(MarkUpEngineTest, LimitThatIsNotANumberIsSaidOncePerPass) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    conn->answer("Laboratory..Lab_MarkUpOptions_KQZLH", optionsRow({{"MarkUpLimitRate", "thirty"}, {"StatRate", "50"}, {"StatOperator", "+"}}));
    MemoryHost host;
    MarkUpEngine engine(host);
    engine.GetMarkUps();
    EXPECT_TRUE(engine.options().MarkUpLimitRate.isZero());
    host.grid.add(QStringLiteral("A"), QStringLiteral("STAT"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"));
    host.grid.add(QStringLiteral("B"), QStringLiteral("STAT"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"));
    // Two STAT rows raise a single limitNotNumericMessage in the pass. With only STAT limited, row
    // 1 is 100 + 50.
    engine.InitMarkUps();
    EXPECT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, MarkUpEngine::limitNotNumericMessage());
    EXPECT_EQ(host.grid.amount(1), "150.00");
}

// ---- options ------------------------------------------------------------------------------------

TEST_F(MarkUpEngineTest, GetMarkUpsReadsOptionsAndFlagsAndDisablesZeroRates) {
    // The answer gives Holiday 0, ER null, STAT 50, limit 30, beyond hours 10 from 06:00 AM to
    // 04:00 PM, and a null ExER.
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    conn->answer("Laboratory..Lab_MarkUpOptions_KQZLH",
                 support::oneRow({"HolidayRate", "HolidayOperator", "StatRate", "StatOperator", "ERRate", "EROperator",
                                      "MarkUpLimitRate", "MarkUpLimitOperator", "BeyondRegHrsRate", "BeyondRegHrsOperator",
                                      "BRHStartTime", "BRHEndTime", "ExStat", "ExBeyond", "ExER", "ExHoliday"},
                                     {"0", "", "50", "+", QVariant(), "", "30", "+", "10", "+", "06:00:00 AM",
                                      "04:00:00 PM", "0", "1", QVariant(), "1"}));
    MemoryHost host;
    host.preset(MarkUpBox::Holiday, true);
    MarkUpEngine engine(host);
    engine.GetMarkUps();

    // One command goes to the server, with "0" as its only parameter.
    ASSERT_EQ(conn->sent().size(), 1u);
    EXPECT_EQ(conn->sent()[0].params, QVariantList{QStringLiteral("0")});
    EXPECT_EQ(engine.StatRate(), m("50"));
    EXPECT_EQ(engine.options().MarkUpLimitRate, m("30"));
    EXPECT_EQ(engine.options().BRHEndTime, "04:00:00 PM");
    EXPECT_EQ(engine.options().ExStat, "0");
    EXPECT_EQ(engine.options().ExBeyond, "1");
    // A null ExER is kept as an empty string.
    EXPECT_EQ(engine.options().ExER, "");
    EXPECT_EQ(engine.options().ExHoliday, "1");
    // Holiday (0) and ER (null) are disabled, STAT stays; ticked states are untouched.
    EXPECT_FALSE(host.enabled[int(MarkUpBox::Holiday)]);
    EXPECT_FALSE(host.enabled[int(MarkUpBox::ERPatient)]);
    EXPECT_TRUE(host.enabled[int(MarkUpBox::Stat)]);
    EXPECT_TRUE(host.ticked[int(MarkUpBox::Holiday)]);
}

// No answer is scripted, so the read gives no row. The options set before stay, and every box
// stays enabled.
TEST_F(MarkUpEngineTest, GetMarkUpsWithoutARowChangesNothing) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    MemoryHost host;
    MarkUpEngine engine(host);
    MarkUpOptions o;
    o.StatRate = m("50");
    o.StatOperator = "+";
    o.ExStat = QStringLiteral("1");
    engine.setOptions(o);
    engine.GetMarkUps();
    EXPECT_EQ(engine.StatRate(), m("50"));
    EXPECT_EQ(engine.options().ExStat, "1");
    EXPECT_TRUE(host.enabled[0] && host.enabled[1] && host.enabled[2]);
}

// The exponent form "4e-05" reads as 0.00004, and " 2.5 " loses its blanks.
TEST_F(MarkUpEngineTest, GetMarkUpsKeepsEachRateAsWritten) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    conn->answer("Laboratory..Lab_MarkUpOptions_KQZLH",
                 optionsRow({{"StatRate", "0.00004"}, {"StatOperator", "*"}, {"ERRate", "0.12345"}, {"EROperator", "*"},
                             {"HolidayRate", "4e-05"}, {"HolidayOperator", "*"}, {"MarkUpLimitRate", " 2.5 "}}));
    MemoryHost host;
    MarkUpEngine engine(host);
    engine.GetMarkUps();
    EXPECT_EQ(engine.options().StatRate.toString(), "0.00004");
    EXPECT_EQ(engine.options().ERRate.toString(), "0.12345");
    EXPECT_EQ(engine.options().HolidayRate.toString(), "0.00004");
    EXPECT_EQ(engine.options().MarkUpLimitRate.toString(), "2.5");
    // No rate is 0, so no box is disabled (0.00004 at four decimals would have switched STAT off).
    EXPECT_TRUE(host.enabled[0] && host.enabled[1] && host.enabled[2]);
}

// ---- beyond regular hours and after hours -------------------------------------------------------

TEST_F(MarkUpEngineTest, RegularHoursBoundaries) {
    // With regular hours from 06:00 AM to 04:00 PM, both ends count as beyond: 06:00:00 and
    // 16:00:00 are beyond, 06:00:01 and 15:59:59 are not. The current time is 24-hour text while
    // the bounds are 12-hour text.
    const struct {
        const char* now;
        bool beyond;
    } cases[] = {{"05:59:59", true}, {"06:00:00", true}, {"06:00:01", false}, {"12:00:00", false},
                 {"15:59:59", false}, {"16:00:00", true}, {"18:00:00", true}, {"23:30:00", true}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkUpEngine::beyondRegularHours("06:00:00 AM", "04:00:00 PM", QString::fromLatin1(c.now)), c.beyond)
            << c.now;
    // An empty start time gives no beyond-hours period at all, even at 20:00.
    EXPECT_FALSE(MarkUpEngine::beyondRegularHours("", "04:00:00 PM", "20:00:00"));
}

TEST_F(MarkUpEngineTest, ConfiguredBeyondHoursMarkUpIsChargedAndCountsTowardTheLimit) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    // Each pass asks the server for its time, so each answer below decides the pass that follows
    // it.
    const QString timeQuery = QStringLiteral("select convert(varchar,getdate(),108) as Time");
    MemoryHost host;
    MarkUpEngine engine(host);
    MarkUpOptions o;
    o.BeyondRegHrsRate = m("10");
    o.BeyondRegHrsOperator = "+";
    o.BRHStartTime = "06:00:00 AM";
    o.BRHEndTime = "04:00:00 PM";
    o.StatRate = m("50");
    o.StatOperator = "+";
    o.MarkUpLimitRate = m("30");
    o.MarkUpLimitOperator = "+";
    engine.setOptions(o);
    // Row 1 is ROUTINE and row 2 is STAT, both at 100.
    const int routine = host.grid.add("A", "ROUTINE", "1", "100", "100");
    const int stat = host.grid.add("B", "STAT", "1", "100", "100");

    // At 17:05 the ROUTINE row gets only the beyond-hours 10, giving 110. The STAT row has STAT 50
    // and beyond-hours 10, both limited, so the limit 30 replaces them, giving 130.
    conn->answer(timeQuery, support::oneRow({"Time"}, {"17:05:00"}));
    engine.InitMarkUps();
    EXPECT_TRUE(engine.IsBeyondRegHrs());
    EXPECT_EQ(host.grid.amount(routine), "110.00");
    EXPECT_EQ(host.grid.amount(stat), "130.00");  // STAT and beyond hours: the limit replaces both

    // At 10:00 nothing is beyond hours: ROUTINE stays 100 and STAT is 100 + 50.
    conn->answer(timeQuery, support::oneRow({"Time"}, {"10:00:00"}));
    engine.InitMarkUps();
    EXPECT_FALSE(engine.IsBeyondRegHrs());
    EXPECT_EQ(host.grid.amount(routine), "100.00");
    EXPECT_EQ(host.grid.amount(stat), "150.00");

    // Exempt from the limit, the beyond-hours mark-up comes on top of the limit that replaces the
    // STAT and ER mark-ups.
    o.ExBeyond = QStringLiteral("1");
    o.ERRate = m("25");
    o.EROperator = "+";
    engine.setOptions(o);
    host.preset(MarkUpBox::ERPatient, true);
    // At 05:00, ROUTINE has ER 25 as its only limited mark-up, giving 100 + 25 + 10 = 135. STAT
    // has STAT 50 and ER 25 limited, replaced by 30, plus the exempt 10, giving 140.
    conn->answer(timeQuery, support::oneRow({"Time"}, {"05:00:00"}));
    engine.InitMarkUps();
    EXPECT_EQ(host.grid.amount(routine), "135.00");  // ER and beyond hours: only one limited
    EXPECT_EQ(host.grid.amount(stat), "140.00");     // 100 + limit 30 + beyond hours 10
}

// No beyond-hours rate or times are set, so the pass sends nothing to the server, not even the
// time query.
TEST_F(MarkUpEngineTest, UnconfiguredBeyondHoursAsksNothing) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    MemoryHost host;
    MarkUpEngine engine(host);
    host.grid.add("A", "ROUTINE", "1", "100", "100");
    engine.InitMarkUps();
    EXPECT_TRUE(conn->sent().empty());
    EXPECT_FALSE(engine.IsBeyondRegHrs());
}

// With closing hour 16, hours 6 through 16 are regular while 5 and 17 are after hours. With
// closing 18, hours 17 and 18 are regular while 19 and 0 are after hours. A non-empty greeting
// makes noon after hours.
TEST(AfterHours, HourBoundariesByClosingHour) {
    const struct {
        int hour, closing;
        const char* greeting;
        bool after;
    } cases[] = {{5, 16, "", true},   {6, 16, "", false},  {16, 16, "", false}, {17, 16, "", true},
                 {17, 18, "", false}, {18, 18, "", false}, {19, 18, "", true},  {0, 18, "", true},
                 {12, 16, "Today is Sunday.", true}};
    for (const auto& c : cases)
        EXPECT_EQ(lab::clsDateSettings::IsAfterHoursAt(c.hour, c.closing, QString::fromLatin1(c.greeting)), c.after)
            << c.hour << " closing " << c.closing;
}

// ---- the request and date checks ---------------------------------------------------------------

TEST_F(MarkUpEngineTest, ValidateStatTicksTheBoxWhichRunsAPass) {
    // The query takes the request number as its only parameter.
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    const QString q = QStringLiteral("Select * from Station..tbNurseCommunicationFile where requestnum = ?");
    // An answer with Stat "Y" for the request ticks the Stat box.
    conn->answer(q, support::oneRow({"RequestNum", "Stat"}, {"R1", "Y"}));
    MemoryHost host;
    host.request = QStringLiteral(" R-WIN ");
    MarkUpEngine engine(host, MarkUpVariant::communication());
    // With the engine attached, setBoxTicked runs a pass as a box click would, so the row's amount
    // changes with no explicit InitMarkUps.
    host.engine = &engine;
    MarkUpOptions o;
    o.StatRate = m("50");
    o.StatOperator = "+";
    engine.setOptions(o);
    const int row = host.grid.add("A", "ROUTINE", "1", "100", "100");

    engine.ValidateStat();
    ASSERT_EQ(conn->sent().size(), 1u);
    // The host's " R-WIN " is sent trimmed.
    EXPECT_EQ(conn->sent()[0].params, QVariantList{QStringLiteral("R-WIN")});
    EXPECT_TRUE(host.ticked[int(MarkUpBox::Stat)]);
    EXPECT_EQ(host.grid.amount(row), "150.00");

    // A request number passed in is used instead of the host's, and it is trimmed the same way.
    engine.ValidateStat(QStringLiteral("R-77 "));
    EXPECT_EQ(conn->sent().back().params, QVariantList{QStringLiteral("R-77")});
}

// A StationID of "ER" for the request ticks the ER box.
TEST_F(MarkUpEngineTest, ValidateERTicksERForAnERStation) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    conn->answer(QStringLiteral("Select Top 1 isNull(StationID,'') as StationID from Station..tbNurseCommunicationFile "
                                "where requestnum = ?"),
                 support::oneRow({"StationID"}, {"ER"}));
    MemoryHost host;
    host.request = QStringLiteral("R1");
    MarkUpEngine engine(host);
    engine.ValidateER();
    EXPECT_TRUE(host.ticked[int(MarkUpBox::ERPatient)]);
}

// The cash assessment variant skips both request checks: nothing is sent and no box is clicked.
TEST_F(MarkUpEngineTest, CashAssessmentRequestChecksDoNothing) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    MemoryHost host;
    host.request = QStringLiteral("R1");
    MarkUpEngine engine(host, MarkUpVariant::cashAssessment());
    engine.ValidateStat(QStringLiteral("R1"));
    engine.ValidateER();
    EXPECT_TRUE(conn->sent().empty());
    EXPECT_EQ(host.clicks, 0);
}

// The server date and the fixed holiday's date fall on the same day at different times, which is
// enough to tick Holiday.
TEST_F(MarkUpEngineTest, ValidateHolidayComparesTheFirstFixedHoliday) {
    auto conn = std::make_shared<FakeConnection>();
    lab::G().gcnnMain = conn;
    conn->answer("Select getdate() as Date", support::oneRow({"Date"}, {QDateTime(QDate(2026, 12, 25), QTime(9, 0))}));
    conn->answer("Select * from Build_File..tbcoHolidays where isFixed = ?",
                 support::oneRow({"HolidayDate"}, {QDateTime(QDate(2026, 12, 25), QTime(0, 0))}));
    MemoryHost host;
    MarkUpEngine engine(host);
    engine.ValidateHoliday();
    EXPECT_TRUE(host.ticked[int(MarkUpBox::Holiday)]);

    // A new host and engine, with the server date a day before the holiday, leave Holiday
    // unticked.
    MemoryHost other;
    MarkUpEngine second(other);
    conn->answer("Select getdate() as Date", support::oneRow({"Date"}, {QDateTime(QDate(2026, 12, 24), QTime(9, 0))}));
    second.ValidateHoliday();
    EXPECT_FALSE(other.ticked[int(MarkUpBox::Holiday)]);
}

}  // namespace
