// The server's clock, the holiday greeting, the age, the format code and the technologist's name.
#include "db_fixture.h"
#include "lab/shared/modGlobal.h"
#include "platform/vb.h"

using namespace modGlobal;
using namespace sharedtest;

namespace {

using ServerDate = DbTest;

// Every answer here follows the clock set on the connection, and the text form is month/day/year.
// After the clock moves to one second before midnight on a Sunday, both the Sunday check and the
// text follow at once, so no earlier reading is kept.
TEST_F(ServerDate, DateTimeTextAndSundayComeFromTheServerClock) {
    EXPECT_EQ(GetServerDate(), QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
    EXPECT_EQ(GetServerDateText(), QStringLiteral("12/07/2026"));
    EXPECT_FALSE(IsServerSunday());  // a Monday
    conn->setClock(QDateTime(QDate(2026, 12, 6), QTime(23, 59, 59)));
    EXPECT_TRUE(IsServerSunday());
    EXPECT_EQ(GetServerDateText(), QStringLiteral("12/06/2026"));
}

// One row of Build_File.tbCoHolidays as text. A fixed value of "1" makes the row match its month
// and day in any year.
struct HolidayRow {
    const char* date;
    const char* name;
    const char* greeting;  // nullptr: NULL
    const char* fixed;
};

// One scenario: the day the server clock shows, the holiday rows present, and the greeting and
// holiday flag expected.
struct HolidayCase {
    const char* what;
    QDate today;
    std::vector<HolidayRow> rows;
    const char* expected;
    bool holiday;
};

// The cases trace the rules. A stored greeting wins, and an empty or NULL one gives "Today is
// <name>.". When two rows share a day, the first inserted is used. A fixed row matches in any year
// but an unfixed one only on its own date. A Sunday without a holiday greets but leaves the flag
// clear.
TEST_F(ServerDate, HolidayGreetingAndFlag) {
    const QDate monday(2026, 12, 7), sunday(2026, 12, 6);
    const HolidayCase cases[] = {
        {"tagged holiday with a greeting", monday, {{"2026-12-07 00:00:00", "Foundation Day", "Happy Foundation Day!", "0"}},
         "Happy Foundation Day!", true},
        {"empty greeting names the holiday", monday, {{"2026-12-07 00:00:00", "Foundation Day", "", "0"}},
         "Today is Foundation Day.", true},
        {"null greeting names the holiday", monday, {{"2026-12-07 00:00:00", "Foundation Day", nullptr, "0"}},
         "Today is Foundation Day.", true},
        {"two holidays on one day: the first", monday,
         {{"2026-12-07 00:00:00", "First Holiday", "", "0"}, {"2026-12-07 00:00:00", "Second Holiday", "Second!", "0"}},
         "Today is First Holiday.", true},
        {"a fixed holiday of another year", monday, {{"2000-12-07 00:00:00", "Fixed Day", "Every year!", "1"}},
         "Every year!", true},
        {"an unfixed holiday of another year is not today", monday, {{"2000-12-07 00:00:00", "Once", "Once!", "0"}},
         "", false},
        {"an ordinary Monday", monday, {{"2026-12-25 00:00:00", "Christmas Day", "Merry Christmas!", "1"}}, "", false},
        {"a Sunday alone leaves the flag clear", sunday, {}, "Today is Sunday.", false},
        {"a holiday on a Sunday", sunday, {{"2026-12-06 00:00:00", "Sunday Feast", "Feast!", "0"}}, "Feast!", true},
    };
    for (const auto& c : cases) {
        // The table is emptied before each case so rows from the previous case cannot match.
        conn->execNative(QStringLiteral("DELETE FROM Build_File.tbCoHolidays"));
        for (const auto& r : c.rows)
            support::insertRow(*conn, QStringLiteral("Build_File.tbCoHolidays"),
                               {{"HolidayDate", QString::fromLatin1(r.date)},
                                {"HolidayName", QString::fromLatin1(r.name)},
                                {"HolidayGreeting", r.greeting ? QVariant(QString::fromLatin1(r.greeting)) : QVariant()},
                                {"isFixed", QString::fromLatin1(r.fixed)}});
        conn->setClock(QDateTime(c.today, QTime(10, 0)));
        // The flag starts opposite to the expected value, so each case proves GetHolidayGreeting
        // writes the flag in both directions.
        lab::G().gblnHoliday = !c.holiday;
        EXPECT_EQ(GetHolidayGreeting(), QString::fromLatin1(c.expected)) << c.what;
        EXPECT_EQ(lab::G().gblnHoliday, c.holiday) << c.what;
    }
}

// Either query failing, even on a Sunday that would otherwise be greeted, yields an empty greeting
// and a cleared flag.
TEST_F(ServerDate, AFailingHolidayCheckClearsTheFlagAndGreetsNobody) {
    conn->setClock(QDateTime(QDate(2026, 12, 6), QTime(10, 0)));  // a Sunday
    for (int failing : {1, 2}) {  // the holiday procedure, then the weekday query
        lab::G().gblnHoliday = true;
        conn->failCommand(failing);
        EXPECT_EQ(GetHolidayGreeting(), QString()) << failing;
        EXPECT_FALSE(lab::G().gblnHoliday) << failing;
    }
    // No message box is shown for either failure, so the error goes unreported to the user.
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

// With the server clock fixed, a birth date exactly 36 years earlier gives "36", while one a day
// later gives "35" because that birthday has not come yet. ISO text parses like month/day/year,
// and a birth earlier in the same year gives "0".
TEST_F(ServerDate, ComputeAgeBindsTheBirthDateAndTheServerTime) {
    struct Case {
        const char* birth;
        const char* age;
    };
    const Case cases[] = {{"12/07/1990", "36"}, {"12/08/1990", "35"}, {"1990-12-07", "36"}, {"01/01/2026", "0"}};
    for (const auto& c : cases) {
        // Clearing the log makes lastCommand the age query of this case alone.
        conn->clearCommandLog();
        EXPECT_EQ(ComputeAge(QString::fromLatin1(c.birth)), QString::fromLatin1(c.age)) << c.birth;
        const auto& cmd = lastCommand();
        ASSERT_TRUE(cmd.text.contains(QStringLiteral("fn_LabComputeAge"))) << cmd.text.toStdString();
        EXPECT_FALSE(cmd.text.contains(QLatin1Char('\'')));  // values are bound, not pasted
        ASSERT_EQ(cmd.params.size(), 2);
        // The bound birth date must equal what vb::CDate makes of the same text, so both parse by
        // one rule.
        EXPECT_EQ(cmd.params[0].toDate(), vb::CDate(QString::fromLatin1(c.birth)).date()) << c.birth;
        EXPECT_EQ(cmd.params[1].toDateTime(), QDateTime(QDate(2026, 12, 7), QTime(9, 30)));
    }
}

// An empty birth text is left empty in the caller's string. The server is still asked, with the
// workstation's today as the birth date, and moving the workstation clock a day moves the bound
// date with it.
TEST_F(ServerDate, ComputeAgeWithAnEmptyBirthDateLeavesTheCallersTextAlone) {
    QString birth;
    ComputeAge(birth);
    EXPECT_TRUE(birth.isEmpty());
    EXPECT_EQ(lastCommand().params[0].toDate(), platform.environment().now().date());
    // The workstation's date, not the server's.
    platform.environment().setNow(QDateTime(QDate(2026, 12, 8), QTime(0, 0, 5)));
    ComputeAge(birth);
    EXPECT_EQ(lastCommand().params[0].toDate(), QDate(2026, 12, 8));
}

// Text that cannot be read as a date throws std::invalid_argument before any command is logged.
TEST_F(ServerDate, ComputeAgeOfATextThatIsNoDateFailsBeforeAskingTheServer) {
    conn->clearCommandLog();
    EXPECT_THROW(ComputeAge(QStringLiteral("not a date")), std::invalid_argument);
    EXPECT_TRUE(log().isEmpty());
}

// Value type and form type are bound in that order, so swapping them matches no row and yields an
// empty string. The shared recordset grstMain is emptied again afterwards.
TEST_F(ServerDate, FormatCodeIsEmptyForCodeZeroOrNoFormat) {
    support::insertRow(*conn, QStringLiteral("Laboratory.tbLab_BuildFormFormats"),
                       {{"Code", 7}, {"ValueType", "N"}, {"FormType", "S"}, {"Description", "Numeric, single"}});
    EXPECT_EQ(GetLabFormatCode(QStringLiteral("N"), QStringLiteral("S")), QStringLiteral("7"));
    EXPECT_EQ(lastCommand().params, (QVariantList{"N", "S"}));
    EXPECT_EQ(GetLabFormatCode(QStringLiteral("S"), QStringLiteral("N")), QString());
    EXPECT_TRUE(lab::G().grstMain.isEmpty());  // released again
}

// The name is built as first name, middle initial with a period, then last name, looked up by the
// signed-in user's code (MT01 here). A code with no row yields an empty string.
TEST_F(ServerDate, MedTechNameOfTheCurrentUser) {
    support::insertRow(*conn, QStringLiteral("Build_File.tbCoMedTech"),
                       {{"MedTechID", "MT01"}, {"LastName", "SANTOS"}, {"FirstName", "MARIA"}, {"MiddleName", "LOPEZ"}});
    EXPECT_EQ(GetMedTechName(), QStringLiteral("MARIA L. SANTOS"));
    EXPECT_EQ(lastCommand().text, QStringLiteral("Laboratory..Lab_GetMedTech"));
    EXPECT_EQ(lastCommand().params, QVariantList{"MT01"});
    user->employeeCode = QStringLiteral("RC01");
    EXPECT_EQ(GetMedTechName(), QString());
}

}  // namespace
