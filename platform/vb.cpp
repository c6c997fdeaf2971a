/*
 * Converts, reads and formats values in the runtime's way: Format with numeric and date patterns,
 * the conversions CBool, CDbl, CLng and CDate, Val, IsNumeric, IsDate, and string helpers such as
 * Trim, Mid and Like. Numbers pass through Decimal, an exact sign-digits-exponent form, so that
 * rounding works on decimal digits and not on a binary double. Dates move between QDateTime and
 * the runtime's serial day count from kZeroDate. A numeric pattern is split into sections,
 * tokenized, and filled from the rounded digits. A date pattern is tokenized into letter runs and
 * written field by field.
 */
#include "platform/vb.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vb {
namespace {

using platform::Money;

// ---------------------------------------------------------------------------------------------
// Exact decimal numbers: sign, significant digits and a power of ten. Formats round these, never a
// binary double, so that 2.345 shown with two decimals is 2.35.

struct Decimal {
    // Sign of the value; normalize clears it for zero, so zero is never negative.
    bool negative = false;
    QByteArray digits;  // no leading zeros; empty means zero
    int exponent = 0;   // value = digits * 10^exponent

    bool isZero() const { return digits.isEmpty(); }

    // Strips leading zeros and moves trailing zeros into the exponent. For example, digits "01200"
    // with exponent -3 become "12" with exponent -1, still 1.2. After this the digits never end in
    // zero, which roundedDigits relies on to spot an exact half.
    void normalize() {
        int lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.remove(0, lead);
        int trail = 0;
        while (trail < digits.size() && digits[digits.size() - 1 - trail] == '0') ++trail;
        digits.chop(trail);
        exponent += trail;
        // Every zero has the same form: no digits, exponent 0, not negative. Code can then test
        // for zero with isZero alone.
        if (digits.isEmpty()) {
            exponent = 0;
            negative = false;
        }
    }
};

Decimal decimalFromInteger(qint64 v) {
    Decimal d;
    d.negative = v < 0;
    // The magnitude is taken in unsigned arithmetic because negating the lowest qint64 as a signed
    // value would overflow.
    const quint64 a = v < 0 ? 0ULL - quint64(v) : quint64(v);
    d.digits = QByteArray::number(a);
    d.normalize();
    return d;
}

Decimal decimalFromUnsigned(quint64 v) {
    Decimal d;
    d.digits = QByteArray::number(v);
    d.normalize();
    return d;
}

Decimal decimalFromMoney(Money m) {
    Decimal d = decimalFromInteger(m.units());
    // Money units are read as ten-thousandths: 12345 units become digits "12345" with exponent -4,
    // so 1.2345. Zero is skipped so that it keeps exponent 0.
    if (!d.isZero()) d.exponent -= 4;
    return d;
}

// A double as the runtime shows it: its exact binary value rounded to fifteen significant digits
// (seven for a single), so that a price times a quantity such as 1.005 * 3 (3.0149999999999997 in
// binary) still reads 3.015.
Decimal decimalFromDouble(double v, int significant = 15) {
    Decimal d;
    // Zero, NaN and infinities all come back as the zero Decimal.
    if (v == 0 || !std::isfinite(v)) return d;
    // With significant = 15 this asks for 14 digits after the point. For example,
    // 3.0149999999999997 prints as "3.01500000000000e+00", and the steps below turn that into
    // digits "3015" with exponent -3.
    const QByteArray e = QByteArray::number(v, 'e', significant - 1);  // "-d.ddddddddddddddde+XX"
    int i = 0;
    if (e[0] == '-') {
        d.negative = true;
        ++i;
    }
    const int ePos = e.indexOf('e');
    for (int k = i; k < ePos; ++k)
        if (e[k] != '.') d.digits.append(e[k]);
    // The printed exponent is that of the first digit. Taking the significant - 1 fraction digits
    // off it gives the exponent of the last digit collected.
    d.exponent = e.mid(ePos + 1).toInt() - (significant - 1);
    d.normalize();
    return d;
}

// The nearest double; beyond the range of doubles an infinity, below it zero.
double decimalToDouble(const Decimal& d) {
    // The number is rebuilt as text such as "-125e-2" so that the library's text-to-double
    // conversion does the correct rounding to the nearest double.
    if (d.isZero()) return 0.0;
    QByteArray text = d.negative ? QByteArray("-") : QByteArray();
    text += d.digits + 'e' + QByteArray::number(d.exponent);
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok) return v;
    // When the conversion fails, exponent plus digit count tells the side of 1. A count above 0
    // means the value is at least 1, so it overflowed and becomes an infinity. Otherwise it fell
    // below the smallest double and becomes a zero with its sign.
    if (d.exponent + d.digits.size() > 0) return d.negative ? -HUGE_VAL : HUGE_VAL;
    return d.negative ? -0.0 : 0.0;
}

// |d| * 10^decimals rounded to a whole number, as decimal digits ("" for zero).
QByteArray roundedDigits(const Decimal& d, int decimals, bool halfEven) {
    if (d.isZero()) return {};
    // shift is how many places the digits must move left to become a whole count of the last shown
    // place. At zero or above no digit is dropped, and only zeros are appended.
    const int shift = d.exponent + decimals;
    if (shift >= 0) return d.digits + QByteArray(shift, '0');
    const int drop = -shift;
    const int keep = int(d.digits.size()) - drop;
    // Every digit lies more than one place below the last kept place, so the value is under half
    // of that place and rounds to zero.
    if (keep < 0) return {};  // below half of the last shown place
    QByteArray kept = d.digits.left(keep);
    const char first = d.digits[keep];
    // Worked example: 2.345 (digits "2345", exponent -3) with 2 decimals gives drop 1, keep 3,
    // kept "234", first dropped '5'. That is an exact half, so without halfEven it rounds up to
    // "235". With halfEven it stays at the even "234".
    bool up = first > '5';
    if (first == '5') {
        const bool exactHalf = keep + 1 == d.digits.size();  // digits never end in zero
        if (!exactHalf || !halfEven) up = true;
        else up = !kept.isEmpty() && ((kept.back() - '0') % 2 == 1);
    }
    // Carries through nines: "999" rounded up becomes "1000". When kept is empty, for example 0.6
    // to 0 decimals, the carry makes it "1".
    if (up) {
        int k = int(kept.size()) - 1;
        while (k >= 0 && kept[k] == '9') kept[k--] = '0';
        if (k < 0) kept.prepend('1');
        else kept[k] = char(kept[k] + 1);
    }
    int lead = 0;
    while (lead < kept.size() && kept[lead] == '0') ++lead;
    // The result has no leading zeros, and an empty result means the value rounded to zero.
    return kept.mid(lead);
}

// The plain decimal text of a number: no exponent, no trailing zeros ("12.5", "-0.25", "0").
QString plainText(const Decimal& d) {
    if (d.isZero()) return QStringLiteral("0");
    QByteArray out;
    if (d.exponent >= 0) {
        out = d.digits + QByteArray(d.exponent, '0');
    } else {
        // intLen counts the digits before the point. Example: digits "12" with exponent -3 gives
        // intLen -1, so one zero is added after "0.", giving "0.012".
        const int intLen = int(d.digits.size()) + d.exponent;
        if (intLen > 0) out = d.digits.left(intLen) + '.' + d.digits.mid(intLen);
        else out = "0." + QByteArray(-intLen, '0') + d.digits;
    }
    if (d.negative) out.prepend('-');
    return QString::fromLatin1(out);
}

