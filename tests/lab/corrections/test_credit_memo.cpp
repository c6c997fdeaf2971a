// The credit memo: the credited amount of a line, the billing date that gates the save, the three
// ways a line is filled, the posting and the print-out taking the same lines, all or nothing, a
// charge never credited beyond what was charged, and a failed print-out of a posted credit.
#include "lab/corrections/CreditMemo.h"
#include "tests/lab/corrections/refunds_fixture.h"

#include <QPushButton>

namespace refundstest {
namespace {

using lab::creditmemo::CreditAmount;
using platform::Money;

TEST(CreditMemoAmounts, ChargeTimesQuantityOverIssuedRoundedOnce) {
    struct Case {
        const char* charged;
        int quantity, issued;
        const char* credit;  // "" = none
    };
    const Case cases[] = {
        {"250.00", 3, 3, "250"},    // the whole quantity gives the whole charge back, not 3 x 83.33
        {"250.00", 2, 3, "166.67"}, // rounded once, not 2 x 83.33
        {"250.00", 1, 3, "83.33"},
        {"242.00", 1, 1, "242"},
        {"100.00", 1, 3, "33.33"},
        {"0.05", 1, 2, "0.03"},     // half a centavo rounds away from zero
        {"1140.00", 5, 6, "950"},
        {"250.00", 1, 0, ""},       // nothing issued: no price, nothing to credit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charged) + " " + std::to_string(c.quantity) + "/" + std::to_string(c.issued));
        const auto credit = CreditAmount(*Money::parse(QString::fromLatin1(c.charged)), c.quantity, c.issued);
        if (QByteArray(c.credit).isEmpty()) {
            EXPECT_FALSE(credit.has_value());
        } else {
            ASSERT_TRUE(credit.has_value());
            EXPECT_EQ(lab::creditmemo::PlainAmount(*credit), QString::fromLatin1(c.credit));
        }
    }
}

TEST_F(CreditMemoTest, OpensEmptyWithTheListAndActionsDisabled) {
    EXPECT_EQ(w().windowTitle(), "CREDIT MEMO");
    EXPECT_EQ(w().cboPatientType->currentText(), "In - Patient");
    EXPECT_FALSE(w().frame3->isEnabled());
    for (QPushButton* b : {w().cmdSave, w().cmdPrint, w().cmdPrintCreditMemo}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(cell(0, 1), "CS#");
    EXPECT_EQ(cell(0, 9), "Price");
}

TEST_F(CreditMemoTest, TheVisitsRealBillingDateGatesTheSaveAndIsResetByTheNextVisit) {
    find("2612007");  // discharged, billed: the bill is closed
    EXPECT_EQ(w().lblPatientName->text(), "CORPUZ, BENJAMIN TOLENTINO");
    EXPECT_FALSE(w().BillingDate().isEmpty());
    EXPECT_FALSE(w().cmdSave->isEnabled());
    EXPECT_FALSE(w().cmdPrint->isEnabled());
    EXPECT_TRUE(w().cmdPrintCreditMemo->isEnabled());
    EXPECT_TRUE(w().frame3->isEnabled());

    find("2612015");  // the bill is open
    EXPECT_EQ(w().BillingDate(), "");
    EXPECT_TRUE(w().cmdSave->isEnabled());
    EXPECT_TRUE(w().cmdPrint->isEnabled());

    // A closed visit again, then one the details cannot find: no earlier visit's date stays behind.
    find("2612007");
    EXPECT_FALSE(w().cmdSave->isEnabled());
    conn->execNative("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, RoomID) VALUES ('2612999', 'NOBODY', '2026-12-01', 'MED101')");
    find("2612999");
    EXPECT_EQ(w().BillingDate(), "");
    EXPECT_TRUE(w().cmdSave->isEnabled());
}

TEST_F(CreditMemoTest, TypingInTheSearchBoxEmptiesTheEntryButTheCompany) {
    find("2612028B");
    w().cboPatientType->setCurrentIndex(1);
    find("2612028B");
    enter(1, 1, "C1003L");
    enter(1, 2, "2001");
    ASSERT_EQ(cell(1, 3), "FASTING BLOOD SUGAR (FBS)");
    const QString company = w().lblCompany->text();
    ASSERT_FALSE(company.isEmpty());
    w().txtAdmNum->setText("2612028");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(w().lblPatientName->text(), "");
    EXPECT_EQ(w().lblTotalCharges->text(), "");
    EXPECT_EQ(w().lblCompany->text(), company);
    EXPECT_FALSE(w().frame3->isEnabled());
}

TEST_F(CreditMemoTest, ATypedItemFillsItsRowAndTheQuantityComputesTheCredit) {
    find("2612015");
    enter(1, 1, "C2003L");  // the patient's own slip: no picker
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmListCharges"), 0);
    enter(1, 2, "2001");
    EXPECT_EQ(cell(1, 3), "FASTING BLOOD SUGAR (FBS)");
    EXPECT_EQ(cell(1, 4), "LB");
    EXPECT_EQ(cell(1, 5), "3");
    EXPECT_EQ(cell(1, 6), "250");
    EXPECT_EQ(cell(1, 7), "1");
    EXPECT_EQ(cell(1, 9), "83.33");
    EXPECT_EQ(cell(1, 8), "83.33");
    EXPECT_EQ(grid().Col(), 7);
    EXPECT_EQ(w().lblCreditMemo->text(), "P 250");
    EXPECT_EQ(w().lblTotalCharges->text(), "P83.33");

    enter(1, 7, "3");
    EXPECT_EQ(cell(1, 8), "250");
    EXPECT_EQ(w().lblTotalCharges->text(), "P250");
    enter(1, 7, "2");
    EXPECT_EQ(cell(1, 8), "166.67");
}

TEST_F(CreditMemoTest, AQuantityOutsideOneToTheIssuedIsRefused) {
    find("2612015");
    enter(1, 1, "C2003L");
    enter(1, 2, "2001");
    for (const char* typed : {"0", "-1", "4", "abc", ""}) {
        SCOPED_TRACE(typed);
        platform.dialogs().clearMessages();
        enter(1, 7, QString::fromLatin1(typed));
        ASSERT_EQ(platform.dialogs().messages().size(), 1u);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                  "Quantity should not be greater than or less than the quantity issued.");
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Entry");
        EXPECT_EQ(cell(1, 8), "83.33");  // the last accepted credit stays
    }
    // The save refuses the line as it stands, and posts nothing.
    platform.dialogs().clearMessages();
    w().cmdSave->click();
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("quantity issued")) << platform.dialogs().lastMessage().prompt.toStdString();
    EXPECT_FALSE(platform.dialogs().shown("Data successfully revoked!"));
    EXPECT_TRUE(creditLines().isEmpty());
}

TEST_F(CreditMemoTest, EveryWayOfFillingARowComputesTheCredit) {
    find("2612015");
    // 1. A slip that is not the patient's: the picker of the patient's slips; the item of three units.
    pickItem(0);
    enter(1, 1, "C9999L");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmListCharges"), 1);
    EXPECT_EQ(cell(1, 1), "C2001L");  // the patient's first slip is listed first
    EXPECT_EQ(cell(1, 2), "1001");
    EXPECT_EQ(cell(1, 8), "350");
    EXPECT_EQ(grid().Col(), 7);

    // 2. A code the record does not find: the picker of the slip's items; the credit is filled too.
    pickItem(0);
    enter(2, 1, "C2003L");
    enter(2, 2, "XXXX");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmListCharges"), 2);
    EXPECT_EQ(cell(2, 2), "2001");
    EXPECT_EQ(cell(2, 9), "83.33");
    EXPECT_EQ(cell(2, 8), "83.33");
    EXPECT_EQ(cell(2, 7), "1");

    // 3. A typed code: a reader's fee is a doctor's line.
    enter(3, 1, "C2003L");
    enter(3, 2, "8102");
    EXPECT_EQ(cell(3, 8), "300");
    EXPECT_EQ(w().lblTotalCharges->text(), "P733.33");
}

TEST_F(CreditMemoTest, ThePickerClosedWithoutAChoiceCancels) {
    find("2612015");
    // Closed by its title-bar button: no choice was made.
    platform.dialogs().onModal(QStringLiteral("lab::frmListCharges"), [](QWidget* v) { v->close(); });
    enter(1, 1, "C9999L");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Invalid Chargeslip Number!");
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(1, 8), "");

