// The communication window as a user drives it: opened from the pending list's hand-over, rows
// delayed, revoked and added, then charged and printed or sent for payment; what the user sees (the
// rows, the messages, the reports requested with their parameters) and what is stored.
#include "tests/lab/communications/comm_fixture.h"

#include "lab/pricing/columns.h"

#include <QComboBox>
#include <QGroupBox>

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
    EXPECT_EQ(slip, "C3002L");
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1", {slip}), 2);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = ?1", {slip}), 2);
    EXPECT_EQ(nurse("RQ2612-0101", "1001"), "P/C3002L/-");
    EXPECT_EQ(nurse("RQ2612-0101", "2002"), "P/C3002L/-");
    EXPECT_EQ(nurse("RQ2612-0101", "2001"), "-//-");  // the delayed row stays pending
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabChargeSlip", "UserId = 'RC01'"), 2);
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabRequestForm", "EmployeeID = 'RC01' AND ChargeSlip = ?1", {slip}), 2);
    ASSERT_EQ(reportsOpened(), (QStringList{"LabChargeslip_NewFormat.rpt", "LabRequestForm.rpt"}));
    EXPECT_EQ(parametersOf(*engine->opened[0]),
              (QVariantList{lab::G().gstrAddress, "Original Copy", "2612015", "C3002L"}));
    const QVariantList form = parametersOf(*engine->opened[1]);
    ASSERT_EQ(form.size(), 22);
    EXPECT_EQ(form[3].toString(), "2612015");
    EXPECT_EQ(form[9].toString(), "");  // the slip number is shown only for two hospitals
    EXPECT_EQ(form[14].toString(), "IN-PATIENT");
    EXPECT_EQ(form[19].toString(), "RC01");
    EXPECT_EQ(form[21].toString(), "C3002L");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Saving Successful");
    EXPECT_FALSE(w().isVisible());
}

TEST_F(CommWindow, AFailedChargePrintsNothingAndClaimsNothing) {
    open("2612015", "MED");
    // A failure in the middle of the posting (after the number and the first rows).
    conn->clearCommandLog();
    conn->failCommand(12);
    w().cmdPrint->click();
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = 'C3002L'"), 0);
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

TEST_F(CommWindow, AClosedBillRefusesTheAddedTableToo) {
    open("2612007", "SUR");
    ASSERT_GT(w().requestCount(), 0);
    // The admission already has lines of its own (demo rows of several days): nothing is added to them.
    const int linesBefore = support::rowCount(conn, "Laboratory.tbLabMaster", "IDNum = '2612007'");
    w().cmdAdd->click();
    w().cmdPrint->click();
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Closed Bill");
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "IDNum = '2612007'"), linesBefore);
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
