/*
 * Checks the vb conversion, formatting and text functions against tables of inputs and expected
 * results. Most tests loop over a local case array under SCOPED_TRACE, so a failing row names its
 * input, and Format rows go through checkFormats. Dates and numbers meet through day numbers: a
 * date under a numeric pattern or CDbl gives its day number, CDate of a number gives the date
 * back, and text written by GeneralDate or Format is read back by CDate. Money is built from
 * integer units and checked both directly and wrapped in a QVariant. Tests share only the
 * constants kAfternoon and kNull.
 */
#include "platform/vb.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Money;

namespace {

// An afternoon hour with nonzero seconds, so 12-hour forms must turn 15:04:09 into 3:04:09 PM and
// the general form must print the time.
const QDateTime kAfternoon(QDate(2026, 12, 5), QTime(15, 4, 9));  // a Saturday
// A QVariant that has the QString type but no value, unlike QVariant(), which has no type. Format
// gives it empty text or a pattern's fourth section, CBool, CDbl and CLng throw on it, and IsDate
// and IsNumeric are false.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());   // a database Null

// Plain char pointers let each row be a braced literal, and value converts implicitly from int,
// double, bool, text or a date.
struct FormatCase {
    QVariant value;
    const char* pattern;
    const char* expected;
};

// Pattern and expected text are converted from UTF-8 at the comparison, so every row is checked
// the same way.
void checkFormats(std::initializer_list<FormatCase> cases) {
    for (const FormatCase& c : cases) {
        // For kNull, toString is empty, so the trace for that row shows only the pattern.
        SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " as \"" << c.pattern << "\"");
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
    }
}

}  // namespace