    platform.dialogs().clearMessages();
    enter(1, 1, "C2003L");
    enter(1, 2, "XXXX");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Invalid Item Code!");
    EXPECT_EQ(cell(1, 1), "");
}

TEST_F(CreditMemoTest, AnItemIssuedWithNoQuantityIsRefused) {
    conn->execNative("INSERT INTO Billing.tbBillDailyBill (HospNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount) "
                     "VALUES ('0010001', '2612015', '2026-12-12 08:00:00', 'LB', '2010', 0, 'C2004L', 280.00)");
    find("2612015");
    enter(1, 1, "C2004L");
    enter(1, 2, "2010");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Entry");
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("no quantity"));
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(1, 9), "");
}

TEST_F(CreditMemoTest, TheSameItemTwiceIsRefusedWhicheverWayItComes) {
    find("2612015");
    enter(1, 1, "C2003L");
    enter(1, 2, "2001");
    enter(2, 1, "C2003L");
    enter(2, 2, "2001");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Duplicate code!");
    EXPECT_EQ(cell(2, 1), "");
    pickItem(0, 1);  // C2003L, its first item
    enter(2, 1, "C9999L");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Item already exists!");
    EXPECT_EQ(cell(2, 2), "");
}

TEST_F(CreditMemoTest, SaveAndPrintTakeTheSameLinesAndSaySoOnlyWhenSomethingWasPosted) {
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
    find("2612015");
    // Nothing on the list: no success is claimed.
    w().cmdSave->click();
    EXPECT_FALSE(platform.dialogs().shown("Data successfully revoked!"));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No items are posted in the list for Credit Memo generation.");

    // Row 2 loses its slip; the print used to stop there while the save went on to row 3.
    enter(1, 1, "C2003L");
    enter(1, 2, "2001");
    enter(1, 7, "2");
    enter(2, 1, "C2003L");
    enter(2, 2, "2002");
    enter(3, 1, "C2003L");
    enter(3, 2, "8102");
    grid().setCellText(2, 1, QString());
    QVariantList params;
    QString page;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        params = parametersOf(*reportOf(v));
        page = reportOf(v)->renderedText(1);
    });
    w().cmdPrint->click();  // "Save && &Print"
    const QStringList credited = {"C2003L 2001 -2 -166.67 RC01", "C2003L 8102 -1 -300.00 RC01"};
    EXPECT_EQ(creditLines(), credited);
    // The credit's own audit line, stored with it.
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate",
                                "Remarks = 'CREDIT MEMO 2612015 C2003L/2001,C2003L/8102' AND UserId = 'RC01'"),
              1);
    EXPECT_EQ(stagedLines(), QStringList({"C2003L 2001 2 166.67", "C2003L 8102 1 300.00"}));
    ASSERT_EQ(params.size(), 16);
    EXPECT_EQ(params[0].toString(), "Maria Santos");
    EXPECT_EQ(params[2].toString(), "415 Rizal Avenue, Santa Lucia City");
    EXPECT_EQ(params[5].toString(), "RC01");
    EXPECT_EQ(params[6].toString(), "000-123-456-000");
    EXPECT_EQ(params[8].toString(), "DE LEON, RICARDO MANALO");
    EXPECT_EQ(params[15].toString(), "2612015");
    EXPECT_TRUE(page.contains("FASTING BLOOD SUGAR (FBS)")) << page.toStdString();
    EXPECT_TRUE(page.contains("166.67")) << page.toStdString();
    EXPECT_FALSE(page.contains("242")) << page.toStdString();
    // The window is cleared after the print.
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_FALSE(w().cmdSave->isEnabled());
}

