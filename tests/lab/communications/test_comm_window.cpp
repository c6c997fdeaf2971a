// The communication window as a user drives it: opened from the pending list's hand-over, rows
// delayed, revoked and added, then charged and printed or sent for payment; what the user sees (the
// rows, the messages, the reports requested with their parameters) and what is stored.
#include "tests/lab/communications/comm_fixture.h"
#include "tests/support/menu_window.h"

#include "lab/pricing/columns.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>

namespace commtest {
namespace {

namespace ccol = lab::communications::ccol;
using platform::MsgResult;

class CommWindow : public CommWindowTest {};

TEST_F(CommWindow, LoadsTheWardRequestPricedWithTheHeaderOfTheAdmission) {
    open("2612015", "MED");
    lab::frmCommunication& f = w();
    EXPECT_EQ(f.txtRequestEntry[0]->text(), "2612015");
    EXPECT_EQ(f.lblRequestEntry[0]->text(), "0010001");
    EXPECT_FALSE(f.lblRequestEntry[5]->text().isEmpty());
    EXPECT_EQ(f.lblRequestEntry[4]->text(), "MED101");
    EXPECT_EQ(f.txtRequestEntry[1]->text().isEmpty(), false);
    EXPECT_EQ(f.requestCount(), 3);
    platform::EntryGrid& g = *f.grdInput;
    EXPECT_EQ(g.Rows(), 5);  // header, three requested rows, the entry row
    EXPECT_EQ(column(g, ccol::Code), (QStringList{"1001", "2001", "2002", ""}));
    EXPECT_EQ(column(g, ccol::RequestNum), (QStringList{"RQ2612-0101", "RQ2612-0101", "RQ2612-0101", ""}));
    EXPECT_EQ(g.Get_CellText(1, ccol::Type), "STAT");
    // A morning pick-up of an exam whose type is STAT shows STAT at the request's amount.
    EXPECT_EQ(g.Get_CellText(2, ccol::Type), "STAT");
    EXPECT_EQ(g.Get_CellText(2, ccol::Amount), "180.00");
    EXPECT_EQ(g.Get_CellText(1, ccol::Remarks), "Febrile, for sepsis work-up");
    EXPECT_EQ(g.Get_CellText(2, ccol::ItemPrice), "180.00");
    EXPECT_TRUE(f.lblBatchTotal->text().startsWith("P "));
    EXPECT_TRUE(f.cmdPrint->isEnabled());
    EXPECT_EQ(f.cboDialysis->currentText(), "None");
    EXPECT_EQ(f.cboTransplant->currentText(), "Non-Transplant");
}

TEST_F(CommWindow, AFailedLoadCannotBeCharged) {
    conn->failCommand(1, "Connection lost");
    // The first command of the load fails: the window says so and refuses the charge.
    open("2612015", "MED");
    EXPECT_TRUE(platform.dialogs().shown("Connection lost"));
    w().cmdPrint->setEnabled(true);  // whatever state the button was left in
    const int slips = support::rowCount(conn, "Laboratory.tbLabMaster");
    w().cmdPrint_Click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), slips);
    EXPECT_TRUE(platform.dialogs().shown("cannot be charged"));
    EXPECT_TRUE(reportsOpened().isEmpty());
}

TEST_F(CommWindow, AVisitWithoutDetailsShowsNothingOfThePatientBefore) {
    open("2612012", "OB");
    ASSERT_FALSE(w().lblPackage->text().isEmpty());
    ASSERT_FALSE(w().lblRequestEntry[5]->text().isEmpty());
    open("9999999", "");
    EXPECT_EQ(w().lblPackage->text(), "");
    EXPECT_EQ(w().lblRequestEntry[5]->text(), "");
    EXPECT_EQ(w().lblRequestEntry[0]->text(), "");
    EXPECT_EQ(w().requestCount(), 0);
}

