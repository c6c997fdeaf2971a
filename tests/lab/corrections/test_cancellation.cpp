// Taking back tagged lines of a charge slip: the approvals and refusals, the one transaction with
// a failure at each of its commands, the audit line naming the lines, and the reprints.
#include "backends/components/passwords.h"
#include "lab/corrections/frmCancellation.h"
#include "tests/lab/corrections/corrections_fixture.h"
#include "tests/support/cheap_hashing.h"
#include "tests/support/menu_window.h"

#include <QPushButton>
#include <QRegularExpression>

namespace correctionstest {
namespace {

using namespace lab::corrections;

class CancellationTest : public CorrectionsTest {
protected:
    frmCancellation& w() { return frmCancellation::instance(); }
    ChargeSlipPanel& p() { return *w().panel; }
    // Loads the slip, tags the lines of these exam codes and types the reason.
    void prepare(const QString& slip, const QStringList& codes, const QString& reason = QStringLiteral("WRONG EXAM")) {
        support::showAsMenuWindow(w());
        enterSlip(p(), slip);
        for (const QString& c : codes) p().ToggleRow(rowOfCode(p(), c));
        w().txtReason->setText(reason);
    }
    QString key(const QString& slip, const QString& code) {
        return scalar("SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE RefNum = ?1 AND ItemID = ?2", {slip, code});
    }
    void TearDown() override {
        if (lab::windowExists<frmCancellation>()) {
            w().cmdCancel->setEnabled(false);
            w().hide();
        }
        CorrectionsTest::TearDown();
    }
};

// Two pending lines taken back: their master rows, their bill lines and their reasons, one audit
// line naming both, the message, and the reload showing them cancelled.
TEST_F(CancellationTest, TaggedLinesAreTakenBackWithTheirBillLinesAndReasons) {
    prepare("C5905L", {"1001", "3001"});
    ASSERT_TRUE(w().cmdCancel->isEnabled());
    const QString k1 = key("C5905L", "1001"), k2 = key("C5905L", "3001");
    w().cmdCancel->click();
    EXPECT_EQ(rights->asked, QStringList{"3/11/Request Cancellation"});
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request(s) successfully revoked.");
    EXPECT_EQ(scalar("SELECT group_concat(ItemID || ':' || Cancelled || ':' || coalesce(CancelledBy, ''), ',') FROM "
                     "(SELECT * FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' ORDER BY LabMasterID)"),
              "1001:1:MT01,3001:1:MT01,2001:0:,2010:1:MT01");
    EXPECT_EQ(scalar("SELECT group_concat(ItemID || ':' || Cancelled, ',') FROM "
                     "(SELECT * FROM Billing.tbBillDailyBill WHERE RefNum = 'C5905L' ORDER BY BillID)"),
              "1001:1,3001:1,2001:0,2010:1");
    EXPECT_EQ(scalar("SELECT group_concat(RequestNum || ':' || Reason || ':' || CashFlag, ',') FROM "
                     "(SELECT * FROM Laboratory.tbLabCancelReason WHERE EmployeeID = 'MT01' AND Reason = 'WRONG EXAM' ORDER BY CancelReasonID)"),
              k1 + ":WRONG EXAM:," + k2 + ":WRONG EXAM:");
    const auto calls = support::loggedCalls(conn, "Lab_Cancel_Requests");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].params, (QVariantList{"N", k1, "C5905L", "MT01", "M"}));
    EXPECT_EQ(auditLines().last(), "CANCEL REQUESTS C5905L-" + k1 + "," + k2);
    EXPECT_EQ(column(p(), 6), (QStringList{"Cancelled", "Cancelled", "With Result", "Cancelled"}));
    EXPECT_FALSE(w().cmdCancel->isEnabled());
    EXPECT_EQ(w().txtReason->text(), "");
}