// Rounding must follow the shortest decimal reading, not the binary value: 2.345 is stored a
// little below 2.345, yet the expected result is 2.35. Halves go away from zero in both
// directions, so 2.5 gives 3 and -2.5 gives -3.
TEST(VbFormat, NumericPatternsRoundHalfAwayFromZeroInDecimal) {
    checkFormats({
        {2.345, "0.00", "2.35"},
        {0.005, "0.00", "0.01"},
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        {-2.345, "0.00", "-2.35"},
        {0.004999, "0.00", "0.00"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {150, "0.00", "150.00"},
        {99.999, "0.00", "100.00"},
        // a price times a quantity in binary floating point: 3.0149999999999997 reads as 3.015
        {1.005 * 3, "0.00", "3.02"},
        {1.15 * 3, "0.0", "3.5"},
        {1e20, "0", "100000000000000000000"},
        {qlonglong(std::numeric_limits<qint64>::max()), "#,##0", "9,223,372,036,854,775,807"},
        {QVariant(true), "0", "-1"},
    });
}

// A # shows a digit only when one is needed, so 0 under "#####.00" leaves just ".00", while 0
// forces a digit. A comma between placeholders groups thousands, and a comma at the end divides by
// a thousand: 1234567 under "#,##0," is 1234.567, shown as "1,235". A bare % multiplies by 100,
// and a backslash or quotes make text literal.
TEST(VbFormat, DigitPlaceholdersAndGrouping) {
    checkFormats({
        {0, "#####.00", ".00"},
        {-0.5, "#####.00", "-.50"},
        {0.5, "#####.00", ".50"},
        {1234.5, "#####.00", "1234.50"},
        {123456.789, "#####.00", "123456.79"},  // more digits than placeholders
        {1234567.891, "##,###.00", "1,234,567.89"},
        {999.995, "##,###.00", "1,000.00"},
        {0.5, "##,###.00", ".50"},
        {-1234.5, "##,###.00", "-1,234.50"},
        {1234567, "###,###.00", "1,234,567.00"},
        {12, "####.00", "12.00"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0, "#,##0.00", "0.00"},
        {5, "00", "05"},
        {123, "00", "123"},
        {0, "0", "0"},
        {0, "#", ""},
        {7, "00000", "00007"},
        {1, "0.##", "1."},
        {1.5, "0.##", "1.5"},
        {1.25, "0.0#", "1.25"},
        {123456789, "000-00-0000", "123-45-6789"},
        {12, "$#,##0.00", "$12.00"},
        {-12, "$#,##0.00", "-$12.00"},
        {0.256, "0.0%", "25.6%"},
        {1234567, "#,##0,", "1,235"},
        {5, "0 \"pcs\"", "5 pcs"},
        {5, "\\#0", "#5"},
        {5, "0 \"%\"", "5 %"},  // a quoted per cent sign does not scale
    });
}

// Sections are split by semicolons: positive; negative; zero; Null. A negative section carries its
// own sign text, and an empty one falls back to the first section with a minus. The sign is chosen
// after rounding, so -0.001 under "0.00" shows no minus.
TEST(VbFormat, SectionsAndSigns) {
    checkFormats({
        {5, "0.00;(0.00)", "5.00"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {-5, "0.00;;\"nil\"", "-5.00"},
        // an amount that rounds to zero shows no minus sign
        {-0.001, "0.00", "0.00"},
        {-0.004, "#####.00", ".00"},
    });
    // The fourth section applies only to Null, and here it is quoted while the unquoted third is
    // never reached.
    EXPECT_EQ(vb::Format(kNull, "0.00;(0.00);zero;\"none\""), "none");
}

// Text that reads as a number, even with grouping commas or spaces around it, is formatted as that
// number. Text that reads as a date is formatted under a date pattern, and any other text comes
// back unchanged.
TEST(VbFormat, TextAndNullValues) {
    checkFormats({
        {"2.345", "0.00", "2.35"},
        {"1,234.5", "#,##0.00", "1,234.50"},
        {" 12 ", "00", "12"},
        {"abc", "0.00", "abc"},
        {"", "0.00", ""},
        {"12/5/2026", "yyyy-mm-dd", "2026-12-05"},
        {"not a date", "mm/dd/yyyy", "not a date"},
        {kNull, "0.00", ""},
        {QVariant(), "mm/dd/yyyy", ""},
        {kNull, "", ""},
    });
}

// Units are ten-thousandths: 23450 is 2.3450, shown as "2.35", and 50 is 0.005, which rounds up to
// "0.01". The int64 extremes keep all their digits, so the formatting must work from the integer
// units rather than through a double.
TEST(VbFormat, MoneyFormatsFromItsUnits) {
    struct Case {
        std::int64_t units;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {23450, "0.00", "2.35"},
        {-23450, "0.00", "-2.35"},
        {50, "0.00", "0.01"},
        {-5000, "#####.00", "-.50"},
        {0, "#####.00", ".00"},
        {12345678900LL, "##,###.00", "1,234,567.89"},
        {std::numeric_limits<std::int64_t>::max(), "#,##0.0000", "922,337,203,685,477.5807"},
        {std::numeric_limits<std::int64_t>::min(), "#,##0.0000", "-922,337,203,685,477.5808"},
        {std::numeric_limits<std::int64_t>::max(), "0.00", "922337203685477.58"},
        {125000, "", "12.5"},
        {-100, "", "-0.01"},
        {0, "", "0"},
    };
    // Each row is checked through the Money overload and again as a QVariant, so both routes must
    // give the same text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(vb::Format(Money::fromUnits(c.units), c.pattern), c.expected);
        EXPECT_EQ(vb::Format(QVariant::fromValue(Money::fromUnits(c.units)), c.pattern), c.expected);
    }
}

// Without a pattern a double shows at most 15 significant digits, so 0.1 + 0.2 reads "0.3" and one
// third shows fifteen 3s. Very large and very small values switch to E notation with a signed
// two-digit exponent, and 0.0001 does not. Booleans give "True", and dates are written month
// first.
TEST(VbFormat, GeneralTextWithoutPattern) {
    checkFormats({
        {1.5, "", "1.5"},
        {0.1 + 0.2, "", "0.3"},
        {100.0, "", "100"},
        {-0.25, "", "-0.25"},
        {1.0 / 3, "", "0.333333333333333"},
        {1e15, "", "1E+15"},
        {1.5e-5, "", "1.5E-05"},
        {0.0001, "", "0.0001"},
        {42, "", "42"},
        {QVariant(0.1f), "", "0.1"},  // a single shows seven digits
        {true, "", "True"},
        {"abc", "", "abc"},
        {QDate(2026, 12, 5), "", "12/05/2026"},
        {kAfternoon, "", "12/05/2026 3:04:09 PM"},
    });
}

// Letter case does not matter ("MMDDYYHHNNSS"), and "nn" is always minutes. "mm" means minutes
// after hours or before seconds and month otherwise. An AM/PM, am/pm, A/P or AMPM marker switches
// the hours to a 12-hour clock, so 0:05 becomes 12:05 AM. Named forms such as "Long Date" expand
// to whole layouts.
TEST(VbFormat, DatePatterns) {
    const QVariant t(kAfternoon);
    checkFormats({
        {t, "MM/dd/yyyy", "12/05/2026"},
        {t, "mm/dd/yyyy", "12/05/2026"},
        {t, "yyyy/mm/dd", "2026/12/05"},
        {t, "MM/dd", "12/05"},
        {t, "m/d/yy", "12/5/26"},
        {t, "yyyy", "2026"},
        {t, "mmm", "Dec"},
        {t, "mmmm dd, yyyy", "December 05, 2026"},
        {t, "d", "5"},
        {t, "ddd", "Sat"},
        {t, "dddd", "Saturday"},
        {t, "hh:mm:ss", "15:04:09"},
        {t, "hh:mm:ss AM/PM", "03:04:09 PM"},
        {t, "hh:mmAM/PM", "03:04PM"},
        {t, "MM/dd/yyyy hh:mm AM/PM", "12/05/2026 03:04 PM"},
        {t, "mm/dd/yyyy hh:mm:ss AMPM", "12/05/2026 03:04:09 PM"},
        {t, "MMDDYYHHNNSS", "120526150409"},
        {t, "mm:ss", "04:09"},  // before seconds "mm" is minutes
        {t, "h:nn am/pm", "3:04 pm"},
        {t, "h A/P", "3 P"},
        {t, "\"Day\" d", "Day 5"},
        {t, "Short Date", "12/05/2026"},
        {t, "Long Date", "Saturday, December 5, 2026"},
        {t, "Medium Date", "05-Dec-26"},
        {t, "General Date", "12/05/2026 3:04:09 PM"},
        {t, "Short Time", "15:04"},
        {t, "Long Time", "3:04:09 PM"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 5)), "hh:mm AM/PM", "12:05 AM"},
        {QDateTime(QDate(2026, 1, 2), QTime(12, 0)), "h:mm AM/PM", "12:00 PM"},
        {QDate(2026, 12, 5), "0", "46361"},   // a date under a numeric pattern is its day number
        {0.5, "hh:mm AM/PM", "12:00 PM"},     // a number under a date pattern is a day number
        {46361.75, "mm/dd/yyyy hh:mm", "12/05/2026 18:00"},
    });
}

