/*
 * Implements an exact fraction over 128-bit integers. Every value is built through the private
 * constructor, which keeps it reduced with a positive denominator, so equal numbers have equal
 * fields and operator== can compare them directly. Arithmetic goes through the checked mul and
 * add, which throw std::overflow_error rather than wrap; parse turns that into nullopt. rounded is
 * where a value becomes Money.
 */
#include "lab/pricing/ExactNumber.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace lab {
namespace {

using i128 = __int128;

i128 gcd(i128 a, i128 b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

i128 mul(i128 a, i128 b) {
    i128 r = 0;
    if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("Overflow");
    return r;
}

i128 add(i128 a, i128 b) {
    i128 r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("Overflow");
    return r;
}

i128 pow10(int n) {
    i128 p = 1;
    for (int i = 0; i < n; ++i) p = mul(p, 10);
    return p;
}

}  // namespace

ExactNumber::ExactNumber(i128 num, i128 den) {
    if (den == 0) throw std::domain_error("Division by zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // gcd(0, d) is d, so zero always becomes 0/1; a negative denominator was moved up above, so
    // (3, -6) becomes -3/6 and then -1/2.
    const i128 g = gcd(num, den);
    m_num = g > 1 ? num / g : num;
    m_den = g > 1 ? den / g : den;
}

ExactNumber::ExactNumber(platform::Money amount) : ExactNumber(amount.units(), platform::Money::Scale) {}

ExactNumber ExactNumber::fromWhole(long long whole) { return ExactNumber(whole, 1); }

std::optional<ExactNumber> ExactNumber::parse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    const int n = int(t.size());
    bool negative = false;
    // Only one sign is taken; text with no digits, such as "-" or ".", is rejected below by count.
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    i128 digits = 0;
    int decimals = 0, count = 0;
    bool point = false;
    try {
        for (; i < n; ++i) {
            const QChar c = t[i];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                digits = add(mul(digits, 10), c.digitValue());
                ++count;
                if (point) ++decimals;
            } else if (c == QLatin1Char('.') && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (count == 0) return std::nullopt;
        int exponent = 0;
        if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
            ++i;
            bool expNegative = false;
            if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) expNegative = t[i++] == QLatin1Char('-');
            int expDigits = 0;
            // The exponent is read only while below 100, so it gets at most three digits; a longer
            // exponent leaves digits unread and fails the i != n test.
            for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') && exponent < 100; ++i, ++expDigits)
                exponent = exponent * 10 + t[i].digitValue();
            if (expDigits == 0) return std::nullopt;
            if (expNegative) exponent = -exponent;
        }
        if (i != n) return std::nullopt;
        // The value is digits over 10^scale: "4e-05" has digits 4, decimals 0 and exponent -5, so
        // scale 5 and 4/100000; "1.5e3" has scale -2, so 15 x 100 = 1500.
        const int scale = decimals - exponent;
        if (negative) digits = -digits;
        if (scale >= 0) return ExactNumber(digits, pow10(scale));
        return ExactNumber(mul(digits, pow10(-scale)), 1);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

platform::Money ExactNumber::rounded(int decimals, platform::Money::Rounding rule) const {
    decimals = std::clamp(decimals, 0, 4);
    const i128 step = pow10(4 - decimals);  // units of Money per step of the result
    // The number in steps: num / den * 10^decimals, rounded by rule.
    const i128 n = mul(m_num, pow10(decimals));
    // q truncates toward zero and r keeps n's sign; comparing 2|r| with the denominator finds more
    // than, or exactly, half a step. For 1/8 at two decimals, n = 100, q = 12, r = 4 and twice = 8
    // equals den: half away from zero gives 13 (0.13), and any other rule keeps the even 12
    // (0.12).
    i128 q = n / m_den;
    const i128 r = n % m_den;
    if (r != 0) {
        const i128 twice = mul(r < 0 ? -r : r, 2);
        bool away = twice > m_den;
        if (twice == m_den)
            away = rule == platform::Money::Rounding::HalfAwayFromZero || (q % 2 != 0);
        // The step away follows n's sign, so -1/8 rounds to -13 steps, which is -0.13.
        if (away) q += n < 0 ? -1 : 1;
    }
    const i128 units = mul(q, step);
    if (units > INT64_MAX || units < INT64_MIN) throw std::overflow_error("Overflow");
    return platform::Money::fromUnits(static_cast<std::int64_t>(units));
}

QString ExactNumber::toString() const {
    auto text = [](i128 v) {
        const bool negative = v < 0;
        // Negating v + 1 and adding 1 after the unsigned cast keeps the most negative __int128
        // from overflowing.
        unsigned __int128 a = negative ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
        QString s;
        do {
            s.prepend(QChar(u'0' + int(a % 10)));
            a /= 10;
        } while (a != 0);
        return negative ? QLatin1Char('-') + s : s;
    };
    // A denominator of only twos and fives has a finite decimal form.
    i128 d = m_den;
    int twos = 0, fives = 0;
    while (d % 2 == 0) d /= 2, ++twos;
    while (d % 5 == 0) d /= 5, ++fives;
    if (d != 1) return text(m_num) + QLatin1Char('/') + text(m_den);
    const int decimals = std::max(twos, fives);
    if (decimals == 0) return text(m_num);
    // decimals is the larger count, so 10^decimals divides exactly by the denominator: 3/20 has
    // twos 2 and fives 1, scaled = 3 x 100 / 20 = 15, padded to "015" and printed "0.15".
    const i128 scaled = mul(m_num, pow10(decimals) / m_den);
    const bool negative = scaled < 0;
    QString digits = text(negative ? -scaled : scaled);
    if (digits.size() <= decimals) digits = QString(decimals - int(digits.size()) + 1, QLatin1Char('0')) + digits;
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

ExactNumber ExactNumber::operator-() const { return ExactNumber(-m_num, m_den); }

ExactNumber ExactNumber::operator+(const ExactNumber& o) const {
    // The denominators are combined through their gcd to keep products small: 1/6 + 1/4 has g 2,
    // giving (2 + 3) / 12 = 5/12.
    const i128 g = gcd(m_den, o.m_den);
    const i128 left = mul(m_num, o.m_den / g), right = mul(o.m_num, m_den / g);
    return ExactNumber(add(left, right), mul(m_den / g, o.m_den));
}

ExactNumber ExactNumber::operator-(const ExactNumber& o) const { return *this + (-o); }

ExactNumber ExactNumber::operator*(const ExactNumber& o) const {
    // Cross-reduce first, so that the products stay small.
    const i128 g1 = gcd(m_num, o.m_den), g2 = gcd(o.m_num, m_den);
    const i128 a = g1 > 1 ? m_num / g1 : m_num, d2 = g1 > 1 ? o.m_den / g1 : o.m_den;
    const i128 b = g2 > 1 ? o.m_num / g2 : o.m_num, d1 = g2 > 1 ? m_den / g2 : m_den;
    // For 2/3 x 9/4, g1 = 2 and g2 = 3 leave 1 x 3 over 1 x 2, which is 3/2.
    return ExactNumber(mul(a, b), mul(d1, d2));
}

ExactNumber ExactNumber::operator/(const ExactNumber& o) const {
    if (o.m_num == 0) throw std::domain_error("Division by zero");
    // The reciprocal goes through the private constructor, which moves a negative divisor's sign
    // up: dividing by -2/3 multiplies by -3/2.
    return *this * ExactNumber(o.m_den, o.m_num);
}

}  // namespace lab
