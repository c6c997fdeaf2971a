// The refund of paid cash lines with its credit-memo advice: which lines a refund takes, one advice
// number for all of them taken from the counter, all or nothing at every command, and the refund
// form over the advice lines.
#include "lab/corrections/RefundSave.h"
#include "lab/shared/reportout.h"
#include "tests/lab/corrections/refunds_fixture.h"

namespace refundstest {
namespace {

using lab::refund::RequestLine;

// Reads back what a refund left in the laboratory master, the advice table and the counter, so
// each test checks the tables and not only the calls it logged.
class RefundSave : public CreditMemoTest {
protected:
    // The lines of the demo's paid assessment LB690: FBS (1 x 171.00), urinalysis (2 x 228.00) and,
    // with `refundedToo`, its CBC refunded yesterday.
    QVector<RequestLine> paidLines(bool refundedToo = false) {
        QVector<RequestLine> lines;
        // Binding 1 makes the OR true, so cancelled lines come back too; ordering by LabMasterID
        // puts FBS before urinalysis, and printf turns 171 into "171.00".
        platform::Recordset rs = conn->queryNative(
            "SELECT LabMasterID, ItemID, printf('%.2f', Amount), Quantity FROM Laboratory.tbLabMaster "
            "WHERE RefNum = 'LB690' AND (Cancelled = 0 OR ?1) ORDER BY LabMasterID",
            {refundedToo ? 1 : 0});
        for (; !rs.eof(); rs.moveNext()) lines.push_back({rs.text(0), rs.text(1), rs.text(2), rs.text(3)});
        return lines;
    }
    // The next advice number to hand out: a save that took 57 leaves 58 here.
    int advice() { return conn->queryNative("SELECT CMAdvisenum FROM Billing.tbAssessmentNum").value(0).toInt(); }
    QStringList adviceLines() {
        QStringList lines;
        platform::Recordset rs = conn->queryNative(
            "SELECT AdviseNum, ORNumber, PatientName, ItemID, printf('%.2f', Amount), Quantity, printf('%.2f', RefundAmount), UserID "
            "FROM Billing.tbCashCMAdvise WHERE UserID = 'RC01' ORDER BY AdviseID");
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            // Eight columns joined with '|' let one string compare a whole advice row, e.g.
            // "LB57|OR-0045001|...|RC01".
            for (int i = 0; i < 8; ++i) f << rs.text(i);
            lines << f.join('|');
        }
        return lines;
    }
    // The demo starts with one cancelled LB690 line, the CBC, so 1 means nothing was refunded.
    int refunded() {
        return conn->queryNative("SELECT count(*) FROM Laboratory.tbLabMaster WHERE RefNum = 'LB690' AND Cancelled = 1").value(0).toInt();
    }
    // With this padding the first test sees how each value is passed on: the procedure gets the
    // receipt number with its trailing space and the name trimmed, while the advice table holds
    // "OR-0045001".
    const lab::refund::RefundHeader header{QStringLiteral(" OR-0045001 "), QStringLiteral("MORALES, JUAN PEREZ ")};
};

TEST_F(RefundSave, OneAdviceNumberForEveryLineFromTheCommandLog) {
    conn->execNative("UPDATE Billing.tbAssessmentNum SET CMAdvisenum = 57");
    QVector<RequestLine> lines = paidLines();
    ASSERT_EQ(lines.size(), 2);
    // The copy needs its own key and master row, so three distinct lines share one advice number
    // and two of them the same item.
    lines << lines[0];  // a third line under the same number: the FBS once more, on a copy
    lines[2].key = conn->queryNative("SELECT max(LabMasterID) + 1 FROM Laboratory.tbLabMaster").value(0).toString();
    conn->execNative("INSERT INTO Laboratory.tbLabMaster (LabMasterID, HospNum, IDNum, ItemID, Amount, RefNum, RequestDate, ORNumber) "
                     "VALUES (?1, 'W1001', 'TW1001C', '2001', 171, 'LB690', '2026-12-11 08:30:00', 'OR-0045001')",
                     {lines[2].key});
    conn->clearCommandLog();
    EXPECT_EQ(lab::refund::SaveRefund(*conn, "RC01", header, lines), "LB57");
    EXPECT_EQ(advice(), 58);
    const auto calls = support::loggedCalls(conn, "BILLING..spCash_SaveCMAdvise");
    ASSERT_EQ(calls.size(), 3);
    // The prefix, the number built from counter value 57, then receipt, name, item, amount,
    // quantity, refund amount and user, the user keeping a trailing space.
    const QVariantList first = {"LB", "LB57", "OR-0045001 ", "MORALES, JUAN PEREZ", "2001", "171.00", "1", "171.00", "RC01 "};
    EXPECT_EQ(calls[0].params, first);
    EXPECT_EQ(calls[1].params[1].toString(), "LB57");
    EXPECT_EQ(calls[1].params[6].toString(), "2");  // the line's whole quantity
    EXPECT_EQ(calls[2].params[1].toString(), "LB57");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Cancel_ForRefund").size(), 3);
    EXPECT_EQ(adviceLines().size(), 3);
    EXPECT_EQ(adviceLines()[1], "LB57|OR-0045001|MORALES, JUAN PEREZ|3001|228.00|2|228.00|RC01");
    // The CBC refunded before plus the three lines saved now.
    EXPECT_EQ(refunded(), 4);
}

TEST_F(RefundSave, AFailureAtAnyCommandChangesNoTableNorTheCounter) {
    // A stale credit-memo row of the user; its count staying 1 after each failure shows the save's
    // delete is undone as well.
    conn->execNative("INSERT INTO Laboratory.tbLabCreditMemo (UserId, RefNum, ItemID) VALUES ('RC01', 'C1', 'OLD')");
    const QVector<RequestLine> lines = paidLines();
    const int before = advice();
    // begin, delete, two cancellations, the counter's update and read, two advice lines, commit
    const int commands = 9;
    // Fails each of the nine commands in turn, from the begin to the commit, and checks that every
    // table, the counter and the transaction state stay as before.
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        conn->failCommand(n);
        EXPECT_THROW(lab::refund::SaveRefund(*conn, "RC01", header, lines), platform::DatabaseError);
        EXPECT_EQ(advice(), before);
        EXPECT_EQ(refunded(), 1);
        EXPECT_TRUE(adviceLines().isEmpty());
        EXPECT_EQ(conn->queryNative("SELECT count(*) FROM Laboratory.tbLabCreditMemo WHERE UserId = 'RC01'").value(0).toInt(), 1);
        EXPECT_FALSE(conn->inTransaction());
    }
    conn->clearCommandLog();
    // No failed attempt took a number, so this save gets the untouched counter value, and its nine
    // logged commands confirm the loop covered each one.
    EXPECT_EQ(lab::refund::SaveRefund(*conn, "RC01", header, lines), QStringLiteral("LB%1").arg(before));
    EXPECT_EQ(int(conn->commandLog().size()), commands);
}

