// The wrong result deletion on the demo hospital: the look-up, the deletion with its remarks,
// audit, reagent reversal and credit-memo counter as one transaction, the checks before it runs,
// and the finished-results report.
#include "lab/corrections/frmRequestNumEntry.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/guardedwindows.h"
#include "tests/lab/corrections/results_fixture.h"
#include "tests/support/menu_window.h"

#include <QLineEdit>

namespace correctionstest {
namespace {

using lab::frmRequestNumEntry;
using platform::MsgResult;
using localdb::CommandLogEntry;

class ResultDeletionTest : public ResultCorrectionsTest {
protected:
    void SetUp() override {
        ResultCorrectionsTest::SetUp();
        // The window as the main window opens it: behind its rights prompt, for the user signed in.
        lab::GrantWindow(&w(), {QStringLiteral("00"), QStringLiteral("5"), QStringLiteral("Administrator Rights Only"),
                                QStringLiteral("MT01"), QStringLiteral("MT01")});
    }
    frmRequestNumEntry& w() { return frmRequestNumEntry::instance(); }
    QString requestOf(const char* slip, const char* exam) {
        return scalar("SELECT lb.RequestNum FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                      "ON lm.LabMasterID = lb.LabMasterID WHERE lm.RefNum = ?1 AND lm.ItemID = ?2",
                      {slip, exam})
            .toString();
    }
    void lookUp(const QString& number) {
        w().txtRequestNum->setText(number);
        w().txtRequestNum_Enter();
    }
    int counter() { return scalar("SELECT CreditMemo FROM Inventory.tbInvChargeSlip").toInt(); }
    // Everything a deletion touches, as one text: the request's result, the remarks, audits, stock
    // cards, the counter and the user-action audit lines.
    QString state(const QString& request) {
        return conn->queryNative(
                       "SELECT coalesce((SELECT lb.Result || '/' || lm.ResultStatus FROM Laboratory.tbLabLogBook lb "
                       "JOIN Laboratory.tbLabMaster lm ON lm.LabMasterID = lb.LabMasterID WHERE lb.RequestNum = ?1), '-') "
                       "|| ' ' || (SELECT count(*) FROM Laboratory.tbLabDeletedResult) "
                       "|| ' ' || (SELECT count(*) FROM Laboratory.tbLabAuditTrail) "
                       "|| ' ' || (SELECT count(*) FROM Inventory.tbInvStockCard) "
                       "|| ' ' || (SELECT CreditMemo FROM Inventory.tbInvChargeSlip) "
                       "|| ' ' || (SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate)",
                       {request})
            .text(0);
    }
};

// Enter looks the trimmed number up and fills the boxes; an unknown number changes nothing.
TEST_F(ResultDeletionTest, TheLookUpFillsTheBoxesAndAnUnknownNumberChangesNothing) {
    const QString request = requestOf("C7202L", "2001");
    ASSERT_FALSE(request.isEmpty());
    lookUp("  " + request + " ");
    EXPECT_EQ(w().txtRefnum->text(), "C7202L");
    EXPECT_EQ(w().txtExam->text(), "FASTING BLOOD SUGAR (FBS)");
    EXPECT_FALSE(w().txtPatientname->text().isEmpty());
    EXPECT_EQ(w().txtTransdate->text().size(), 10);
    EXPECT_EQ(w().txtRemarks->text(), "Delete Wrong Result");
    EXPECT_EQ(support::loggedCalls(conn, "LABORATORY..Lab_getRequest").last().params, QVariantList{request});
    lookUp("9999-99999");
    EXPECT_EQ(w().txtRefnum->text(), "C7202L");
    EXPECT_EQ(w().lookedUpNumber(), request);
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

// The deletion takes the result away, keeps the edited remarks, writes the request's audit and the
// user's audit line, and returns every reagent of the slip on one new credit memo; a request
// without reagents takes no number. Two deletions with reagents take consecutive numbers.
TEST_F(ResultDeletionTest, TheDeletionReturnsEveryReagentOnTheNextCreditMemo) {
    // A second slip with a booked reagent.
    conn->execNative("INSERT INTO Laboratory.tbLabReagentUsage (RefNum, IDNum, HospNum, ItemID, Quantity, Amount, LocationID) "
                     "VALUES ('C7203L', '2612009', '0010003', '50102', 1, 60, 'LAB')");
    const int before = counter();
    struct Case {
        const char* slip;
        const char* exam;
        int stockCards;
        const char* creditMemo;  // "" for none
    } cases[] = {{"C7202L", "2001", 2, "CR119"}, {"C7205L", "3001", 0, ""}, {"C7203L", "2002", 1, "CR120"}};
    ASSERT_EQ(before, 118);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        const QString request = requestOf(c.slip, c.exam);
        lookUp(request);
        w().txtRemarks->setText("Result typed on the wrong patient");
        conn->clearCommandLog();
        platform.dialogs().answer(MsgResult::Yes);
        ASSERT_TRUE(w().cmdDelete_Click());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request already updated. You can now enter new result.");
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Update Successful");
        EXPECT_EQ(scalar("SELECT coalesce(lb.Result, '') || '/' || coalesce(lm.ResultStatus, '') FROM Laboratory.tbLabLogBook lb "
                         "JOIN Laboratory.tbLabMaster lm ON lm.LabMasterID = lb.LabMasterID WHERE lb.RequestNum = ?1",
                         {request})
                      .toString(),
                  "/");
        EXPECT_EQ(scalar("SELECT Remarks || '|' || UserID || '|' || RefNum FROM Laboratory.tbLabDeletedResult "
                         "WHERE RequestNum = ?1",
                         {request})
                      .toString(),
                  "Result typed on the wrong patient|MT01|" + QString::fromLatin1(c.slip));
        EXPECT_EQ(scalar("SELECT Action || '|' || UserID FROM Laboratory.tbLabAuditTrail WHERE RequestNum = ?1", {request})
                      .toString(),
                  "DeleteWrongResult|MT01");
        EXPECT_EQ(auditLines().last(), "DELETED RESULT " + QString::fromLatin1(c.slip) + "-" + request);
        const auto cards = support::loggedCalls(conn, "Inventory.dbo.Drug_AddStockCard");
        ASSERT_EQ(cards.size(), c.stockCards);
        for (const CommandLogEntry& card : cards) {
            ASSERT_EQ(card.params.size(), 33);
            EXPECT_EQ(card.params[0], "PC");
            EXPECT_EQ(card.params[5], "LX");
            EXPECT_EQ(card.params[6], QString::fromLatin1(c.slip));
            EXPECT_EQ(card.params[10], "MT01");
            EXPECT_EQ(card.params[13], "C");
            EXPECT_EQ(card.params[17], "OPD");
            EXPECT_EQ(card.params[23], QString::fromLatin1(c.creditMemo));
            EXPECT_EQ(card.params[28].toInt(), 1);
        }
        EXPECT_FALSE(w().isVisible());
    }
    EXPECT_EQ(counter(), 120);
    EXPECT_EQ(scalar("SELECT group_concat(ItemID || ':' || Quantity || ':' || CreditMemo, ' ') FROM "
                     "(SELECT * FROM Inventory.tbInvStockCard ORDER BY StockCardID)")
                  .toString(),
              "50101:1:CR119 50205:2:CR119 50102:1:CR120");
}

// A failure at any command of the deletion leaves the result, the remarks, audits, stock cards and
// the counter as they were, says so, and keeps the window for another try.
TEST_F(ResultDeletionTest, AFailureAtAnyCommandLeavesEverythingAsItWas) {
    const QString request = requestOf("C7202L", "2001");
    lookUp(request);
    const QString clean = state(request);
    conn->clearCommandLog();
    platform.dialogs().answer(MsgResult::Yes);
    ASSERT_TRUE(w().cmdDelete_Click());
    int commands = 0, auditAt = 0;
    for (int i = 0; i < conn->commandLog().size(); ++i) {
        if (conn->commandLog()[i].kind == CommandLogEntry::Kind::Commit) commands = i + 1;
        if (conn->commandLog()[i].text.contains("spBuild_LogUserUpdate")) auditAt = i + 1;
    }
    ASSERT_GT(commands, 8);
    ASSERT_GT(auditAt, 0);
    TearDown();

    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        lookUp(request);
        ASSERT_EQ(state(request), clean);
        support::showAsMenuWindow(w());
        conn->clearCommandLog();
        conn->failCommand(n);
        platform.dialogs().answer(MsgResult::Yes);
        EXPECT_FALSE(w().cmdDelete_Click());
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(state(request), clean) << conn->commandLog().value(n - 1).text.toStdString();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("The result of request " + request + " was not deleted"))
            << platform.dialogs().lastMessage().prompt.toStdString();
        // A deletion undone by its audit line says so.
        EXPECT_EQ(platform.dialogs().lastMessage().prompt.endsWith(
                      "Nothing of the deletion was saved. Its line in the audit trail could not be written, and nothing "
                      "is saved without its line."),
                  n == auditAt)
            << platform.dialogs().lastMessage().prompt.toStdString();
        EXPECT_TRUE(w().isVisible());
        w().hide();
        TearDown();
    }
    SetUp();
}

