// Assessment numbers: the text, the counter advanced and stored at once, a failure at each of its
// commands that takes nothing, and two workstations taking numbers from one data folder at once.
#include "lab/charging/AssessmentNumber.h"
#include "tests/lab/charging/requests_fixture.h"

#include <QTemporaryDir>

#include <set>
#include <thread>

namespace requeststest {
namespace {

using namespace lab::assessment;

// Each test here reads the counter row's AssessmentNum before and after taking numbers, and the
// fixture's scripted dialogs and globals are set back when the test ends.
class AssessmentNumber : public RequestsTest {
protected:
    // Reads the AssessmentNum column of the counter row's first record; the take tests below
    // compare against this value.
    int stored() { return conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toInt(); }
};

TEST_F(AssessmentNumber, TextIsLBAndTheNumberWithoutSeparators) {
    // The text is "LB" and the plain number, with no padding or thousands separators at any size,
    // e.g. 1234567 gives "LB1234567".
    const QVector<QPair<qint64, QString>> cases = {{1024, "LB1024"}, {1, "LB1"}, {1234567, "LB1234567"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(AssessmentText(n), text);
}

TEST_F(AssessmentNumber, EachTakeAdvancesAndStoresTheCounterAtOnce) {
    const int before = stored();
    // The counter is advanced first and the new value is given: a stored 1023 gives "LB1024" and
    // leaves 1024 stored.
    EXPECT_EQ(TakeAssessmentNumber(), AssessmentText(before + 1));
    EXPECT_EQ(stored(), before + 1);
    EXPECT_EQ(TakeAssessmentNumber(), AssessmentText(before + 2));
    EXPECT_EQ(stored(), before + 2);
    // The take commits its own transaction, so none is left open for the caller.
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(AssessmentNumber, AFailureAtAnyOfItsCommandsTakesNothing) {
    const int before = stored();
    conn->clearCommandLog();
    TakeAssessmentNumber();
    // One clean take is counted first, so the loop below fails each of its commands in turn,
    // however many there are.
    const int commands = int(conn->commandLog().size());
    ASSERT_GE(commands, 4);  // begin, update, read back, commit
    // That counting take advanced the counter; it is put back so each failed take can be compared
    // with `before`.
    conn->execNative("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?1", {before});
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        // Failing command n of the next take must undo everything: the counter stays at `before`
        // and no transaction is left open.
        conn->failCommand(n);
        EXPECT_THROW(TakeAssessmentNumber(), platform::DatabaseError);
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(conn->inTransaction());
    }
    // The counter is sound afterwards: the next take gives the next number.
    EXPECT_EQ(TakeAssessmentNumber(), AssessmentText(before + 1));
}

// With no counter row there is nothing to advance, so the take must throw and name the table
// instead of giving a number.
TEST_F(AssessmentNumber, ACounterWithoutARowSaysWhatToDo) {
    conn->execNative("DELETE FROM Billing.tbAssessmentNum");
    try {
        TakeAssessmentNumber();
        FAIL() << "a number was taken without a counter";
    } catch (const platform::DatabaseError& e) {
        EXPECT_TRUE(e.description().contains("tbAssessmentNum")) << e.description().toStdString();
    }
    EXPECT_FALSE(conn->inTransaction());
}

// The credit-memo advice counter holds the next number to give.
class CreditMemoAdviceNumber : public RequestsTest {
protected:
    QVariant advice() { return conn->queryNative("SELECT CMAdvisenum FROM Billing.tbAssessmentNum").value(0); }
};

// Unlike the assessment counter, this one gives its current value and then stores the next: 57
// gives "LB57" and leaves 58, and AssessmentNum is not touched.
TEST_F(CreditMemoAdviceNumber, TheCounterGivesItsValueAndLeavesTheNext) {
    conn->execNative("UPDATE Billing.tbAssessmentNum SET CMAdvisenum = 57");
    const int assessments = conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toInt();
    EXPECT_EQ(TakeCreditMemoAdviceNumber(*conn), "LB57");
    EXPECT_EQ(advice().toInt(), 58);
    EXPECT_EQ(TakeCreditMemoAdviceNumber(*conn), "LB58");
    EXPECT_EQ(conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0).toInt(), assessments);
    EXPECT_FALSE(conn->inTransaction());
}

// A null counter is read as 0: the first take gives "LB0" and stores 1, the second gives "LB1" and
// leaves 2.
TEST_F(CreditMemoAdviceNumber, ANullCounterGivesLB0OnceThenCounts) {
    // A server's counter may hold a null; the stand-in's column does not allow one, so this test
    // gives it a column that does.
    conn->execNative("DROP TABLE Billing.tbAssessmentNum");
    // Both columns are declared plain int here so that the NULL below can be inserted.
    conn->execNative("CREATE TABLE Billing.tbAssessmentNum (AssessmentNum int, CMAdvisenum int)");
    conn->execNative("INSERT INTO Billing.tbAssessmentNum VALUES (700, NULL)");
    EXPECT_EQ(TakeCreditMemoAdviceNumber(*conn), "LB0");
    EXPECT_EQ(TakeCreditMemoAdviceNumber(*conn), "LB1");
    EXPECT_EQ(advice().toInt(), 2);
}

TEST_F(CreditMemoAdviceNumber, NoCounterRowGivesNoNumber) {
    conn->execNative("DELETE FROM Billing.tbAssessmentNum");
    EXPECT_THROW(TakeCreditMemoAdviceNumber(*conn), platform::DatabaseError);
    EXPECT_FALSE(conn->inTransaction());
}

TEST_F(CreditMemoAdviceNumber, AFailureAtAnyOfItsCommandsTakesNothing) {
    const int before = advice().toInt();
    // Four commands are failed in turn, and after each failure the stored advice number must be
    // unchanged.
    for (int n = 1; n <= 4; ++n) {  // begin, update, read back, commit
        SCOPED_TRACE(n);
        conn->failCommand(n);
        EXPECT_THROW(TakeCreditMemoAdviceNumber(*conn), platform::DatabaseError);
        EXPECT_EQ(advice().toInt(), before);
        EXPECT_FALSE(conn->inTransaction());
    }
}

// Two threads, each with its own connection to one folder's file, take numbers at once; the
// counter starts at 57.
TEST(CreditMemoAdviceWorkstations, TwoConnectionsAtOnceNeverShareANumber) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        auto first = localdb::LocalConnection::open({folder.path()});
        first->execNative("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (900, 57)");
    }
    constexpr int perStation = 25;
    std::vector<QString> taken[2];
    std::string failure[2];
    // A station records what it threw instead of ending the test, so both threads are always
    // joined.
    auto station = [&](int i) {
        try {
            auto c = localdb::LocalConnection::open({folder.path()});
            for (int n = 0; n < perStation; ++n) taken[i].push_back(TakeCreditMemoAdviceNumber(*c));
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
    // With 25 takes a station and the counter giving its value first, the 50 numbers must be
    // exactly LB57 to LB106, so none is repeated or skipped.
    for (int n = 0; n < 2 * perStation; ++n) expected.insert(AssessmentText(57 + n));
    EXPECT_EQ(all, expected);
}

TEST(AssessmentWorkstations, TwoConnectionsOnOneDataFolderNeverShareANumber) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        auto first = localdb::LocalConnection::open({folder.path()});
        first->execNative("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (900, 0)");
    }
    constexpr int perStation = 25;
    std::vector<QString> taken[2];
    std::string failure[2];
    auto station = [&](int i) {
        try {
            auto c = localdb::LocalConnection::open({folder.path()});
            for (int n = 0; n < perStation; ++n) taken[i].push_back(TakeAssessmentNumber(*c));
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
    // The assessment counter advances before giving, so from 900 the 50 takes must be exactly
    // LB901 to LB950.
    for (int n = 1; n <= 2 * perStation; ++n) expected.insert(AssessmentText(900 + n));
    EXPECT_EQ(all, expected);  // every number distinct, none lost
}

}  // namespace
}  // namespace requeststest
