// The cash refund window on the demo's paid assessment LB690: tagging, the refund with its advice
// and form, the reload, all or nothing at every command, the staged reprint, the header's civil
// status and the window's captions.
#include "lab/corrections/frmCashCancellationRequest.h"
#include "tests/lab/corrections/refunds_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace refundstest {
namespace {

using lab::corrections::ChargeSlipPanel;
namespace colp = lab::corrections;

class RefundWindow : public CreditMemoTest {
protected:
    lab::frmCashCancellationRequest& r() { return lab::frmCashCancellationRequest::instance(); }
    ChargeSlipPanel& p() { return *r().panel; }
    void load(const QString& slip) {
        p().txtCSNum->setText(slip);
        p().SearchAndLoad();
    }
    int rowOf(const QString& code) {
        for (int row = 1; row <= p().DataRows(); ++row)
            if (p().Cell(row, colp::kColCode) == code) return row;
        return -1;
    }
    int advice() { return conn->queryNative("SELECT CMAdvisenum FROM Billing.tbAssessmentNum").value(0).toInt(); }
    QStringList adviceLines() {
        QStringList lines;
        platform::Recordset rs = conn->queryNative(
            "SELECT AdviseNum || ' ' || ItemID || ' ' || Quantity || ' ' || printf('%.2f', RefundAmount) FROM Billing.tbCashCMAdvise "
            "WHERE UserID = 'RC01' ORDER BY AdviseID");
        for (; !rs.eof(); rs.moveNext()) lines << rs.text(0);
        return lines;
    }
    QString cancelled() {
        return conn->queryNative("SELECT group_concat(ItemID || ':' || Cancelled, ',') FROM "
                                 "(SELECT * FROM Laboratory.tbLabMaster WHERE RefNum = 'LB690' ORDER BY LabMasterID)")
            .value(0)
            .toString();
    }
};

TEST_F(RefundWindow, PaidLinesAreTaggedAndRefundedWithOneAdviceAndTheForm) {
    load("LB690");
    EXPECT_EQ(p().txtPatientName->text().trimmed(), "MORALES, JUAN PEREZ");
    EXPECT_EQ(p().txtORNum->text(), "OR-0045001");
    ASSERT_EQ(p().DataRows(), 3);
    const int fbs = rowOf("2001"), urine = rowOf("3001"), cbc = rowOf("1001");
    EXPECT_EQ(p().Cell(fbs, colp::kColStatusText), "Paid");
    EXPECT_EQ(p().Cell(cbc, colp::kColStatusText), "Cancelled");
    EXPECT_FALSE(r().cmdCancel->isEnabled());
    p().ToggleRow(cbc);  // refunded yesterday: cannot be tagged again
    EXPECT_FALSE(r().cmdCancel->isEnabled());
    p().ToggleRow(fbs);
    p().ToggleRow(urine);
    EXPECT_TRUE(r().cmdCancel->isEnabled());

    QVariantList params;
    QString page;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        params = parametersOf(*reportOf(v));
        page = reportOf(v)->renderedText(1);
    });
    r().cmdCancel->click();
    EXPECT_TRUE(platform.dialogs().shown("Request/s successfully revoked."));
    EXPECT_EQ(r().AdviceNumber(), "LB41");
    EXPECT_EQ(advice(), 42);
    EXPECT_EQ(adviceLines(), QStringList({"LB41 2001 1 171.00", "LB41 3001 2 228.00"}));
    EXPECT_EQ(cancelled(), "2001:1,3001:1,1001:1");
    ASSERT_EQ(params.size(), 7);
    const QVariantList expected = {"MORALES, JUAN PEREZ", "Maria Santos", p().txtAccountNum->text(), "RC01", "CASHIER",
                                   "LABORATORY RECEPTION AREA", "LB41"};
    EXPECT_EQ(params, expected);
    EXPECT_TRUE(page.contains("LB41")) << page.toStdString();
    EXPECT_TRUE(page.contains("FASTING BLOOD SUGAR (FBS)")) << page.toStdString();
    // Loaded again: the refunded lines show their new status, nothing is tagged.
    EXPECT_EQ(p().Cell(rowOf("2001"), colp::kColStatusText), "Cancelled");
    EXPECT_FALSE(p().HasTaggedRows());
    EXPECT_FALSE(r().cmdCancel->isEnabled());
}