// The general form drops a midnight time and drops the date on 1899-12-30, leaving only the time.
// An invalid value gives empty text.
TEST(VbDates, GeneralAndShortForms) {
    EXPECT_EQ(vb::GeneralDate(kAfternoon), "12/05/2026 3:04:09 PM");
    EXPECT_EQ(vb::GeneralDate(QDateTime(QDate(2026, 12, 5), QTime(0, 0))), "12/05/2026");
    EXPECT_EQ(vb::GeneralDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 1))), "01/05/2026 9:00:01 AM");
    EXPECT_EQ(vb::GeneralDate(QDateTime(QDate(1899, 12, 30), QTime(15, 4, 9))), "3:04:09 PM");
    EXPECT_EQ(vb::GeneralDate(QDateTime()), "");
    EXPECT_EQ(vb::GeneralDate(QDateTime(QDate(2026, 12, 5), QTime(0, 30))), "12/05/2026 12:30:00 AM");
    EXPECT_EQ(vb::GeneralDate(QDateTime(QDate(2026, 12, 5), QTime(12, 0, 5))), "12/05/2026 12:00:05 PM");
    // A stored value is written as CDate reads it, whatever its form.
    for (const QVariant& stored :
         {QVariant("2026-12-05 15:04:09"), QVariant("2026-12-05T00:00:00"), QVariant(" 2026-01-05 09:00:01 "),
          QVariant("2026-12-05 15:04:09.250"), QVariant("2026-12-05 15:04:09.25"), QVariant("2026-12-05 15:04:09.2500"),
          QVariant("12/5/2026 3:04:09 PM"), QVariant("15:04:09"),
          QVariant(QByteArray("2026-12-05 15:04:09")), QVariant(kAfternoon), QVariant("2026-02-30 15:04:09"),
          QVariant("0050-12-05 15:04:09"), QVariant("not a date"), kNull}) {
        // Forms CDate rejects, such as "2026-02-30" or year 0050, still pass when GeneralDateOf
        // writes the same text as GeneralDate of the CDate result.
        SCOPED_TRACE(stored.toString().toStdString());
        EXPECT_EQ(vb::GeneralDateOf(stored), vb::GeneralDate(vb::CDate(stored)));
    }
    // A stored ISO text with seconds becomes month-first with a 12-hour time.
    EXPECT_EQ(vb::GeneralDateOf(QStringLiteral("2026-12-05 15:04:09")), "12/05/2026 3:04:09 PM");
    // The laboratory writes dates month first, two digits each.
    EXPECT_EQ(vb::ShortDate(QDate(2026, 1, 5)), "01/05/2026");
    // A year below 1000 is padded to four digits.
    EXPECT_EQ(vb::ShortDate(QDate(987, 11, 25)), "11/25/0987");
    EXPECT_EQ(vb::ShortDate(QDate()), "");
}

