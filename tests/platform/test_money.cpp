/*
 * Tests platform::Money, an amount held as a signed 64-bit count of ten-thousandths, so
 * fromWhole(-12) is -120000 units and text always shows four decimals. Each test runs a table of
 * cases through one entry point (parsing, text, rounding, arithmetic, conversion from doubles and
 * variants) and compares raw units, so every expectation is an exact integer. Results that fall
 * between units are rounded, half-even except where a rounding rule is chosen, and results past
 * the 64-bit range throw std::overflow_error rather than wrap.
 */
#include "platform/money.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using platform::Money;
using Rounding = platform::Money::Rounding;

namespace {

// As amounts, these bounds are 922337203685477.5807 and -922337203685477.5808, the ends of the
// range that parsing and toString are checked against.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Builds an amount from raw units, so units(125000) is 12.5 and units(1) is 0.0001.
Money units(std::int64_t u) { return Money::fromUnits(u); }

// The checked arithmetic stays usable in constant expressions.
static_assert((Money::fromWhole(2) + Money::fromUnits(5) - Money::fromUnits(1)) * 3 == Money::fromUnits(60012));

}  // namespace

// parse returns no value for malformed or out-of-range text; it accepts thousands commas, blanks
// around the number, a leading sign and a bare leading point. A fifth decimal is rounded
// half-even: "0.00015" is 1.5 units and becomes 2, and "0.00025" is 2.5 units and also becomes 2.
TEST(Money, ParsesDecimalTextExactly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> units;
    };
    const Case cases[] = {
        {"1234.5", 12345000},
        {"-0.25", -2500},
        {"1,234.50", 12345000},
        {" 12 ", 120000},
        {".5", 5000},
        {"+3", 30000},
        {"0", 0},
        {"-0.0001", -1},
        // beyond four decimals: half to even on the fifth
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.00025", 2},
        {"0.000251", 3},
        {"-0.00015", -2},
        // decimals past the thirtieth still count: they lift a half above it
        {"1.000050000000000000000000000000000", 10000},
        {"1.000050000000000000000000000000001", 10001},
        {"-1.000050000000000000000000000000000000000000007", -10001},
        {"0.123456789012345678901234567890123456789", 1235},
        // the range of the type, to the unit
        {"922337203685477.5807", kMax},
        {"-922337203685477.5808", kMin},
        {"922337203685477.5808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        // malformed
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1e5", std::nullopt},
        {"\u0663", std::nullopt},  // an Arabic-Indic three is no digit of an amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> m = Money::parse(QString::fromUtf8(c.text));
        // Checked before the dereference below, so a case whose parse succeeds or fails wrongly
        // stops before an empty optional is read.
        ASSERT_EQ(m.has_value(), c.units.has_value());
        if (m) {
            EXPECT_EQ(m->units(), *c.units);
        }
    }
}

// Zero, negatives below one and both ends of the range all print with exactly four decimals, and
// text already in that form parses back to the same text.
TEST(Money, PlainTextHasFourDecimals) {
    EXPECT_EQ(units(125000).toString(), "12.5000");
    EXPECT_EQ(units(-100).toString(), "-0.0100");
    EXPECT_EQ(units(0).toString(), "0.0000");
    EXPECT_EQ(units(kMax).toString(), "922337203685477.5807");
    EXPECT_EQ(units(kMin).toString(), "-922337203685477.5808");
    for (const char* text : {"12.5000", "-0.0100", "922337203685477.5807", "-922337203685477.5808"})
        EXPECT_EQ(Money::parse(text)->toString(), text);
}

