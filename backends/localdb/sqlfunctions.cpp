/*
 * Implements the T-SQL built-ins that translated statements call as SQLite functions, and converts
 * values between Qt types and SQLite's storage classes. Dates travel as text in the stored form
 * "yyyy-MM-dd HH:mm:ss[.zzz]". parseDateTime reads that form and the other forms listed below,
 * isoText and isoBytes write it, and every date computation works on a UTC QDateTime, so no zone
 * shift moves it. Each SQL function reads its arguments, reports a failure in the server's wording
 * through sqlite3_result_error or otherwise sets one result. registerBuiltinFunctions installs the
 * function table plus getdate and host_name on a connection; those two read a clock and a name
 * through pointers that must outlive the connection.
 */
#include "backends/localdb/sqlfunctions.h"

#include "platform/database.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <span>

namespace localdb::detail {
namespace {

// All date arithmetic in UTC, so that no daylight-saving gap shifts an hour.
QDateTime utc(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }

// Only years of one or two digits are widened: 49 gives 2049 and 50 gives 1950. A four-digit year
// is returned as it stands.
int expandYear(int y, int digits) {
    if (digits > 2) return y;
    return y < 50 ? 2000 + y : 1900 + y;  // the server's two-digit year cut-off (2049)
}

// Indexed by month minus one; English abbreviations, whatever the locale.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString three(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// A NULL value gives a null QString. The length comes from sqlite3_value_bytes after the text
// call, so it counts the UTF-8 bytes just produced.
QString textArg(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because u dies when the function returns.
void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// The server's own overflow messages.
QString overflowConverting(const char* type) {
    return QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(QLatin1String(type));
}
const char* const kDatetimeOverflow = "Adding a value to a 'datetime' column caused an overflow.";
const char* const kDateOutOfRange =
    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.";
const char* const kNotADate = "Conversion failed when converting date and/or time from character string.";

// The years a datetime holds on the server.
bool inDatetimeRange(const QDateTime& dt) { return dt.isValid() && dt.date().year() >= 1753 && dt.date().year() <= 9999; }

// A whole number the server reads as int (dateadd's count): the fraction is dropped; beyond the
// range of int it is the server's overflow error (nullopt, with the error set).
std::optional<qint64> intArg(sqlite3_context* ctx, sqlite3_value* v) {
    // The fraction is dropped before the range test: 2.9 gives 2 and -2.9 gives -2, while 3e9, an
    // infinity or NaN sets the overflow error.
    double d = 0;
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 n = sqlite3_value_int64(v);
        if (n >= INT32_MIN && n <= INT32_MAX) return n;
    } else {
        d = std::trunc(sqlite3_value_double(v));
        if (std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX) return qint64(d);
    }
    resultError(ctx, overflowConverting("int"));
    return std::nullopt;
}

// A date argument: ISO or US text. NULL -> nullopt with *isNull set.
std::optional<QDateTime> dateArg(sqlite3_context* ctx, sqlite3_value* v, bool* isNull) {
    *isNull = sqlite3_value_type(v) == SQLITE_NULL;
    if (*isNull) return std::nullopt;
    const QString text = textArg(v);
    auto d = parseDateTime(text);
    if (!d) resultError(ctx, QStringLiteral("Conversion failed when converting date and/or time from character string. (%1)").arg(text));
    return d;
}

// Rounds towards minus infinity rather than towards zero: floorDiv(-1, 7) is 0 - 1 = -1, where -1
// / 7 is 0. This keeps boundary counts even across the epoch and negative Julian days.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Qt counts Monday 1 to Sunday 7. Taking % 7 + 1 maps Sunday (7) to 1 and Monday (1) to 2.
int weekdaySundayFirst(const QDate& d) { return d.dayOfWeek() % 7 + 1; }  // Sunday 1 ... Saturday 7

std::optional<qint64> datePart(const QString& part, const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (part == u"year") return d.year();
    if (part == u"quarter") return (d.month() - 1) / 3 + 1;
    if (part == u"month") return d.month();
    if (part == u"dayofyear") return d.dayOfYear();
    if (part == u"day") return d.day();
    if (part == u"weekday") return weekdaySundayFirst(d);
    if (part == u"week") {
        // Week 1 holds 1 January, and each later week starts on a Sunday. If 1 January is a
        // Tuesday (jan1 = 3), 5 January gives (5 + 3 - 2) / 7 + 1 = 1, and Sunday 6 January gives
        // (6 + 3 - 2) / 7 + 1 = 2.
        const int jan1 = weekdaySundayFirst(QDate(d.year(), 1, 1));
        return (d.dayOfYear() + jan1 - 2) / 7 + 1;
    }
    if (part == u"hour") return t.hour();
    if (part == u"minute") return t.minute();
    if (part == u"second") return t.second();
    if (part == u"millisecond") return t.msec();
    // Every name that canonicalDatePart yields is answered above, so callers that pass a canonical
    // part never reach this line.
    return std::nullopt;
}

// `n` is within int; a step that leaves the datetime years is nullopt.
std::optional<QDateTime> dateAdd(const QString& part, qint64 n, const QDateTime& dt) {
    // Computed in 64 bits, so n * 12 cannot overflow for any n within int.
    const qint64 months = part == u"year" ? n * 12 : part == u"quarter" ? n * 3 : part == u"month" ? n : 0;
    // A span of more than 10,000 years cannot end inside the datetime years, so it fails here,
    // before addMonths narrows the count to int.
    if (months < -12 * 10000 || months > 12 * 10000) return std::nullopt;
    if (part == u"year" || part == u"quarter" || part == u"month") return dt.addMonths(int(months));
    // dayofyear and weekday step by whole days, like day.
    if (part == u"day" || part == u"dayofyear" || part == u"weekday") return dt.addDays(n);
    if (part == u"week") return dt.addDays(n * 7);
    if (part == u"hour") return dt.addSecs(n * 3600);
    if (part == u"minute") return dt.addSecs(n * 60);
    if (part == u"second") return dt.addSecs(n);
    if (part == u"millisecond") return dt.addMSecs(n);
    return std::nullopt;
}

// Boundaries crossed between a and b, as the server counts them.
std::optional<qint64> dateDiff(const QString& part, const QDateTime& a, const QDateTime& b) {
    const QDate da = a.date(), db = b.date();
    if (part == u"year") return db.year() - da.year();
    // Counts quarter boundaries, not elapsed time: 31 December 2025 to 1 January 2026 gives
    // (2026*4 + 0) - (2025*4 + 3) = 1.
    if (part == u"quarter") return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    if (part == u"month") return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    if (part == u"day" || part == u"dayofyear" || part == u"weekday") return da.daysTo(db);
    // Julian day 0 is a Monday, so JD + 1 reaches a multiple of 7 on each Sunday. The count
    // therefore rises by one at every Sunday crossed.
    if (part == u"week") return floorDiv(db.toJulianDay() + 1, 7) - floorDiv(da.toJulianDay() + 1, 7);
    // Both values are UTC, so these millisecond counts carry no zone offset.
    const qint64 ma = a.toMSecsSinceEpoch(), mb = b.toMSecsSinceEpoch();
    // 10:59 to 11:01 gives 1, because one hour boundary is crossed although only two minutes pass.
    if (part == u"hour") return floorDiv(mb, 3600000) - floorDiv(ma, 3600000);
    if (part == u"minute") return floorDiv(mb, 60000) - floorDiv(ma, 60000);
    if (part == u"second") return floorDiv(mb, 1000) - floorDiv(ma, 1000);
    if (part == u"millisecond") return mb - ma;
    return std::nullopt;
}

// The user data is the clock pointer given to registerBuiltinFunctions for getdate.
const std::function<QDateTime()>* clockOf(sqlite3_context* ctx) {
    return static_cast<const std::function<QDateTime()>*>(sqlite3_user_data(ctx));
}

// Reads the connection's clock at each call and returns it in the stored form.
void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, isoText((*clockOf(ctx))())); }