// The runtime's general text of a double: fifteen significant digits, exponent form ("1E+15",
// "1.5E-05") outside 0.0001 .. 1E+15.
QString generalNumberText(const Decimal& d) {
    if (d.isZero()) return QStringLiteral("0");
    // Example: 0.000015 is digits "15" with exponent -6, so lead is -5. That is below -4, so it
    // prints as "1.5E-05"; an exponent of one digit is padded to two.
    const int lead = d.exponent + int(d.digits.size()) - 1;  // power of ten of the first digit
    if (lead >= -4 && lead < 15) return plainText(d);
    QByteArray out = d.negative ? QByteArray("-") : QByteArray();
    out += d.digits.left(1);
    if (d.digits.size() > 1) out += '.' + d.digits.mid(1);
    out += 'E';
    out += lead < 0 ? '-' : '+';
    out += QByteArray::number(std::abs(lead)).rightJustified(2, '0');
    return QString::fromLatin1(out);
}

// Numeric text as the runtime reads it for IsNumeric and the conversions: blanks around, an
// optional currency sign and sign, digits with thousands separators, one decimal point, an optional
// exponent (E or D); or &H hexadecimal / &O octal.
std::optional<Decimal> parseNumericText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // &H and &O text is read as a whole number that fits 32 bits. Up to 0xFFFF it is taken as a
    // 16-bit signed value, so "&HFFFF" reads -1. Up to 0xFFFFFFFF it is taken as a 32-bit signed
    // value. Anything larger does not read as a number.
    if (t.size() > 2 && t[0] == u'&' && (t[1].toUpper() == u'H' || t[1].toUpper() == u'O')) {
        bool ok = false;
        const qulonglong v = t.mid(2).toULongLong(&ok, t[1].toUpper() == u'H' ? 16 : 8);
        if (!ok) return std::nullopt;
        if (v <= 0xFFFF) return decimalFromInteger(qint16(quint16(v)));
        if (v <= 0xFFFFFFFFULL) return decimalFromInteger(qint32(quint32(v)));
        return std::nullopt;
    }
    int i = 0;
    const int n = int(t.size());
    auto at = [&](int k) { return k < n ? t[k] : QChar(); };
    bool negative = false;
    // A currency sign may stand before or after the sign, so "$-5" and "-$5" both read -5.
    if (at(i) == u'$') ++i;
    if (at(i) == u'-' || at(i) == u'+') negative = t[i++] == u'-';
    if (at(i) == u'$') ++i;
    Decimal d;
    d.negative = negative;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            d.digits.append(char(c.unicode()));
            anyDigit = true;
        } else if (c == u',' && anyDigit) {
            continue;
        } else {
            break;
        }
    }
    // Each fraction digit lowers the exponent by one, so "12.50" becomes digits "1250" with
    // exponent -2; normalize later trims this to "125" with exponent -1.
    if (at(i) == u'.') {
        for (++i; i < n && at(i) >= u'0' && at(i) <= u'9'; ++i) {
            d.digits.append(char(t[i].unicode()));
            --d.exponent;
            anyDigit = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    // The exponent letter may be E or D. Reading stops adding digits at 100000 so that a long run
    // of exponent digits cannot overflow.
    if (i < n && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D')) {
        ++i;
        bool expNegative = false;
        if (at(i) == u'-' || at(i) == u'+') expNegative = t[i++] == u'-';
        int expDigits = 0;
        long long e = 0;
        for (; i < n && at(i) >= u'0' && at(i) <= u'9'; ++i, ++expDigits)
            if (e < 100000) e = e * 10 + t[i].digitValue();
        // An exponent letter with no digits, or an exponent above 400, makes the whole text
        // non-numeric rather than infinite or cut short.
        if (expDigits == 0 || e > 400) return std::nullopt;
        d.exponent += int(expNegative ? -e : e);
    }
    // Any character left over, such as "12abc" or a second decimal point, makes the text
    // non-numeric.
    if (i != n) return std::nullopt;
    d.normalize();
    return d;
}

bool isNullVariant(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Char counts as a signed integer here. Bool is kept apart, and the callers give it its runtime
// value of -1 or 0.
bool isIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool isUnsignedType(int typeId) {
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int typeId) { return typeId == QMetaType::Double || typeId == QMetaType::Float; }

bool isDateType(int typeId) {
    return typeId == QMetaType::QDate || typeId == QMetaType::QDateTime || typeId == QMetaType::QTime;
}

bool isMoney(const QVariant& v) { return v.userType() == qMetaTypeId<Money>(); }

// ---------------------------------------------------------------------------------------------
// Dates. The runtime counts days from 30 December 1899 (the zero date) with the time of day as the
// fraction.

const QDate kZeroDate(1899, 12, 30);

// Builds the serial number: whole days from kZeroDate, plus the time of day as a fraction.
double toSerial(const QDateTime& dt) {
    const qint64 days = kZeroDate.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the time fraction moves away from zero as well. One day before at 06:00
    // is -1.25, not -0.75, and fromSerial reads it back the same way.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// Turns a serial number back into a date and time. A value that is not finite or lies outside the
// bounds gives an invalid QDateTime, which the callers treat as "not a date".
QDateTime fromSerial(double serial) {
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) return {};  // years 100..9999
    double days = std::trunc(serial);
    // The time is rounded to whole seconds, so milliseconds are lost on the way back.
    qint64 seconds = std::llround(std::fabs(serial - days) * 86400.0);
    // A fraction that rounds up to a full day carries into the next day, away from zero:
    // 0.999999999 becomes midnight of day 1.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(kZeroDate.addDays(qint64(days)), QTime(0, 0).addSecs(int(seconds)));
}

const std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 7> kDays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// month runs from 1 to 12, and dayName's dayOfWeek from 1 (Monday) to 7, as QDate numbers them.
// The short form is the first three letters.
QString monthName(int month, bool abbreviated) {
    const QString name = QString::fromLatin1(kMonths[size_t(month - 1)]);
    return abbreviated ? name.left(3) : name;
}

QString dayName(int dayOfWeek, bool abbreviated) {
    const QString name = QString::fromLatin1(kDays[size_t(dayOfWeek - 1)]);
    return abbreviated ? name.left(3) : name;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The digits of `value` (not negative), at least `width` of them, zero first: written straight in,
// as a long list writes a date and a time on every line.
void appendDigits(QString& out, int value, int width) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += u'0';
    while (n > 0) out += QLatin1Char(digits[--n]);
}

// Long time as the runtime writes it: 12-hour clock, hour unpadded, AM or PM. 13:05:09 gives
// "1:05:09 PM", and hour 0 gives "12:00:00 AM".
QString timeText(const QTime& t) {
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString text;
    text.reserve(11);
    appendDigits(text, h12, 1);
    text += u':';
    appendDigits(text, t.minute(), 2);
    text += u':';
    appendDigits(text, t.second(), 2);
    text += t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM");
    return text;
}

// Declared ahead because namedDateFormat and formatDatePattern call each other.
QString formatDatePattern(const QDateTime& dt, const QString& pattern);

// Names are matched without regard to case. An unknown name gives empty text, so callers check it
// first with isNamedDateFormat.
QString namedDateFormat(const QDateTime& dt, const QString& name) {
    const QString n = name.toLower();
    if (n == u"general date") return GeneralDate(dt);
    if (n == u"short date") return ShortDate(dt.date());
    if (n == u"long date") return formatDatePattern(dt, QStringLiteral("dddd, mmmm d, yyyy"));
    if (n == u"medium date") return formatDatePattern(dt, QStringLiteral("dd-mmm-yy"));
    if (n == u"long time") return timeText(dt.time());
    if (n == u"medium time") return formatDatePattern(dt, QStringLiteral("hh:mm AM/PM"));
    if (n == u"short time") return formatDatePattern(dt, QStringLiteral("hh:mm"));
    return {};
}

bool isNamedDateFormat(const QString& pattern) {
    static const QStringList names = {"general date", "short date", "long date", "medium date",
                                      "long time",    "medium time", "short time"};
    return names.contains(pattern.toLower());
}

// One piece of a date pattern. count is the length of a run of the same letter, for example 4 for
// "dddd".
struct DateToken {
    enum Kind { Literal, Day, Weekday, Month, Minute, Year, Hour, Second, Quarter, AmPm, General, LongTime } kind;
    int count = 0;
    QString text;  // literal text, or the AM and PM texts separated by '/'
};

// Splits a date pattern into runs of one letter, matched without regard to case, plus literal
// text. Text in quotes and a character after a backslash are literal. Adjacent literals are merged
// into one token so that the search for minutes below skips them as one.
std::vector<DateToken> tokenizeDatePattern(const QString& p) {
    std::vector<DateToken> tokens;
    auto literal = [&](const QString& s) {
        if (!tokens.empty() && tokens.back().kind == DateToken::Literal) tokens.back().text += s;
        else tokens.push_back({DateToken::Literal, 0, s});
    };
    const int n = int(p.size());
    for (int i = 0; i < n;) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // A quote with no closing quote takes the rest of the pattern as literal text.
        if (c == u'"') {
            const int end = p.indexOf(u'"', i + 1);
            literal(p.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n) literal(p.mid(i + 1, 1));
            i += 2;
            continue;
        }
        // The case of the first letter picks the case of the output: "AM/PM" writes AM or PM, and
        // "am/pm" writes am or pm.
        if (p.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            const bool upper = c.isUpper();
            tokens.push_back({DateToken::AmPm, 0, upper ? QStringLiteral("AM/PM") : QStringLiteral("am/pm")});
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            tokens.push_back({DateToken::AmPm, 0, c.isUpper() ? QStringLiteral("A/P") : QStringLiteral("a/p")});
            i += 3;
            continue;
        }
        // "ampm" is always written in capitals.
        if (p.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
            tokens.push_back({DateToken::AmPm, 0, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        // run counts how often the same letter repeats from here, so "yyyy" becomes one Year token
        // with count 4.
        int run = 1;
        while (i + run < n && p[i + run].toLower() == lc) ++run;
        DateToken::Kind kind;
        switch (lc.unicode()) {
        case 'd': kind = DateToken::Day; break;
        case 'w': kind = DateToken::Weekday; break;
        case 'm': kind = DateToken::Month; break;
        case 'y': kind = DateToken::Year; break;
        case 'h': kind = DateToken::Hour; break;
        case 'n': kind = DateToken::Minute; break;
        case 's': kind = DateToken::Second; break;
        case 'q': kind = DateToken::Quarter; break;
        case 'c': kind = DateToken::General; break;
        // Five or more t's give one LongTime that uses exactly five characters; any t's after that
        // form a new run. Fewer than five are literal text.
        case 't':
            if (run >= 5) {
                tokens.push_back({DateToken::LongTime, 5, {}});
                i += 5;
                continue;
            }
            [[fallthrough]];
        default:
            literal(p.mid(i, 1));
            ++i;
            continue;
        }
        tokens.push_back({kind, run, {}});
        i += run;
    }
    // "m" and "mm" mean minutes right after an hour or right before seconds (literals between).
    for (size_t k = 0; k < tokens.size(); ++k) {
        // Only one- and two-letter runs of m can mean minutes. "mmm" and longer always stay month
        // names.
        if (tokens[k].kind != DateToken::Month || tokens[k].count > 2) continue;
        auto neighbour = [&](int step) -> const DateToken* {
            for (long j = long(k) + step; j >= 0 && j < long(tokens.size()); j += step)
                if (tokens[size_t(j)].kind != DateToken::Literal) return &tokens[size_t(j)];
            return nullptr;
        };
        const DateToken* before = neighbour(-1);
        const DateToken* after = neighbour(1);
        // Example: in "h:mm" the run comes after an hour, and in "mm:ss" it comes before seconds,
        // so both are minutes. In "mm/dd/yy" neither neighbour fits, so it stays the month.
        if ((before && before->kind == DateToken::Hour) || (after && after->kind == DateToken::Second))
            tokens[k].kind = DateToken::Minute;
    }
    return tokens;
}

// Example: when 1 January falls on a Wednesday the offset is 3, so the fifth day of the year, a
// Sunday, is in week (4 + 3) / 7 + 1 = 2.
int weekOfYear(const QDate& d) {  // week 1 holds 1 January; weeks start on Sunday
    const QDate jan1(d.year(), 1, 1);
    // QDate numbers Monday 1 to Sunday 7; taking that modulo 7 makes Sunday 0.
    const int offset = jan1.dayOfWeek() % 7;  // Sunday 0 .. Saturday 6
    return (d.dayOfYear() - 1 + offset) / 7 + 1;
}

QString formatDatePattern(const QDateTime& dt, const QString& pattern) {
    const QDate date = dt.date();
    const QTime time = dt.time();
    const std::vector<DateToken> tokens = tokenizeDatePattern(pattern);
    bool twelveHour = false;
    // An AM/PM token anywhere in the pattern switches every hour field to the 12-hour clock, even
    // one written before it.
    for (const DateToken& t : tokens) twelveHour = twelveHour || t.kind == DateToken::AmPm;
    QString out;
    for (const DateToken& t : tokens) {
        switch (t.kind) {
        case DateToken::Literal: out += t.text; break;
        case DateToken::Day:
            if (t.count == 1) out += QString::number(date.day());
            else if (t.count == 2) out += twoDigits(date.day());
            else if (t.count == 3) out += dayName(date.dayOfWeek(), true);
            else if (t.count == 4) out += dayName(date.dayOfWeek(), false);
            else if (t.count == 5) out += ShortDate(date);
            else out += namedDateFormat(dt, QStringLiteral("long date"));
            break;
        case DateToken::Weekday:
            // "w" gives the day of the week counted from Sunday = 1 to Saturday = 7. "ww" and
            // longer give weekOfYear.
            out += QString::number(t.count == 1 ? date.dayOfWeek() % 7 + 1 : weekOfYear(date));
            break;
        case DateToken::Month:
            if (t.count == 1) out += QString::number(date.month());
            else if (t.count == 2) out += twoDigits(date.month());
            else out += monthName(date.month(), t.count == 3);
            break;
        case DateToken::Year:
            // A single "y" gives the day of the year, not the year. "yy" gives two digits, and
            // three or more y's give a four-digit year.
            if (t.count == 1) out += QString::number(date.dayOfYear());
            else if (t.count == 2) out += twoDigits(date.year() % 100);
            else out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case DateToken::Quarter: out += QString::number((date.month() - 1) / 3 + 1); break;
        case DateToken::Hour: {
            int h = time.hour();
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += t.count == 1 ? QString::number(h) : twoDigits(h);
            break;
        }
        case DateToken::Minute:
            out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case DateToken::Second:
            out += t.count == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case DateToken::AmPm: {
            const QStringList texts = t.text.split(u'/');
            // The token text holds both forms split by '/': "AM/PM" gives "AM" before noon and
            // "PM" from noon on.
            out += time.hour() < 12 ? texts[0] : texts[1];
            break;
        }
        case DateToken::General: out += GeneralDate(dt); break;
        case DateToken::LongTime: out += timeText(time); break;
        }
    }
    return out;
}

// A pattern is a date pattern when it names a date format or holds date letters and no digit
// placeholder; the value is then read as a date, otherwise as a number.
bool isDatePattern(const QString& p) {
    // Example: "mm/dd/yyyy" is a date pattern. "#,##0 \"days\"" is not, because its '#' and '0'
    // count while the quoted "days" is skipped.
    if (isNamedDateFormat(p)) return true;
    bool dateLetter = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        // An unclosed quote ends the scan, so letters after it count for nothing.
        if (c == u'"') {
            const int end = p.indexOf(u'"', i + 1);
            if (end < 0) break;
            i = end;
            continue;
        }
        if (c == u'\\') {
            ++i;
            continue;
        }
        // A '0' or '#' outside quotes makes the pattern numeric, whatever date letters it also
        // holds.
        if (c == u'0' || c == u'#') return false;
        if (QStringLiteral("dmyhnswqct").contains(c.toLower())) dateLetter = true;
        if (p.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) dateLetter = true;
    }
    return dateLetter;
}

// ---------------------------------------------------------------------------------------------
// Numeric patterns.

QStringList splitSections(const QString& p) {
    // Splits at ';' outside quotes and backslash escapes, keeping those quotes and escapes in the
    // section text for the tokenizer. There is always at least one section, and an empty pattern
    // gives one empty section.
    QStringList sections;
    QString current;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const int end = p.indexOf(u'"', i + 1);
            const int stop = end < 0 ? int(p.size()) - 1 : end;
            current += p.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'\\') {
            current += p.mid(i, 2);
            ++i;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

struct NumToken {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text;
};

// `percents` counts the "%" signs outside quotes: each one multiplies the value by a hundred.
std::vector<NumToken> tokenizeNumericPattern(const QString& p, int* percents) {
    // Only the first '.' is the decimal point; later ones are literal text. A comma after the
    // point is literal text too.
    std::vector<NumToken> tokens;
    *percents = 0;
    bool pointSeen = false;
    auto literal = [&](const QString& s) {
        if (!tokens.empty() && tokens.back().kind == NumToken::Literal) tokens.back().text += s;
        else tokens.push_back({NumToken::Literal, s});
    };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const int end = p.indexOf(u'"', i + 1);
            const int stop = end < 0 ? int(p.size()) : end;
            literal(p.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < p.size()) literal(p.mid(i + 1, 1));
            ++i;
        } else if (c == u'0') {
            tokens.push_back({NumToken::Zero, {}});
        } else if (c == u'#') {
            tokens.push_back({NumToken::Hash, {}});
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            tokens.push_back({NumToken::Point, {}});
        } else if (c == u',' && !pointSeen) {
            tokens.push_back({NumToken::Comma, {}});
        } else {
            if (c == u'%') ++*percents;
            literal(QString(c));
        }
    }
    return tokens;
}

bool isPlaceholder(const NumToken& t) { return t.kind == NumToken::Zero || t.kind == NumToken::Hash; }

// One section of a numeric pattern applied to |value|; the caller adds the sign.
QString formatNumericSection(Decimal value, const QString& section, bool* shownAsZero) {
    // Worked example: "#,##0.00" on 1234.567. The comma has placeholders on both sides, so it
    // groups. The digits round to "123457", split into integer "1234" and fraction "57". The
    // integer slots fill from the right as "1,", "2", "3", "4", and the result is "1,234.57".
    int percents = 0;
    std::vector<NumToken> tokens = tokenizeNumericPattern(section, &percents);
    value.negative = false;

    // pointAt is the index of the Point token, or the token count when there is none. Only
    // placeholders before it are integer digits.
    size_t pointAt = tokens.size();
    for (size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == NumToken::Point) pointAt = k;
    // Commas: between digit placeholders they group thousands; right before the decimal point (or
    // after the last integer placeholder) each one divides by a thousand.
    bool grouping = false;
    int scale = 0;
    for (size_t k = 0; k < pointAt; ++k) {
        if (tokens[k].kind != NumToken::Comma) continue;
        bool placeholderBefore = false, placeholderAfter = false;
        for (size_t j = 0; j < k; ++j) placeholderBefore = placeholderBefore || isPlaceholder(tokens[j]);
        for (size_t j = k + 1; j < pointAt; ++j) placeholderAfter = placeholderAfter || isPlaceholder(tokens[j]);
        // A comma with no placeholder after it, up to the point, scales instead. "#," on 1234567
        // divides by a thousand and shows 1235.
        if (placeholderBefore && placeholderAfter) grouping = true;
        else if (placeholderBefore) ++scale;
    }
    std::vector<NumToken> kept;
    for (const NumToken& t : tokens)
        if (t.kind != NumToken::Comma) kept.push_back(t);
    tokens = std::move(kept);
    pointAt = tokens.size();
    for (size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == NumToken::Point) pointAt = k;

    // Each percent sign multiplies by 100 and each scaling comma divides by 1000, done exactly by
    // moving the exponent. "0%" on 0.125 gives 12.5, which rounds up to "13%" because formats
    // round halves away from zero.
    if (!value.isZero()) value.exponent += 2 * percents - 3 * scale;

    int decimals = 0;
    for (size_t k = pointAt; k < tokens.size(); ++k) decimals += isPlaceholder(tokens[k]) ? 1 : 0;
    // all holds the value times 10^decimals, rounded. Padding on the left to at least the fraction
    // width lets the split below work for values under 1: 0.05 with two decimals gives "5", then
    // "05".
    const QByteArray all = roundedDigits(value, decimals, false);
    *shownAsZero = all.isEmpty();
    const QByteArray padded = all.rightJustified(decimals, '0');
    QByteArray intDigits = padded.left(padded.size() - decimals);
    const QByteArray fracDigits = padded.right(decimals);

    // Integer digits: at least as many as the placeholders from the first "0" on.
    std::vector<size_t> intSlots;
    // minDigits counts the placeholders from the first "0" on, so "#0" forces one integer digit
    // and "00" forces two. With "#.##" a value of 0.5 shows as ".5".
    int minDigits = 0;
    bool zeroSeen = false;
    for (size_t k = 0; k < pointAt; ++k) {
        if (!isPlaceholder(tokens[k])) continue;
        intSlots.push_back(k);
        zeroSeen = zeroSeen || tokens[k].kind == NumToken::Zero;
        if (zeroSeen) ++minDigits;
    }
    // Zeros are added on the left up to that count.
    if (intDigits.size() < minDigits) intDigits = intDigits.rightJustified(minDigits, '0');

    // Digits fill the integer placeholders from the right; the leftmost one takes any surplus.
    std::vector<QString> slotText(tokens.size());
    // takeDigits gives digits from the right of intDigits. When grouping, it puts a comma before
    // each digit whose place from the right is a nonzero multiple of three.
    int remaining = int(intDigits.size());
    auto takeDigits = [&](int count) {
        QString s;
        for (int c = 0; c < count && remaining > 0; ++c) {
            --remaining;
            const int posFromRight = int(intDigits.size()) - 1 - remaining;
            if (grouping && posFromRight > 0 && posFromRight % 3 == 0) s.prepend(u',');
            s.prepend(QChar::fromLatin1(intDigits[remaining]));
        }
        return s;
    };
    for (size_t s = intSlots.size(); s-- > 0;)
        slotText[intSlots[s]] = takeDigits(s == 0 ? remaining : 1);
    // Example: ".00" on 12.5 has no integer placeholder, so "12" is written before the point,
    // giving "12.50". With no point at all, it goes at the end.
    QString leftover = takeDigits(remaining);  // no integer placeholder: digits go before the point

    // Fraction digits; trailing zeros under "#" are left out.
    int shown = decimals;
    {
        // Walks the fraction placeholders from the right. Each trailing '#' whose digit is '0' is
        // dropped, and the walk stops at the first nonzero digit or '0' placeholder: "0.0#" on 1.5
        // gives "1.5".
        int idx = decimals;
        for (size_t k = tokens.size(); k-- > pointAt;) {
            if (!isPlaceholder(tokens[k])) continue;
            --idx;
            if (tokens[k].kind == NumToken::Hash && fracDigits[idx] == '0' && idx == shown - 1) shown = idx;
            else break;
        }
    }

    QString out;
    int fracIndex = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const NumToken& t = tokens[k];
        if (k < pointAt) {
            if (t.kind == NumToken::Literal) out += t.text;
            else out += slotText[k];
        } else if (t.kind == NumToken::Point) {
            // Integer digits with no integer placeholder are written just before the point.
            out += leftover;
            leftover.clear();
            out += u'.';
        } else if (t.kind == NumToken::Literal) {
            out += t.text;
        } else {
            if (fracIndex < shown) out += QChar::fromLatin1(fracDigits[fracIndex]);
            ++fracIndex;
        }
    }
    return out + leftover;
}

// Chooses the section. A second, non-empty section formats negatives and must supply its own sign.
// A third, non-empty section is used only for an exact zero; a value that only rounds to zero
// still uses the first.
QString formatNumber(const Decimal& value, const QString& pattern) {
    if (pattern.isEmpty()) return generalNumberText(value);
    const QStringList sections = splitSections(pattern);
    QString section = sections[0];
    bool addSign = value.negative;
    // With a negative section the sign is dropped, so "0;(0)" on -5 gives "(5)".
    if (value.negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        addSign = false;
    } else if (value.isZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    bool shownAsZero = false;
    const QString text = formatNumericSection(value, section, &shownAsZero);
    // A negative amount that rounds to zero shows no sign: "-0.00" would read as a debit.
    return addSign && !shownAsZero ? u'-' + text : text;
}

// ---------------------------------------------------------------------------------------------
// Reading dates from text.

int twoDigitYear(int yy) { return yy < 30 ? 2000 + yy : 1900 + yy; }

// A word of three or more letters matches the first month whose name it begins, without regard to
// case: "Mar" gives 3 and "Septem" gives 9. Shorter words, such as "Ma", and unknown words give 0.
int monthFromName(const QString& word) {
    if (word.size() < 3) return 0;
    for (int m = 1; m <= 12; ++m) {
        const QString name = QString::fromLatin1(kMonths[size_t(m - 1)]);
        // Months are checked in order, so a prefix that several names share resolves to the first
        // of them.
        if (name.startsWith(word, Qt::CaseInsensitive) || (word.size() == 4 && m == 9 &&
                                                              word.compare(u"sept", Qt::CaseInsensitive) == 0))
            return m;
    }
    return 0;
}

// Reads h, h:mm or h:mm:ss with optional milliseconds and an optional AM, PM, A or P. Fraction
// digits past the third are matched but ignored. Gives nothing when the text is not a valid time.
std::optional<QTime> parseTimeText(QString t) {
    t = t.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2})(?:\\.(\\d{1,3})\\d*)?)?\\s*(AM|PM|A|P)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // ".5" is read as 500 milliseconds, not 5, because the digits are padded on the right to three
    // places.
    const int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, u'0').toInt();
    const QString ampm = m.captured(5).toUpper();
    if (m.captured(2).isEmpty() && ampm.isEmpty()) return std::nullopt;  // a lone number is no time
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12) return std::nullopt;
        // With AM or PM the hour must be 1 to 12. Then 12 AM gives 0, 12 PM gives 12, and 1 P
        // gives 13. Without them, an hour of 24 or more fails the QTime check below.
        if (ampm.startsWith(u'A')) h = h == 12 ? 0 : h;
        else h = h == 12 ? 12 : h + 12;
    }
    const QTime time(h, mi, s, ms);
    if (!time.isValid()) return std::nullopt;
    return time;
}