// rounded keeps the units above the chosen decimal. For 1250 units (0.125) at two decimals the
// step is 100 units and the remainder 50 is exactly half, so away from zero gives 1300 and
// half-even gives 1200, because 12 is even.
TEST(Money, RoundsByEitherRule) {
    struct Case {
        std::int64_t units;
        int decimals;
        std::int64_t awayFromZero;
        std::int64_t halfEven;
    };
    const Case cases[] = {
        {1250, 2, 1300, 1200},        // 0.125
        {1350, 2, 1400, 1400},        // 0.135
        {-1250, 2, -1300, -1200},     // -0.125
        {-1350, 2, -1400, -1400},     // -0.135
        {1251, 2, 1300, 1300},        // 0.1251: past the half either way
        {1249, 2, 1200, 1200},        // 0.1249
        {12345, 3, 12350, 12340},     // 1.2345
        {25000, 0, 30000, 20000},     // 2.5
        {35000, 0, 40000, 40000},     // 3.5
        {-25000, 0, -30000, -20000},  // -2.5
        {50, 2, 100, 0},              // 0.005
        {12345, 4, 12345, 12345},     // nothing to round
        {99999950, 2, 100000000, 100000000},  // 9999.995
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(units(c.units).rounded(c.decimals, Rounding::HalfAwayFromZero).units(), c.awayFromZero);
        EXPECT_EQ(units(c.units).rounded(c.decimals, Rounding::HalfEven).units(), c.halfEven);
    }
    EXPECT_EQ(units(1250).rounded(2).units(), 1300);  // the laboratory's rule is the default
    // Rounding the largest amount up to a whole number would need a value above kMax, so it
    // throws.
    EXPECT_THROW(units(kMax).rounded(0), std::overflow_error);
}

// Two amounts are multiplied and then scaled back by one factor of 10000. The last case, 1e10
// times 1e10, is 1e20 before scaling, so it passes only if that intermediate is not held in 64
// bits.
TEST(Money, MultipliesExactlyAndRoundsHalfEven) {
    struct Case {
        std::int64_t a, b, product;
    };
    const Case cases[] = {
        {15000, 15000, 22500},                      // 1.5 * 1.5 = 2.25
        {1, 5000, 0},                               // 0.0001 * 0.5 = 0.00005 -> 0
        {3, 5000, 2},                               // 0.0003 * 0.5 = 0.00015 -> 0.0002
        {-3, 5000, -2},
        {12345, 30000, 37035},                      // 1.2345 * 3
        {9000000000000000LL, 100000, 90000000000000000LL},  // 900,000,000,000 * 10
        {10000000000LL, 10000000000LL, 10000000000000000LL},  // 1,000,000 squared: past 64 bits before scaling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ((units(c.a) * units(c.b)).units(), c.product);
        EXPECT_EQ((units(c.b) * units(c.a)).units(), c.product);
    }
    EXPECT_EQ((units(12345) * 3).units(), 37035);
    EXPECT_THROW(units(kMax) * units(20000), std::overflow_error);
    // An int64 factor multiplies by a plain number, so kMax * 2 overflows just as kMax times the
    // amount 2.0000 does.
    EXPECT_THROW(units(kMax) * 2, std::overflow_error);
}

// The quotient is rounded half-even at the fourth decimal: 10 / 3 is 3.33333… and gives 33333
// units, while 0.0003 / 2 is 1.5 units and gives 2.
TEST(Money, DividesAndRoundsHalfEven) {
    struct Case {
        std::int64_t a, b, quotient;
    };
    const Case cases[] = {
        {100000, 30000, 33333},   // 10 / 3
        {20000, 30000, 6667},     // 2 / 3
        {10000, 80000, 1250},     // 1 / 8, exact
        {10000, -80000, -1250},   // by a negative amount
        {-20000, 30000, -6667},
        {1, 20000, 0},            // 0.0001 / 2 = 0.00005 -> 0
        {3, 20000, 2},            // 0.0003 / 2 = 0.00015 -> 0.0002
        {kMax, 10000, kMax},      // by one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ((units(c.a) / units(c.b)).units(), c.quotient);
    }
    EXPECT_EQ((units(100000) / 3).units(), 33333);
    EXPECT_EQ((units(1) / 2).units(), 0);
    EXPECT_EQ((units(3) / 2).units(), 2);
    EXPECT_EQ((units(-3) / 2).units(), -2);
    // Dividing by zero throws domain_error, whether the zero is an amount or an int64.
    EXPECT_THROW(units(10000) / units(0), std::domain_error);
    EXPECT_THROW(units(10000) / std::int64_t(0), std::domain_error);
    // Dividing by the amount 0.0001 multiplies the value by 10000, which cannot fit for kMax.
    EXPECT_THROW(units(kMax) / units(1), std::overflow_error);
}

