// Charge-slip numbers: the set-up, taking a number from either series, passing over used numbers,
// the per-user check, and two workstations taking numbers from one data folder at once.
#include "lab/charging/ChargeSlipNumbers.h"
#include "tests/lab/charging/requests_fixture.h"

#include "lab/charging/ChargePosting.h"
#include "lab/shared/modGlobal.h"

#include <QTemporaryDir>

#include <set>
#include <thread>

namespace requeststest {
namespace {

using namespace lab::chargeslip;

class ChargeSlipNumbers : public RequestsTest {};

TEST_F(ChargeSlipNumbers, EachSeriesAdvancesAndStoresItsCounterAtOnce) {
    // RC01's own series stands at 30000, the series for all at 50000 (demo hospital).
    EXPECT_EQ(AllocateChargeSlip(true, "RC01"), "C30001L");
    EXPECT_EQ(AllocateChargeSlip(true, "RC01"), "C30002L");
    EXPECT_EQ(counter("RC01"), 30002);
    EXPECT_EQ(AllocateChargeSlip(false, "RC01"), "C50001L");
    EXPECT_EQ(counter(), 50001);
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

TEST_F(ChargeSlipNumbers, TheSeriesForAllIsItsTablesFirstRowAlone) {
    conn->execNative("INSERT INTO Laboratory.tbLabSlip (ChargeSlip, RequestNum) VALUES (9000, NULL)");
    EXPECT_EQ(AllocateChargeSlip(false, "RC01"), "C50001L");
    EXPECT_EQ(AllocateChargeSlip(false, "RC01"), "C50002L");
    const platform::Recordset rs = conn->queryNative("SELECT ChargeSlip FROM Laboratory.tbLabSlip ORDER BY rowid");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.rows()[0][0].toInt(), 50002);
    EXPECT_EQ(rs.rows()[1][0].toInt(), 9000);
}

// A number is used from the moment a posting took it, and once any table a slip writes names it.
TEST_F(ChargeSlipNumbers, TheCheckSeesEveryTableASlipWrites) {
    struct Case {
        const char* table;
        support::Fields row;
    };
    const QString d = QStringLiteral("2026-12-07 08:00:00");
    const QVector<Case> cases = {
        {"Laboratory.tbChargeslipTaken", {{"ChargeSlip", "C7001L"}, {"EmployeeID", "RC02"}, {"DateTaken", d}}},
        {"Laboratory.tbLabMaster", {{"HospNum", "0010001"}, {"IDNum", "2612015"}, {"ItemID", "1001"}, {"RefNum", "C7001L"},
                                    {"RequestDate", d}}},
        {"Laboratory.tbLabBarcode", {{"Barcode", "HC7001L01"}, {"ChargeSlip", "C7001L"}}},
        {"Billing.tbBillDailyBill", {{"HospNum", "0010001"}, {"IDNum", "2612015"}, {"TransDate", d}, {"RevenueID", "LB"},
                                     {"ItemID", "1001"}, {"RefNum", "C7001L"}}},
        {"Billing.tbBillOPDailyOut", {{"HospNum", "0010007"}, {"IDNum", "2612031B"}, {"TransDate", d}, {"RevenueID", "LB"},
                                      {"ItemID", "1001"}, {"RefNum", "C7001L"}}},
        {"Station.tbNurseLogbook", {{"HospNum", "0010001"}, {"IDNum", "2612015"}, {"ItemID", "1001"}, {"RequestDate", d},
                                    {"RevenueID", "LB"}, {"ReferenceNum", "C7001L"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        SetUp();
        EXPECT_FALSE(modGlobal::IsChargeSlipUsed("C7001L"));
        support::insertRow(*conn, QString::fromLatin1(c.table), c.row);
        EXPECT_TRUE(modGlobal::IsChargeSlipUsed("C7001L"));
        conn->execNative("UPDATE Laboratory.tbChargeslip SET ChargeSlip = 7000 WHERE EmployeeID = 'RC01'");
        EXPECT_EQ(AllocateChargeSlip(true, "RC01"), "C7002L");
        TearDown();
    }
}

// The demo hospital's slips agree: every slip number that a logbook line, a billing charge or a
// barcode names has its laboratory master rows, and the series for all has passed them all.
TEST_F(ChargeSlipNumbers, TheDemoHospitalsSlipsAgree) {
    const platform::Recordset orphans = conn->queryNative(
        "SELECT ReferenceNum FROM Station.tbNurseLogbook WHERE RevenueID = 'LB' AND ReferenceNum LIKE 'C%L' "
        "UNION SELECT RefNum FROM Billing.tbBillDailyBill UNION SELECT RefNum FROM Billing.tbBillOPDailyOut "
        "UNION SELECT ChargeSlip FROM Laboratory.tbLabBarcode "
        "EXCEPT SELECT RefNum FROM Laboratory.tbLabMaster");
    QStringList missing;
    for (const auto& r : orphans.rows()) missing << r[0].toString();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    // A prepaid slip's request form is found by its number.
    EXPECT_FALSE(conn->call("Lab_Get_PatientInfo_RequestForm", {"C5003L", ""}).eof());
    // A user's series moved to 5000 passes over the four slips of the series for all.
    conn->execNative("UPDATE Laboratory.tbChargeslip SET ChargeSlip = 5000 WHERE EmployeeID = 'RC01'");
    EXPECT_EQ(AllocateChargeSlip(true, "RC01"), "C5005L");
}

TEST_F(ChargeSlipNumbers, TwoUsersWhoseSeriesOverlapEachPostASlipOfTheirOwn) {
    // RC02's series is set to RC01's; both take a number before either has posted its slip, each on
    // the connection of its own workstation.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto first = localdb::LocalConnection::open({folder.path()});
    first->setClock(support::fixedNow());
    first->loadDemoData();
    first->execNative("INSERT OR REPLACE INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip) VALUES ('RC02', 30000)");
    std::shared_ptr<platform::Connection> second = first->openAnother();

    const QString one = AllocateChargeSlip(*first, true, "RC01");
    const QString two = AllocateChargeSlip(*second, true, "RC02");
    EXPECT_EQ(one, "C30001L");
    EXPECT_EQ(two, "C30002L");

    // Each posts its slip as its own user, on its own connection.
    auto postAs = [&](std::shared_ptr<platform::Connection> c, const QString& employee, const QString& slip,
                      const QString& admission, const QString& hospitalNumber) {
        auto who = std::make_shared<sharedtest::FakeCurrentUser>();
        who->employeeCode = employee;
        who->connection = c;
        lab::G().gobjCurrentUser = who;
        lab::G().gcnnMain = c;
        lab::posting::SlipHeader h;
        h.hospitalNumber = hospitalNumber;
        h.idNumber = admission;
        h.room = QStringLiteral("MED101");
        lab::posting::SlipRow r;
        r.code = QStringLiteral("1001");
        r.specimen = QStringLiteral("01");
        r.quantity = QStringLiteral("1");
        r.amount = QStringLiteral("350.00");
        return lab::posting::ChargePosting(lab::posting::PostingVariant::inpatient())
            .SaveRequests(h, {r}, [&] { return slip; });
    };
    EXPECT_TRUE(postAs(std::shared_ptr<platform::Connection>(first), "RC01", one, "2612015", "0010001").posted);
    EXPECT_TRUE(postAs(second, "RC02", two, "2612009", "0010003").posted);
    for (const auto& [slip, admission] : {std::pair{one, "2612015"}, std::pair{two, "2612009"}}) {
        SCOPED_TRACE(slip.toStdString());
        const platform::Recordset bills =
            first->queryNative("SELECT DISTINCT IDNum FROM Billing.tbBillDailyBill WHERE RefNum = ?1", {slip});
        ASSERT_EQ(bills.recordCount(), 1);
        EXPECT_EQ(bills.value(0).toString(), admission);
    }
    // RC01's own check now finds that RC02 took C30002L and says so.
    lab::G().gcnnMain = std::shared_ptr<platform::Connection>(first);
    int opened = 0;
    CheckUserChargeSlip("RC01", SeriesWindowHook{[&](bool) { ++opened; }});
    EXPECT_EQ(platform.dialogs().prompts().value(0), AlreadyTakenMessage(30002));
}

TEST(ChargeSlipWorkstations, TwoUsersWhoseSeriesOverlapNeverTakeOneNumberTwice) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        auto first = localdb::LocalConnection::open({folder.path()});
        first->execNative("INSERT INTO Laboratory.tbChargeslip (EmployeeID, ChargeSlip) VALUES ('RC01', 100), ('RC02', 100)");
    }
    constexpr int perStation = 20;
    std::vector<QString> taken[2];
    std::string failure[2];
    auto station = [&](int i) {
        try {
            auto c = localdb::LocalConnection::open({folder.path()});
            for (int n = 0; n < perStation; ++n) taken[i].push_back(AllocateChargeSlip(*c, true, i == 0 ? "RC01" : "RC02"));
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
    EXPECT_EQ(all.size(), size_t(2 * perStation));  // no number taken twice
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