// Reads a date alone, numeric or with a month name. Gives nothing for any other shape or for a day
// that does not exist, such as the 31st of a 30-day month.
std::optional<QDate> parseDateText(const QString& text) {
    const QString t = text.trimmed();
    // Numeric forms: M/d/yyyy, M/d/yy, M-d-yyyy, yyyy-M-d, yyyy/M/d.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})([/\\-.])(\\d{1,2})\\2(\\d{1,4})$"));
    QRegularExpressionMatch m = numeric.match(t);
    // The backreference requires the same separator twice, so "1/2-2026" does not match.
    if (m.hasMatch()) {
        const QString a = m.captured(1), c = m.captured(4);
        int y, mo, d;
        // A first field of three or four digits is the year, and then the last field must be the
        // day of at most two digits. Otherwise the order is month, day, year.
        if (a.size() >= 3) {
            if (c.size() > 2) return std::nullopt;
            y = a.toInt();
            mo = m.captured(3).toInt();
            d = c.toInt();
        } else {
            // A two-digit year is mapped by twoDigitYear: 00 to 29 become 2000 to 2029, and 30 to
            // 99 become 1930 to 1999. A three-digit year is refused.
            if (c.size() == 3) return std::nullopt;
            mo = a.toInt();
            d = m.captured(3).toInt();
            y = c.size() <= 2 ? twoDigitYear(c.toInt()) : c.toInt();
        }
        // Years below 100 are refused, for example a first field of "0099".
        if (y < 100) return std::nullopt;
        const QDate date(y, mo, d);
        if (!date.isValid()) return std::nullopt;
        return date;
    }
    // Month names: "December 12, 2026", "Saturday, December 12, 2026", "Dec 12 2026",
    // "12-Dec-2026", "12-Dec-26", "12 December 2026".
    static const QRegularExpression wordFirst(
        QStringLiteral("^(?:[A-Za-z]+,\\s*)?([A-Za-z]+)\\.?\\s+(\\d{1,2}),?\\s+(\\d{2}|\\d{4})$"));
    // dayFirst allows a blank or a dash between the fields, with an optional dot after the month
    // word.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[\\s\\-]([A-Za-z]+)\\.?[\\s\\-](\\d{2}|\\d{4})$"));
    int y = 0, mo = 0, d = 0;
    if ((m = wordFirst.match(t)).hasMatch()) {
        mo = monthFromName(m.captured(1));
        d = m.captured(2).toInt();
        y = m.captured(3).size() == 2 ? twoDigitYear(m.captured(3).toInt()) : m.captured(3).toInt();
    } else if ((m = dayFirst.match(t)).hasMatch()) {
        d = m.captured(1).toInt();
        mo = monthFromName(m.captured(2));
        y = m.captured(3).size() == 2 ? twoDigitYear(m.captured(3).toInt()) : m.captured(3).toInt();
    }
    // mo is 0 both when neither form matched and when the word is no month, so both give nothing.
    if (mo == 0) return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// The form in which a database hands a date and time over as text, "2026-12-05 13:17:41" (or with
// "T" between them, and with or without its milliseconds, ".736"), read digit by digit: a long list
// reads one on every line, and the general way below tries several patterns first. A text of any
// other shape, or one that is no date, goes the general way, which reads these alike.
struct DateAndTime {
    QDate date;
    QTime time;
};

// Quick check of the fixed database shape. Only a length of 19 or 23 is tried, and a 'T' is
// accepted only as the separator at index 10.
std::optional<DateAndTime> databaseDateTime(const QString& t) {
    static constexpr char kShape[] = "####-##-## ##:##:##.###";
    // sizeof counts the terminating null, so kMilliseconds is the 23 characters of the full shape.
    constexpr qsizetype kSeconds = 19, kMilliseconds = sizeof kShape - 1;
    if (t.size() != kSeconds && t.size() != kMilliseconds) return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const bool fits = kShape[i] == '#' ? c >= u'0' && c <= u'9' : c == char16_t(kShape[i]) || (i == 10 && c == u'T');
        if (!fits) return std::nullopt;
    }
    const auto number = [&t](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i) n = n * 10 + (t[i].unicode() - u'0');
        return n;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), t.size() == kMilliseconds ? number(20, 3) : 0);
    // The shape allows year 0000 and impossible days or hours. Those are refused here and left to
    // the general reader in parseDateTimeText.
    if (date.year() < 100 || !date.isValid() || !time.isValid()) return std::nullopt;
    return DateAndTime{date, time};
}