TEST(VbConversions, Val) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},          {"12abc", 12},   {"  1 2 3", 123}, {"&H1F", 31},    {"&HFFFF", -1},
        {"&O17", 15},     {"-3.5e2x", -350}, {"1,000", 1},   {".5", 0.5},     {"1.2.3", 1.2},
        {"-", 0},         {"abc", 0},      {"1e", 1},        {"1D2", 100},    {"+7", 7},
        {"\t42", 42},     {"-0.25", -0.25}, {"12 34.5 6", 1234.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value);
    }
    // The hex value needs more than 32 bits, and "1e400" is beyond double's range; both throw
    // overflow_error instead of giving a number.
    EXPECT_THROW(vb::Val("&H1FFFFFFFF"), std::overflow_error);
    EXPECT_THROW(vb::Val("1e400"), std::overflow_error);
}

// IsNumeric needs the whole text to be a number. Grouping commas, a currency sign, a sign before
// it and spaces around it are allowed, but a leading comma is not. Money is numeric; a date value
// is not.
TEST(VbConversions, IsNumeric) {
    struct Case {
        QVariant value;
        bool numeric;
    };
    const Case cases[] = {
        {"1,000", true},   {"$1,234.50", true}, {"-5", true},   {" 12 ", true},  {"1e5", true},
        {"&H1F", true},    {"-$5", true},       {".5", true},   {"", false},     {".", false},
        {"12abc", false},  {"abc", false},      {"1.2.3", false}, {"-", false},  {",5", false},
        {"1e", false},     {kNull, false},      {QVariant(), false}, {5, true},  {2.5, true},
        {QVariant::fromValue(Money::fromUnits(1)), true}, {QDate(2026, 1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(vb::IsNumeric(c.value), c.numeric);
    }
}

// Any nonzero number is true. Text is "True" or "False" in any case with spaces trimmed, or
// numeric text read as a number. Other text, Null and an empty QVariant throw invalid_argument.
TEST(VbConversions, CBool) {
    struct Case {
        QVariant value;
        bool result;
    };
    const Case cases[] = {
        {1, true},       {0, false},       {-1, true},       {2.5, true},     {0.0, false},
        {"True", true},  {"false", false}, {" TRUE ", true}, {"0", false},    {"12", true},
        {true, true},    {QVariant::fromValue(Money::fromUnits(0)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(vb::CBool(c.value), c.result);
    }
    for (const QVariant& bad : {QVariant("yes"), QVariant(""), kNull, QVariant()})
        EXPECT_THROW(vb::CBool(bad), std::invalid_argument);
}

// A date converts to its day number: 2026-12-05 is 46361, and CDate(46361.5) below maps back to
// that day at noon.
TEST(VbConversions, CDblAndCLng) {
    EXPECT_DOUBLE_EQ(vb::CDbl("1,234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(3), 3);
    EXPECT_DOUBLE_EQ(vb::CDbl("1e3"), 1000);
    EXPECT_DOUBLE_EQ(vb::CDbl(QVariant::fromValue(Money::fromUnits(125000))), 12.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QDate(2026, 12, 5)), 46361);
    for (const QVariant& bad : {QVariant("abc"), QVariant(""), kNull})
        EXPECT_THROW(vb::CDbl(bad), std::invalid_argument);

    // CLng rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Only
    // an exact half is tied, so "12.5000001" gives 13. Money units are ten-thousandths, so 25000
    // is 2.5 and gives 2, and -25001 is -2.5001 and gives -3.
    struct Case {
        QVariant value;
        qint64 result;
    };
    const Case cases[] = {
        {2.5, 2},       {3.5, 4},       {-2.5, -2},     {-3.5, -4},       {2.4999, 2},
        {2.5001, 3},    {"2.5", 2},     {"3.5", 4},     {"12.5000001", 13}, {"-0.5", 0},
        {"1,000", 1000}, {7, 7},        {QVariant::fromValue(Money::fromUnits(25000)), 2},
        {QVariant::fromValue(Money::fromUnits(35000)), 4}, {QVariant::fromValue(Money::fromUnits(-25001)), -3},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        // the largest amounts round to whole numbers that fit, though not as amounts
        {QVariant::fromValue(Money::fromUnits(std::numeric_limits<qint64>::max())), 922337203685478},
        {QVariant::fromValue(Money::fromUnits(std::numeric_limits<qint64>::min())), -922337203685478},
        {QVariant::fromValue(Money::fromUnits(-35000)), -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(vb::CLng(c.value), c.result);
    }
    EXPECT_THROW(vb::CLng("abc"), std::invalid_argument);
    EXPECT_THROW(vb::CLng(kNull), std::invalid_argument);
    // A value beyond qint64 throws overflow_error, which is kept apart from unreadable input,
    // which throws invalid_argument.
    EXPECT_THROW(vb::CLng(1e19), std::overflow_error);
    EXPECT_THROW(vb::CLng("9223372036854775808"), std::overflow_error);
}

// CDate gives a null QDateTime for text that is not a date, and IsDate must agree with it row by
// row. Two-digit years read 26 as 2026 and 99 as 1999. Text holding only a time lands on
// 1899-12-30. Impossible days and hours are rejected, as are a 13 o'clock PM and year 0050.
TEST(VbConversions, CDateAndIsDate) {
    struct Case {
        const char* text;
        QDateTime expected;  // null: not a date
    };
    const QDate dec5(2026, 12, 5);
    const Case cases[] = {
        {"12/05/2026", QDateTime(dec5, QTime(0, 0))},
        {"12/5/2026", QDateTime(dec5, QTime(0, 0))},
        {"1/2/2003", QDateTime(QDate(2003, 1, 2), QTime(0, 0))},
        {"2026-12-05", QDateTime(dec5, QTime(0, 0))},
        {"2026/12/05", QDateTime(dec5, QTime(0, 0))},
        {"2026-12-05 13:17:41", QDateTime(dec5, QTime(13, 17, 41))},
        {"2026-12-05T13:17:41", QDateTime(dec5, QTime(13, 17, 41))},
        {"2026-02-30 13:17:41", {}},
        {"2026-12-05 24:00:00", {}},
        {"0050-12-05 13:17:41", {}},
        {"2026-12-05T13:17:41.123", QDateTime(dec5, QTime(13, 17, 41, 123))},
        {"2026-12-05 13:17:41.736", QDateTime(dec5, QTime(13, 17, 41, 736))},
        {"12/5/2026 3:04:09 PM", kAfternoon},
        {"12/05/2026 12:00:00 AM", QDateTime(dec5, QTime(0, 0))},
        {"12/5/26", QDateTime(dec5, QTime(0, 0))},
        {"12/5/99", QDateTime(QDate(1999, 12, 5), QTime(0, 0))},
        {"3:04 PM", QDateTime(QDate(1899, 12, 30), QTime(15, 4))},
        {"15:04:09", QDateTime(QDate(1899, 12, 30), QTime(15, 4, 9))},
        {"December 5, 2026", QDateTime(dec5, QTime(0, 0))},
        {"Saturday, December 5, 2026", QDateTime(dec5, QTime(0, 0))},
        {"05-Dec-26", QDateTime(dec5, QTime(0, 0))},
        {" 12/05/2026 ", QDateTime(dec5, QTime(0, 0))},
        {"13/45/2026", {}},
        {"2/30/2026", {}},
        {"2/29/2028", QDateTime(QDate(2028, 2, 29), QTime(0, 0))},
        {"12/5/2026 25:00", {}},
        {"13:00 PM", {}},
        {"abc", {}},
        {"", {}},
        {"5", {}},
        {"Smarch 5, 2026", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::CDate(c.text), c.expected);
        EXPECT_EQ(vb::IsDate(c.text), c.expected.isValid());
    }
    EXPECT_EQ(vb::CDate(QDate(2026, 12, 5)), QDateTime(dec5, QTime(0, 0)));
    EXPECT_EQ(vb::CDate(46361.5), QDateTime(dec5, QTime(12, 0)));
    EXPECT_FALSE(vb::CDate(kNull).isValid());
    EXPECT_TRUE(vb::IsDate(kAfternoon));
    EXPECT_FALSE(vb::IsDate(kNull));
    EXPECT_FALSE(vb::IsDate(5));
    // what the general form writes, CDate reads back
    EXPECT_EQ(vb::CDate(vb::GeneralDate(kAfternoon)), kAfternoon);
    EXPECT_EQ(vb::CDate(vb::Format(kAfternoon, "mm/dd/yyyy hh:mm:ss AMPM")), kAfternoon);
}

// Only a space or a tab starts a word. After a hyphen, an apostrophe or a parenthesis the letters
// are lowered, so "(C/S)" becomes "(c/s)" and "Walk-In" becomes "Walk-in". Runs of blanks are kept
// as they are.
TEST(VbText, ProperCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"INPATIENT Request Entry", "Inpatient Request Entry"},
        {"Walk-In Master File", "Walk-in Master File"},
        {"List of Antibiotics (C/S)", "List Of Antibiotics (c/s)"},
        {"Random Result Entry (per Batch)", "Random Result Entry (per Batch)"},
        {"", ""},
        {"  leading  blanks", "  Leading  Blanks"},
        {"o'NEIL", "O'neil"},
        {"tab\tseparated", "Tab\tSeparated"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(vb::ProperCase(in), out) << in;
}

// Only the space character is removed; tabs, carriage returns and line feeds stay.
TEST(VbText, TrimRemovesSpacesOnly) {
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::LTrim("  a b  "), "a b  ");
    EXPECT_EQ(vb::RTrim("  a b  "), "  a b");
    EXPECT_EQ(vb::Trim("\ta\r\n"), "\ta\r\n");
    EXPECT_EQ(vb::Trim("   "), "");
    EXPECT_EQ(vb::Trim(""), "");
}

// Mid counts from 1, and a start past the end gives empty text. A negative length or a start of 0
// throws invalid_argument instead of clamping.
TEST(VbText, LeftRightMid) {
    EXPECT_EQ(vb::Left("abc", 2), "ab");
    EXPECT_EQ(vb::Left("abc", 5), "abc");
    EXPECT_EQ(vb::Left("abc", 0), "");
    EXPECT_EQ(vb::Right("abc", 2), "bc");
    EXPECT_EQ(vb::Right("abc", 5), "abc");
    EXPECT_EQ(vb::Right("abc", 0), "");
    EXPECT_EQ(vb::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(vb::Mid("abcdef", 2), "bcdef");
    EXPECT_EQ(vb::Mid("abcdef", 5, 10), "ef");
    EXPECT_EQ(vb::Mid("abc", 5), "");
    EXPECT_EQ(vb::Mid("abc", 1, 0), "");
    EXPECT_THROW(vb::Left("abc", -1), std::invalid_argument);
    EXPECT_THROW(vb::Right("abc", -1), std::invalid_argument);
    EXPECT_THROW(vb::Mid("abc", 0), std::invalid_argument);
    EXPECT_THROW(vb::Mid("abc", 1, -2), std::invalid_argument);
}

// Matching ignores case, including inside brackets. ? takes one character, # one digit and * any
// run. A bracket takes one character from its set or ranges, and ! negates it. A bracketed * or ?
// or - stands for itself, and "[]" matches nothing, so "ab" fits "a[]b".
TEST(VbText, Like) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"abc", "a*", true},      {"ABC", "a*", true},      {"abc", "a?c", true},     {"ac", "a?c", false},
        {"a1c", "a#c", true},     {"abc", "a#c", false},    {"b", "[a-c]", true},     {"d", "[a-c]", false},
        {"d", "[!a-c]", true},    {"b", "[!a-c]", false},   {"B", "[a-c]", true},     {"", "*", true},
        {"", "", true},           {"a", "", false},         {"", "?", false},         {"abc", "*c", true},
        {"abcd", "*c", false},    {"a*b", "a[*]b", true},   {"axb", "a[*]b", false},  {"a?b", "a[?]b", true},
        {"CBC001", "CBC###", true}, {"CBC01", "CBC###", false}, {"ab", "a[]b", true}, {"a-", "a[-]", true},
        {"aXbYc", "a*b*c", true}, {"abcabc", "*b*b*", true}, {"x", "[xyz0-9]", true}, {"5", "[xyz0-9]", true},
        {"Walk-In", "walk-in", true}, {"walk in", "walk-in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " Like " << c.pattern);
        EXPECT_EQ(vb::Like(c.text, c.pattern), c.match);
    }
    // An unclosed bracket or a range running backwards throws invalid_argument.
    EXPECT_THROW(vb::Like("abc", "[abc"), std::invalid_argument);
    EXPECT_THROW(vb::Like("abc", "[z-a]"), std::invalid_argument);
}

// Every apostrophe becomes a backtick, so the length never changes.
TEST(VbText, ApostropheToBacktick) {
    EXPECT_EQ(vb::ApostropheToBacktick("O'Neil's"), "O`Neil`s");
    EXPECT_EQ(vb::ApostropheToBacktick("''"), "``");
    EXPECT_EQ(vb::ApostropheToBacktick(""), "");
}
