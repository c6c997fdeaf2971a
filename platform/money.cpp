#include "platform/money.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {
namespace {

std::int64_t toUnits(__int128 v) {
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Overflow");
    return std::int64_t(v);
}

// n / d rounded by rule (d may be negative); a quotient beyond the range throws "Overflow".
std::int64_t divRound(__int128 n, __int128 d, Money::Rounding rule) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r == 0) return toUnits(q);
    const bool negative = n < 0;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    bool away;
    if (twice > d) away = true;
    else if (twice < d) away = false;
    else away = (rule == Money::Rounding::HalfAwayFromZero) || (q % 2 != 0);
    if (away) q += negative ? -1 : 1;
    return toUnits(q);
}

}  // namespace

namespace {

enum class Parsed { Ok, Malformed, Overflow };

// The digits of a decimal text as units. Decimals past the thirtieth only tell whether the value lies
// above the digits before them, which is all the rounding to four decimals needs of them.
Parsed parseUnits(const QString& text, std::int64_t* out) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) return Parsed::Malformed;
    bool negative = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    __int128 frac = 0;
    __int128 fracScale = 1;
    bool digits = false, point = false, overflow = false, beyond = false;
    int decimals = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            if (point && decimals < 30) {
                frac = frac * 10 + c.digitValue();
                fracScale *= 10;
                ++decimals;
            } else if (point) {
                beyond = beyond || c != QLatin1Char('0');
            } else if (whole > __int128(1) << 80) {
                overflow = true;
            } else {
                whole = whole * 10 + c.digitValue();
            }
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return Parsed::Malformed;
        }
    }
    if (!digits) return Parsed::Malformed;
    if (overflow) return Parsed::Overflow;
    if (beyond) {  // a digit more, standing for everything past the thirtieth decimal
        frac = frac * 10 + 1;
        fracScale *= 10;
    }
    __int128 units = whole * Money::Scale + divRound(frac * Money::Scale, fracScale, Money::Rounding::HalfEven);
    if (negative) units = -units;
    if (units > INT64_MAX || units < INT64_MIN) return Parsed::Overflow;
    *out = std::int64_t(units);
    return Parsed::Ok;
}

}  // namespace

std::optional<Money> Money::parse(const QString& text) {
    std::int64_t units = 0;
    if (parseUnits(text, &units) != Parsed::Ok) return std::nullopt;
    return Money(units);
}

Money Money::fromDouble(double value) {
    if (!std::isfinite(value)) throw std::overflow_error("Overflow");
    if (std::fabs(value) < 1e-5) return Money();  // rounds to zero; its text would be too long to read
    // Go through the shortest decimal text of the double, so that 0.1 is exactly 0.1000 and the
    // digits are rounded once, to four decimals (a fixed ten-decimal text would round twice:
    // 0.000149999999999 would become 0.00015 and then 0.0002).
    const auto money = parse(QString::number(value, 'f', QLocale::FloatingPointShortest));
    if (!money) throw std::overflow_error("Overflow");
    return *money;
}

Money Money::fromVariant(const QVariant& value) {
    if (value.isNull()) return Money();
    if (value.userType() == qMetaTypeId<Money>()) return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return fromWhole(value.toLongLong());
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<std::int64_t>::max())) throw std::overflow_error("Overflow");
        return fromWhole(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default: {
        std::int64_t units = 0;
        switch (parseUnits(value.toString(), &units)) {
        case Parsed::Ok: return Money(units);
        case Parsed::Overflow: throw std::overflow_error("Overflow");
        case Parsed::Malformed: return Money();
        }
        return Money();
    }
    }
}

QString Money::toString() const {
    const bool negative = m_units < 0;
    const unsigned long long a = negative ? 0ULL - (unsigned long long)m_units : (unsigned long long)m_units;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QLatin1Char('0'));
}

Money Money::rounded(int decimals, Rounding rule) const {
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    return Money(checkedMul(divRound(m_units, step, rule), step));
}

Money Money::operator*(Money factor) const {
    return Money(divRound(__int128(m_units) * factor.m_units, Scale, Rounding::HalfEven));
}

Money Money::operator/(Money divisor) const {
    if (divisor.m_units == 0) throw std::domain_error("Division by zero");
    return Money(divRound(__int128(m_units) * Scale, divisor.m_units, Rounding::HalfEven));
}

Money Money::operator/(std::int64_t divisor) const {
    if (divisor == 0) throw std::domain_error("Division by zero");
    return Money(divRound(m_units, divisor, Rounding::HalfEven));
}

Money Money::percent(Money pct) const {
    return Money(divRound(__int128(m_units) * pct.m_units, __int128(Scale) * 100, Rounding::HalfEven));
}

}  // namespace platform