TEST_F(CommWindow, SelectDelayChargeAndPrintEndToEnd) {
    open("2612015", "MED");
    platform::EntryGrid& g = *w().grdInput;
    g.setRow(2);
    w().cmdDelay->click();  // 2001 waits for a later visit
    EXPECT_EQ(g.Get_CellText(2, ccol::Marker), ">>>");
    g.setRow(g.Rows() - 1);
    w().cmdDelay->click();  // the entry row takes no marker
    EXPECT_EQ(g.Get_CellText(g.Rows() - 1, ccol::Marker), "");
    w().txtRemarks->setText("for O'Brien's round");
    w().cmdPrint->click();

    const QString slip = w().chargeSlipNo();
    EXPECT_EQ(slip, "C30001L");
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {slip}), 2);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = ?1", {slip}), 2);
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "P/C30001L/-");
    EXPECT_EQ(nurse("RQ2612-0101", "2002"), "P/C30001L/-");
    EXPECT_EQ(nurse("RQ2612-0101", "2001"), "-//-");  // the delayed row stays pending
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabChargeSlip", "UserId = 'RC01'"), 2);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabRequestForm", "EmployeeID = 'RC01' AND ChargeSlip = ?1", {slip}), 2);
    ASSERT_EQ(reportsOpened(), (QStringList{"LabChargeslip_NewFormat.rpt", "LabRequestForm.rpt"}));
    EXPECT_EQ(parametersOf(*engine->opened[0]),
              (QVariantList{lab::G().gstrAddress, "Original Copy", "2612015", "C30001L"}));
    const QVariantList form = parametersOf(*engine->opened[1]);
    ASSERT_EQ(form.size(), 22);
    EXPECT_EQ(form[3].toString(), "2612015");
    EXPECT_EQ(form[9].toString(), "");  // the slip number is shown only for two hospitals
    EXPECT_EQ(form[14].toString(), "IN-PATIENT");
    EXPECT_EQ(form[19].toString(), "RC01");
    EXPECT_EQ(form[21].toString(), "C30001L");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Saving Successful");
    EXPECT_FALSE(w().isVisible());
}

// Every exam of the request delayed: "Charge && Print" and "Send for Payment" take no number and write
// nothing (no slip, no request form, no assessment, no success message); the window stays as it was,
// the row still delayed and the ward's request pending, and the exam can still be charged. The
// refusal comes first: the package's question (the patient is under one) and the send's warning are
// not asked for a posting that cannot happen.
TEST_F(CommWindow, EveryExamDelayedChargesNothingAndKeepsTheWindow) {
    open("2612012", "OB");
    support::showAsMenuWindow(w());
    platform::EntryGrid& g = *w().grdInput;
    ASSERT_EQ(g.Get_CellText(1, ccol::Code), "1001");
    g.setRow(1);
    w().cmdDelay->click();
    ASSERT_EQ(g.Get_CellText(1, ccol::Marker), ">>>");
    const int slips = counter("RC01");
    const int taken = support::rowCount(conn, "Laboratory.tbChargeslipTaken");
    const int assessments = support::rowCount(conn, "Billing.tbCashAssessment");
    const QString assessmentNumber = conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").text(0);
    const int audit = support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate");
    struct Case {
        const char* what;
        QPushButton* button;
        QString said;
    };
    const Case cases[] = {
        {"Charge && Print", w().cmdPrint,
         "Every exam of this request is delayed: nothing was charged. Nothing was saved and no charge-slip number was "
         "used."},
        {"Send for Payment", w().cmdForPayment,
         "Every exam of this request is delayed: nothing was sent for payment. Nothing was saved and no assessment "
         "number was used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.dialogs().clearMessages();
        c.button->click();
        ASSERT_EQ(platform.dialogs().messages().size(), 1u) << platform.dialogs().prompts().join('\n').toStdString();
        EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith(c.said))
            << platform.dialogs().prompts().join('\n').toStdString();
        EXPECT_EQ(platform.dialogs().lastMessage().title, "No Entries");
        EXPECT_FALSE(platform.dialogs().shown("successfully saved"));
        EXPECT_TRUE(reportsOpened().isEmpty());
        EXPECT_TRUE(w().isVisible());
        EXPECT_TRUE(c.button->isEnabled());
        EXPECT_EQ(g.Get_CellText(1, ccol::Marker), ">>>");
        EXPECT_EQ(nurse("RQ2612-0112", "1001"), "-//-");
        EXPECT_EQ(counter("RC01"), slips);
        EXPECT_EQ(support::rowCount(conn, "Laboratory.tbChargeslipTaken"), taken);
        EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment"), assessments);
        EXPECT_EQ(conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").text(0), assessmentNumber);
        EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate"), audit);
    }
    // The delay taken off, the same button charges the exam.
    w().cmdDelay->click();
    platform.dialogs().answer(MsgResult::Yes);
    w().cmdPrint->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
    EXPECT_EQ(nurse("RQ2612-0112", "1001"), "P/" + w().chargeSlipNo() + "/-");
    EXPECT_FALSE(w().isVisible());
}

TEST_F(CommWindow, AFailedChargePrintsNothingAndClaimsNothing) {
    open("2612015", "MED");
    // A failure in the middle of the posting (after the number and the first rows).
    conn->clearCommandLog();
    conn->failCommand(12);
    w().cmdPrint->click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'C30001L'"), 0);
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//-");
    EXPECT_FALSE(platform.dialogs().shown("successfully saved"));
    EXPECT_TRUE(platform.dialogs().shown("Error encountered while saving data!"));
    EXPECT_TRUE(reportsOpened().isEmpty());
}

TEST_F(CommWindow, AddExamPostsTheAddedTableWithItsOwnExams) {
    open("2612015", "MED");
    w().cmdAdd->click();
    EXPECT_TRUE(w().addMode());
    EXPECT_FALSE(w().cmdPrintRequestForm->isEnabled());
    EXPECT_TRUE(w().fraNewTable->isVisibleTo(&w()));
    platform::EntryGrid& g = *w().grdNewInput;
    EXPECT_EQ(column(g, ccol::Code), (QStringList{"1001", "2001", "2002", ""}));
    EXPECT_EQ(w().grdInput->Rows(), 2);  // the requested table is left empty
    g.setRow(g.Rows() - 1);
    g.setCol(ccol::Code);
    g.setCellText(g.Rows() - 1, ccol::Code, "3001");
    int enter = 13;
    w().grdNewInput_KeyPress(enter);
    ASSERT_EQ(g.Get_CellText(4, ccol::Code), "3001");
    EXPECT_FALSE(g.Get_CellText(4, ccol::Amount).isEmpty());
    w().cmdPrint->click();
    const QString slip = w().chargeSlipNo();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {slip}), 4);
    EXPECT_EQ(support::rowCount(conn, "Station.tbNurseLogbook", "ReferenceNum = ?1", {slip}), 4);
    EXPECT_EQ(nurse("RQ2612-0101", "2001"), "P/" + slip + "/-");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
    EXPECT_EQ(reportsOpened(), (QStringList{"LabChargeslip_NewFormat.rpt", "LabRequestForm.rpt"}));
}