TEST_F(RefundWindow, ASlipOfOneLineIsRefundedOnlyWhenTagged) {
    // A paid assessment of one line that the laboratory has not posted yet.
    conn->execNative("INSERT INTO Billing.tbCashAssessment (RefNum, HospNum, IDNum, PatientName, ItemID, Amount, TransDate, ORNumber, PaidDate) "
                     "VALUES ('LB695', 'W1002', 'TW1002C', 'FLORES, ANNA MARIE CRUZ', '2002', 242, '2026-12-12 08:00:00', 'OR-0045150', '2026-12-12 08:10:00')");
    load("LB695");
    ASSERT_EQ(p().DataRows(), 1);
    r().cmdCancel_Click();  // the button was never enabled; pressed all the same
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "You have to tag some requests first.");
    EXPECT_TRUE(adviceLines().isEmpty());
    p().ToggleRow(1);
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
    r().cmdCancel->click();
    EXPECT_EQ(adviceLines(), QStringList({"LB41 2002 1 242.00"}));
    EXPECT_EQ(p().Cell(1, colp::kColStatusText), "Cancelled");
}

TEST_F(RefundWindow, ALoadStartsWithoutTags) {
    load("LB690");
    p().ToggleRow(rowOf("2001"));
    ASSERT_TRUE(r().cmdCancel->isEnabled());
    load("LB690");
    EXPECT_FALSE(p().HasTaggedRows());
    EXPECT_FALSE(r().cmdCancel->isEnabled());
    r().cmdCancel_Click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "You have to tag some requests first.");
    EXPECT_EQ(cancelled(), "2001:0,3001:0,1001:1");
}

TEST_F(RefundWindow, AFailureAtAnyCommandRefundsNothingAndTakesNoNumber) {
    load("LB690");
    const int before = advice();
    const int commands = 9;  // begin, delete, two cancellations, the counter's update and read, two advice lines, commit
    for (int n = 1; n <= commands; ++n) {
        SCOPED_TRACE(n);
        p().ToggleRow(rowOf("2001"));
        p().ToggleRow(rowOf("3001"));
        platform.dialogs().clearMessages();
        conn->failCommand(n);
        r().cmdCancel->click();
        // What did not happen first, then the database's reason.
        const QString said = platform.dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.startsWith("Nothing was cancelled and no refund advice was made: every tagged request stays as it "
                                    "was.\n\nThe database said: Simulated failure"))
            << said.toStdString();
        EXPECT_FALSE(platform.dialogs().shown("Request/s successfully revoked."));
        EXPECT_EQ(advice(), before);
        EXPECT_TRUE(adviceLines().isEmpty());
        EXPECT_EQ(cancelled(), "2001:0,3001:0,1001:1");
        EXPECT_FALSE(conn->inTransaction());
        // Nothing in the window changed: the tags and the button stay for another try.
        EXPECT_TRUE(p().IsTagged(rowOf("2001")));
        EXPECT_TRUE(r().cmdCancel->isEnabled());
        p().ToggleRow(rowOf("2001"));
        p().ToggleRow(rowOf("3001"));
    }
}

// What follows a committed refund fails: its form's print-out, or the slip read again (at either of
// its reads). The refund stands; the slip is read again whatever became of the form; a slip that
// cannot be read again is emptied rather than offer the refunded lines as paid, and the user reads
// that they were revoked and that the list was cleared.
TEST_F(RefundWindow, AFailureAfterTheRefundLeavesNoLineShownAsItWas) {
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
    auto tagAndPress = [&](int failAt) {
        load("LB690");
        p().ToggleRow(rowOf("2001"));
        p().ToggleRow(rowOf("3001"));
        conn->clearCommandLog();
        if (failAt) conn->failCommand(failAt, QStringLiteral("database is locked"));
        platform.dialogs().clearMessages();
        r().cmdCancel->click();
    };
    tagAndPress(0);
    ASSERT_EQ(cancelled(), "2001:1,3001:1,1001:1");
    const auto log = conn->commandLog();
    int commit = 0, reload = 0;
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].kind == localdb::CommandLogEntry::Kind::Commit && !commit) commit = i + 1;
        if (log[i].text.contains("Lab_Cancel_GetRequests", Qt::CaseInsensitive)) reload = i + 1;
    }
    ASSERT_GT(reload, commit + 2);  // the form's commands, then the slip's header and lines
    for (int n = commit + 1; n <= reload; ++n) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
        tagAndPress(n);
        const bool slipRead = n >= reload - 1;  // the header's or the lines' reading failed
        EXPECT_EQ(cancelled(), "2001:1,3001:1,1001:1");
        EXPECT_TRUE(platform.dialogs().shown("Request/s successfully revoked."));
        EXPECT_FALSE(p().HasTaggedRows());
        EXPECT_FALSE(r().cmdCancel->isEnabled());
        QStringList statuses;
        for (int row = 1; row <= p().DataRows(); ++row) statuses << p().Cell(row, colp::kColStatusText);
        EXPECT_FALSE(statuses.contains("Paid")) << statuses.join(",").toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt ==
                      "The list could not be read again, so it was cleared: press Enter in the charge-slip box to read "
                      "the slip again.\n\nThe database said: database is locked",
                  slipRead)
            << platform.dialogs().lastMessage().prompt.toStdString();
        // The refund is said once, however the reading after it ends.
        EXPECT_EQ(platform.dialogs().prompts().filter("successfully revoked").size(), 1)
            << platform.dialogs().prompts().join(" | ").toStdString();
    }
}

