// The laboratory code look-up, the shared state and the set-up of the connection and code search.
#include "db_fixture.h"
#include "doubles.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "tests/support/scripted_connection.h"

#include <gtest/gtest.h>

using namespace modGlobal;
using namespace sharedtest;

namespace {

// Each test starts from reset globals with a scripted search installed as the lab search, so
// SearchLabCode reads its queued answers; TearDown resets again so nothing set here reaches the
// next test.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, since a reset after the install would put the search slot back too.
        lab::resetGlobals();
        lab::G().gobjLabSearch = search;
    }
    void TearDown() override { lab::resetGlobals(); }
    // Shared, so the fixture and the globals hold one object and answers pushed during a test
    // reach the component.
    std::shared_ptr<ScriptedLabSearch> search = std::make_shared<ScriptedLabSearch>();
};

TEST_F(LookupTest, EachKindIsDecidedByItsKeyField) {
    struct Case {
        long kind;
        const char* key;
    };
    // Each kind paired with the field whose value decides whether something was picked; the
    // field's spelling, as in "reagent", is used as it stands.
    const Case cases[] = {{1, "LabExam"}, {2, "Specimen"}, {3, "Company"}, {5, "ExamSpecimen"},
                          {7, "Description"}, {8, "reagent"}, {10, "Age"}, {27, "Code"}};
    // Two answers are queued per kind, one before each call, so each call takes the answer pushed
    // just before it.
    for (const auto& c : cases) {
        // A record whose key holds a value is returned whole.
        search->answers.push_back(record({{QString::fromLatin1(c.key), "X1"}, {"Other", "kept"}}));
        platform::Record found = SearchLabCode(c.kind, QStringLiteral("x"), QString());
        EXPECT_TRUE(lab::G().gblnSearchFound) << c.kind;
        EXPECT_EQ(found.text(QStringLiteral("Other")), QStringLiteral("kept")) << c.kind;

        // The same kind with an empty key (nothing chosen) gives nothing.
        search->answers.push_back(record({{QString::fromLatin1(c.key), ""}, {"Other", "kept"}}));
        // The flag set by the previous call is cleared here, so a found result does not carry
        // over.
        EXPECT_TRUE(SearchLabCode(c.kind, QStringLiteral("x"), QString()).isEmpty()) << c.kind;
        EXPECT_FALSE(lab::G().gblnSearchFound) << c.kind;
    }
}

TEST_F(LookupTest, KindsWithoutAKeyNeverFindAnything) {
    // The record holds fields that other kinds use as keys, yet none of them count for these
    // kinds.
    for (long kind : {0L, 4L, 6L, 9L, 18L}) {
        search->answers.push_back(record({{"LabExam", "CBC"}, {"Code", "1"}, {"Description", "x"}}));
        EXPECT_TRUE(SearchLabCode(kind, QString(), QString()).isEmpty()) << kind;
        EXPECT_FALSE(lab::G().gblnSearchFound) << kind;
    }
}

TEST_F(LookupTest, AKeyOfBlanksCountsAsChosenAndTheArgumentsReachTheComponent) {
    // A key of three blanks is not trimmed before the check, so it counts as a value.
    search->answers.push_back(record({{"Specimen", "   "}, {"SpecimenID", "S01"}}));
    platform::Record found = SearchLabCode(2, QStringLiteral("BLO"), QStringLiteral("A"));
    EXPECT_TRUE(lab::G().gblnSearchFound);
    EXPECT_EQ(found.text(QStringLiteral("SpecimenID")), QStringLiteral("S01"));
    // One call, with kind, text and filter passed on unchanged.
    ASSERT_EQ(search->calls.size(), 1u);
    EXPECT_EQ(search->calls[0].kind, 2);
    EXPECT_EQ(search->calls[0].text, QStringLiteral("BLO"));
    EXPECT_EQ(search->calls[0].filter, QStringLiteral("A"));
}

// No answer is queued, so the scripted search gives nothing; the flag set true just before must
// come back false.
TEST_F(LookupTest, AClosedSearchWindowGivesNothingAndTheCallersRecordStays) {
    lab::G().gblnSearchFound = true;
    EXPECT_TRUE(SearchLabCode(1, QStringLiteral("CBC"), QStringLiteral("B")).isEmpty());
    EXPECT_FALSE(lab::G().gblnSearchFound);
}

// A string, a bool and a shared pointer are set so that each goes back to empty, false and null;
// the last reset leaves nothing for later tests.
TEST(SharedState, ResetPutsEveryVariableBack) {
    lab::resetGlobals();
    auto& g = lab::G();
    g.gstrSectionID = QStringLiteral("HEMA");
    g.gblnHoliday = true;
    g.gcnnMain = std::make_shared<support::ScriptedConnection>();
    lab::resetGlobals();
    EXPECT_TRUE(lab::G().gstrSectionID.isEmpty());
    EXPECT_FALSE(lab::G().gblnHoliday);
    EXPECT_EQ(lab::G().gcnnMain, nullptr);
    lab::resetGlobals();
}