// A cash patient's slip sends the cash forms; the billing-date rule is not asked for it.
TEST_F(CancellationTest, ACashSlipSendsTheCashForms) {
    prepare("LB704", {"2001"});
    EXPECT_EQ(p().lblPatientType->text(), "Cash Patient");
    EXPECT_EQ(column(p(), 6), (QStringList{"Unpaid", "Unpaid", "PF"}));
    w().cmdCancel_Click();
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_CheckBillingDate").isEmpty());
    const auto reasons = support::loggedCalls(conn, "Lab_Cancel_Requests_reason");
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_EQ(reasons[0].params.value(3), "C");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Cancel_Requests")[0].params.value(0), "Y");
    EXPECT_EQ(scalar("SELECT group_concat(ItemID || ':' || Cancelled, ',') FROM (SELECT * FROM Billing.tbCashAssessment "
                     "WHERE RefNum = 'LB704' ORDER BY AssessmentID)"),
              "2001:1,6001:0,8102:0");
    EXPECT_EQ(column(p(), 6), (QStringList{"Cancelled", "Unpaid", "PF"}));
}

// The window's own approval with the stand-in's real rights prompt over the demo users' rows, each
// user with the password he chose: the receptionist's is refused (as a wrong password is) and
// nothing is taken back; the technologist's passes and the line goes, cancelled by the signed-in user.
TEST_F(CancellationTest, TheTechnologistApprovesWithHisOwnPasswordTheReceptionistDoesNot) {
    support::useCheapPasswordHashes();
    const QString first = QStringLiteral("Chosen-at-start1");
    ASSERT_EQ(components::setPasswordForAll(*conn, first, QStringLiteral("ADMIN")), 4);
    for (const QString& user : {QStringLiteral("MT01"), QStringLiteral("RC01")})
        ASSERT_EQ(components::changeOwnPassword(*conn, user, first, user + QStringLiteral("-own-pass")), QString());
    lab::G().gobjRights = std::shared_ptr<platform::RightsPrompt>(lab::G().components->createRightsPrompt());
    const auto answerAs = [&](const QString& user) {
        platform.dialogs().onModal(QStringLiteral("components::frmRightsPrompt"), [user](QWidget* prompt) {
            EXPECT_EQ(prompt->windowTitle(), "Request Cancellation");
            prompt->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
            prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(user + QStringLiteral("-own-pass"));
            prompt->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
    };
    prepare("C5905L", {"1001"});
    const QStringList before = snapshot();
    answerAs(QStringLiteral("RC01"));
    w().cmdCancel->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, components::kRightsPromptRefusal);
    EXPECT_EQ(snapshot(), before);
    answerAs(QStringLiteral("MT01"));
    w().cmdCancel->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request(s) successfully revoked.");
    EXPECT_EQ(scalar("SELECT Cancelled || ':' || CancelledBy FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' AND ItemID = '1001'"),
              "1:MT01");
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("components::frmRightsPrompt")), 2);
}

// The refusals before anything is written.
TEST_F(CancellationTest, RefusalsWriteNothing) {
    const QStringList before = snapshot();
    // The patient whose bill is closed, before any approval.
    prepare("C5907L", {"2001"});
    w().cmdCancel_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Closed Bill");
    EXPECT_TRUE(rights->asked.isEmpty());
    // Nothing tagged, a one-line slip included: its line is not taken untagged.
    prepare("C5004L", {});
    ASSERT_EQ(p().DataRows(), 1);
    w().cmdCancel_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "You have to tag some requests first.");
    // A refused approval says nothing more.
    p().ToggleRow(1);
    rights->answers = {false};
    platform.dialogs().clearMessages();
    w().cmdCancel_Click();
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty());
    // A package's slip (capital I) is refused.
    conn->execNative("UPDATE Laboratory.tbLabMaster SET RefNum = 'C59I6L' WHERE RefNum = 'C5906L'");
    prepare("C59I6L", {"2001"});
    EXPECT_EQ(p().lblPatientType->text(), "In Patient - Cash");
    w().cmdCancel_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Pre-paid Package Request");
    conn->execNative("UPDATE Laboratory.tbLabMaster SET RefNum = 'C5906L' WHERE RefNum = 'C59I6L'");
    EXPECT_EQ(snapshot(), before);
}