TEST_F(CommWindow, ARowRevokedInAddingModeIsNoLongerCharged) {
    open("2612015", "MED");
    w().cmdAdd->click();
    platform::EntryGrid& g = *w().grdNewInput;
    g.setRow(1);
    platform.dialogs().answer(MsgResult::Yes);
    w().Revoke();
    EXPECT_EQ(platform.dialogs().messages().front().prompt, "Revoke selected order?");
    EXPECT_EQ(column(g, ccol::Code), (QStringList{"2001", "2002", ""}));
    w().cmdPrint->click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1 AND ItemID = '1001'", {w().chargeSlipNo()}), 0);
    platform::Recordset rs = conn->queryNative(
        "SELECT RecordStatus FROM Station.tbNurseCommunicationFile WHERE IDNum = '2612015' AND ItemID = '1001' AND "
        "RequestNum = 'RQ2612-0101'");
    EXPECT_EQ(rs.value(0).toString(), "R");
}

TEST_F(CommWindow, RevokeOutsideAddingModeReloadsTheRequest) {
    open("2612015", "MED");
    platform::EntryGrid& g = *w().grdInput;
    g.setRow(3);
    platform.dialogs().answer(MsgResult::No);
    w().Revoke();  // No does nothing
    EXPECT_EQ(w().requestCount(), 3);
    platform.dialogs().answer(MsgResult::Yes);
    w().Revoke();
    EXPECT_EQ(w().requestCount(), 2);
    EXPECT_EQ(column(*w().grdInput, ccol::Code), (QStringList{"1001", "2001", ""}));
    // The entry row holds no order.
    w().grdInput->setRow(w().grdInput->Rows() - 1);
    platform.dialogs().answer(MsgResult::Yes);
    w().Revoke();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No order to revoke.");
    EXPECT_EQ(w().requestCount(), 2);
    // A revoke the database refuses is said in its words, not as a missing order; the order stays.
    w().grdInput->setRow(1);
    conn->clearCommandLog();
    conn->failCommand(2, QStringLiteral("Lock request time out"));  // after the server's date
    platform.dialogs().answer(MsgResult::Yes);
    w().Revoke();
    ASSERT_GE(conn->commandLog().size(), 2);
    EXPECT_TRUE(conn->commandLog()[1].text.contains("lab_updatenurse_Revoke")) << conn->commandLog()[1].text.toStdString();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Lock request time out");
    EXPECT_EQ(w().requestCount(), 2);
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//-");
}

