// An exact rational number for the mark-up arithmetic. A rate is kept exactly as configured (any
// number of decimals: 0.12345 and 0.00004 are used as written), and a price times or divided by a
// rate and times a quantity stays exact (100 / 3 x 300 is 10000), so that an amount is rounded once,
// where the laboratory rounds it.
#pragma once

#include "platform/money.h"

#include <QString>

#include <optional>

namespace lab {

class ExactNumber {
public:
    ExactNumber() = default;
    // An amount of money as it stands (four decimals). Implicit: an amount serves as a rate.
    ExactNumber(platform::Money amount);  // NOLINT(google-explicit-constructor)
    static ExactNumber fromWhole(long long whole);
    // Decimal text as written: "0.12345", "-3", " 50 ", ".5", "4e-05" (the form a driver may give a
    // small floating-point rate). Empty or other text: nullopt.
    static std::optional<ExactNumber> parse(const QString& text);

    bool isZero() const { return m_num == 0; }
    // Rounded once to `decimals` (0..4) by `rule`.
    platform::Money rounded(int decimals,
                            platform::Money::Rounding rule = platform::Money::Rounding::HalfAwayFromZero) const;
    // Exact decimal text where the number has one ("0.12345"), else the fraction ("1/3").
    QString toString() const;

    ExactNumber operator-() const;
    ExactNumber operator+(const ExactNumber& o) const;
    ExactNumber operator-(const ExactNumber& o) const;
    ExactNumber operator*(const ExactNumber& o) const;
    // Division by zero throws std::domain_error; a result beyond the range std::overflow_error.
    ExactNumber operator/(const ExactNumber& o) const;
    ExactNumber& operator+=(const ExactNumber& o) { return *this = *this + o; }
    bool operator==(const ExactNumber& o) const { return m_num == o.m_num && m_den == o.m_den; }

private:
    ExactNumber(__int128 num, __int128 den);  // reduced, denominator positive
    __int128 m_num = 0;
    __int128 m_den = 1;
};

}  // namespace lab