// A billed patient whose bill closed today: the second approval, then the lines go.
TEST_F(CancellationTest, ABillClosedTodayWantsTheSecondApproval) {
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = datetime('now', 'localtime', 'start of day', '+1 minutes') "
                     "WHERE IDNum = '2612007'");
    prepare("C5907L", {"2001"});
    w().cmdCancel_Click();
    EXPECT_EQ(rights->asked, (QStringList{"3/11/Request Cancellation", "3/11/Cancel Billed Charges"}));
    EXPECT_EQ(scalar("SELECT Cancelled FROM Laboratory.tbLabMaster WHERE RefNum = 'C5907L'"), "1");
}

// A failure at any command of the save, its audit line included: nothing is taken back, the user
// reads that nothing was cancelled and why (the audit line named when it was the one that failed),
// no success is said and no audit line is stored; the reload shows the lines as they were.
TEST_F(CancellationTest, AFailureAtAnyCommandTakesNothingBack) {
    prepare("C5905L", {"1001", "3001"});
    conn->clearCommandLog();
    w().cmdCancel_Click();
    int first = -1, last = -1;
    const auto log = conn->commandLog();
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].kind == localdb::CommandLogEntry::Kind::Begin && first < 0) first = i + 1;
        if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) last = i + 1;
    }
    ASSERT_GT(first, 0);
    ASSERT_EQ(last - first, 7);  // begin, the lines read again, two commands per line, the audit line, commit
    ASSERT_TRUE(log[last - 2].text.contains("spBuild_LogUserUpdate"));
    TearDown();
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        platform.dialogs().clearMessages();
        prepare("C5905L", {"1001", "3001"});
        const QStringList before = snapshot();
        const int audited = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
        conn->clearCommandLog();
        conn->failCommand(n, QStringLiteral("Deadlock victim"));
        w().cmdCancel_Click();
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(conn->inTransaction());
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith("Nothing was cancelled: every tagged request stays as it was.")) << said.toStdString();
        EXPECT_TRUE(said.contains("The database is busy with another workstation's save. Wait a moment")) << said.toStdString();
        EXPECT_EQ(said.contains("audit trail could not be written"), n == last - 1) << said.toStdString();
        EXPECT_FALSE(platform.dialogs().shown("Request(s) successfully revoked."));
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audited);
        EXPECT_EQ(column(p(), 6), (QStringList{"Pending", "Pending", "With Result", "Cancelled"}));
        // As the message says: the tagged lines stay tagged, for the user to cancel them again.
        EXPECT_TRUE(p().IsTagged(rowOfCode(p(), "1001")));
        EXPECT_TRUE(p().IsTagged(rowOfCode(p(), "3001")));
        EXPECT_TRUE(w().cmdCancel->isEnabled());
        TearDown();
    }
    SetUp();
}

// A workstation whose rights prompt could not be started asks no approval and cancels nothing; the
// user reads what to do, not a database's words.
TEST_F(CancellationTest, WithoutTheRightsPromptNothingIsCancelledAndTheUserReadsWhatToDo) {
    prepare("C5905L", {"1001", "3001"});
    const QStringList before = snapshot();
    lab::G().gobjRights.reset();
    w().cmdCancel->click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "Nothing was cancelled: the approval cannot be asked, because the rights prompt could not be started on "
              "this workstation. Close the program and start it again; if this message comes again, call the system "
              "administrator.");
    EXPECT_FALSE(platform.dialogs().shown("The database said"));
    EXPECT_TRUE(p().IsTagged(rowOfCode(p(), "1001")));
}

// The log table itself refuses the line: the cancellation is undone and the user reads why, in the
// database's own words where they are not one of the reasons he can act on.
TEST_F(CancellationTest, ALineTheLogRefusesCancelsNothingAndSaysWhy) {
    conn->execNative("CREATE TRIGGER Build_File.trgAuditRefused BEFORE INSERT ON tbBuild_LogUserUpdate "
                     "BEGIN SELECT RAISE(ABORT, 'audit refused'); END");
    prepare("C5905L", {"1001", "3001"});
    const QStringList before = snapshot();
    w().cmdCancel->click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "Nothing was cancelled: every tagged request stays as it was. Its line in the audit trail could not be "
              "written, and nothing is saved without its line.\n\nThe database said: audit refused\n\nTry again; if it "
              "fails again, call the system administrator.");
    EXPECT_FALSE(platform.dialogs().shown("successfully revoked"));
    EXPECT_EQ(column(p(), 6), (QStringList{"Pending", "Pending", "With Result", "Cancelled"}));
}