// The client whose Revoke takes back every order of the request does it in one transaction: a
// failure at any of its commands revokes none of them and says why.
TEST_F(CommWindow, RevokingTheWholeRequestIsAllOrNothing) {
    auto revokeAll = [&] {
        lab::G().gstrClientName = QStringLiteral("BXGH");
        open("2612015", "MED");
        conn->clearCommandLog();
        platform.dialogs().answer(MsgResult::Yes);
        w().Revoke();
    };
    const QStringList exams = {"1001", "2001", "2002"};
    auto states = [&] {
        QStringList out;
        for (const QString& e : exams) out << nurse("RQ2612-0101", e);
        return out;
    };
    const QStringList pending = states();
    ASSERT_EQ(pending, (QStringList{"-//-", "-//-", "-//-"}));
    revokeAll();
    EXPECT_EQ(states(), (QStringList{"R//-", "R//-", "R//-"}));
    int first = 0, last = 0;
    for (int i = 0; i < conn->commandLog().size(); ++i) {
        if (conn->commandLog()[i].kind == localdb::CommandLogEntry::Kind::Begin && first == 0) first = i + 1;
        if (conn->commandLog()[i].kind == localdb::CommandLogEntry::Kind::Commit && last == 0) last = i + 1;
    }
    ASSERT_EQ(last - first, 4);  // begin, one revoke per order, commit
    TearDown();
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE(n);
        SetUp();
        lab::G().gstrClientName = QStringLiteral("BXGH");
        open("2612015", "MED");
        conn->clearCommandLog();
        conn->failCommand(n, QStringLiteral("Lock request time out"));
        platform.dialogs().answer(MsgResult::Yes);
        w().Revoke();
        EXPECT_EQ(states(), pending);
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Lock request time out");
        EXPECT_FALSE(conn->inTransaction());
        TearDown();
    }
    SetUp();
}

TEST_F(CommWindow, SendForPaymentStoresTheAssessmentAndPrintsItsSlip) {
    open("2612015", "MED");
    w().grdInput->setRow(2);
    w().cmdDelay->click();
    platform.dialogs().answer(MsgResult::Yes);
    w().cmdForPayment->click();
    const QString n = w().chargeSlipNo();
    ASSERT_TRUE(n.startsWith("LB"));
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {n}), 2);
    platform::Recordset rs = conn->queryNative(
        "SELECT group_concat(coalesce(RecordStatus, '-') || ':' || ItemID, ',') FROM Station.tbNurseCommunicationFile WHERE IDNum = "
        "'2612015' AND RequestNum = 'RQ2612-0101'");
    EXPECT_EQ(rs.value(0).toString(), "R:1001,-:2001,R:2002");
    ASSERT_EQ(reportsOpened(), QStringList{"LabChargeslip_NewFormat.rpt"});
    EXPECT_EQ(parametersOf(*engine->opened[0]), (QVariantList{lab::G().gstrAddress, "Original Copy", "2612015", n}));
    // The slip shows the assessment's lines.
    EXPECT_TRUE(engine->opened[0]->renderedText(1).contains("COMPLETE BLOOD COUNT"));
    EXPECT_FALSE(w().isVisible());
}

TEST_F(CommWindow, AFailedSendForPaymentPrintsNoSlip) {
    open("2612015", "MED");
    platform.dialogs().answer(MsgResult::Yes);
    conn->clearCommandLog();
    conn->failCommand(6);
    w().cmdForPayment->click();
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {w().chargeSlipNo()}), 0);
    EXPECT_TRUE(reportsOpened().isEmpty());
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//-");
}

// The send's audit line is part of the send: when it fails, the whole send is rolled back and the
// user is told; no slip is printed and the ward's rows stay pending.
TEST_F(CommWindow, ASendForPaymentWhoseAuditLineFailsIsRolledBackAndSaysSo) {
    open("2612015", "MED");
    platform.dialogs().answer(MsgResult::Yes);
    conn->clearCommandLog();
    w().cmdForPayment->click();
    int auditAt = 0;
    for (int i = 0; i < conn->commandLog().size() && auditAt == 0; ++i) {
        const localdb::CommandLogEntry& e = conn->commandLog()[i];
        if (e.text.contains("spBuild_LogUserUpdate") && e.params.value(2).toString().startsWith("SEND FOR PAYMENT"))
            auditAt = i + 1;
    }
    ASSERT_GT(auditAt, 0);
    ASSERT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks = ?1",
                                {"SEND FOR PAYMENT " + w().chargeSlipNo()}),
              1);

    TearDown();
    SetUp();
    open("2612015", "MED");
    const int assessments = support::rowCount(conn, "Billing.tbCashAssessment");
    const auto counter = [this] { return conn->queryNative("SELECT AssessmentNum FROM Billing.tbAssessmentNum").value(0); };
    const QVariant lastNumber = counter();
    platform.dialogs().clearMessages();
    platform.dialogs().answer(MsgResult::Yes);
    conn->clearCommandLog();
    conn->failCommand(auditAt);
    w().cmdForPayment->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "The request was not sent for payment: nothing of it was saved, and no assessment number was used. Its "
              "line in the audit trail could not be written, and nothing is saved without its line.\n\nSimulated "
              "failure");
    EXPECT_TRUE(conn->commandLog()[auditAt - 1].params.value(2).toString().startsWith("SEND FOR PAYMENT"));
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment"), assessments);
    // Its assessment number was given back: the next send takes it, and the cashier sees no gap.
    EXPECT_EQ(counter(), lastNumber);
    EXPECT_EQ(support::rowCount(conn, "Build_File.tbBuild_LogUserUpdate", "Remarks LIKE 'SEND FOR PAYMENT%'"), 0);
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//-");
    EXPECT_EQ(nurse("RQ2612-0101", "2002"), "-//-");
    EXPECT_TRUE(reportsOpened().isEmpty());
}