TEST_F(RefundWindow, TheReprintStagesTheStillChargedLines) {
    load("LB690");
    QString report;
    QVariantList params;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        report = reportOf(v)->fileName();
        params = parametersOf(*reportOf(v));
    });
    r().cmdPrint->click();
    EXPECT_TRUE(report.contains("LabChargeSlip", Qt::CaseInsensitive)) << report.toStdString();
    ASSERT_EQ(params.size(), 21);
    EXPECT_EQ(params[0].toString().trimmed(), "MORALES, JUAN PEREZ");
    const platform::Recordset staged =
        conn->queryNative("SELECT group_concat(ItemID, ',') FROM (SELECT * FROM Laboratory.tbLabChargeSlip WHERE UserId = 'RC01' ORDER BY LineID)");
    EXPECT_EQ(staged.text(0), "2001,3001");  // the refunded CBC is not on the slip
    EXPECT_TRUE(support::loggedCalls(conn, "BUILD_FILE..spBuild_LogUserUpdate").isEmpty() ||
                !support::loggedCalls(conn, "BUILD_FILE..spBuild_LogUserUpdate").last().params.value(2).toString().startsWith("PRINT CHARGESLIP"));
}

// The header shows the civil status as a word, whatever code the patient record keeps, and nothing
// for a record without one.
TEST_F(RefundWindow, TheCivilStatusShowsAsAWord) {
    const QString hospitalNumber =
        conn->queryNative("SELECT HospNum FROM Billing.tbCashAssessment WHERE RefNum = 'LB690'").text(0);
    ASSERT_FALSE(hospitalNumber.isEmpty());
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("0"), "Child"},    {QStringLiteral("1"), "Single"},   {QStringLiteral("2"), "Married"},
        {QStringLiteral("3"), "Widow"},    {QStringLiteral("4"), "Separated"}, {QStringLiteral("5"), "Divorced"},
        {QStringLiteral(""), ""},
    };
    for (const auto& [code, word] : cases) {
        SCOPED_TRACE(code.toStdString());
        conn->execNative("UPDATE Patient_Data.tbCashPatient SET CivilStatus = ?1 WHERE HospNum = ?2", {code, hospitalNumber});
        conn->execNative("UPDATE Patient_Data.tbMaster SET CivilStatus = ?1 WHERE HospNum = ?2", {code, hospitalNumber});
        load("LB690");
        EXPECT_EQ(p().txtCStatus->text(), word);
    }
}

// The refund window's own captions: its boxes and its list are named as the cash refund form
// names them, the cancellation window keeping its own.
TEST_F(RefundWindow, TheBoxesAndTheListCarryTheRefundWindowsCaptions) {
    auto captionsOf = [](QWidget& panel) {
        QStringList out;
        for (QLabel* l : panel.findChildren<QLabel*>()) out << l->text();
        return out;
    };
    const QStringList refund = captionsOf(p());
    for (const char* caption : {"Charge Slip No.", "Patient Name", "Hospital No.", "Admission No.", "Age", "Sex",
                                "Request Date", "Doctor", "Room", "OR No.", "Account No.", "Civil Status"})
        EXPECT_TRUE(refund.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_FALSE(refund.contains("Chargeslip # : "));
    EXPECT_EQ(p().fraRequests->title(), "&LIST OF REQUESTS");
    EXPECT_EQ(r().windowTitle(), "Request For Refund");

    ChargeSlipPanel cancellation(lab::corrections::CancellationRules());
    const QStringList cancelling = captionsOf(cancellation);
    EXPECT_TRUE(cancelling.contains("Chargeslip # : "));
    EXPECT_TRUE(cancelling.contains("Civil Status :"));
    EXPECT_EQ(cancellation.fraRequests->title(), "List of Requests");
}

TEST_F(RefundWindow, ClosingAsksOnlyWhileLinesAreTagged) {
    load("LB690");
    platform.dialogs().onModal(QStringLiteral("lab::frmCashCancellationRequest"), [this](QWidget*) {
        p().ToggleRow(rowOf("2001"));
        platform.dialogs().answer(platform::MsgResult::No);
        r().close();
        EXPECT_TRUE(r().isVisible());
        p().ToggleRow(rowOf("2001"));
        r().close();
    });
    platform::showModal(&r());
    ASSERT_EQ(platform.dialogs().messages().size(), 1u);
    EXPECT_EQ(platform.dialogs().messages()[0].prompt, "Tagged Items Found.\nAre you sure want to close Request Cancellation?");
}

}  // namespace
}  // namespace refundstest