// Tries the forms in order: database form, a time alone (placed on kZeroDate), a date alone (at
// midnight), then a date and a time. Empty text or no match gives an invalid QDateTime.
QDateTime parseDateTimeText(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (auto stored = databaseDateTime(t)) return QDateTime(stored->date, stored->time);
    if (auto time = parseTimeText(t)) return QDateTime(kZeroDate, *time);
    if (auto date = parseDateText(t)) return QDateTime(*date, QTime(0, 0));
    // A date followed by a time: split at the first blank or "T" after which a time reads.
    for (int i = 1; i < t.size(); ++i) {
        // A 'T' counts as a split point only right after a digit, so the "T" in a word such as
        // "Tue" is not taken. Each blank is tried until the left part reads as a date and the
        // right part as a time.
        if (t[i] != u' ' && !(t[i] == u'T' && i > 0 && t[i - 1].isDigit())) continue;
        const auto date = parseDateText(t.left(i));
        if (!date) continue;
        const auto time = parseTimeText(t.mid(i + 1));
        if (time) return QDateTime(*date, *time);
    }
    return {};
}

// A QTime alone is placed on kZeroDate so that its serial number is just the time fraction. Types
// that are not dates give an invalid QDateTime.
QDateTime variantToDateTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(kZeroDate, v.toTime());
    default: return {};
    }
}