TEST_F(CommWindow, AClosedBillRefusesTheAddedTableToo) {
    open("2612007", "SUR");
    ASSERT_GT(w().requestCount(), 0);
    // The visit's earlier slips (other demo rows) stay as they are; the refused posting adds none.
    const int before = support::rowCount(conn, "Laboratory.tbLabMaster", "IDNum = '2612007'");
    w().cmdAdd->click();
    w().cmdPrint->click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Closed Bill");
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "IDNum = '2612007'"), before);
    EXPECT_TRUE(reportsOpened().isEmpty());
}

TEST_F(CommWindow, APackagePatientIsAskedFirst) {
    open("2612012", "OB");
    ASSERT_FALSE(w().lblPackage->text().isEmpty());
    platform.dialogs().answer(MsgResult::No);
    w().cmdPrint->click();
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.contains(" is under "));
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Package");
    EXPECT_EQ(nurse("RQ2612-0112", "1001"), "-//-");
    EXPECT_FALSE(w().isVisible());
}

TEST_F(CommWindow, PrintOnlyMarksOnlyTheLaboratoryRowsItPrinted) {
    open("2612015", "MED");
    w().cmdPrintRequestForm_Click();
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//P");
    EXPECT_EQ(nurse("RQ2612-0101", "2002"), "-//P");
    // The visit's blood-bank rows were not printed here.
    platform::Recordset rs = conn->queryNative(
        "SELECT count(*) FROM Station.tbNurseCommunicationFile WHERE IDNum = '2612015' AND RevenueID = 'BBK' AND "
        "Printed = 'P'");
    EXPECT_EQ(rs.value(0).toInt(), 0);
    ASSERT_EQ(reportsOpened(), QStringList{"LabRequestForm.rpt"});
    const QVariantList form = parametersOf(*engine->opened[0]);
    EXPECT_EQ(form[10].toString(), "STAT");
    EXPECT_EQ(form[21].toString(), "2612015");
}

TEST_F(CommWindow, ATypeChangeRepricesTheRowOfItsOwnTable) {
    // Without a STAT rate a Type change re-prices the row by its exam, in the table it was made in.
    conn->execNative("UPDATE Laboratory.tbLabMarkUpOptions SET StatRate = 0");
    conn->execNative("UPDATE Build_File.tbCoLabExam SET MarkupPercentage = 50 WHERE LabExamID = '2002'");
    open("2612015", "MED");
    platform::EntryGrid& g = *w().grdInput;
    ASSERT_TRUE(w().markUps().StatRate().isZero());
    ASSERT_EQ(g.Get_CellText(3, ccol::Code), "2002");
    g.setRow(3);
    g.setCol(ccol::Type);
    g.setCellText(3, ccol::Type, "ROUTINE");
    w().grdInput_Change();
    g.setCellText(3, ccol::Type, "STAT");
    w().grdInput_Change();
    EXPECT_EQ(g.Get_CellText(3, ccol::Price), "330.00");  // the item price 220 and its 50 per cent
    EXPECT_EQ(g.Get_CellText(3, ccol::Amount), "330.00");
}