// The server's HOST_NAME(): the name of the workstation the command comes from (the connection's).
void fnHostName(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, *static_cast<const QString*>(sqlite3_user_data(ctx)));
}

// An unknown part sets the error and returns empty text; each caller checks for that and stops.
QString partArg(sqlite3_context* ctx, sqlite3_value* v) {
    const QString p = canonicalDatePart(textArg(v));
    if (p.isEmpty()) resultError(ctx, QStringLiteral("unsupported T-SQL: unknown date part '%1'").arg(textArg(v)));
    return p;
}

void fnDatepart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString part = partArg(ctx, argv[0]);
    if (part.isEmpty()) return;
    bool isNull = false;
    const auto d = dateArg(ctx, argv[1], &isNull);
    if (isNull) return sqlite3_result_null(ctx);
    if (!d) return;
    // The result is dereferenced without a check because part is canonical here.
    sqlite3_result_int64(ctx, *datePart(part, *d));
}

void fnDateadd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString part = partArg(ctx, argv[0]);
    if (part.isEmpty()) return;
    bool isNull = false;
    const auto d = dateArg(ctx, argv[2], &isNull);
    // A NULL date or a NULL count gives NULL. The date is read first, so an unreadable date has
    // already set its error.
    if (isNull || sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (!d) return;
    const auto n = intArg(ctx, argv[1]);
    if (!n) return;
    const auto sum = dateAdd(part, *n, *d);
    // A result outside the years 1753 to 9999 gives the datetime overflow message, as does a step
    // datePart's range check refuses.
    if (!sum || !inDatetimeRange(*sum)) return resultError(ctx, QString::fromLatin1(kDatetimeOverflow));
    resultText(ctx, isoText(*sum));
}

void fnDatediff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString part = partArg(ctx, argv[0]);
    if (part.isEmpty()) return;
    bool nullA = false, nullB = false;
    const auto a = dateArg(ctx, argv[1], &nullA);
    // The first date's error is returned before the second date is read, so only the first
    // unreadable date is reported.
    if (!nullA && !a) return;
    const auto b = dateArg(ctx, argv[2], &nullB);
    if (nullA || nullB) return sqlite3_result_null(ctx);
    if (!b) return;
    const qint64 n = *dateDiff(part, *a, *b);
    // A difference in milliseconds leaves int once it passes about 24.8 days, and the server's
    // message then suggests a coarser part.
    if (n < INT32_MIN || n > INT32_MAX)
        return resultError(ctx, QStringLiteral("The datediff function resulted in an overflow. The number of dateparts "
                                               "separating two date/time instances is too large. Try to use datediff "
                                               "with a less precise datepart."));
    sqlite3_result_int64(ctx, n);
}

void fnIsnumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers give 1 and NULL gives 0. Text and blobs fall through to tsqlIsNumeric on their text.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_result_int(ctx, 1);
    case SQLITE_NULL: return sqlite3_result_int(ctx, 0);
    default: return sqlite3_result_int(ctx, tsqlIsNumeric(textArg(argv[0])) ? 1 : 0);
    }
}

QString numberText(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        // Fifteen significant digits: 0.1 + 0.2 is stored as 0.30000000000000004 but reads as
        // "0.3". An integer takes SQLite's own text form below.
        return QString::number(d, 'g', 15);
    }
    return textArg(v);
}

