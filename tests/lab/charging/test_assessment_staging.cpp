// The staged charge slip: a user's lines replaced in order and bound as given, other users' lines
// untouched, and a failure at every command position that leaves the user's earlier slip whole.
#include "lab/charging/StagedChargeSlip.h"
#include "tests/lab/charging/requests_fixture.h"

namespace requeststest {
namespace {

using namespace lab::staging;
using platform::Money;

class StagedSlip : public RequestsTest {
protected:
    // The user's staged lines as "item|description|qty|amount|remarks", in staging order.
    QStringList lines(const QString& user) {
        QStringList out;
        for (platform::Recordset rs = conn->queryNative(
                 "SELECT ItemID, Description, Quantity, printf('%.2f', Amount), Remarks FROM Laboratory.tbLabChargeSlip "
                 "WHERE UserId = ?1 ORDER BY LineID",
                 {user});
             !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(u'|');
        return out;
    }
    static Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
};

TEST_F(StagedSlip, LinesReplaceTheUsersEarlierSlipInOrder) {
    const QStringList admin = lines("ADMIN");  // the demo hospital's staged slip
    ASSERT_FALSE(admin.isEmpty());
    struct Case {
        QVector<StagedLine> staged;
        QStringList stored;
    } cases[] = {
        {{{"2001", "FASTING BLOOD SUGAR (FBS)", qint64(1), m("171"), ""},
          {"6001", "HISTOPATHOLOGY", qint64(2), m("87.5"), ""},
          {"8102J", "SALAZAR,RENATO", qint64(1), m("500"), kProfessionalFee}},
         {"2001|FASTING BLOOD SUGAR (FBS)|1|171.00|", "6001|HISTOPATHOLOGY|2|87.50|",
          "8102J|SALAZAR,RENATO|1|500.00|Professional Fee"}},
        // a description with an apostrophe reaches the table as typed
        {{{"3001", "O'NEIL URINE", qint64(1), m("0"), ""}}, {"3001|O'NEIL URINE|1|0.00|"}},
        // an empty slip leaves the user with no lines
        {{}, {}},
    };
    for (const Case& c : cases) {
        StageChargeSlip("RC01", c.staged);
        EXPECT_EQ(lines("RC01"), c.stored);
        EXPECT_EQ(lines("ADMIN"), admin);  // another user's slip stays
        EXPECT_FALSE(conn->inTransaction());
    }
}

TEST_F(StagedSlip, AFailureAtEveryCommandKeepsTheEarlierSlipWhole) {
    const QVector<StagedLine> first = {{"1001", "CBC", qint64(1), m("350"), ""}};
    const QVector<StagedLine> second = {{"2001", "FBS", qint64(1), m("171"), ""},
                                        {"6001", "HISTO", qint64(1), m("1800"), ""},
                                        {"8102J", "SALAZAR,RENATO", qint64(1), m("500"), kProfessionalFee}};
    StageChargeSlip("RC01", first);
    const QStringList before = lines("RC01");
    conn->clearCommandLog();
    StageChargeSlip("RC01", second);
    const int commands = int(conn->commandLog().size());
    ASSERT_EQ(commands, 6);  // begin, delete, three lines, commit
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        StageChargeSlip("RC01", first);
        conn->failCommand(n);
        EXPECT_THROW(StageChargeSlip("RC01", second), platform::DatabaseError);
        EXPECT_EQ(lines("RC01"), before);
        EXPECT_FALSE(conn->inTransaction());
    }
}

TEST_F(StagedSlip, InsideTheCallersTransactionItIsUndoneWithIt) {
    const QStringList before = lines("ADMIN");
    conn->beginTrans();
    StageChargeSlip("ADMIN", {{"1001", "CBC", qint64(1), m("350"), ""}});
    EXPECT_TRUE(conn->inTransaction());  // the caller's transaction stays the caller's
    conn->rollbackTrans();
    EXPECT_EQ(lines("ADMIN"), before);
}

TEST_F(StagedSlip, ReaderLinesAndTheReportsParameters) {
    EXPECT_EQ(ReaderItemCode(" 8102 "), "8102J");
    EXPECT_EQ(ReaderDescription("8102"), "SALAZAR,RENATO");
    EXPECT_EQ(ReaderDescription(" D999 "), "D999");  // not on file: the code, never a lost line

    StagedSlipParameters p;
    p.patientName = "FLORES, ANNA MARIE CRUZ";
    p.documentNumber = "LB704";
    p.forwarding = "OP-SERVICE";
    const QVariantList list = p.positional();
    ASSERT_EQ(list.size(), 21);
    EXPECT_EQ(list[0], "FLORES, ANNA MARIE CRUZ");
    EXPECT_EQ(list[3], "LB704");
    EXPECT_EQ(list[12], "Original Copy");
    EXPECT_EQ(list[20], "OP-SERVICE");
}

}  // namespace
}  // namespace requeststest
