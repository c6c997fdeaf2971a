// The conversions and formats the laboratory's screens, reports and stored values rely on, with
// the exact behaviour of the classic runtime they were written against (zero formatted "#####.00"
// is ".00", Val("12abc") is 12, IsNumeric("1,000") is true ...).
#pragma once

#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// Format(value, pattern). Numeric patterns: "0", "0.00", "#####.00", "#,##0.00", "###,###,##0.00",
// "00000" and the like (digit placeholders 0 and #, one decimal point, thousands separator ",",
// literal text kept, half-away-from-zero rounding; a ";" section for negatives). Date patterns:
// "MM/dd/yyyy", "mm/dd/yyyy", "yyyy", "mmmm dd, yyyy", "hh:mm AM/PM", "hh:mm:ss", "Short Date",
// "General Date", "Long Date", "Medium Date"... The pattern decides how the value is read: under a
// date pattern a number is a day number, under a numeric pattern a date is one. A double is taken
// at fifteen significant digits (so 1.005 * 3, 3.0149999999999997 in binary, formats "3.02"); a
// Money formats exactly from its units. An amount that rounds to zero shows no minus sign. Text
// that does not read as a number or a date for a numeric or date pattern is returned unchanged, as
// the runtime does; Null gives empty text (or the fourth section of a numeric pattern). An empty
// pattern gives the general text: numbers without trailing zeros, dates in the general date form.
QString Format(const QVariant& value, const QString& pattern = {});
QString Format(platform::Money value, const QString& pattern);

// The general date form: "12/05/2026 3:04:05 PM", date alone when the time is midnight, time alone
// when the date is the zero date.
QString GeneralDate(const QDateTime& value);
QString ShortDate(const QDate& value);  // "12/05/2026"
// The general date form of `value` as CDate reads it, GeneralDate(CDate(value)); empty when it reads
// as no date. A date and time as a database hands it over as text ("2026-12-05 13:17:41") is written
// without making a local time of it first: making one asks the system for its time zone each time
// (with no TZ set, glibc checks the zone file again), which a list of thousands of lines would do on
// every line.
QString GeneralDateOf(const QVariant& value);

// Val: leading blanks skipped, digits (blanks inside are ignored), one decimal point, an optional
// sign and exponent; stops at the first other character. "" -> 0, "12abc" -> 12, "&H1F" -> 31.
// A number beyond the range of doubles throws std::overflow_error ("Overflow").
double Val(const QString& text);
// IsNumeric: the whole text (trimmed) reads as a number, thousands separators and a leading
// currency sign allowed; empty text is not numeric. Numbers and Money are numeric; null is not.
bool IsNumeric(const QVariant& value);
// CBool: numbers are true when non-zero; "True"/"False" (any case) and numeric text convert;
// anything else throws std::invalid_argument ("Type mismatch"); Null throws std::invalid_argument
// ("Invalid use of Null"), as every conversion below does.
bool CBool(const QVariant& value);
// CDbl/CLng/CInt of text or numbers: throw std::invalid_argument ("Type mismatch") on non-numeric.
double CDbl(const QVariant& value);
qint64 CLng(const QVariant& value);  // rounds half to even, as the runtime does; Overflow past 64 bits
// CDate of "MM/dd/yyyy", "M/d/yyyy", "M/d/yy", "yyyy-MM-dd", month names ("December 5, 2026",
// "05-Dec-26"), with an optional time ("3:04:09 PM", "15:04", "T15:04:09.123"); a time alone falls
// on the zero date 12/30/1899, and a number is a day number. Invalid or Null gives a null QDateTime.
// IsDate: dates and text that CDate reads; numbers are not dates.
QDateTime CDate(const QVariant& value);
bool IsDate(const QVariant& value);

// Proper case: the first character of every blank-separated word upper, the rest lower
// ("Walk-In Master File" -> "Walk-in Master File").
QString ProperCase(const QString& text);
// Trim, LTrim, RTrim remove blanks (spaces) only, not tabs or line breaks.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
// Left, Right and Mid throw std::invalid_argument on a negative length or a start below 1.
QString Left(const QString& text, int n);
QString Right(const QString& text, int n);
QString Mid(const QString& text, int start1, int length = -1);  // 1-based start
// The Like operator (text compare, case-insensitive): ? one character, * any run, # one digit,
// [abc], [a-z], [!a-z]; "[]" stands for no character at all. An unclosed list throws
// std::invalid_argument.
bool Like(const QString& text, const QString& pattern);
// Replace every apostrophe with a backtick, as typed names and remarks are stored.
QString ApostropheToBacktick(const QString& text);

}  // namespace vb