void fnConvertText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString out;
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        // A style applies to date values; other text passes through unchanged, as on the server.
        const QString text = textArg(argv[0]);
        // argv[1] is the style and argv[2] the target length.
        const int style = sqlite3_value_int(argv[1]);
        if (const auto d = parseDateTime(text)) {
            const auto formatted = formatDateStyle(*d, style);
            if (!formatted) return resultError(ctx, QStringLiteral("unsupported T-SQL: convert style %1").arg(style));
            out = *formatted;
        } else {
            out = text;
        }
    } else if (type == SQLITE_BLOB) {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
        out = QString::fromLatin1(p, sqlite3_value_bytes(argv[0]));
    } else {
        out = numberText(argv[0]);
    }
    const int length = sqlite3_value_int(argv[2]);
    // A length of 0 or less leaves the text whole. A length of 5 turns 'abcdefg' into 'abcde'.
    if (length > 0 && out.size() > length) out.truncate(length);
    resultText(ctx, out);
}

// convert(int, x) and its kin: the value's whole part, within the type's range, or the server's
// overflow error for that type.
struct IntegerType {
    const char* name;
    qint64 min, max;
};

// Each integer type passes its name and range; the name appears in the overflow messages.
void convertInteger(sqlite3_context* ctx, sqlite3_value* v, const IntegerType& type) {
    const auto fits = [&](qint64 n) { return n >= type.min && n <= type.max; };
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_value_int64(v);
        if (!fits(n)) return resultError(ctx, overflowConverting(type.name));
        return sqlite3_result_int64(ctx, n);
    }
    case SQLITE_FLOAT: {
        // 2^63 is the first double past the 64-bit range; below it the conversion is exact.
        const double d = std::trunc(sqlite3_value_double(v));
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0 || !fits(qint64(d)))
            return resultError(ctx, QStringLiteral("Arithmetic overflow error converting float to data type %1.")
                                        .arg(QLatin1String(type.name)));
        return sqlite3_result_int64(ctx, qint64(d));
    }
    default: {
        const QString text = textArg(v).trimmed();
        // Blank text converts to 0 instead of failing.
        if (text.isEmpty()) return sqlite3_result_int64(ctx, 0);
        static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?\\d+$"));
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        // Text of digits that will not fit gives the overflow message: '99999999999' for int.
        // Anything else unreadable, such as '12.5', gives the conversion message.
        if (wholeNumber.match(text).hasMatch() && (!ok || !fits(n)))
            return resultError(ctx, QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.")
                                        .arg(text, QLatin1String(type.name)));
        if (!ok)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                        .arg(text, QLatin1String(type.name)));
        sqlite3_result_int64(ctx, n);
    }
    }
}

void fnConvertInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    convertInteger(ctx, argv[0], {"int", INT32_MIN, INT32_MAX});
}
void fnConvertBigint(sqlite3_context* ctx, int, sqlite3_value** argv) {
    convertInteger(ctx, argv[0], {"bigint", INT64_MIN, INT64_MAX});
}
void fnConvertSmallint(sqlite3_context* ctx, int, sqlite3_value** argv) {
    convertInteger(ctx, argv[0], {"smallint", INT16_MIN, INT16_MAX});
}
// tinyint is unsigned, 0 to 255.
void fnConvertTinyint(sqlite3_context* ctx, int, sqlite3_value** argv) { convertInteger(ctx, argv[0], {"tinyint", 0, 255}); }

void fnConvertReal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    default: {
        QString text = textArg(argv[0]).trimmed();
        // Thousands separators are dropped first, so '1,234.5' gives 1234.5. Blank text gives 0.
        text.remove(u',');
        if (text.isEmpty()) return sqlite3_result_double(ctx, 0);
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok) return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric. (%1)").arg(text));
        sqlite3_result_double(ctx, d);
    }
    }
}

void fnConvertBit(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    // Any non-zero number gives 1: 0.5 gives 1.
    case SQLITE_FLOAT: return sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0 ? 1 : 0);
    default: {
        const QString text = textArg(argv[0]).trimmed();
        // The words true and false are read without regard to case. Any other text must be a
        // number: '2' gives 1, while 'yes' fails.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return sqlite3_result_int(ctx, 1);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return sqlite3_result_int(ctx, 0);
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type bit.").arg(text));
        sqlite3_result_int(ctx, d != 0 ? 1 : 0);
    }
    }
}

void fnConvertDatetime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString text = textArg(argv[0]).trimmed();
    // Blank text gives midnight on 1 January 1900 instead of an error.
    if (text.isEmpty()) return resultText(ctx, QStringLiteral("1900-01-01 00:00:00"));
    const int style = sqlite3_value_type(argv[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[1]);
    if (style == 103 || style == 3) {  // dd/mm/yyyy: swap day and month into the US reading
        static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/"));
        // Day and month are swapped so that the US reading applies: with style 103, '13/12/2026'
        // becomes '12/13/2026', which is 13 December.
        text.replace(dmy, QStringLiteral("\\2/\\1/"));
    }
    const auto d = parseDateTime(text);
    if (!d) return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or time from character string. (%1)").arg(text));
    resultText(ctx, isoText(*d));
}

// general_date(d): a stored date and time as the laboratory's windows show one, in the general date
// form ("12/13/2026 1:42:30 PM", the date alone at midnight); the stand-in's list procedures give
// their dates with a time this way. Text that is no date passes through unchanged.
void fnGeneralDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString text = textArg(argv[0]);
    const auto d = parseDateTime(text);
    resultText(ctx, d ? vb::GeneralDate(*d) : text);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString text = numberText(argv[0]);
    while (text.endsWith(u' ')) text.chop(1);
    sqlite3_result_int64(ctx, text.size());
}

void fnLeftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    // A negative length is an error; a length past the end gives the whole text.
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.").arg(left ? "left" : "right"));
    const QString text = numberText(argv[0]);
    const int count = int(std::min<qint64>(n, text.size()));
    resultText(ctx, left ? text.left(count) : text.right(count));
}
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) { fnLeftRight(ctx, argv, true); }
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) { fnLeftRight(ctx, argv, false); }