// A value as an exact number, when it reads as one.
std::optional<Decimal> variantToDecimal(const QVariant& v) {
    const int type = v.typeId();
    if (isMoney(v)) return decimalFromMoney(v.value<Money>());
    if (isIntegerType(type)) return decimalFromInteger(v.toLongLong());
    if (isUnsignedType(type)) return decimalFromUnsigned(v.toULongLong());
    // A float is read to seven significant digits, so 0.1f shows as 0.1 and not as the digits of
    // its binary value.
    if (type == QMetaType::Float) return decimalFromDouble(v.toDouble(), 7);
    if (type == QMetaType::Double) return decimalFromDouble(v.toDouble());
    // True becomes -1, as in the runtime.
    if (type == QMetaType::Bool) return decimalFromInteger(v.toBool() ? -1 : 0);
    if (isDateType(type)) {
        const QDateTime dt = variantToDateTime(v);
        if (!dt.isValid()) return std::nullopt;
        // A date is turned into its serial number, which is why CDbl and Format's numeric patterns
        // can work on dates.
        return decimalFromDouble(toSerial(dt));
    }
    // Everything else, strings included, must read as numeric text; text that is a date does not
    // read here.
    return parseNumericText(v.toString());
}

[[noreturn]] void typeMismatch() { throw std::invalid_argument("Type mismatch"); }
[[noreturn]] void invalidUseOfNull() { throw std::invalid_argument("Invalid use of Null"); }

}  // namespace