// Each showing is another patient: remarks typed for the last one are neither shown nor posted.
TEST_F(CommWindow, TheRemarksOfThePreviousPatientAreNotCarriedToTheNext) {
    open("2612015", "MED");
    w().txtRemarks->setText("ward O'Neil");
    w().cmdExit->click();
    open("2612040B", "ER", "O", "8205");
    EXPECT_EQ(w().txtRemarks->text(), "");
    w().cmdPrint->click();
    const QString slip = w().chargeSlipNo();
    ASSERT_GT(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {slip}), 0);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1 AND Remarks IS NOT NULL", {slip}), 0);

    // Sent for payment, the next patient's assessment lines carry no earlier remarks either.
    open("2612015", "MED");
    w().txtRemarks->setText("ward O'Neil");
    w().cmdExit->click();
    open("2612012", "OB");
    EXPECT_EQ(w().txtRemarks->text(), "");
    platform.dialogs().answer(MsgResult::Yes);
    w().cmdForPayment->click();
    const QString assessment = w().chargeSlipNo();
    ASSERT_GT(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {assessment}), 0);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1 AND coalesce(Remarks, '') <> ''",
                                {assessment}),
              0);
}

// The slip printed after a send for payment shows where the patient lies: an in-patient's room, an
// out-patient's "OPD".
TEST_F(CommWindow, TheSlipOfASendForPaymentShowsThePatientsRoom) {
    struct Case {
        const char* id;
        const char* department;
        const char* type;
        const char* room;
    } cases[] = {{"2612012", "OB", "I", "Room: OB205"}, {"2612040B", "ER", "O", "Room: OPD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine->opened.clear();
        open(c.id, c.department, c.type, "8204");
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdForPayment->click();
        ASSERT_EQ(reportsOpened(), QStringList{"LabChargeslip_NewFormat.rpt"});
        const QString page = engine->opened[0]->renderedText(1);
        EXPECT_TRUE(page.contains(c.room)) << page.toStdString();
    }
}

// A click on the table's frame takes the cursor out of the Amount column to the Code; elsewhere it
// stays where it is.
TEST_F(CommWindow, AClickOnTheTablesFrameLeavesTheAmountColumn) {
    open("2612015", "MED");
    platform::EntryGrid& g = *w().grdInput;
    auto click = [&] {
        const QPoint at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, w().fraTable->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w().fraTable->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w().fraTable, &press);
        QCoreApplication::sendEvent(w().fraTable, &release);
    };
    g.setRow(2);
    g.setCol(ccol::Amount);
    click();
    EXPECT_EQ(g.Col(), ccol::Code);
    EXPECT_EQ(g.Row(), 2);
    g.setCol(ccol::Type);
    click();
    EXPECT_EQ(g.Col(), ccol::Type);
}

// The requested table's check before a save: every data row needs a numeric code, then a numeric
// amount; the first that has not is made current and the user is told. The empty entry row is not
// checked.
TEST_F(CommWindow, TheExamCodeCheckOfTheRequestedTable) {
    struct Case {
        const char* what;
        int row, col;
        const char* text;
        bool passes;
        int currentRow;
    } cases[] = {
        {"the request as loaded, with its empty entry row", 0, 0, "", true, 0},
        {"a code that is no number", 2, ccol::Code, "12A", false, 2},
        {"an empty code", 3, ccol::Code, "", false, 3},
        {"an amount that is no number", 3, ccol::Amount, "abc", false, 3},
        {"an empty amount", 1, ccol::Amount, "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("2612015", "MED");
        platform::EntryGrid& g = *w().grdInput;
        ASSERT_EQ(g.Rows(), 5);
        if (c.row > 0) g.setCellText(c.row, c.col, QString::fromLatin1(c.text));
        platform.dialogs().clearMessages();
        EXPECT_EQ(w().ValidateExamCodes(), c.passes);
        if (c.passes) {
            EXPECT_TRUE(platform.dialogs().messages().empty());
            continue;
        }
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Please fill-in valid Exam Codes.");
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Exam Code");
        EXPECT_EQ(g.Row(), c.currentRow);
        EXPECT_EQ(g.Col(), ccol::Code);
    }
}

TEST_F(CommWindow, TheMarkUpBoxesAndTheTotal) {
    open("2612015", "MED");
    const QString before = w().lblBatchTotal->text();
    w().cmdMarkUpOption->click();
    EXPECT_TRUE(w().fraMarkups->isVisibleTo(&w()));
    w().chkERPatient->setChecked(true);
    EXPECT_TRUE(w().lblBatchTotal->text().startsWith("P "));
    w().chkERPatient->setChecked(false);
    EXPECT_EQ(w().lblBatchTotal->text(), before);
}

}  // namespace
}  // namespace commtest