void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString needle = numberText(argv[0]);
    const QString hay = numberText(argv[1]);
    // A start below 1 counts as 1. The search ignores case and returns a 1-based position, or 0
    // for no match: charindex('b', 'abcb', 3) searches from index 2 and returns 4.
    qint64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1) start = 1;
    // An empty needle, or a start past the end, gives 0.
    if (needle.isEmpty() || start > hay.size()) return sqlite3_result_int(ctx, 0);
    const int at = hay.indexOf(needle, int(start - 1), Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// The server's text functions give at most 8,000 characters unless a value of a max type goes in
// (varchar(max), text): then the result may grow. The stand-in keeps no types, so a value longer
// than 8,000 characters is what marks a max type here; and even then a result stops at
// kLongestText, so that a report's text cannot grow until the workstation runs out of memory
// (replace of replace of a long value multiplies its length at each step).
constexpr qsizetype kServerTextLimit = 8000;
constexpr qsizetype kLongestText = 16 * 1024 * 1024;
const char* const kTextTooLong = "The text is too long: a text function's result may hold at most 16,777,216 characters.";

void fnReplace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString text = numberText(argv[0]);
    const QString from = numberText(argv[1]);
    const QString to = numberText(argv[2]);
    // An empty search text leaves the value unchanged and avoids an endless loop.
    if (from.isEmpty()) return resultText(ctx, text);
    // A value or replacement over 8,000 characters counts as a max type and raises the limit to
    // kLongestText.
    const bool maxType = text.size() > kServerTextLimit || to.size() > kServerTextLimit;
    const qsizetype limit = maxType ? kLongestText : kServerTextLimit;
    // Built piece by piece, so that nothing longer than the limit is ever held.
    QString out;
    qsizetype at = 0;
    // Each piece appended is cut to limit + 1 - out.size(), so out can exceed the limit by one
    // character at most. That single extra character is how the check below learns the limit was
    // passed.
    while (at <= text.size() && out.size() <= limit) {
        const qsizetype found = text.indexOf(from, at, Qt::CaseInsensitive);
        if (found < 0) {
            out += QStringView(text).mid(at, std::min(text.size() - at, limit + 1 - out.size()));
            break;
        }
        out += QStringView(text).mid(at, std::min(found - at, limit + 1 - out.size()));
        out += QStringView(to).left(std::max<qsizetype>(0, std::min(to.size(), limit + 1 - out.size())));
        at = found + from.size();
    }
    // Replacing each 'a' with 'aa' in 5,000 copies of 'a' gives 10,000 characters, which are cut
    // to 8,000. The same overrun on a max-type value is an error.
    if (out.size() > limit) {
        if (maxType) return resultError(ctx, QString::fromLatin1(kTextTooLong));
        out.truncate(kServerTextLimit);
    }
    resultText(ctx, out);
}

void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const double value = sqlite3_value_double(argv[0]);
    // The length defaults to 10 and is clamped to 0 through 8,000. The decimals default to 0 and
    // are clamped to 0 through 16.
    const int length = argc > 1 ? int(std::clamp<qint64>(sqlite3_value_int64(argv[1]), 0, 8000)) : 10;
    const int decimals = argc > 2 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
    // A length of 0, or a negative one clamped to 0, gives NULL.
    if (length <= 0) return sqlite3_result_null(ctx);
    QString s = QString::number(value, 'f', decimals);
    if (s.size() > length) {
        // The server drops decimals before giving up with stars.
        const QString whole = QString::number(value, 'f', 0);
        if (whole.size() > length) s = QString(length, u'*');
        else s = QString::number(value, 'f', std::max(0, length - int(whole.size()) - 1)).left(length);
    }
    // Padded on the left to exactly length characters: str(3.5, 6, 1) gives "   3.5".
    resultText(ctx, s.rightJustified(length, u' '));
}

// a + b decided by the values: texts are joined, anything else is added as numbers (a text that is
// not a number then fails as the server's conversion does). NULL on either side gives NULL.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    if ((ta == SQLITE_TEXT || ta == SQLITE_BLOB) && (tb == SQLITE_TEXT || tb == SQLITE_BLOB)) {
        // Two texts of the ordinary types join to at most 8,000 characters, as on the server.
        const QString a = textArg(argv[0]), b = textArg(argv[1]);
        // For two short texts the join is cut to 8,000 characters. A longer side makes the pair a
        // max type, limited only by kLongestText.
        if (a.size() <= kServerTextLimit && b.size() <= kServerTextLimit)
            return resultText(ctx, (a + b).left(kServerTextLimit));
        if (a.size() + b.size() > kLongestText) return resultError(ctx, QString::fromLatin1(kTextTooLong));
        return resultText(ctx, a + b);
    }
    auto number = [&](sqlite3_value* v, bool* ok) -> double {
        const int t = sqlite3_value_type(v);
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            *ok = true;
            return sqlite3_value_double(v);
        }
        const QString text = textArg(v).trimmed();
        if (text.isEmpty()) {
            *ok = true;
            return 0;
        }
        // Surrounding blanks are trimmed and blank text counts as 0, so 1 + ' ' gives 1.
        return text.toDouble(ok);
    };
    qint64 sum = 0;
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        // Two integers add in 64 bits with an overflow check, so they never lose precision through
        // a double.
        if (__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum))
            return resultError(ctx, overflowConverting("bigint"));
        return sqlite3_result_int64(ctx, sum);
    }
    bool okA = false, okB = false;
    const double a = number(argv[0], &okA);
    const double b = number(argv[1], &okB);
    if (!okA || !okB)
        return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to a number.")
                                    .arg(textArg(okA ? argv[1] : argv[0])));
    // The sum stays an integer only when one side is an integer, neither is a float and both
    // values are whole. 1 + '2' gives 3 as an integer, 1 + '2.5' gives 3.5, and '2' + 1.0 gives
    // 3.0 as a float.
    const bool whole = (ta == SQLITE_INTEGER || tb == SQLITE_INTEGER) && a == std::trunc(a) && b == std::trunc(b) &&
                       ta != SQLITE_FLOAT && tb != SQLITE_FLOAT;
    if (whole) {
        // The 64-bit range as doubles: 2^63 itself already lies outside it.
        const auto fits = [](double x) { return x >= -9223372036854775808.0 && x < 9223372036854775808.0; };
        if (!fits(a) || !fits(b) || __builtin_add_overflow(qint64(a), qint64(b), &sum))
            return resultError(ctx, overflowConverting("bigint"));
        return sqlite3_result_int64(ctx, sum);
    }
    if (!std::isfinite(a + b)) return resultError(ctx, overflowConverting("float"));
    sqlite3_result_double(ctx, a + b);
}