// ---------------------------------------------------------------------------------------------

QString Format(const QVariant& value, const QString& pattern) {
    // Null, or an invalid QVariant, gives empty text unless a numeric pattern has at least four
    // sections. The fourth section is then formatted for a zero value.
    if (isNullVariant(value)) {
        // A fourth section formats Null; otherwise Null formats as empty text.
        const QStringList sections = splitSections(pattern);
        if (!isDatePattern(pattern) && sections.size() >= 4) {
            bool zero = false;
            return formatNumericSection(Decimal{}, sections[3], &zero);
        }
        return {};
    }
    const int type = value.typeId();
    // With no pattern: money as plain decimals, Bool as True or False, dates as GeneralDate,
    // numbers in the general fifteen-digit form, and anything else as its own text.
    if (pattern.isEmpty()) {
        if (isMoney(value)) return plainText(decimalFromMoney(value.value<Money>()));
        if (type == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (isDateType(type)) return GeneralDate(variantToDateTime(value));
        if (isIntegerType(type) || isUnsignedType(type) || isFloatType(type))
            return generalNumberText(*variantToDecimal(value));
        return value.toString();
    }
    if (isDatePattern(pattern)) {
        QDateTime dt;
        if (isDateType(type)) {
            dt = variantToDateTime(value);
        } else if (type == QMetaType::QString || type == QMetaType::QByteArray) {
            // Text is tried first as a date. If it is not one but reads as a number, that number
            // is taken as a serial date.
            dt = parseDateTimeText(value.toString());
            if (!dt.isValid()) {
                if (const auto d = parseNumericText(value.toString())) dt = fromSerial(decimalToDouble(*d));
            }
        } else if (const auto d = variantToDecimal(value)) {
            dt = fromSerial(decimalToDouble(*d));
        }
        // A value that cannot become a date is returned as its own text, unformatted.
        if (!dt.isValid()) return value.toString();
        if (isNamedDateFormat(pattern)) return namedDateFormat(dt, pattern);
        return formatDatePattern(dt, pattern);
    }
    // For numeric patterns, text that is not a number but is a date is formatted as its serial
    // number: "1/1/1900" with "0" gives "2".
    std::optional<Decimal> number = variantToDecimal(value);
    if (!number && (type == QMetaType::QString || type == QMetaType::QByteArray)) {
        const QDateTime dt = parseDateTimeText(value.toString());
        if (dt.isValid()) number = decimalFromDouble(toSerial(dt));
    }
    if (!number) return value.toString();
    return formatNumber(*number, pattern);
}

// Money overload. It avoids the QVariant path except for date patterns, which need the serial
// conversion there.
QString Format(platform::Money value, const QString& pattern) {
    if (pattern.isEmpty()) return plainText(decimalFromMoney(value));
    if (isDatePattern(pattern)) return Format(QVariant::fromValue(value), pattern);
    return formatNumber(decimalFromMoney(value), pattern);
}

namespace {

QString generalDate(const QDate& date, const QTime& time) {
    // The time alone on kZeroDate, the date alone at midnight. A real date equal to kZeroDate
    // therefore shows as its time only.
    if (date == kZeroDate) return timeText(time);
    if (time == QTime(0, 0)) return ShortDate(date);
    return ShortDate(date) + u' ' + timeText(time);
}

}  // namespace

QString GeneralDate(const QDateTime& value) {
    if (!value.isValid()) return {};
    return generalDate(value.date(), value.time());
}

// Text in the database shape is shown directly from its parts. Any other value goes through CDate,
// and one that does not convert gives empty text.
QString GeneralDateOf(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        if (const auto stored = databaseDateTime(value.toString().trimmed())) return generalDate(stored->date, stored->time);
    }
    return GeneralDate(CDate(value));
}