// percent takes the rate as an amount: 120000 units is 12, and 12% of 200 is 24, which is 240000
// units. Half-units round to even, so 5 units give 0 and 15 units give 2.
TEST(Money, TakesAPercentage) {
    struct Case {
        std::int64_t amount, pct, result;
    };
    const Case cases[] = {
        {2000000, 120000, 240000},  // 12% of 200
        {500, 10000, 5},            // 1% of 0.05
        {123450, 100000, 12345},    // 10% of 12.345
        {5, 100000, 0},             // 10% of 0.0005 = 0.00005 -> 0
        {15, 100000, 2},            // 10% of 0.0015 = 0.00015 -> 0.0002
        {-15, 100000, -2},
        {2000000, 1000000, 2000000},   // 100%
        {2000000, 125000, 250000},     // 12.5%
        {kMax, 1000000, kMax},         // 100% of the largest amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(units(c.amount).percent(units(c.pct)).units(), c.result);
    }
}

// Addition, subtraction and negation throw instead of wrapping. -kMin has no positive counterpart,
// and fromWhole(kMax / 1000) overflows when scaled by 10000.
TEST(Money, AddsAndSubtractsWithoutWrapping) {
    EXPECT_EQ((units(12345) + units(-345)).units(), 12000);
    Money m = units(100);
    m += units(50);
    m -= units(200);
    EXPECT_EQ(m.units(), -50);
    EXPECT_EQ((-units(5)).units(), -5);
    EXPECT_THROW(units(kMax) + units(1), std::overflow_error);
    EXPECT_THROW(units(kMin) - units(1), std::overflow_error);
    EXPECT_THROW(-units(kMin), std::overflow_error);
    EXPECT_THROW(Money::fromWhole(kMax / 1000), std::overflow_error);
    EXPECT_EQ(Money::fromWhole(-12).units(), -120000);
}

// fromDouble reads the double's shortest decimal text, so 2.345 gives exactly 23450 units.
// 0.000149999999999 is rounded once to 1 unit; rounding to ten decimals first would give 0.00015,
// and then 2.
TEST(Money, ConvertsDoublesThroughTheirShortestText) {
    struct Case {
        double value;
        std::int64_t units;
    };
    const Case cases[] = {
        {0.1, 1000},
        {2.345, 23450},
        {-2.345, -23450},
        {0.00015, 2},               // half-even on the fifth decimal
        {0.00025, 2},
        {0.000149999999999, 1},     // rounded once, not first to ten decimals and then to four
        {12.34565, 123456},
        {1e-300, 0},
        {-0.0, 0},
        {123456789.1234, 1234567891234LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.units);
    }
    EXPECT_THROW(Money::fromDouble(1e300), std::overflow_error);
    EXPECT_THROW(Money::fromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
}

// Integers are whole amounts, text is parsed as parse does, a stored Money passes through
// unchanged, and unparseable text, empty text, an empty variant or a typed null give zero.
TEST(Money, ReadsVariantsForgivingly) {
    EXPECT_EQ(Money::fromVariant(QVariant(5)).units(), 50000);
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(-7))).units(), -70000);
    EXPECT_EQ(Money::fromVariant(QVariant(2.345)).units(), 23450);
    EXPECT_EQ(Money::fromVariant(QVariant("1,234.5")).units(), 12345000);
    EXPECT_EQ(Money::fromVariant(QVariant("abc")).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant("")).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QMetaType::fromType<double>())).units(), 0);  // a database Null
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue(units(77))).units(), 77);
    // 2^63 is one past kMax as a whole number, so it throws rather than becoming zero.
    EXPECT_THROW(Money::fromVariant(QVariant(qulonglong(1) << 63)), std::overflow_error);
    // Numeric text beyond the range is an overflow, not zero; text with many decimals is rounded.
    for (const char* beyond : {"99999999999999999999", "-922337203685477.5809", "1" "000000000000000000000000000000"})
        EXPECT_THROW(Money::fromVariant(QVariant(beyond)), std::overflow_error) << beyond;
    // The fifth decimal here lies just above a half, so the result rounds up to 25001 units
    // instead of to the even 25000.
    EXPECT_EQ(Money::fromVariant(QVariant("2.50005000000000000000000000000000000001")).units(), 25001);
}

TEST(Money, ComparesByValue) {
    EXPECT_LT(units(-1), units(0));
    EXPECT_EQ(Money::parse("1.50"), Money::parse("1.5"));
    EXPECT_TRUE(units(0).isZero());
    EXPECT_DOUBLE_EQ(units(12345).toDouble(), 1.2345);
}