TEST_F(CreditMemoTest, PrintCreditMemoStagesWithoutPostingAndKeepsTheEntry) {
    conn->execNative("INSERT INTO Laboratory.tbLabCreditMemo (UserId, RefNum, ItemID) VALUES ('RC01', 'OLD', 'OLD')");
    find("2612015");
    enter(1, 1, "C2003L");
    enter(1, 2, "2002");
    QString report;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) { report = reportOf(v)->fileName(); });
    w().cmdPrintCreditMemo->click();
    EXPECT_EQ(stagedLines(), QStringList({"C2003L 2002 1 242.00"}));
    EXPECT_TRUE(creditLines().isEmpty());
    EXPECT_EQ(cell(1, 2), "2002");
    EXPECT_TRUE(report.endsWith("LabCMForm.rpt", Qt::CaseInsensitive) || report.endsWith("LabCMForm.json")) << report.toStdString();
}

// The posting and its audit line are one: a failure at any command of "&Save" or "Save && &Print",
// the audit line's included, posts nothing, stores no line, opens no print-out and says that nothing
// was credited, and why.
TEST_F(CreditMemoTest, AFailureAtAnyCommandOfTheSavePostsNothing) {
    find("2612015");
    enter(1, 1, "C2003L");
    enter(1, 2, "2001");
    enter(2, 1, "C2003L");
    enter(2, 2, "8102");
    const QVector<lab::creditmemo::Line> rows = w().ListRows();
    // The commands of a save that succeeds, on a copy of the data.
    conn->clearCommandLog();
    ASSERT_EQ(lab::creditmemo::SaveCreditMemo(*conn, "2612015", "RC01", rows), 2);
    const auto log = conn->commandLog();
    const int commands = int(log.size());
    ASSERT_GE(commands, 6);  // begin, the bill check, two credits, the audit line, commit
    ASSERT_TRUE(log[commands - 2].text.contains("spBuild_LogUserUpdate"));
    EXPECT_EQ(log[commands - 2].params.value(2), "CREDIT MEMO 2612015 C2003L/2001,C2003L/8102");
    conn->execNative("DELETE FROM Billing.tbBillDailyBill WHERE BillingFlag = 'CM' AND UserID = 'RC01'");
    conn->execNative("DELETE FROM Build_File.tbBuild_LogUserUpdate WHERE Remarks LIKE 'CREDIT MEMO%'");
    ASSERT_TRUE(creditLines().isEmpty());
    int viewers = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { ++viewers; });
    for (QPushButton* button : {w().cmdSave, w().cmdPrint}) {
        for (int n = 1; n <= commands; ++n) {
            SCOPED_TRACE(button->text().toStdString() + " " + std::to_string(n));
            platform.dialogs().clearMessages();
            conn->failCommand(n);
            button->click();
            EXPECT_TRUE(creditLines().isEmpty());
            EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks LIKE 'CREDIT MEMO%'"), 0);
            EXPECT_FALSE(conn->inTransaction());
            const QString said = platform.dialogs().lastMessage().prompt;
            if (n == commands - 1)
                EXPECT_TRUE(said.startsWith("Nothing was credited: the list stays as it is. Its line in the audit trail "
                                            "could not be written, and nothing is saved without its line.\n\nThe "
                                            "database said: Simulated failure"))
                    << said.toStdString();
            else
                EXPECT_TRUE(said.startsWith("Nothing was credited: the list stays as it is.\n\nThe database said: "
                                            "Simulated failure"))
                    << said.toStdString();
            EXPECT_FALSE(platform.dialogs().shown("Data successfully revoked!"));
            EXPECT_EQ(viewers, 0);
            EXPECT_EQ(cell(1, 2), "2001");  // the entry stays for another try
            EXPECT_TRUE(button->isEnabled());
        }
    }
}