// Many lines taken back at once: each is cancelled, and the one audit line names the first of them
// and how many more, within the log's column (a server refuses a longer line, and with it the whole
// cancellation).
TEST_F(CancellationTest, ALargeCancellationKeepsItsAuditLineWithinTheColumn) {
    conn->execNative("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                     "INSERT INTO Laboratory.tbLabMaster (RefNum, IDNum, HospNum, ItemID, SectionID, Amount, PF, Quantity, "
                     "RequestDate, Cancelled) SELECT RefNum, IDNum, HospNum, ItemID, SectionID, Amount, PF, Quantity, RequestDate, "
                     "Cancelled FROM Laboratory.tbLabMaster, n WHERE RefNum = 'C5905L' AND ItemID = '1001'");
    support::showAsMenuWindow(w());
    enterSlip(p(), "C5905L");
    QStringList keys;
    for (int r = 1; r <= p().DataRows(); ++r)
        if (p().Cell(r, 6) == "Pending") {
            p().ToggleRow(r);
            keys << p().Cell(r, 7);
        }
    ASSERT_EQ(keys.size(), 62);
    w().txtReason->setText("WRONG PATIENT");
    w().cmdCancel->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Request(s) successfully revoked.");
    EXPECT_EQ(scalar("SELECT count(*) FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' AND Cancelled = 0"), "1");
    const QString line = scalar("SELECT Remarks FROM Build_File.tbBuild_LogUserUpdate WHERE Remarks LIKE 'CANCEL REQUESTS%'");
    EXPECT_LE(line.size(), 255);
    const QRegularExpressionMatch m =
        QRegularExpression("^CANCEL REQUESTS C5905L-([0-9,]+) AND ([0-9]+) MORE \\(62 IN ALL\\)$").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const QStringList named = m.captured(1).split(',');
    EXPECT_EQ(named, keys.mid(0, named.size()));
    EXPECT_EQ(named.size() + m.captured(2).toInt(), 62);
}

// The reprint: the current format with its four values, the audit line, and a slip taken back whole.
TEST_F(CancellationTest, TheReprintShowsTheStillChargedLines) {
    QVector<QVariantList> shown;
    QStringList reports;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        shown << parametersOf(*reportOf(v));
        reports << reportOf(v)->fileName();
    });
    prepare("C5905L", {});
    w().cmdPrint_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], (QVariantList{lab::G().gstrAddress, "Duplicate Copy", "2612015", "C5905L"}));
    EXPECT_EQ(auditLines().last(), "PRINT CHARGESLIP C5905L");
    EXPECT_EQ(support::loggedCalls(conn, "Lab_Cancel_GetCharges").last().params, QVariantList{"C5905L"});

    conn->execNative("UPDATE Laboratory.tbLabMaster SET Cancelled = 1 WHERE RefNum = 'C5907L'");
    enterSlip(p(), "C5907L");
    w().cmdPrint_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Sorry, but you cannot print cancelled requests.");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Cancelled Request");
    EXPECT_EQ(auditLines().last(), "PRINT CHARGESLIP C5907L");
    EXPECT_EQ(shown.size(), 1);
}

