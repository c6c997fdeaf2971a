// On the demo hospital every shared look-up finds something, so that the windows show real values.
#include "doubles.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "tests/support/localdb_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace modGlobal;

namespace {

// Runs every shared look-up against the demo database with the LB department, checking only that
// each one finds some value, not which value.
TEST(DemoHospital, EverySharedLookUpFindsSomething) {
    support::PlatformScope platform;
    // The globals are reset here and again at the end, so the connection, user and flags set in
    // this test reach no other test.
    lab::resetGlobals();
    auto conn = support::demoDatabase();
    // The look-ups take no connection or user argument, so the globals are filled before the first
    // call.
    auto user = std::make_shared<sharedtest::FakeCurrentUser>();
    lab::G().gobjCurrentUser = user;
    lab::G().gcnnMain = conn;
    lab::G().gstrDeptCode = QStringLiteral("LB");

    EXPECT_TRUE(IsPatientCleared(QStringLiteral("2612007")));
    EXPECT_TRUE(HasPendingRequests(QStringLiteral("2612015")));
    EXPECT_FALSE(GetHmoClass(QStringLiteral("2612004")).isEmpty());
    ShowOldAccountBalance(QStringLiteral("0010007"));
    // Only the start of the prompt is checked, because the amount depends on the demo rows.
    EXPECT_TRUE(platform.dialogs().shown(QStringLiteral("The patient has unpaid bill of ")));
    EXPECT_TRUE(IsERPatient(QStringLiteral("2612040B")));
    EXPECT_TRUE(IsICURoom(QStringLiteral("ICU01")));
    EXPECT_TRUE(IsICURoom(QStringLiteral("NICU01")));
    EXPECT_GT(GetICURate(QStringLiteral("1001"), QStringLiteral("LB")), platform::Money());
    const QString hmo = GetSpecialHmoCode(QStringLiteral("2612031B"));
    EXPECT_FALSE(hmo.isEmpty());
    EXPECT_GT(GetSpecialHmoRate(QStringLiteral("1001"), hmo), platform::Money());
    EXPECT_TRUE(IsChargeSlipUsed(QStringLiteral("C1001L")));
    EXPECT_FALSE(GetClientName().isEmpty());
    LoadCanVerifyRight(QStringLiteral("MT01"));
    EXPECT_TRUE(lab::G().gblnCanVerify);
    EXPECT_FALSE(GetBarcodePrefix(QStringLiteral("HEMA")).isEmpty());
    EXPECT_FALSE(GetMedTechName().isEmpty());
    EXPECT_FALSE(GetLabFormatCode(QStringLiteral("N"), QStringLiteral("S")).isEmpty());
    EXPECT_TRUE(IsHemoSurchargeExempted(QStringLiteral("2002")));
    EXPECT_TRUE(IsStatOnSurcharge());
    EXPECT_FALSE(ComputeAge(QStringLiteral("02/11/1998")).isEmpty());

    // The connection's clock is moved to a day that the greeting and the gblnHoliday flag are both
    // expected to treat as a holiday.
    conn->setClock(QDateTime(QDate(2026, 12, 25), QTime(8, 0)));
    EXPECT_FALSE(GetHolidayGreeting().isEmpty());
    EXPECT_TRUE(lab::G().gblnHoliday);
    lab::resetGlobals();
}

}  // namespace