TEST_F(RefundSave, ALineAlreadyRefundedOrNoCounterRowRefundsNothing) {
    // Passing the CBC again makes the save throw, and the paid FBS and urinalysis passed with it
    // stay uncancelled.
    const QVector<RequestLine> all = paidLines(true);  // as if the list still showed the refunded CBC as paid
    EXPECT_THROW(lab::refund::SaveRefund(*conn, "RC01", header, all), platform::DatabaseError);
    EXPECT_EQ(refunded(), 1);
    EXPECT_TRUE(adviceLines().isEmpty());

    // Without the counter row the save must fail with an error naming tbAssessmentNum and still
    // refund nothing.
    conn->execNative("DELETE FROM Billing.tbAssessmentNum");
    try {
        lab::refund::SaveRefund(*conn, "RC01", header, paidLines());
        FAIL() << "refunded without an advice number";
    } catch (const platform::DatabaseError& e) {
        EXPECT_TRUE(e.description().contains("tbAssessmentNum")) << e.description().toStdString();
    }
    EXPECT_EQ(refunded(), 1);
    EXPECT_TRUE(adviceLines().isEmpty());
}

TEST_F(RefundSave, TheRefundFormShowsTheAdviceLines) {
    const QString number = lab::refund::SaveRefund(*conn, "RC01", header, paidLines());
    const QVariantList params =
        lab::refund::RefundFormParameters("MORALES, JUAN PEREZ", "Maria Santos", "", "RC01", number);
    QVariantList shown;
    QString page;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        shown = parametersOf(*reportOf(v));
        page = reportOf(v)->renderedText(1);
    });
    ASSERT_TRUE(modGlobal::OpenCrystalReport(lab::refund::kRefundFormReport, "LABORATORY", params));
    modGlobal::ShowCrystalReport(false, "Refund Form", false);
    ASSERT_EQ(shown.size(), 7);
    // Positions 4 and 5 are fixed texts that were not among the arguments; the advice number comes
    // last.
    EXPECT_EQ(shown[4].toString(), "CASHIER");
    EXPECT_EQ(shown[5].toString(), "LABORATORY RECEPTION AREA");
    EXPECT_EQ(shown[6].toString(), number);
    EXPECT_TRUE(page.contains(number)) << page.toStdString();
    EXPECT_TRUE(page.contains("FASTING BLOOD SUGAR (FBS)")) << page.toStdString();
    EXPECT_TRUE(page.contains("399.00")) << page.toStdString();  // 171.00 + 228.00
}

}  // namespace
}  // namespace refundstest