// Nothing is sent unless the number in the box is the one looked up, the user says Yes, and the
// user who passed the window's rights prompt is still the one signed in.
TEST_F(ResultDeletionTest, TheDeletionRunsOnlyForTheNumberLookedUpTheAnswerYesAndTheGrantedUser) {
    const QString request = requestOf("C7202L", "2001");
    const QString clean = state(request);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* said;
    } cases[] = {
        {"never looked up", [&] { w().txtRequestNum->setText(request); }, "Press Enter in the request number box"},
        {"typed over", [&] { lookUp(request); w().txtRequestNum->setText(requestOf("C7205L", "3001")); },
         "Press Enter in the request number box"},
        {"unknown number typed after", [&] { lookUp(request); lookUp("9999-99999"); }, "Press Enter in the request number box"},
        {"answered No", [&] { lookUp(request); platform.dialogs().answer(MsgResult::No); }, "Are you sure you want to update"},
        {"another user signed in", [&] {
             lookUp(request);
             platform.dialogs().answer(MsgResult::Yes);
             lettered->employeeCode = QStringLiteral("RC01");
         },
         "Nothing was saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.arrange();
        conn->clearCommandLog();
        EXPECT_FALSE(w().cmdDelete_Click());
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(QString::fromLatin1(c.said)))
            << platform.dialogs().lastMessage().prompt.toStdString();
        for (const CommandLogEntry& e : conn->commandLog()) EXPECT_NE(e.kind, CommandLogEntry::Kind::Begin) << e.text.toStdString();
        EXPECT_EQ(state(request), clean);
        TearDown();
    }
    SetUp();
}