TEST_F(CreditMemoTest, AFailureAtAnyCommandOfTheStagingLeavesTheEarlierLines) {
    conn->execNative("INSERT INTO Laboratory.tbLabCreditMemo (UserId, RefNum, ItemID, Quantity, Amount) VALUES ('RC01', 'C1', 'OLD', 1, 5)");
    find("2612015");
    enter(1, 1, "C2003L");
    enter(1, 2, "2001");
    enter(2, 1, "C2003L");
    enter(2, 2, "2002");
    const QVector<lab::creditmemo::Line> rows = w().ListRows();
    for (int n = 1; n <= 5; ++n) {  // begin, delete, two lines, commit
        SCOPED_TRACE(n);
        conn->failCommand(n);
        EXPECT_THROW(lab::creditmemo::StageCreditMemo(*conn, "RC01", rows), platform::DatabaseError);
        EXPECT_EQ(stagedLines(), QStringList({"C1 OLD 1 5.00"}));
        EXPECT_FALSE(conn->inTransaction());
    }
}

// A charge is credited at most once over: each save counts what earlier credit memos took back,
// refuses a quantity beyond what is left, and the line that takes the last units back credits
// what is left of the charge, so that part-credits add up to the charge to the centavo.
TEST_F(CreditMemoTest, EarlierCreditsCountAgainstTheChargeAndPartCreditsAddUpToIt) {
    // 3 issued for 200.00: a third is 66.67, three of them would be 200.01.
    conn->execNative("UPDATE Billing.tbBillDailyBill SET Amount = 200 WHERE RefNum = 'C2003L' AND ItemID = '2001'");
    struct Step {
        QString quantity;
        QString credited;  // the credit line posted, or "" when refused
        QString message;   // the message shown
    };
    const Step steps[] = {
        {"1", "C2003L 2001 -1 -66.67 RC01", "Data successfully revoked!"},
        {"1", "C2003L 2001 -1 -66.67 RC01", "Data successfully revoked!"},
        {"2", "", "Error: Item 2001 of charge slip C2003L: 2 of the 3 issued were already credited; at most 1 more "
                  "can be credited."},
        {"1", "C2003L 2001 -1 -66.66 RC01", "Data successfully revoked!"},
        {"1", "", "Error: Item 2001 of charge slip C2003L was already credited in full: it cannot be credited again."},
    };
    QStringList credited;
    for (const Step& s : steps) {
        SCOPED_TRACE(credited.size());
        find("2612015");
        enter(1, 1, "C2003L");
        enter(1, 2, "2001");
        enter(1, 7, s.quantity);
        w().cmdSave->click();
        if (!s.credited.isEmpty()) credited << s.credited;
        EXPECT_EQ(creditLines(), credited);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, s.message);
    }
}