// Invalid dates give empty text.
QString ShortDate(const QDate& value) {
    if (!value.isValid()) return {};
    // The laboratory's workstations write dates month first, two digits each: 12/05/2026.
    int year = 0, month = 0, day = 0;
    value.getDate(&year, &month, &day);
    // QDate allows years before 1, and appendDigits takes no negative value, so those years go
    // through arg and keep their sign.
    if (year < 0)
        return QStringLiteral("%1/%2/%3")
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(year, 4, 10, QLatin1Char('0'));
    QString text;
    text.reserve(10);
    appendDigits(text, month, 2);
    text += u'/';
    appendDigits(text, day, 2);
    text += u'/';
    appendDigits(text, year, 4);
    return text;
}

// Reads the number at the start of text and ignores the rest. Blanks, tabs and line breaks are
// removed anywhere first, so "1 2 3" reads 123. Unlike parseNumericText, it accepts no currency
// sign or commas: "1,234" reads 1.
double Val(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    // Hex or octal digits are read until the first character that does not fit. "&H" alone is 0.
    if (t.size() >= 2 && t[0] == u'&' && (t[1].toUpper() == u'H' || t[1].toUpper() == u'O')) {
        const bool hex = t[1].toUpper() == u'H';
        int i = 2;
        quint64 v = 0;
        for (; i < t.size(); ++i) {
            const int digit = hex ? QStringLiteral("0123456789abcdef").indexOf(t[i].toLower()) : t[i].digitValue();
            // A value past 32 bits throws Overflow while digits are still being read.
            if (digit < 0 || (!hex && digit > 7)) break;
            v = v * (hex ? 16 : 8) + quint64(digit);
            if (v > 0xFFFFFFFFULL) throw std::overflow_error("Overflow");
        }
        // The same 16-bit and 32-bit signed reading as in parseNumericText: "&HFFFF" gives -1.
        if (v <= 0xFFFF) return qint16(quint16(v));
        return qint32(quint32(v));
    }
    // Sign, digits, one decimal point and an exponent; anything else ends the number.
    Decimal d;
    int i = 0;
    const int n = int(t.size());
    // At most one sign, only at the start.
    if (i < n && (t[i] == u'-' || t[i] == u'+')) d.negative = t[i++] == u'-';
    for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) d.digits += char(t[i].unicode());
    if (i < n && t[i] == u'.') {
        for (++i; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            d.digits += char(t[i].unicode());
            --d.exponent;
        }
    }
    // Text with no digit, such as "abc" or ".", reads 0 and does not fail.
    if (d.digits.isEmpty()) return 0;
    // An exponent letter with no digits after it is ignored, so "1e" reads 1.
    if (i < n && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D')) {
        int j = i + 1;
        bool expNegative = false;
        if (j < n && (t[j] == u'-' || t[j] == u'+')) expNegative = t[j++] == u'-';
        long long e = 0;
        bool expDigits = false;
        for (; j < n && t[j] >= u'0' && t[j] <= u'9'; ++j, expDigits = true)
            if (e < 100000) e = e * 10 + t[j].digitValue();
        if (expDigits) d.exponent += int(expNegative ? -e : e);
    }
    d.normalize();
    const double v = decimalToDouble(d);
    // Only a result too large for a double throws. Too small a value becomes zero.
    if (!std::isfinite(v)) throw std::overflow_error("Overflow");
    return v;
}

bool IsNumeric(const QVariant& value) {
    if (isNullVariant(value)) return false;
    const int type = value.typeId();
    if (isMoney(value) || isIntegerType(type) || isUnsignedType(type) || isFloatType(type) || type == QMetaType::Bool)
        return true;
    // Dates are not numeric here, although CDbl converts them. Text counts only when it reads
    // fully as numeric text.
    if (isDateType(type)) return false;
    return parseNumericText(value.toString()).has_value();
}

// Null throws Invalid use of Null. Text that is neither a boolean word nor a number throws Type
// mismatch. Any nonzero number is True.
bool CBool(const QVariant& value) {
    if (isNullVariant(value)) invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    // "True" and "False" are accepted as words, with blanks around them and in any case.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    }
    const auto d = variantToDecimal(value);
    if (!d) typeMismatch();
    return !d->isZero();
}

// Float, integer and date values take direct paths. Everything else goes through the exact
// decimal. Text too large for a double throws Overflow, for example "99E307".
double CDbl(const QVariant& value) {
    if (isNullVariant(value)) invalidUseOfNull();
    if (isFloatType(value.typeId())) return value.toDouble();
    if (isIntegerType(value.typeId())) return double(value.toLongLong());
    if (isDateType(value.typeId())) {
        const QDateTime dt = variantToDateTime(value);
        if (!dt.isValid()) typeMismatch();
        return toSerial(dt);
    }
    const auto d = variantToDecimal(value);
    if (!d) typeMismatch();
    const double v = decimalToDouble(*d);
    if (!std::isfinite(v)) throw std::overflow_error("Overflow");
    return v;
}

// Rounds to a whole number with halves going to the even neighbour. Values outside qint64 throw
// Overflow, and text that is not a number throws Type mismatch.
qint64 CLng(const QVariant& value) {
    if (isNullVariant(value)) invalidUseOfNull();
    const int type = value.typeId();
    if (isIntegerType(type)) return value.toLongLong();
    if (isFloatType(type)) {
        // Under the default rounding mode nearbyint sends halves to even: 2.5 gives 2 and 3.5
        // gives 4.
        const double r = std::nearbyint(value.toDouble());  // the default rounding: half to even
        // 9223372036854775808.0 is 2^63, the first value too large for qint64. The bound is
        // compared as a double because qint64's maximum has no exact double.
        if (!std::isfinite(r) || r >= 9223372036854775808.0 || r < -9223372036854775808.0)
            throw std::overflow_error("Overflow");
        return qint64(r);
    }
    if (isMoney(value)) {
        // Rounded in whole units, not back to an amount: the largest amounts round to a whole number
        // that fits here but not in an amount.
        const std::int64_t units = value.value<Money>().units();
        // The division truncates toward zero. Twice the remainder is compared with Scale, which
        // avoids a fractional half: more than Scale rounds away from zero, and exactly Scale goes
        // to the even neighbour.
        std::int64_t whole = units / Money::Scale;
        const std::int64_t twice = 2 * std::abs(units % Money::Scale);
        if (twice > Money::Scale || (twice == Money::Scale && whole % 2 != 0)) whole += units < 0 ? -1 : 1;
        return whole;
    }
    const auto d = variantToDecimal(value);
    if (!d) typeMismatch();
    // Unsigned values and text reach here. They are rounded half to even on their exact decimal
    // digits, so "2.5" gives 2.
    const QByteArray digits = roundedDigits(*d, 0, true);
    // More than 19 digits cannot fit in 64 bits. Shorter results are range-checked below, where a
    // negative value may reach 2^63.
    if (digits.size() > 19) throw std::overflow_error("Overflow");
    bool ok = false;
    const quint64 magnitude = digits.isEmpty() ? 0 : digits.toULongLong(&ok);
    if (!digits.isEmpty() && !ok) throw std::overflow_error("Overflow");
    if (d->negative) {
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1) throw std::overflow_error("Overflow");
        return qint64(0ULL - magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max())) throw std::overflow_error("Overflow");
    return qint64(magnitude);
}

