// The default pathologist that the entry windows, the cash window and the communication window
// offer alike: the pathologist set for the day, or nothing when no day names one.
#include "lab/charging/RequestWindowParts.h"
#include "tests/lab/charging/requests_fixture.h"

namespace requeststest {
namespace {

using DefaultPathologistTest = RequestsTest;

TEST_F(DefaultPathologistTest, TheDaysPathologistOrNothing) {
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabDefaultPathologist"));
    EXPECT_EQ(lab::charging::DefaultPathologist(), QString());

    // Every weekday names the same pathologist, so the answer does not hang on the day the test runs.
    for (int day = 1; day <= 7; ++day)
        conn->execNative(QStringLiteral("INSERT INTO Laboratory.tbLabDefaultPathologist (DayCode, DayName, DoctorID) "
                                        "VALUES (?1, 'DAY', '8102')"),
                         {day});
    EXPECT_EQ(lab::charging::DefaultPathologist(), QStringLiteral("SALAZAR"));
}

}  // namespace
}  // namespace requeststest
