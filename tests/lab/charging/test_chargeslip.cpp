// Charge-slip numbers: the set-up, taking a number from either series, passing over used numbers,
// the per-user check, and two workstations taking numbers from one data folder at once.
#include "lab/charging/ChargeSlipNumbers.h"
#include "tests/lab/charging/requests_fixture.h"

#include <QTemporaryDir>

#include <set>
#include <thread>

namespace requeststest {
namespace {

using namespace lab::chargeslip;

class ChargeSlipNumbers : public RequestsTest {};

TEST_F(ChargeSlipNumbers, EachSeriesAdvancesAndStoresItsCounterAtOnce) {
    // RC01's own series stands at 3001, the series for all at 5004 (demo hospital).
    EXPECT_EQ(AllocateChargeSlip(true, "RC01"), "C3002L");
    EXPECT_EQ(AllocateChargeSlip(true, "RC01"), "C3003L");
    EXPECT_EQ(counter("RC01"), 3003);
    EXPECT_EQ(AllocateChargeSlip(false, "RC01"), "C5005L");
    EXPECT_EQ(counter(), 5005);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(ChargeSlipNumbers, UsedNumbersArePassedOver) {
    // ADMIN's slips C1001L to C1003L are posted; a series moved back to 1000 must not reuse them.
    conn->execNative("UPDATE Laboratory.tbChargeslip SET ChargeSlip = 1000 WHERE EmployeeID = 'ADMIN'");
    EXPECT_EQ(AllocateChargeSlip(true, "ADMIN"), "C1004L");
    EXPECT_EQ(counter("ADMIN"), 1004);
}

TEST_F(ChargeSlipNumbers, AMissingSeriesIsAnErrorThatLeavesNothingOpen) {
    EXPECT_THROW(AllocateChargeSlip(true, "NOBODY"), platform::DatabaseError);
    conn->execNative("DELETE FROM Laboratory.tbLabSlip");
    EXPECT_THROW(AllocateChargeSlip(false, "RC01"), platform::DatabaseError);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(ChargeSlipNumbers, SettingReadsAsTheLaboratoryReadsABoolean) {
    EXPECT_EQ(LoadSetting(), "1");  // the demo hospital numbers per user
    const QVector<QPair<QString, bool>> cases = {{"1", true}, {"True", true}, {"-1", true}, {"0", false},
                                                 {"false", false}, {"False", false}};
    for (const auto& [text, perUser] : cases) EXPECT_EQ(SettingIsPerUser(text), perUser) << text.toStdString();
    for (const QString& bad : {QString(), QStringLiteral("  "), QStringLiteral("maybe")})
        EXPECT_THROW(SettingIsPerUser(bad), std::runtime_error) << bad.toStdString();
}

TEST_F(ChargeSlipNumbers, CheckShowsTheSeriesWindowUntilTheNextNumberIsFree) {
    // No series: the window opens pre-filled; here the user starts a series at 1001, which ADMIN's
    // slips already use, so the message follows and the window opens again, now without pre-fill.
    QVector<bool> shown;
    SeriesWindowHook hook{[&](bool prefill) {
        shown << prefill;
        const int last = prefill ? 1000 : 1010;
        conn->execNative("INSERT OR REPLACE INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip) VALUES ('NEW1', ?1)",
                         {last});
    }};
    EXPECT_EQ(CheckUserChargeSlip("NEW1", hook), "C1011L");
    EXPECT_EQ(shown, (QVector<bool>{true, false}));
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList{"Chargeslip No. : 1001 is already taken! Please enter a new series."});

    // A user who leaves the window without a series gets no number (the posting then fails).
    EXPECT_EQ(CheckUserChargeSlip("NOBODY", SeriesWindowHook{[](bool) {}}), QString());
    // A user who leaves it without changing the used series: the check stops asking.
    conn->execNative("UPDATE Laboratory.tbChargeslip SET ChargeSlip = 1000 WHERE EmployeeID = 'ADMIN'");
    int opened = 0;
    EXPECT_EQ(CheckUserChargeSlip("ADMIN", SeriesWindowHook{[&](bool) { ++opened; }}), "C1001L");
    EXPECT_EQ(opened, 1);
}

TEST(ChargeSlipWorkstations, TwoConnectionsOnOneDataFolderNeverShareANumber) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        auto first = localdb::LocalConnection::open({folder.path()});
        first->execNative("INSERT INTO Laboratory.tbLabSlip (ChargeSlip) VALUES (7000)");
        first->execNative("INSERT INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip) VALUES ('RC01', 100)");
    }
    constexpr int perStation = 20;
    std::vector<QString> taken[2];
    std::string failure[2];
    auto station = [&](int i) {
        try {
            auto c = localdb::LocalConnection::open({folder.path()});
            for (int n = 0; n < perStation; ++n) {
                taken[i].push_back(AllocateChargeSlip(*c, false, "RC01"));
                taken[i].push_back(AllocateChargeSlip(*c, true, "RC01"));
            }
        } catch (const std::exception& e) {
            failure[i] = e.what();
        }
    };
    std::thread a(station, 0), b(station, 1);
    a.join();
    b.join();
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");

    std::set<QString> all;
    for (const auto& list : taken) all.insert(list.begin(), list.end());
    std::set<QString> expected;
    for (int n = 1; n <= 2 * perStation; ++n) {
        expected.insert(SlipText(7000 + n));
        expected.insert(SlipText(100 + n));
    }
    EXPECT_EQ(all, expected);  // every number distinct, none lost
    auto c = localdb::LocalConnection::open({folder.path()});
    EXPECT_EQ(c->queryNative("SELECT ChargeSlip FROM Laboratory.tbLabSlip").value(0).toInt(), 7000 + 2 * perStation);
}

}  // namespace
}  // namespace requeststest