namespace commtest {
namespace {

class CommAddedRows : public CommWindowTest {
protected:
    void add(const QString& code) {
        platform::EntryGrid& g = *w().grdNewInput;
        g.setRow(g.Rows() - 1);
        g.setCol(ccol::Code);
        g.setCellText(g.Rows() - 1, ccol::Code, code);
        int enter = 13;
        w().grdNewInput_KeyPress(enter);
    }
    int rowOf(const QString& code) {
        platform::EntryGrid& g = *w().grdNewInput;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.Get_CellText(r, ccol::Code) == code) return r;
        return -1;
    }
};

TEST_F(CommAddedRows, TheStatDefaultFollowsTheClockNotTheExamAddedBefore) {
    open("2612015", "MED");  // Monday 09:30: office hours
    w().cmdAdd->click();
    add("4002");  // surcharged for an out-patient type
    ASSERT_TRUE(lab::G().gblnSurchargeApplied);
    add("3001");  // a STAT-type exam: no STAT default in office hours
    platform::EntryGrid& g = *w().grdNewInput;
    const int r = rowOf("3001");
    ASSERT_GT(r, 0);
    EXPECT_NE(g.Get_CellText(r, ccol::Type), "STAT");
}

// An exam added to an emergency-room request is priced at the emergency room's rate, and charged.
TEST_F(CommAddedRows, AnExamAddedToAnEmergencyRoomRequestIsPricedAndCharged) {
    open("2612040B", "ER", "O", "8205");
    ASSERT_EQ(w().lblRequestEntry[4]->text(), "ER");
    w().cmdAdd->click();
    add("1002");
    platform::EntryGrid& g = *w().grdNewInput;
    const int r = rowOf("1002");
    ASSERT_GT(r, 0);
    EXPECT_EQ(g.Get_CellText(r, ccol::ItemPrice), "225.00");  // RateI of 180.00
    const QString amount = g.Get_CellText(r, ccol::Amount);
    ASSERT_FALSE(amount.isEmpty());
    EXPECT_TRUE(platform.dialogs().messages().empty()) << platform.dialogs().lastMessage().prompt.toStdString();
    w().cmdPrint->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
    platform::Recordset rs = conn->queryNative("SELECT Amount FROM Billing.tbBillOPDailyOut WHERE RefNum = ?1 AND "
                                               "ItemID = '1002' AND IDNum = '2612040B'",
                                               {w().chargeSlipNo()});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(platform::Money::fromVariant(rs.value(0)), lab::MarkUpEngine::cellNumber(amount));
}

// A row left without a price stops "Charge && Print" before a number is taken: nothing is written,
// the user reads which exam, and the ward's rows stay pending.
TEST_F(CommAddedRows, ARowWithoutAPriceIsRefusedBeforeANumberIsTaken) {
    open("2612015", "MED");
    w().cmdAdd->click();
    add("3001");
    const int r = rowOf("3001");
    ASSERT_GT(r, 0);
    w().grdNewInput->setCellText(r, ccol::Amount, QString());  // as a price that could not be read leaves it
    const int slips = counter("RC01");
    const int masters = support::rowCount(conn, "Laboratory.tbLabMaster");
    w().cmdPrint->click();
    EXPECT_EQ(counter("RC01"), slips);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster"), masters);
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "-//-");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Incomplete Row");
    EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("The exam 3001 ")) << platform.dialogs().lastMessage().prompt.toStdString();
    EXPECT_FALSE(platform.dialogs().shown("successfully saved"));
    EXPECT_TRUE(reportsOpened().isEmpty());
}

// The quantity typed for an added exam: a fraction, zero or less is corrected with its message; more
// than the exam allows (any quantity when it allows none) with "Invalid Quantity Entry", the cursor
// then in "Specimen"; an allowed one is priced and the cursor stays.
TEST_F(CommAddedRows, TheQuantityOfAnAddedExam) {
    struct Case {
        int maxQty;
        const char* typed;
        const char* title;  // empty: no message
        const char* quantity;
        int col;
    } cases[] = {
        {3, "2", "", "2", ccol::Qty},
        {3, "2.5", "", "1", ccol::Specimen},
        {3, "0", "", "1", ccol::Specimen},
        {3, "-3", "", "1", ccol::Specimen},
        {3, "5", "Invalid Quantity Entry", "1", ccol::Specimen},
        {0, "1", "Invalid Quantity Entry", "1", ccol::Specimen},
        {0, "2", "Invalid Quantity Entry", "1", ccol::Specimen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxQty) + " / " + c.typed);
        conn->execNative("UPDATE Build_File.tbCoLabExam SET MaxQty = ?1, OpenQuantity = 1 WHERE LabExamID = '3001'",
                         {c.maxQty});
        open("2612015", "MED");
        w().cmdAdd->click();
        add("3001");
        platform::EntryGrid& g = *w().grdNewInput;
        const int r = rowOf("3001");
        ASSERT_GT(r, 0);
        const platform::Money price = lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::Price));
        platform.dialogs().clearMessages();
        g.setRow(r);
        g.setCol(ccol::Qty);
        g.setCellText(r, ccol::Qty, QString::fromLatin1(c.typed));
        int enter = 13;
        w().grdNewInput_KeyPress(enter);
        const QString quantity = QString::fromLatin1(c.quantity);
        EXPECT_EQ(g.Get_CellText(r, ccol::Qty), quantity);
        EXPECT_EQ(lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::Amount)), price * quantity.toLongLong());
        EXPECT_EQ(g.Col(), c.col);
        if (QString::fromLatin1(c.title).isEmpty() && c.col == ccol::Qty) {
            EXPECT_TRUE(platform.dialogs().messages().empty());
        } else if (QString::fromLatin1(c.title).isEmpty()) {
            EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Invalid quantity value!");
        } else {
            EXPECT_EQ(platform.dialogs().lastMessage().title, c.title);
            EXPECT_TRUE(platform.dialogs().lastMessage().prompt.startsWith("Quantity entered exceeded maximum value!"));
        }
    }
}

