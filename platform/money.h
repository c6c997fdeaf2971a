// An exact amount of money: a fixed-point number with four decimals held in a 64-bit integer, as
// the laboratory's currency values always were. Amounts never pass through binary floating point
// unless a caller asks for toDouble() to show a chart or similar.
#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    enum class Rounding {
        HalfAwayFromZero,  // 0.125 -> 0.13, -0.125 -> -0.13 (the rule of the laboratory's formats)
        HalfEven,          // 0.125 -> 0.12, 0.135 -> 0.14 (banker's rounding of currency conversion)
    };

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money fromWhole(std::int64_t whole) { return Money(checkedMul(whole, Scale)); }
    // Parses "1234.5", "-0.25", "1,234.50", " 12 " (blanks and thousands separators are ignored,
    // more than four decimals are rounded half-even). Empty or malformed text, or an amount beyond the
    // range: nullopt.
    static std::optional<Money> parse(const QString& text);
    // Converts a number or numeric text; anything else reads as zero (the forgiving reading of grid
    // cells), but numeric text beyond the range is an overflow, not zero. Doubles are rounded half-even to four decimals. A value beyond the range throws
    // std::overflow_error ("Overflow"), as every operation here does rather than wrap around.
    static Money fromVariant(const QVariant& value);
    static Money fromDouble(double value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // Plain decimal text with exactly four decimals: "12.5000", "-0.0100".
    QString toString() const;
    // Rounds to `decimals` (0..4) by the given rule.
    Money rounded(int decimals, Rounding rule = Rounding::HalfAwayFromZero) const;
    bool isZero() const { return m_units == 0; }

    constexpr Money operator-() const { return Money(checkedSub(0, m_units)); }
    constexpr Money operator+(Money o) const { return Money(checkedAdd(m_units, o.m_units)); }
    constexpr Money operator-(Money o) const { return Money(checkedSub(m_units, o.m_units)); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(std::int64_t n) const { return Money(checkedMul(m_units, n)); }
    // Money times money (a rate times a quantity or a factor): exact product rounded half-even to
    // four decimals, as currency arithmetic does.
    Money operator*(Money factor) const;
    // Division by an amount or a count; rounded half-even to four decimals. Division by zero throws
    // std::domain_error.
    Money operator/(Money divisor) const;
    Money operator/(std::int64_t divisor) const;
    // Percentage: this * percent / 100, rounded half-even to four decimals.
    Money percent(Money percent) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    static constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("Overflow");
        return r;
    }
    static constexpr std::int64_t checkedSub(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) throw std::overflow_error("Overflow");
        return r;
    }
    static constexpr std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("Overflow");
        return r;
    }
    std::int64_t m_units = 0;
};

}  // namespace platform

Q_DECLARE_METATYPE(platform::Money)