// After a reset there is no current user, and each service throws runtime_error for that.
TEST(SharedState, WithoutAUserTheSharedServicesRaiseInsteadOfCrashing) {
    lab::resetGlobals();
    EXPECT_THROW(lab::currentUser(), std::runtime_error);
    EXPECT_THROW(UseCurrentUserConnection(), std::runtime_error);
    EXPECT_THROW(InitCodeSearch(), std::runtime_error);
    EXPECT_THROW(SearchLabCode(1, {}, {}), std::runtime_error);
}

TEST(SharedState, ResetAlsoEmptiesTheRecordSlotsThatOtherFoldersRegister) {
    // The exam record, the visit look-ups and the request header live beside their classes and
    // register their reset; one resetGlobals() must empty them all.
    static int slot = 0;
    // The callback is registered once even if the test body runs again; slot is static so the
    // capture-free lambda can reach it.
    static bool registered = false;
    if (!registered) {
        lab::onGlobalsReset([] { slot = 0; });
        registered = true;
    }
    slot = 7;
    lab::resetGlobals();
    EXPECT_EQ(slot, 0);
}

// An object that counts its living instances.
struct RunLong {
    // Instances constructed minus those destroyed: going from 1 to 0 shows that the reset deleted
    // the object.
    static int alive;
    RunLong() { ++alive; }
    ~RunLong() { --alive; }
};
int RunLong::alive = 0;

TEST(SharedState, ResetDeletesTheRunLongObjectsAndEmptiesTheirSlots) {
    lab::resetGlobals();
    // A reference to the per-type slot; the object stored through it is left for resetGlobals to
    // delete and null.
    RunLong*& slot = lab::runSlot<RunLong>();
    slot = new RunLong();
    ASSERT_EQ(RunLong::alive, 1);
    lab::resetGlobals();
    EXPECT_EQ(lab::runSlot<RunLong>(), nullptr);
    EXPECT_EQ(RunLong::alive, 0);
    // A null slot: alive stays 0 and nothing is deleted twice.
    lab::resetGlobals();  // an empty slot resets quietly
    EXPECT_EQ(RunLong::alive, 0);
}

using SharedConnection = DbTest;

TEST_F(SharedConnection, TheCurrentUsersConnectionBecomesTheSharedOneWithTheLaboratorysTimeout) {
    // Cleared first, so the check below shows that the call set it.
    lab::G().gcnnMain.reset();
    // A timeout of 15 beforehand shows that the call sets it to 120.
    conn->setCommandTimeout(15);
    UseCurrentUserConnection();
    EXPECT_EQ(lab::G().gcnnMain, conn);
    EXPECT_EQ(conn->commandTimeout(), 120);
    EXPECT_EQ(lab::db().defaultDatabase(), QStringLiteral("LABORATORY"));

    // A log-on that landed in another database still works in the laboratory's.
    auto elsewhere = std::make_shared<support::ScriptedConnection>();
    elsewhere->database = QStringLiteral("Patient_Data");
    user->connection = elsewhere;
    UseCurrentUserConnection();
    EXPECT_EQ(lab::db().defaultDatabase(), QStringLiteral("LABORATORY"));
    // The user's own connection is made shared again before the failing case, so its check can
    // expect conn.
    user->connection = conn;
    UseCurrentUserConnection();

    // A user whose log-in gave no connection leaves the shared one as it was and says why.
    user->connection.reset();
    // A DatabaseError, not the no-user runtime_error, and the shared connection is left as it was.
    EXPECT_THROW(UseCurrentUserConnection(), platform::DatabaseError);
    EXPECT_EQ(lab::G().gcnnMain, conn);
}

TEST(InitCodeSearch, GivesTheComponentItsValuesInTheExpectedOrder) {
    lab::resetGlobals();
    auto search = std::make_shared<RecordingCodeSearch>();
    auto& g = lab::G();
    g.gobjCodeSearch = search;
    g.gstrMtsServerName = QStringLiteral("LABSERVER");
    g.gstrCompany = QStringLiteral("SAN ISIDRO MEDICAL CENTER");
    InitCodeSearch();
    // Server, class set-up, company and search mode come first; the connection comes last.
    const QStringList expected = {"MTS_Server(LABSERVER)", "Initialize_Classes()",
                                  "CompanyName(SAN ISIDRO MEDICAL CENTER)", "SearchMode(True)", "Connection()"};
    EXPECT_EQ(search->calls, expected);
    lab::resetGlobals();
}

}  // namespace