// Unlike CBool and CDbl, Null and values that cannot convert give an invalid QDateTime and do not
// throw. Numbers are read as serial dates.
QDateTime CDate(const QVariant& value) {
    if (isNullVariant(value)) return {};
    const int type = value.typeId();
    if (isDateType(type)) return variantToDateTime(value);
    if (type == QMetaType::QString || type == QMetaType::QByteArray) return parseDateTimeText(value.toString());
    if (const auto d = variantToDecimal(value)) return fromSerial(decimalToDouble(*d));
    return {};
}

bool IsDate(const QVariant& value) {
    if (isNullVariant(value)) return false;
    const int type = value.typeId();
    if (isDateType(type)) return variantToDateTime(value).isValid();
    if (type == QMetaType::QString || type == QMetaType::QByteArray) return parseDateTimeText(value.toString()).isValid();
    // Numbers are never dates here, although CDate converts them.
    return false;
}

// Only blanks, tabs, line breaks and NUL start a new word, so "o'neil" gives "O'neil" and
// "anne-marie" gives "Anne-marie". Every other letter is put in lower case.
QString ProperCase(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const bool separator = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
                               c == QChar(0);
        out[i] = wordStart ? c.toUpper() : c.toLower();
        // The flag is set after the character is written, so the character after a separator is
        // the one put in upper case.
        wordStart = separator;
    }
    return out;
}

// LTrim, RTrim and Trim remove only the space character, not tabs or line breaks, unlike
// QString::trimmed used elsewhere in this file.
QString LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    return text.mid(i);
}

QString RTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ') --n;
    return text.left(n);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

QString Left(const QString& text, int n) {
    if (n < 0) throw std::invalid_argument("Invalid procedure call or argument");
    return text.left(n);
}

QString Right(const QString& text, int n) {
    if (n < 0) throw std::invalid_argument("Invalid procedure call or argument");
    return n >= text.size() ? text : text.right(n);
}

// start1 counts from 1. A length of -1 means the rest of the text. A start past the end gives
// empty text, and a start below 1 or a length below -1 throws.
QString Mid(const QString& text, int start1, int length) {
    if (start1 < 1 || length < -1) throw std::invalid_argument("Invalid procedure call or argument");
    if (start1 > text.size()) return {};
    return length < 0 ? text.mid(start1 - 1) : text.mid(start1 - 1, length);
}

bool Like(const QString& text, const QString& pattern) {
    // The pattern as a list of elements, each matching one character (or, for "*", any run).
    struct Element {
        // Each element matches exactly one character, except Star, which matches any run, and an
        // empty Set, which matches nothing at all.
        enum Kind { Any, Star, Digit, Set, Char };
        Element(Kind k, QChar ch = {}) : kind(k), c(ch) {}
        Kind kind;
        QChar c;
        bool negated = false;
        QList<QPair<QChar, QChar>> ranges;
        bool empty = false;  // "[]" matches the empty string
    };
    // Characters and set ranges are compared after case folding, so the match ignores case.
    auto fold = [](QChar c) { return c.toCaseFolded(); };
    std::vector<Element> elements;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'?') elements.emplace_back(Element::Any);
        else if (c == u'*') elements.emplace_back(Element::Star);
        else if (c == u'#') elements.emplace_back(Element::Digit);
        else if (c == u'[') {
            // A "[" with no closing "]" throws.
            const int end = pattern.indexOf(u']', i + 1);
            if (end < 0) throw std::invalid_argument("Invalid procedure call or argument");
            QString body = pattern.mid(i + 1, end - i - 1);
            i = end;
            Element e(Element::Set);
            // "[]" matches the empty string.
            if (body.isEmpty()) {
                e.empty = true;
                elements.push_back(e);
                continue;
            }
            if (body.startsWith(u'!')) {
                e.negated = true;
                body.remove(0, 1);
            }
            for (int k = 0; k < body.size(); ++k) {
                // A dash makes a range only between two characters, so a dash first or last in the
                // set is a literal: "[a-]" holds 'a' and '-'.
                if (k + 2 < body.size() && body[k + 1] == u'-') {
                    const QChar lo = fold(body[k]), hi = fold(body[k + 2]);
                    // A range whose bounds, after case folding, run backwards, such as "[z-a]",
                    // throws.
                    if (lo > hi) throw std::invalid_argument("Invalid procedure call or argument");
                    e.ranges.append({lo, hi});
                    k += 2;
                } else {
                    e.ranges.append({fold(body[k]), fold(body[k])});
                }
            }
            elements.push_back(e);
        } else {
            elements.emplace_back(Element::Char, fold(c));
        }
    }
    auto matchOne = [&](const Element& e, QChar ch) {
        const QChar f = fold(ch);
        switch (e.kind) {
        case Element::Any: return true;
        case Element::Digit: return ch >= u'0' && ch <= u'9';
        case Element::Char: return f == e.c;
        case Element::Set: {
            bool in = false;
            for (const auto& r : e.ranges) in = in || (f >= r.first && f <= r.second);
            return in != e.negated;
        }
        case Element::Star: return true;
        }
        return false;
    };
    // match[j]: the first i characters of the text match the first j elements.
    const qsizetype n = text.size();
    std::vector<char> match(elements.size() + 1, 0), next(elements.size() + 1, 0);
    match[0] = 1;
    // Before any text is read, only a prefix made of stars and empty sets can match.
    for (size_t j = 0; j < elements.size(); ++j)
        match[j + 1] = match[j] && (elements[j].kind == Element::Star || elements[j].empty);
    for (qsizetype i = 0; i < n; ++i) {
        next[0] = 0;
        for (size_t j = 0; j < elements.size(); ++j) {
            const Element& e = elements[j];
            // For a star, next[j] lets it match nothing at this position and match[j + 1] lets it
            // take this character as well. Example: "a*" on "abc" stays matched after 'a', then
            // 'b' and 'c' are taken by the star.
            if (e.kind == Element::Star) next[j + 1] = next[j] || match[j + 1];
            else if (e.empty) next[j + 1] = next[j];
            else next[j + 1] = match[j] && matchOne(e, text[i]);
        }
        std::swap(match, next);
    }
    // The whole text matches when every element is used up after the last character.
    return match[elements.size()] != 0;
}

// Every apostrophe becomes a backtick; other characters stay as they are.
QString ApostropheToBacktick(const QString& text) {
    QString out = text;
    out.replace(u'\'', u'`');
    return out;
}

}  // namespace vb