// What a date column takes: NULL, a number (the server counts days from 1900), empty text (the
// server's 1900-01-01) or a date and time it can read, within its years. Anything else is refused
// when it is written, as the server refuses it, instead of failing when it is read.
void fnCheckDatetime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    // NULL and numbers pass, since a number is a day count.
    if (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_null(ctx);
    const QString column = textArg(argv[1]);
    // A blob is given text that no date form matches, so it is always refused as not a date.
    const QString text = type == SQLITE_TEXT ? textArg(argv[0]).trimmed() : QStringLiteral("?");
    // Blank text passes, since it reads as 1 January 1900.
    if (type == SQLITE_TEXT && text.isEmpty()) return sqlite3_result_null(ctx);
    const auto d = parseDateTime(text);
    if (!d) return resultError(ctx, QStringLiteral("%1 (%2)").arg(QLatin1String(kNotADate), column));
    if (!inDatetimeRange(*d)) return resultError(ctx, QStringLiteral("%1 (%2)").arg(QLatin1String(kDateOutOfRange), column));
    sqlite3_result_null(ctx);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    // A negative count gives NULL, and the result is capped at 8,000 spaces.
    resultText(ctx, QString(int(std::min<qint64>(n, 8000)), u' '));
}

// like_prefix(pattern[, stops]): the literal beginning of a LIKE pattern, up to its first wildcard
// ('%' or '_') or the first of the further `stops`. Procedures search a prefix as
// `col BETWEEN like_prefix(?1) AND like_prefix(?1) || char(1114111)` beside the LIKE itself, a range
// that an index on the column serves where `col LIKE ?1 || '%'` alone reads the whole table.
void fnLikePrefix(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    // A NULL second argument reads as a null pointer, which means no extra stops.
    const char* stops = argc > 1 ? reinterpret_cast<const char*>(sqlite3_value_text(argv[1])) : nullptr;
    int end = 0;
    // Scans UTF-8 bytes. Each byte of the optional second argument is a further stop. The last
    // test keeps a NUL byte from matching the terminator that strchr counts as part of stops.
    // like_prefix('AB%C') gives 'AB', and like_prefix('AB[C', '[') gives 'AB'.
    while (end < size && text[end] != '%' && text[end] != '_' && !(stops && std::strchr(stops, text[end]) && text[end]))
        ++end;
    sqlite3_result_text(ctx, text, end, SQLITE_TRANSIENT);
}

}  // namespace

QByteArray isoBytes(const QDate& date, const QTime& time) {
    // Written digit by digit: a date bound or returned on every command needs neither a format
    // pattern nor a locale.
    int y = 0, mo = 0, d = 0;
    date.getDate(&y, &mo, &d);
    // An invalid time counts as midnight.
    const int ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    // For 14:07:09.250 the time is 50,829,250 ms, which gives h 14, mi 7, sec 9 and frac 250.
    const int h = ms / 3600000, mi = ms / 60000 % 60, sec = ms / 1000 % 60, frac = ms % 1000;
    char buf[32];
    char* p = buf;
    auto put = [&p](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            p[i] = char('0' + value % 10);
            value /= 10;
        }
        p += digits;
    };
    // Years outside 0 to 9999 take isoText's slower path. isoText hands back only years inside
    // that range, so the two never call each other in a loop.
    if (y < 0 || y > 9999) return isoText(QDateTime(date, time, Qt::UTC)).toLatin1();
    put(y, 4);
    *p++ = '-';
    put(mo, 2);
    *p++ = '-';
    put(d, 2);
    *p++ = ' ';
    put(h, 2);
    *p++ = ':';
    put(mi, 2);
    *p++ = ':';
    put(sec, 2);
    // Whole seconds carry no fraction: 14:07:09.000 is written "14:07:09".
    if (frac != 0) {
        *p++ = '.';
        put(frac, 3);
    }
    return QByteArray(buf, int(p - buf));
}

QString isoText(const QDateTime& value) {
    const QDate date = value.date();
    const QTime t = value.time();
    if (date.year() >= 0 && date.year() <= 9999) return QString::fromLatin1(isoBytes(date, t));
    // Only for years outside 0 to 9999, which the digit writer above cannot hold.
    QString s = date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + two(t.hour()) + u':' + two(t.minute()) + u':' +
                two(t.second());
    if (t.msec() != 0) s += u'.' + three(t.msec());
    return s;
}