// "View Reports": the date dialog titled for deleted results; its Cancel opens nothing, its OK
// shows the finished results of the range, deleted results with their remarks among them.
TEST_F(ResultDeletionTest, TheReportShowsTheRangeAndCancelOpensNothing) {
    const QString request = requestOf("C7202L", "2001");
    lookUp(request);
    w().txtRemarks->setText("Wrong patient");
    platform.dialogs().answer(MsgResult::Yes);
    ASSERT_TRUE(w().cmdDelete_Click());

    QString title;
    bool ok = false;
    platform.dialogs().onModal("lab::frmDateEntry", [&](QWidget*) {
        lab::frmDateEntry& d = lab::frmDateEntry::instance();
        title = d.lblTitle->text();
        d.cmdDate_Click(ok ? 0 : 1);
    });
    QVariantList params;
    QString caption, text;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        params = parametersOf(*reportOf(v));
        caption = v->windowTitle();
        text = reportOf(v)->renderedText(1);
    });
    w().cmdViewReports_Click();
    EXPECT_EQ(title, "Remarks for Deleted Results");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), 0);

    ok = true;
    w().cmdViewReports_Click();
    ASSERT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), 1);
    auto& g = lab::G();
    EXPECT_EQ(params, (QVariantList{g.gstrStartDate, g.gstrEndDate, "SAN ISIDRO MEDICAL CENTER", "415 Rizal Avenue, Santa Lucia City"}));
    EXPECT_EQ(caption, "List of Finished Results");
    for (const QString& s : {QStringLiteral("DELETED RESULTS"), QStringLiteral("Wrong patient"), request,
                             QStringLiteral("REQUESTS WITH RESULTS")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

}  // namespace
}  // namespace correctionstest