// Enter in a Type cell re-prices the row by the type it then holds: an empty Type becomes ROUTINE
// at the item price even for an exam done as STAT; STAT adds the exam's mark-up; a row without an
// exam is left unpriced.
TEST_F(CommAddedRows, EnterInTheTypeCellPricesTheRowByTheTypeItHolds) {
    conn->execNative("UPDATE Laboratory.tbLabMarkUpOptions SET StatRate = 0");
    conn->execNative("UPDATE Build_File.tbCoLabExam SET IsStat = 'Y', MarkupPercentage = 25 WHERE LabExamID = '3001'");
    struct Case {
        const char* typed;
        const char* type;  // the Type shown afterwards
        bool markUp;       // priced at the item price and its 25 per cent
    } cases[] = {
        {"", "ROUTINE", false},
        {"ROUTINE", "ROUTINE", false},
        {"IN AM PICK UP", "IN AM PICK UP", false},
        {"STAT", "STAT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Type '") + c.typed + "'");
        open("2612015", "MED");  // Monday 09:30: office hours
        ASSERT_TRUE(w().markUps().StatRate().isZero());
        w().cmdAdd->click();
        add("3001");
        platform::EntryGrid& g = *w().grdNewInput;
        const int r = rowOf("3001");
        ASSERT_GT(r, 0);
        const platform::Money item = lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::ItemPrice));
        ASSERT_FALSE(item.isZero());
        g.setRow(r);
        g.setCol(ccol::Type);
        g.setCellText(r, ccol::Type, QString::fromLatin1(c.typed));
        int enter = 13;
        w().grdNewInput_KeyPress(enter);
        EXPECT_EQ(g.Get_CellText(r, ccol::Type), c.type);
        const platform::Money expected = c.markUp ? (item * 125 / 100).rounded(2) : item;
        EXPECT_EQ(lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::Price)), expected);
        EXPECT_EQ(lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::Amount)), expected);
    }

    // The empty row below the exams: Enter in its Type prices nothing.
    open("2612015", "MED");
    w().cmdAdd->click();
    platform::EntryGrid& g = *w().grdNewInput;
    const int empty = g.Rows() - 1;
    ASSERT_TRUE(g.Get_CellText(empty, ccol::Code).isEmpty());
    g.setRow(empty);
    g.setCol(ccol::Type);
    int enter = 13;
    w().grdNewInput_KeyPress(enter);
    EXPECT_EQ(g.Get_CellText(empty, ccol::Price), "");
    EXPECT_EQ(g.Get_CellText(empty, ccol::Amount), "");
}

TEST_F(CommAddedRows, ClosingTheSpecimenListKeepsPriceTimesQuantity) {
    open("2612015", "MED");
    w().cmdAdd->click();
    add("3001");
    platform::EntryGrid& g = *w().grdNewInput;
    const int r = rowOf("3001");
    ASSERT_GT(r, 0);
    g.setRow(r);
    g.setCellText(r, ccol::Qty, "2");
    const platform::Money price = lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::Price));
    g.setCellText(r, ccol::Amount, lab::columns::shortNumber(price * 2));
    w().lvwSpecimen_KeyPress(27);  // any key closes the list
    EXPECT_EQ(lab::MarkUpEngine::cellNumber(g.Get_CellText(r, ccol::Amount)), price * 2);
}

}  // namespace
}  // namespace commtest