namespace {

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss.zzz" as the stand-in stores dates, read
// without a regular expression: most dates a statement reads are in this form.
std::optional<QDateTime> parseStoredForm(const QString& t) {
    const qsizetype n = t.size();
    // Only the three stored lengths are tried here. "2026-03-05 14:07" (16 characters) falls
    // through to the regular expressions.
    if (n != 10 && n != 19 && n != 23) return std::nullopt;
    // The stored form holds at most 17 digits: 4 + 2 + 2 for the date, 2 + 2 + 2 for the time and
    // 3 for the milliseconds.
    int digits[17];
    int k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16 || i == 19;
        if (separator) {
            const char16_t want = i == 4 || i == 7 ? u'-' : i == 10 ? u' ' : i == 19 ? u'.' : u':';
            if (c != want) return std::nullopt;
        } else {
            if (c < u'0' || c > u'9') return std::nullopt;
            digits[k++] = c - u'0';
        }
    }
    const auto number = [&](int from, int count) {
        int v = 0;
        for (int i = 0; i < count; ++i) v = v * 10 + digits[from + i];
        return v;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time = n == 10 ? QTime(0, 0) : QTime(number(8, 2), number(10, 2), number(12, 2), n == 23 ? number(14, 3) : 0);
    // Digits in the right places can still make an impossible date, such as 2026-02-30; that gives
    // nullopt.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return utc(date, time);
}

}  // namespace

// Returns the local wall-clock time as a UTC QDateTime, so the date arithmetic above sees local
// clock readings with no zone attached.
QDateTime machineWallClock() {
    // The offset from UTC is read from the time zone once a minute, not at every call: reading it
    // goes through the zone's rules each time, and an offset only ever changes on a whole minute.
    thread_local qint64 validUntil = 0;  // UTC milliseconds
    thread_local int offset = 0;         // seconds
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms >= validUntil) {
        offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        // Valid until the next whole minute: at ms 90,500 the offset is read again once the clock
        // reaches 120,000.
        validUntil = (ms / 60000 + 1) * 60000;
    }
    return QDateTime::fromMSecsSinceEpoch(ms + qint64(offset) * 1000, Qt::UTC);
}

std::optional<QDateTime> parseDateTime(const QString& input) {
    // The stored form is tried on the untrimmed input, and only input that fails it is trimmed and
    // matched against the expressions.
    if (auto stored = parseStoredForm(input)) return stored;
    const QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
    static const QRegularExpression us(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.:](\\d{1,3}))?)?\\s*([AaPp][Mm]?)?)?$"));
    // Compact yyyymmdd with an optional time.
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    // A time alone, which is placed on 1 January 1900 below.
    static const QRegularExpression timeOnly(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?\\s*([AaPp][Mm]?)?$"));

    auto build = [](int y, int mo, int d, int h, int mi, int s, int ms, const QString& ampm) -> std::optional<QDateTime> {
        if (!ampm.isEmpty()) {
            // With a marker the hour must be 1 to 12. 12 AM gives 0, 12 PM gives 12 and 1 PM gives
            // 13.
            if (h < 1 || h > 12) return std::nullopt;
            const bool pm = ampm.startsWith(u'p', Qt::CaseInsensitive);
            if (h == 12) h = 0;
            if (pm) h += 12;
        }
        const QDate date(y, mo, d);
        const QTime time(h, mi, s, ms);
        if (!date.isValid() || !time.isValid()) return std::nullopt;
        return utc(date, time);
    };
    // A capture that did not take part reads as 0.
    auto num = [](const QRegularExpressionMatch& m, int i) { return m.captured(i).toInt(); };
    // A fraction is a decimal part of a second: "5" gives 500 ms and "05" gives 50 ms.
    auto msOf = [](const QString& frac) { return frac.isEmpty() ? 0 : frac.leftJustified(3, u'0').left(3).toInt(); };

    if (auto m = iso.match(text); m.hasMatch())
        return build(num(m, 1), num(m, 2), num(m, 3), num(m, 4), num(m, 5), num(m, 6), msOf(m.captured(7)), {});
    if (auto m = us.match(text); m.hasMatch())
        return build(expandYear(num(m, 3), int(m.captured(3).size())), num(m, 1), num(m, 2), num(m, 4), num(m, 5), num(m, 6),
                     msOf(m.captured(7)), m.captured(8));
    if (auto m = compact.match(text); m.hasMatch())
        return build(num(m, 1), num(m, 2), num(m, 3), num(m, 4), num(m, 5), num(m, 6), 0, {});
    if (auto m = timeOnly.match(text); m.hasMatch())
        return build(1900, 1, 1, num(m, 1), num(m, 2), num(m, 3), msOf(m.captured(4)), m.captured(5));
    return std::nullopt;
}