// The staged format of client "BXGH": the user's lines staged from the still-charged lines, the 21
// values with the last line's header, OP-SERVICE from the slip's tick.
TEST_F(CancellationTest, TheStagedReprintOfTheClientWithTheOlderFormat) {
    lab::G().gstrClientName = QStringLiteral("BXGH");
    QVector<QVariantList> shown;
    QString staged;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        shown << parametersOf(*reportOf(v));
        staged = scalar("SELECT group_concat(ItemID || '/' || Quantity, ',') FROM (SELECT * FROM Laboratory.tbLabChargeSlip "
                        "WHERE UserId = 'MT01' ORDER BY LineID)");
    });
    prepare("C5905L", {});
    w().cmdPrint_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(staged, "1001/1,3001/2,2001/1");
    const QVariantList& v = shown[0];
    ASSERT_EQ(v.size(), 21);
    EXPECT_EQ(v[0], p().txtPatientName->text());
    EXPECT_EQ(v[2], "0010001");
    EXPECT_EQ(v[3], "C5905L");
    EXPECT_EQ(v[7], "2612015");
    EXPECT_EQ(v[12], "Duplicate Copy");
    EXPECT_EQ(v[18], "MT01");
    EXPECT_EQ(v[20], "OP-SERVICE");
    // Nothing left to print: the user's staged lines go all the same.
    conn->execNative("UPDATE Laboratory.tbLabMaster SET Cancelled = 1 WHERE RefNum = 'C5905L'");
    w().cmdPrint_Click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabChargeSlip", "UserId = 'MT01'"), 0);
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Cancelled Request");
}

// Both cancellation windows, by the variant they stand on, for the roads they share.
struct WindowCase {
    const char* name;
    bool lateCharge;
    const char* revoked;  // the success message
};
const WindowCase kWindows[] = {{"F8", false, "Request(s) successfully revoked."},
                               {"late charges", true, "Request/s successfully revoked."}};

class BothWindowsTest : public CorrectionsTest {
protected:
    CancellationWindow& w(const WindowCase& c) {
        return c.lateCharge ? static_cast<CancellationWindow&>(frmResultsReports::instance())
                            : static_cast<CancellationWindow&>(frmCancellation::instance());
    }
    // Loads C5905L in the window, tags its lines 1001 and 3001 and types the reason.
    void prepare(const WindowCase& c) {
        platform.dialogs().clearMessages();
        CancellationWindow& win = w(c);
        support::showAsMenuWindow(win);
        enterSlip(*win.panel, "C5905L");
        for (const char* code : {"1001", "3001"}) win.panel->ToggleRow(rowOfCode(*win.panel, QString::fromLatin1(code)));
        win.txtReason->show();
        win.txtReason->setText("WRONG EXAM");
    }
    // Presses "&Cancel Request", answering "Yes" to the late-charge form's question when `asked`;
    // `questionAt` receives how many commands had run when it was asked (-1: not asked).
    void press(const WindowCase& c, bool asked = true, int* questionAt = nullptr) {
        if (c.lateCharge && asked) platform.dialogs().answer(platform::MsgResult::Yes);
        if (questionAt) *questionAt = -1;
        platform.dialogs().whileShown = [this, questionAt](const support::RecordedMessage& m) {
            if (questionAt && m.prompt == "Are you sure you want to cancel the request?")
                *questionAt = int(conn->commandLog().size());
        };
        w(c).cmdCancel_Click();
        platform.dialogs().whileShown = nullptr;
    }
    QString cancelled() {
        return scalar("SELECT group_concat(ItemID || ':' || Cancelled, ',') FROM (SELECT * FROM Laboratory.tbLabMaster "
                      "WHERE RefNum = 'C5905L' ORDER BY LabMasterID)");
    }
    void TearDown() override {
        for (const WindowCase& c : kWindows)
            if (c.lateCharge ? lab::windowExists<frmResultsReports>() : lab::windowExists<frmCancellation>()) {
                w(c).cmdCancel->setEnabled(false);
                w(c).hide();
            }
        CorrectionsTest::TearDown();
    }
};

// A line cancelled since the slip was loaded (at another workstation) is not taken again, and the
// other lines tagged with it are not taken without it: nothing is written, the user reads which line
// changed, and the slip is read again.
TEST_F(BothWindowsTest, ALineChangedSinceTheLoadCancelsNothing) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        SetUp();
        prepare(c);
        const QString k1 = scalar("SELECT LabMasterID FROM Laboratory.tbLabMaster WHERE RefNum = 'C5905L' AND ItemID = '1001'");
        conn->execNative("UPDATE Laboratory.tbLabMaster SET Cancelled = 1, CancelledBy = 'OT01' "
                         "WHERE RefNum = 'C5905L' AND ItemID = '1001'");
        const QStringList before = snapshot();
        const int audited = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
        press(c);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audited);
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                  "Nothing was cancelled: request " + k1 + " of charge slip C5905L no longer stands as the list showed it "
                  "(another workstation has changed it). The slip is read again: look at its lines, then tag the ones to "
                  "cancel again.");
        EXPECT_FALSE(platform.dialogs().shown("successfully revoked"));
        EXPECT_EQ(column(*w(c).panel, 6).mid(0, 2), (QStringList{"Cancelled", "Pending"}));
        EXPECT_TRUE(w(c).panel->ActionRows().isEmpty());
        TearDown();
    }
    SetUp();
}