// The stand-in's procedure keeps the same rule for any caller: no credit beyond the units or the
// money charged, counting the credits the charge already carries.
TEST_F(CreditMemoTest, TheProcedureRefusesACreditBeyondTheCharge) {
    struct Case {
        QString quantity, amount;
        bool accepted;
    };
    // 2001 on C2003L: 3 issued for 250.00.
    const Case cases[] = {
        {"4", "250", false},   // more units than issued
        {"1", "250.01", false},  // more money than charged
        {"2", "166.67", true},
        {"2", "83.33", false},   // 2 + 2 units of 3
        {"1", "83.34", false},   // 166.67 + 83.34 > 250
        {"1", "83.33", true},
        {"1", "0", false},       // nothing is left
    };
    int posted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.quantity + " " + c.amount).toStdString());
        auto call = [&] {
            conn->call("Lab_Cancel_CreditMemo", {"2612015", "C2003L", "2001", "RC01", c.quantity, c.amount, "3"});
        };
        if (c.accepted) {
            EXPECT_NO_THROW(call());
            ++posted;
        } else {
            EXPECT_THROW(call(), platform::DatabaseError);
        }
        EXPECT_EQ(creditLines().size(), posted);
    }
}

// "Save && Print" whose print-out fails after the credit was posted (its staging, or the read of the
// form's rows) says so, with the reason, and offers the print-out again, never the save: Retry
// prints it; Cancel keeps the lines for "Print Credit Memo" with the list locked and the saves off.
// The charge is credited once either way. A form whose own audit line fails shows, and says so.
TEST_F(CreditMemoTest, APrintOutFailingAfterThePostingIsOfferedAgainAndTheCreditIsPostedOnce) {
    // The form's rows read on the program's connection, where the fault hook reaches them (apart,
    // they are read on a connection of their own).
    std::static_pointer_cast<reporting::DefinitionEngine>(lab::G().reportEngine)->setReadsApart(false);
    int viewers = 0;
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget*) { ++viewers; });
    auto fill = [&] {
        find("2612015");
        enter(1, 1, "C2003L");
        enter(1, 2, "2001");
        enter(1, 7, "2");
        enter(2, 1, "C2003L");
        enter(2, 2, "8102");
    };
    const QStringList credited = {"C2003L 2001 -2 -166.67 RC01", "C2003L 8102 -1 -300.00 RC01"};
    const QStringList staged = {"C2003L 2001 2 166.67", "C2003L 8102 1 300.00"};
    auto reset = [&] {
        conn->execNative("DELETE FROM Billing.tbBillDailyBill WHERE BillingFlag = 'CM'");
        conn->execNative("DELETE FROM Laboratory.tbLabCreditMemo");
        platform.dialogs().clearMessages();
        viewers = 0;
    };
    // A clean run tells where the print-out's commands stand: from the staging's transaction to the
    // read of the form's rows, the command after the form's "OPENED REPORT" line.
    fill();
    conn->clearCommandLog();
    w().cmdPrint->click();
    ASSERT_EQ(creditLines(), credited);
    const QVector<localdb::CommandLogEntry> log = conn->commandLog();
    int first = 0, last = 0, audit = 0;
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].text.contains("Delete from tbLabCreditMemo")) first = i;  // its Begin is the one before
        if (log[i].text.contains("spBuild_LogUserUpdate") && log[i].params.value(2).toString() == "OPENED REPORT LabCMForm.rpt") {
            audit = i + 1;
            last = i + 2;
        }
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    ASSERT_LE(last, int(log.size()));

    // The form's "OPENED REPORT" line failing: the credit stands and the form shows all the same, and
    // the user is told that its line is missing, with why.
    reset();
    fill();
    conn->clearCommandLog();
    conn->failCommand(audit);
    w().cmdPrint->click();
    EXPECT_EQ(creditLines(), credited);
    EXPECT_EQ(viewers, 1);
    EXPECT_EQ(platform.dialogs().prompts(),
              QStringList{"The report \"Credit Memo Form\" is opened. Its line in the audit trail could not be written.\n\nThe "
                          "database said: Simulated failure\n\nIf it happens again, call the system administrator."});
    EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);

    for (const platform::MsgResult answer : {platform::MsgResult::Retry, platform::MsgResult::Cancel}) {
        for (int n = first; n <= last; ++n) {
            if (n == audit) continue;  // said above
            SCOPED_TRACE(n);
            reset();
            fill();
            conn->clearCommandLog();
            conn->failCommand(n);
            platform.dialogs().answer(answer);
            w().cmdPrint->click();
            EXPECT_EQ(creditLines(), credited);
            ASSERT_FALSE(platform.dialogs().messages().empty());
            EXPECT_EQ(platform.dialogs().messages().front().prompt.toStdString(),
                      "The credit memo is posted; only its print-out failed:\r\nSimulated failure\r\n\r\nRetry prints it "
                      "again; Cancel leaves it for \"Print Credit Memo\".");
            EXPECT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join(" | ").toStdString();
            EXPECT_FALSE(platform.dialogs().shown("Error: "));
            if (answer == platform::MsgResult::Retry) {
                EXPECT_EQ(stagedLines(), staged);
                EXPECT_EQ(viewers, 1);
                EXPECT_EQ(cell(1, 1), "");
                EXPECT_FALSE(w().cmdSave->isEnabled());
                continue;
            }
            // Left for later: the lines stay, locked, and only the print-out is offered.
            EXPECT_EQ(viewers, 0);
            EXPECT_EQ(cell(1, 2), "2001");
            EXPECT_FALSE(w().cmdSave->isEnabled());
            EXPECT_FALSE(w().cmdPrint->isEnabled());
            EXPECT_FALSE(w().frame3->isEnabled());
            EXPECT_TRUE(w().cmdPrintCreditMemo->isEnabled());
            w().cmdPrintCreditMemo->click();
            EXPECT_EQ(stagedLines(), staged);
            EXPECT_EQ(viewers, 1);
            EXPECT_EQ(cell(1, 1), "");
            EXPECT_EQ(creditLines(), credited);
        }
    }
}

TEST_F(CreditMemoTest, ABillClosedAfterTheVisitWasLoadedRefusesTheSave) {
    find("2612015");
    enter(1, 1, "C2003L");
    enter(1, 2, "2002");
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-12-12 10:00:00' WHERE IDNum = '2612015'");
    w().cmdSave->click();
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains("already closed"));
    EXPECT_TRUE(creditLines().isEmpty());
}

TEST_F(CreditMemoTest, LeavingTheGridWithRowOneIncompleteSaysSo) {
    find("2612015");
    EXPECT_FALSE(w().grdInput_Validate());
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Incomplete Entry");
    enter(1, 1, "C2003L");
    enter(1, 2, "2002");
    platform.dialogs().clearMessages();
    EXPECT_TRUE(w().grdInput_Validate());
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

}  // namespace
}  // namespace refundstest