QString canonicalDatePart(const QString& part) {
    static const QHash<QString, QString> parts = {
        {QStringLiteral("year"), QStringLiteral("year")},           {QStringLiteral("yy"), QStringLiteral("year")},
        {QStringLiteral("yyyy"), QStringLiteral("year")},           {QStringLiteral("quarter"), QStringLiteral("quarter")},
        {QStringLiteral("qq"), QStringLiteral("quarter")},          {QStringLiteral("q"), QStringLiteral("quarter")},
        {QStringLiteral("month"), QStringLiteral("month")},         {QStringLiteral("mm"), QStringLiteral("month")},
        {QStringLiteral("m"), QStringLiteral("month")},             {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
        {QStringLiteral("dy"), QStringLiteral("dayofyear")},        {QStringLiteral("y"), QStringLiteral("dayofyear")},
        {QStringLiteral("day"), QStringLiteral("day")},             {QStringLiteral("dd"), QStringLiteral("day")},
        {QStringLiteral("d"), QStringLiteral("day")},               {QStringLiteral("week"), QStringLiteral("week")},
        {QStringLiteral("wk"), QStringLiteral("week")},             {QStringLiteral("ww"), QStringLiteral("week")},
        {QStringLiteral("weekday"), QStringLiteral("weekday")},     {QStringLiteral("dw"), QStringLiteral("weekday")},
        {QStringLiteral("hour"), QStringLiteral("hour")},           {QStringLiteral("hh"), QStringLiteral("hour")},
        {QStringLiteral("minute"), QStringLiteral("minute")},       {QStringLiteral("mi"), QStringLiteral("minute")},
        {QStringLiteral("n"), QStringLiteral("minute")},            {QStringLiteral("second"), QStringLiteral("second")},
        {QStringLiteral("ss"), QStringLiteral("second")},           {QStringLiteral("s"), QStringLiteral("second")},
        {QStringLiteral("millisecond"), QStringLiteral("millisecond")}, {QStringLiteral("ms"), QStringLiteral("millisecond")},
    };
    // Trimmed and lower-cased first. An unknown abbreviation gives empty text, which partArg
    // reports.
    return parts.value(part.trimmed().toLower());
}

std::optional<QString> formatDateStyle(const QDateTime& value, int style) {
    const QDate d = value.date();
    const QTime t = value.time();
    const QString yyyy = QString::number(d.year()).rightJustified(4, u'0');
    const QString yy = two(d.year() % 100);
    const QString mm = two(d.month()), dd = two(d.day());
    // A valid date's month is 1 to 12, so the index stays within the table.
    const QString mon = QLatin1String(kMonths[d.month() - 1]);
    const QString hms = two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second());
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QString ampm = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    // Styles of 100 and up use the four-digit year, those below use two digits. Styles 0, 9, 20,
    // 21 and 126 always write four digits.
    const bool century = style >= 100;
    const QString y = century ? yyyy : yy;
    switch (style) {
    case 0:
    case 100:
        // 13 December 2026 at 13:42 gives "Dec 13 2026  1:42PM".
        return mon + u' ' + QString::number(d.day()).rightJustified(2, u' ') + u' ' + yyyy + u' ' +
               QString::number(h12).rightJustified(2, u' ') + u':' + two(t.minute()) + ampm;
    case 9:
    case 109:
        return mon + u' ' + QString::number(d.day()).rightJustified(2, u' ') + u' ' + yyyy + u' ' +
               QString::number(h12).rightJustified(2, u' ') + u':' + two(t.minute()) + u':' + two(t.second()) + u':' +
               three(t.msec()) + ampm;
    case 1: case 101: return mm + u'/' + dd + u'/' + y;
    case 2: case 102: return y + u'.' + mm + u'.' + dd;
    case 3: case 103: return dd + u'/' + mm + u'/' + y;
    case 4: case 104: return dd + u'.' + mm + u'.' + y;
    case 5: case 105: return dd + u'-' + mm + u'-' + y;
    case 6: case 106: return dd + u' ' + mon + u' ' + y;
    case 7: case 107: return mon + u' ' + dd + QStringLiteral(", ") + y;
    case 8: case 108: return hms;
    case 10: case 110: return mm + u'-' + dd + u'-' + y;
    case 11: case 111: return y + u'/' + mm + u'/' + dd;
    case 12: case 112: return y + mm + dd;
    case 14: case 114: return hms + u':' + three(t.msec());
    case 20: case 120: return yyyy + u'-' + mm + u'-' + dd + u' ' + hms;
    case 21: case 121: return yyyy + u'-' + mm + u'-' + dd + u' ' + hms + u'.' + three(t.msec());
    case 126: return yyyy + u'-' + mm + u'-' + dd + u'T' + hms + (t.msec() ? u'.' + three(t.msec()) : QString());
    default: return std::nullopt;
    }
}

bool tsqlIsNumeric(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\s*\\$?\\s*[+-]?(\\d[\\d,]*)?(\\.\\d*)?([eEdD][+-]?\\d+)?\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const auto m = re.match(t);
    if (!m.hasMatch()) return false;
    // An exponent needs digits before it; a lone sign or dot counts, as on the server.
    if (!m.captured(3).isEmpty() && m.captured(1).isEmpty() && m.captured(2).size() <= 1) return false;
    return true;
}

// Raises DatabaseError for text holding a lone surrogate, which could not be written out as valid
// UTF-8.
void requireWholeCharacters(const QString& text) {
    if (!QStringView(text).isValidUtf16())
        throw platform::DatabaseError(QStringLiteral("The text holds a character that is not valid (half of a surrogate "
                                                     "pair) and cannot be stored. Type or paste it again."));
}

