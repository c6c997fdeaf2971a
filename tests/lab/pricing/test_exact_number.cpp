// The exact numbers of the mark-up arithmetic: rates read as written, exact products and quotients,
// one rounding at the end.
#include "lab/pricing/ExactNumber.h"

#include <gtest/gtest.h>

using lab::ExactNumber;
using platform::Money;

namespace {

// Parses a literal or throws invalid_argument, so a mistyped literal fails the test at once
// instead of an empty optional being dereferenced.
ExactNumber x(const char* text) {
    const auto n = ExactNumber::parse(QString::fromLatin1(text));
    if (!n) throw std::invalid_argument(text);
    return *n;
}

}  // namespace

// Exponent forms, surrounding blanks, a leading sign and a bare leading or trailing point are
// accepted. A comma, trailing letters, a lone point, an exponent without digits and a 41-digit
// integer are rejected. Values print in shortest exact form, so "+2.50" prints as "2.5".
TEST(ExactNumber, ReadsRatesAsWritten) {
    const struct {
        const char* text;
        const char* value;  // exact text, or nullptr when the text is no number
    } cases[] = {
        {"0.12345", "0.12345"}, {"0.00004", "0.00004"}, {"4e-05", "0.00004"}, {"1.5E+2", "150"}, {" 50 ", "50"},
        {"-3", "-3"},           {"+2.50", "2.5"},       {".5", "0.5"},        {"7.", "7"},         {"0", "0"},
        {"", nullptr},          {"abc", nullptr},       {"1,5", nullptr},     {"1e", nullptr},     {"12abc", nullptr},
        {".", nullptr},         {"99999999999999999999999999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        const auto n = ExactNumber::parse(QString::fromLatin1(c.text));
        if (!c.value) {
            EXPECT_FALSE(n.has_value()) << c.text;
        } else {
            ASSERT_TRUE(n.has_value()) << c.text;
            EXPECT_EQ(n->toString(), QString::fromLatin1(c.value)) << c.text;
        }
    }
}

TEST(ExactNumber, WorksExactlyAndRoundsOnceWhenAsked) {
    // 100 / 3 x 300 is 10000, not 9999.99; 10.10 x 0.0995 is 1.00495, which rounds down to 1.00.
    EXPECT_EQ((x("100") / x("3") * x("300")).toString(), "10000");
    EXPECT_EQ((x("100") / x("3")).toString(), "100/3");
    EXPECT_EQ((x("10.10") * x("0.0995")).toString(), "1.00495");
    // Money units are ten-thousandths, as 12345 units printing 1.2345 shows. Here 10.10 + 1.00495
    // = 11.10495, which rounds to 11.10, that is 111000 units.
    EXPECT_EQ((x("10.10") + x("10.10") * x("0.0995")).rounded(2), Money::fromUnits(111000));
    EXPECT_EQ((x("1") / x("3") + x("2") / x("3")).toString(), "1");
    EXPECT_EQ((-(x("0.5") - x("0.75"))).toString(), "0.25");
    EXPECT_EQ(ExactNumber(Money::fromUnits(12345)).toString(), "1.2345");

    const struct {
        const char* value;
        int decimals;
        Money::Rounding rule;
        std::int64_t units;
    } rounding[] = {
        {"0.125", 2, Money::Rounding::HalfAwayFromZero, 1300}, {"-0.125", 2, Money::Rounding::HalfAwayFromZero, -1300},
        {"0.125", 2, Money::Rounding::HalfEven, 1200},         {"0.135", 2, Money::Rounding::HalfEven, 1400},
        {"0.12499", 2, Money::Rounding::HalfAwayFromZero, 1200}, {"2.5", 0, Money::Rounding::HalfAwayFromZero, 30000},
        {"0.00004", 4, Money::Rounding::HalfAwayFromZero, 0},  {"0.00005", 4, Money::Rounding::HalfAwayFromZero, 1},
    };
    // 0.125 goes to 0.13 away from zero but to 0.12 half-even, while 0.135 half-even goes up to
    // 0.14. At four decimals, 0.00005 becomes one unit and 0.00004 becomes none.
    for (const auto& c : rounding) EXPECT_EQ(x(c.value).rounded(c.decimals, c.rule).units(), c.units) << c.value;
    // 2/3 is 0.666…, so two decimals give 0.67, that is 6700 units, and -2/3 mirrors it.
    EXPECT_EQ((x("2") / x("3")).rounded(2).units(), 6700);
    EXPECT_EQ((x("-2") / x("3")).rounded(2).units(), -6700);
}

TEST(ExactNumber, DivisionByZeroAndOverflowAreErrors) {
    EXPECT_THROW(x("1") / x("0"), std::domain_error);
    ExactNumber big = x("1e30");
    // 1e30 squared is 1e60, beyond what the number can hold.
    EXPECT_THROW(big * big, std::overflow_error);
    // 1e20 as money needs 1e24 ten-thousandths, beyond a 64-bit unit count.
    EXPECT_THROW(x("1e20").rounded(2), std::overflow_error);
}
