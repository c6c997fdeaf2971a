// The second cancellation window, whose approvals read "Cancel Late Charges": a reason on every
// road, the billing-date rule for every patient, one transaction, and its own print-out.
#include "lab/corrections/frmCancellation.h"
#include "tests/lab/corrections/corrections_fixture.h"
#include "tests/support/menu_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace correctionstest {
namespace {

using namespace lab::corrections;

// Fixture for the late-charge cancellation window, driven through its charge slip panel; each test
// calls prepare to show the window, load a slip, tag rows by item code and type the reason, then
// presses the button or Enter and checks messages, approvals, tables and audit lines.
class LateChargeTest : public CorrectionsTest {
protected:
    frmResultsReports& w() { return frmResultsReports::instance(); }
    ChargeSlipPanel& p() { return *w().panel; }
    // The window is shown as a menu window before the slip is entered; an empty code list leaves
    // every row untagged.
    void prepare(const QString& slip, const QStringList& codes, const QString& reason) {
        support::showAsMenuWindow(w());
        enterSlip(p(), slip);
        for (const QString& c : codes) p().ToggleRow(rowOfCode(p(), c));
        w().txtReason->setText(reason);
    }
    // The item's LabMasterID, which the tests expect as the cancel procedure's first parameter and
    // after the slash in the audit line.
    QString key(const QString& slip, const QString& code) {
        return scalar("SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE RefNum = ?1 AND ItemID = ?2", {slip, code});
    }
    // The window is touched only when it exists: its button is disabled and it is hidden before
    // the base fixture tears down.
    void TearDown() override {
        if (lab::windowExists<frmResultsReports>()) {
            w().cmdCancel->setEnabled(false);
            w().hide();
        }
        CorrectionsTest::TearDown();
    }
};

TEST_F(LateChargeTest, TheTagsAloneEnableTheButtonAndAReasonIsWantedOnEveryRoad) {
    prepare("C5907L", {"2001"}, "");
    EXPECT_EQ(w().windowTitle(), "Laboratory Requests Cancellation");
    EXPECT_TRUE(w().cmdCancel->isEnabled());
    // One amount in the panel's sixth column after tagging the 2001 row of C5907L.
    EXPECT_EQ(column(p(), 5), QStringList{"198.00"});
    // The closed account asks for the reason too, before any approval.
    for (const char* reason : {"", " ", "  "}) {
        w().txtReason->setText(QString::fromLatin1(reason));
        w().cmdCancel_Click();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Input a valid reason before cancellation");
    }
    // The three refusals ask for no approval.
    EXPECT_TRUE(rights->asked.isEmpty());
    w().txtReason->setText("LATE ENTRY");
    w().cmdCancel_Click();
    // C5907L is on a closed bill, so even with a reason the press stops at "Closed Bill" and its
    // requests stay uncancelled.
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Closed Bill");
    EXPECT_EQ(scalar("SELECT Cancelled FROM Laboratory.tbLabMaster WHERE RefNum = 'C5907L'"), "0");
}

TEST_F(LateChargeTest, AnApprovedLateChargeIsTakenBackWithItsAuditLine) {
    prepare("C5905L", {"1001"}, "LATE ENTRY");
    const QString k = key("C5905L", "1001");
    // Yes is queued for the confirmation question.
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdCancel_Click();
    EXPECT_EQ(rights->asked, QStringList{"3/11/Cancel Late Charges"});
    EXPECT_TRUE(platform.dialogs().shown("Are you sure you want to cancel the request?"));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request/s successfully revoked.");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Requests cancelled");
    // The billing date is checked once per press, and the cancel procedure gets the key, the user
    // MT01 and the reason.
    EXPECT_EQ(support::loggedCalls(conn, "Lab_CheckBillingDate").size(), 1);
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Cancel_Requests_reason")[0].params, (QVariantList{k, "MT01", "LATE ENTRY"}));
    EXPECT_EQ(auditLines().last(), "CANCEL REQUESTS C5905L/" + k);
    EXPECT_EQ(column(p(), 6).first(), "Cancelled");
    // A successful cancel hides the reason box, which is why the next press shows it again by
    // hand.
    EXPECT_FALSE(w().txtReason->isVisible());

    // "No" to the question takes nothing back.
    prepare("C5905L", {"3001"}, "LATE ENTRY");
    w().txtReason->show();
    platform.dialogs().answer(platform::MsgResult::No);
    w().cmdCancel_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "User cancelled the transaction!");
    EXPECT_EQ(scalar("SELECT Cancelled FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' AND ItemID = '3001'"), "0");
}