namespace {

// A value in one of SQLite's storage classes, as a bound parameter and a function result take it.
struct Stored {
    int type = SQLITE_NULL;  // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // text as UTF-8, or the blob
};

Stored stored(const QVariant& value) {
    Stored s;
    // Invalid and null variants store as NULL.
    if (!value.isValid() || value.isNull()) return s;
    auto text = [&s](const QString& t) {
        requireWholeCharacters(t);
        s.type = SQLITE_TEXT;
        s.bytes = t.toUtf8();
    };
    // Money is checked by its user type before the switch and is stored as a double.
    if (value.userType() == qMetaTypeId<platform::Money>()) {
        s.type = SQLITE_FLOAT;
        s.real = value.value<platform::Money>().toDouble();
        return s;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        s.type = SQLITE_INTEGER;
        s.integer = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        s.type = SQLITE_INTEGER;
        s.integer = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        s.type = SQLITE_FLOAT;
        s.real = value.toDouble();
        break;
    case QMetaType::QByteArray:
        s.type = SQLITE_BLOB;
        s.bytes = value.toByteArray();
        break;
    case QMetaType::QDate: {
        // A date that is not one (a null date) is no date: NULL.
        const auto& date = *static_cast<const QDate*>(value.constData());
        // A null date stores as NULL; a valid one is written at midnight, e.g. "2026-03-05
        // 00:00:00".
        if (!date.isValid()) break;
        s.type = SQLITE_TEXT;
        s.bytes = isoBytes(date, QTime(0, 0));
        break;
    }
    case QMetaType::QDateTime: {
        // The wall-clock date and time as they stand: no time-zone conversion.
        const auto& dt = *static_cast<const QDateTime*>(value.constData());
        if (!dt.isValid()) break;
        s.type = SQLITE_TEXT;
        // The offset of a zoned value is not applied.
        s.bytes = isoBytes(dt.date(), dt.time());
        break;
    }
    case QMetaType::QTime: {
        // A time that is not one (a null time) is no time: NULL, as a null date is.
        const QTime tm = value.toTime();
        if (!tm.isValid()) break;
        // A time is written as HH:mm:ss; milliseconds are dropped.
        text(two(tm.hour()) + u':' + two(tm.minute()) + u':' + two(tm.second()));
        break;
    }
    // Every other type goes through toString and the surrogate check.
    default: text(value.toString());
    }
    return s;
}

}  // namespace

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    // Text that is plain ASCII (codes, numbers, most names) is written once, straight into memory
    // that SQLite takes over, rather than encoded into a buffer of ours and copied again by SQLite.
    if (value.typeId() == QMetaType::QString) {
        const QString& t = *static_cast<const QString*>(value.constData());  // a null text binds as empty text
        const char16_t* u = reinterpret_cast<const char16_t*>(t.constData());
        const qsizetype n = t.size();
        // The buffer gets one more byte for the terminator. If the allocation fails, the value
        // takes the general path below.
        if (auto* buffer = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(n) + 1))) {
            qsizetype i = 0;
            // A null QString has a null data pointer, so the loop stops at once; with n == 0 that
            // still counts as all ASCII and binds empty text.
            for (; i < n && u && u[i] < 0x80; ++i) buffer[i] = char(u[i]);
            if (i == n) {
                buffer[n] = 0;
                // sqlite3_free as the destructor hands the buffer to SQLite, which frees it when
                // the binding is released.
                sqlite3_bind_text64(stmt, index, buffer, sqlite3_uint64(n), sqlite3_free, SQLITE_UTF8);
                return;
            }
            // A non-ASCII character sends the text through stored(), which checks for surrogates
            // and encodes it as UTF-8.
            sqlite3_free(buffer);
        }
    }
    const Stored v = stored(value);
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(stmt, index, v.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(stmt, index, v.real); break;
    case SQLITE_BLOB: sqlite3_bind_blob(stmt, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    case SQLITE_TEXT: sqlite3_bind_text(stmt, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(stmt, index);
    }
}

void resultValue(sqlite3_context* ctx, const QVariant& value) {
    const Stored v = stored(value);
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, v.integer); break;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, v.real); break;
    case SQLITE_BLOB: sqlite3_result_blob(ctx, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    case SQLITE_TEXT: sqlite3_result_text(ctx, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_result_null(ctx);
    }
}

QVariant fromSqliteValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    // Integers come back as qlonglong and floats as double, whatever the column declares.
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return QVariant(textArg(v));
    case SQLITE_BLOB: return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int c) {
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, c));
    case SQLITE_TEXT: {
        // The byte count is read after the text call, so it matches the UTF-8 just produced.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, c)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, c)));
    }
    default: return QVariant();
    }
}

namespace {

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

std::span<const Fn> builtinFunctions() {
    // A name listed with several argument counts is a set of separate SQLite overloads, chosen by
    // the number of arguments in the call.
    static const Fn fns[] = {
        {"datepart", 2, fnDatepart, true},
        {"dateadd", 3, fnDateadd, true},
        {"datediff", 3, fnDatediff, true},
        {"isnumeric", 1, fnIsnumeric, true},
        {"tsql_convert_text", 3, fnConvertText, true},
        {"tsql_convert_int", 1, fnConvertInt, true},
        {"tsql_convert_bigint", 1, fnConvertBigint, true},
        {"tsql_convert_smallint", 1, fnConvertSmallint, true},
        {"tsql_convert_tinyint", 1, fnConvertTinyint, true},
        {"tsql_check_datetime", 2, fnCheckDatetime, true},
        {"tsql_convert_real", 1, fnConvertReal, true},
        {"tsql_convert_bit", 1, fnConvertBit, true},
        {"tsql_convert_datetime", 2, fnConvertDatetime, true},
        {"tsql_len", 1, fnLen, true},
        {"general_date", 1, fnGeneralDate, true},
        {"tsql_left", 2, fnLeft, true},
        {"tsql_right", 2, fnRight, true},
        {"tsql_charindex", 2, fnCharindex, true},
        {"tsql_charindex", 3, fnCharindex, true},
        {"tsql_replace", 3, fnReplace, true},
        {"tsql_str", 1, fnStr, true},
        {"tsql_str", 2, fnStr, true},
        {"tsql_str", 3, fnStr, true},
        {"tsql_space", 1, fnSpace, true},
        {"tsql_add", 2, fnAdd, true},
        {"like_prefix", 1, fnLikePrefix, true},
        {"like_prefix", 2, fnLikePrefix, true},
    };
    return fns;
}

}  // namespace

bool isBuiltinFunction(const QString& name) {
    // getdate and host_name are not in the table because they need per-connection user data. They
    // are checked first, and every name is compared without regard to case.
    if (name.compare(QLatin1String("getdate"), Qt::CaseInsensitive) == 0) return true;
    if (name.compare(QLatin1String("host_name"), Qt::CaseInsensitive) == 0) return true;
    for (const Fn& f : builtinFunctions())
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void registerBuiltinFunctions(sqlite3* db, const std::function<QDateTime()>* clock, const QString* hostName) {
    for (const Fn& f : builtinFunctions())
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, f.fn, nullptr, nullptr, nullptr);
    // Registered without the deterministic flag, so every call reads the clock again. The clock
    // and host-name pointers are stored with no destructor, so the caller keeps ownership and must
    // keep both alive.
    sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8, const_cast<std::function<QDateTime()>*>(clock), fnGetdate,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "host_name", 0, SQLITE_UTF8, const_cast<QString*>(hostName), fnHostName, nullptr,
                               nullptr, nullptr);
}

}  // namespace localdb::detail