// The slip read again after a cancellation fails, at either of its reads: the lines stay taken back,
// the grid is emptied rather than show them pending (nothing is left tagged to take again), and the
// user reads in one message that they were revoked and that the list was cleared.
TEST_F(BothWindowsTest, ASlipThatCannotBeReadAgainAfterACancellationIsClearedAndSaysWhatWasRevoked) {
    for (const WindowCase& c : kWindows) {
        SetUp();
        prepare(c);
        conn->clearCommandLog();
        press(c);
        ASSERT_EQ(cancelled(), "1001:1,3001:1,2001:0,2010:1");
        const auto log = conn->commandLog();
        int commit = 0;
        for (int i = 0; i < log.size() && !commit; ++i)
            if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) commit = i + 1;
        ASSERT_GT(commit, 0);
        ASSERT_EQ(log.size(), commit + 2);  // the slip's header, then its lines
        TearDown();
        for (int n = commit + 1; n <= commit + 2; ++n) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
            SetUp();
            prepare(c);
            conn->clearCommandLog();
            conn->failCommand(n, QStringLiteral("database is locked"));
            press(c);
            EXPECT_EQ(cancelled(), "1001:1,3001:1,2001:0,2010:1");
            EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                      QString::fromLatin1(c.revoked) +
                          " The list could not be read again, so it was cleared: press Enter in the charge-slip box to "
                          "read the slip again.\n\nThe database said: database is locked");
            EXPECT_EQ(platform.dialogs().prompts().filter("successfully revoked").size(), 1);
            EXPECT_FALSE(column(*w(c).panel, 6).contains("Pending"));
            EXPECT_TRUE(w(c).panel->ActionRows().isEmpty());
            EXPECT_FALSE(w(c).cmdCancel->isEnabled());
            EXPECT_EQ(w(c).panel->txtCSNum->text(), "C5905L");
            TearDown();
        }
    }
    SetUp();
}

// A check that cannot be read before the cancellation begins (the account, the patient, the billing
// date) takes nothing back, and the user reads that nothing was cancelled and why.
TEST_F(BothWindowsTest, ACheckThatFailsBeforeTheCancellationSaysNothingWasCancelled) {
    for (const WindowCase& c : kWindows) {
        SetUp();
        prepare(c);
        conn->clearCommandLog();
        int questionAt = -1;
        press(c, true, &questionAt);
        const auto log = conn->commandLog();
        int begin = 0;
        for (int i = 0; i < log.size() && !begin; ++i)
            if (log[i].kind == localdb::CommandLogEntry::Kind::Begin) begin = i + 1;
        ASSERT_GT(begin, 3);  // the billed-charges right, the account, the patient, the billing date
        TearDown();
        for (int n = 1; n < begin; ++n) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
            SetUp();
            prepare(c);
            const QStringList before = snapshot();
            conn->clearCommandLog();
            conn->failCommand(n, QStringLiteral("database is locked"));
            press(c, n > questionAt);
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                      "Nothing was cancelled: every tagged request stays as it was.\n\nThe database is busy with "
                      "another workstation's save. Wait a moment, then save again.");
            TearDown();
        }
    }
    SetUp();
}

// Closing with a cancellation ready asks first.
TEST_F(CancellationTest, ClosingWithTaggedLinesAsks) {
    prepare("C5905L", {"1001"});
    platform.dialogs().answer(platform::MsgResult::No);
    w().close();
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Tagged Items Found.\nAre you sure want to close Request Cancellation?");
    platform.dialogs().answer(platform::MsgResult::Yes);
    w().close();
    EXPECT_FALSE(w().isVisible());
}

}  // namespace
}  // namespace correctionstest