// Enter in the reason box is the button's press: the reason, the closed account's refusal, the
// approval and the question all come first.
TEST_F(LateChargeTest, EnterInTheReasonBoxRunsTheWholePress) {
    // Focuses the reason box and sends it a Return key press, the same way a user would.
    auto enter = [this] {
        w().txtReason->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w().txtReason, &key);
    };
    prepare("C5907L", {"2001"}, "LATE ENTRY");
    enter();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Closed Bill");
    EXPECT_TRUE(rights->asked.isEmpty());
    EXPECT_EQ(scalar("SELECT Cancelled FROM Laboratory.tbLabMaster WHERE RefNum = 'C5907L'"), "0");

    // The empty reason is refused first; the same Enter with a reason then goes through approval,
    // question and cancel.
    prepare("C5905L", {"1001"}, "");
    enter();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Input a valid reason before cancellation");
    w().txtReason->setText("LATE ENTRY");
    platform.dialogs().answer(platform::MsgResult::Yes);
    enter();
    EXPECT_EQ(rights->asked, QStringList{"3/11/Cancel Late Charges"});
    EXPECT_TRUE(platform.dialogs().shown("Are you sure you want to cancel the request?"));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request/s successfully revoked.");
    EXPECT_EQ(scalar("SELECT Cancelled FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' AND ItemID = '1001'"), "1");
}

// All or nothing: a failure at any command, the audit line's included, leaves every table as it was
// and says that nothing was cancelled, and why (the audit line named when it failed), not the bare
// "Error: " of the database.
TEST_F(LateChargeTest, AFailureAtAnyCommandTakesNothingBack) {
    // A clean cancel of two lines is run first only to learn where its transaction's commands fall
    // in the log.
    prepare("C5905L", {"1001", "3001"}, "LATE ENTRY");
    conn->clearCommandLog();
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().cmdCancel_Click();
    // first is the 1-based position of the first Begin, last that of the last Commit, matching the
    // numbering failCommand takes.
    int first = -1, last = -1;
    const auto log = conn->commandLog();
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].kind == localdb::CommandLogEntry::Kind::Begin && first < 0) first = i + 1;
        if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) last = i + 1;
    }
    // Eight commands span first to last: begin, the re-read, two per line for two lines, the audit
    // line and commit, so last - first is 7.
    ASSERT_EQ(last - first, 7);  // begin, the lines read again, two commands per line, the audit line, commit
    // Index last - 2 is the command at position last - 1, the audit line just before the commit.
    ASSERT_TRUE(log[last - 2].text.contains("spBuild_LogUserUpdate"));
    // Each failure runs on a fresh fixture; the closing SetUp leaves the fixture set up for the
    // framework's own TearDown.
    TearDown();
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        platform.dialogs().clearMessages();
        prepare("C5905L", {"1001", "3001"}, "LATE ENTRY");
        const QStringList before = snapshot();
        const int audited = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
        conn->clearCommandLog();
        // The failure text is that of a lock timeout, which the window is expected to turn into
        // its busy-workstation advice.
        conn->failCommand(n, QStringLiteral("Lock request time out"));
        platform.dialogs().answer(platform::MsgResult::Yes);
        w().cmdCancel_Click();
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(conn->inTransaction());
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith("Nothing was cancelled: every tagged request stays as it was.")) << said.toStdString();
        EXPECT_TRUE(said.contains("The database is busy with another workstation's save. Wait a moment")) << said.toStdString();
        // The audit trail is named only when the failing command is the audit line itself,
        // position last - 1.
        EXPECT_EQ(said.contains("audit trail could not be written"), n == last - 1) << said.toStdString();
        EXPECT_FALSE(platform.dialogs().shown("Error: "));
        EXPECT_FALSE(platform.dialogs().shown("Request/s successfully revoked."));
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audited);
        TearDown();
    }
    SetUp();
}

// The print-out: the in-patient's formatted slip, or the other one, with its three values; rendered.
TEST_F(LateChargeTest, ThePrintOutOfAnInPatientsSlip) {
    QVector<QVariantList> shown;
    QStringList files, details;
    // Every viewer opened records its parameters, its file name and the detail rows of every page
    // joined by '|'.
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        auto report = reportOf(v);
        shown << parametersOf(*report);
        files << report->fileName();
        for (int pg = 1; pg <= report->pageCount(); ++pg)
            for (const auto& row : report->renderedPage(pg).rows)
                if (row.kind == platform::RenderedRow::Kind::Detail) details << row.cells.join('|');
    });
    // Nothing tagged and no reason: printing needs neither.
    prepare("C5905L", {}, "");
    w().cmdPrint_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(files[0].contains("ChargeSlip_Formatted", Qt::CaseInsensitive)) << files[0].toStdString();
    // The three parameters: the title with the slip number appended, the admission number and the
    // slip number.
    EXPECT_EQ(shown[0], (QVariantList{"LABORATORY CHARGE SLIPC5905L", "2612015", "C5905L"}));
    EXPECT_EQ(details.size(), 3);  // the line taken back is not on it
    EXPECT_TRUE(details[0].startsWith("1001|")) << details.join('\n').toStdString();
    // Printing the slip writes no PRINT CHARGESLIP audit line.
    EXPECT_TRUE(auditLines().filter("PRINT CHARGESLIP").isEmpty());
}

}  // namespace
}  // namespace correctionstest
