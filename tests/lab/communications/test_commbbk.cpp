// The blood-bank window: pricing a request row, the issued-quantity rule, Delay and Revoke, the
// close check, and "Save and &Print": the posting through the command log, the staging, the form
// printed straight to the printer with its 18 parameters, and every command position failing.
#include "lab/communications/frmCommBBK.h"
#include "lab/communications/frmPendingList.h"
#include "lab/shared/pendinglisting.h"
#include "platform/entrygrid.h"
#include "platform/reporting.h"
#include "tests/lab/communications/comm_fixture.h"
#include "tests/support/print_keeping.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace commtest {
namespace {

using lab::frmCommBBK;
using platform::MsgResult;

class CommBBKTest : public CommTest {
protected:
    void SetUp() override {
        CommTest::SetUp();
        engine = std::make_shared<support::PrintKeepingEngine>(lab::G().reportEngine);
        lab::G().reportEngine = engine;
        lab::G().gstrDeptCode = QStringLiteral("BBK");
    }
    frmCommBBK& w() { return frmCommBBK::instance(); }
    platform::EntryGrid& g() { return *w().grdInput; }
    // Opens the window as the pending list does, and drives it while it is shown.
    void open(const QString& id, const std::function<void()>& drive, const QString& type = QStringLiteral("I"),
              int dialysis = 0, int transplant = 0) {
        shell::setWindowProperty(&w(), "IdNum", id);
        shell::setWindowProperty(&w(), "DoctorID", QStringLiteral("8201"));
        shell::setWindowProperty(&w(), "PatientType", type);
        shell::setWindowProperty(&w(), "RequestingNurse", QStringLiteral("O'BRIEN, RN"));
        shell::setWindowProperty(&w(), "Dialysis", dialysis);
        shell::setWindowProperty(&w(), "Transplant", transplant);
        platform.dialogs().onModal("lab::frmCommBBK", [&](QWidget*) { drive(); });
        platform::showModal(&w());
    }
    // Types a quantity into a row's Issued cell; with Enter, as the user confirms it.
    void issue(int row, const QString& quantity, bool enter = true) {
        g().setRow(row);
        g().setCol(frmCommBBK::ColIssued);
        g().setCellText(row, frmCommBBK::ColIssued, quantity);
        if (!enter) return;
        int key = 13;
        w().grdInput_KeyPress(key);
    }
    using CommTest::rowOf;
    int rowOf(const QString& code) {
        for (int r = 1; r < g().Rows(); ++r)
            if (g().Get_CellText(r, frmCommBBK::ColCode) == code) return r;
        return -1;
    }
    // The tables a posting and its staging write.
    QVector<int> tables() {
        return {support::rowCount(conn, "Laboratory.tbLabMaster"), support::rowCount(conn, "Billing.tbBillDailyBill"),
                support::rowCount(conn, "Billing.tbBillOPDailyOut"),
                support::rowCount(conn, "Station.tbNurseCommunicationFile", "RecordStatus IS NULL"),
                support::rowCount(conn, "Laboratory.tbLabChargeSlip", "UserId = 'RC01'"),
                support::rowCount(conn, "Laboratory.tbLabRequestForm", "EmployeeID = 'RC01'")};
    }
    QVector<QVariantList> callsOf(const char* procedure) {
        QVector<QVariantList> out;
        for (const auto& e : support::loggedCalls(conn, QString::fromLatin1(procedure))) out << e.params;
        return out;
    }
    std::shared_ptr<support::PrintKeepingEngine> engine;
};

// Load pricing: the nurse's STAT flag, the exam's STAT type and the morning pick-up decide the type
// shown and the unit price; the property's patient type prices the STAT requests, the row's own the
// others.
TEST_F(CommBBKTest, LoadPricesEachRowByStatTypeAndMorningPickUp) {
    // 5003 is surcharged 20 % for in-patients only; its STAT type is set per case.
    conn->execNative("INSERT INTO Laboratory.tbLabSurcharge (LabExamID, PatientType, WithSurcharge) VALUES ('5003', 'I', 'Y')");
    struct Case {
        const char* stat;
        const char* isStat;
        int amPickup;
        const char* rowType;   // the request row's patient type
        const char* ownType;   // the window's PatientType property
        const char* shown;
        const char* price;
    } cases[] = {
        {"Y", "Y", 0, "I", "I", "STAT", "460.00"},
        {"Y", "N", 0, "O", "I", "ROUTINE", "552.00"},  // surcharged by the property's type
        {"Y", "N", 0, "I", "O", "ROUTINE", "460.00"},
        {"Y", "X", 0, "O", "I", "STAT", "552.00"},
        {"N", "Y", 0, "I", "I", "STAT", "460.00"},
        {"N", "N", 0, "I", "O", "ROUTINE", "552.00"},  // surcharged by the row's own type
        {"N", "N", 0, "O", "I", "ROUTINE", "460.00"},
        {"N", "N", 1, "I", "I", "ROUTINE", "460.00"},  // a morning pick-up keeps its amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stat) + c.isStat + std::to_string(c.amPickup) + c.rowType + c.ownType);
        conn->execNative("UPDATE Build_File.tbCoLabExam SET IsStat = ?1 WHERE LabExamID = '5003'", {c.isStat});
        conn->execNative("UPDATE Station.tbNurseCommunicationFile SET Stat = ?1, AmPickup = ?2, PatientType = ?3 "
                         "WHERE RequestNum = 'RQ2612-0121'",
                         {c.stat, c.amPickup, c.rowType});
        open("2612004", [&] {
            ASSERT_EQ(g().Rows(), 3);
            EXPECT_EQ(g().Get_CellText(1, frmCommBBK::ColStat), c.shown);
            EXPECT_EQ(g().Get_CellText(1, frmCommBBK::ColPrice), c.price);
            EXPECT_EQ(g().Get_CellText(1, frmCommBBK::ColItemPrice), "460.00");
            EXPECT_EQ(w().lblTotal->text(), "0.00");
            platform.dialogs().answer(MsgResult::Yes);
        }, QString::fromLatin1(c.ownType));
    }
}

// The issued quantity must be the quantity asked for, compared as numbers; an accepted one gets its
// Amount and moves on, a refused one is emptied with the message; the entry row takes none.
TEST_F(CommBBKTest, TheIssuedQuantityMustBeTheQuantityAskedFor) {
    open("2612009", [&] {
        const int row = rowOf("5002");  // asked for 2 at 975.00
        ASSERT_GE(row, 1);
        struct Case {
            const char* typed;
            bool accepted;
        } cases[] = {{"3", false}, {"1", false}, {"abc", false}, {"0", false}, {"2.0", true}, {"2", true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            platform.dialogs().clearMessages();
            issue(row, QString::fromLatin1(c.typed));
            if (c.accepted) {
                EXPECT_TRUE(platform.dialogs().messages().empty());
                EXPECT_EQ(g().Get_CellText(row, frmCommBBK::ColAmount), "1950.00");
                EXPECT_EQ(g().Row(), row + 1);
                EXPECT_EQ(g().Col(), int(frmCommBBK::ColIssued));
                EXPECT_EQ(w().lblTotal->text(), "P 1,950.00");
            } else {
                EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                          "You cannot issue quantity greater than or less than the requested quantity.");
                EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Entry");
                EXPECT_EQ(g().Get_CellText(row, frmCommBBK::ColIssued), "");
                EXPECT_EQ(g().Get_CellText(row, frmCommBBK::ColAmount), "");
            }
        }
        // The entry row after the requests takes no quantity.
        platform.dialogs().clearMessages();
        issue(g().Rows() - 1, "0");
        EXPECT_EQ(g().Get_CellText(g().Rows() - 1, frmCommBBK::ColIssued), "");
        // Delay toggles the marker of a request row and leaves the entry row alone.
        g().setRow(row);
        w().cmdDelay_Click();
        EXPECT_EQ(g().Get_CellText(row, 0), ">>>");
        w().cmdDelay_Click();
        EXPECT_EQ(g().Get_CellText(row, 0), "");
        g().setRow(g().Rows() - 1);
        w().cmdDelay_Click();
        EXPECT_EQ(g().Get_CellText(g().Rows() - 1, 0), "");
        // Closing without saving asks; No keeps the window and its entries.
        platform.dialogs().answer(MsgResult::No);
        w().cmdExit_Click();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit without saving?");
        EXPECT_EQ(platform.dialogs().lastMessage().defaultButton, 2);
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(g().Get_CellText(row, frmCommBBK::ColAmount), "1950.00");
        platform.dialogs().answer(MsgResult::Yes);
    });
}

// Nothing issued is nothing to charge: the message, no number taken, nothing written or printed.
TEST_F(CommBBKTest, WithoutAnIssuedQuantityNothingIsCharged) {
    const int slips = counter();
    const QVector<int> before = tables();
    open("2612009", [&] {
        platform.dialogs().answer({MsgResult::OK, MsgResult::No});  // the message, then the close question
        w().cmdSave_Click();
        const auto& m = platform.dialogs().messages();
        ASSERT_GE(m.size(), 2u);
        EXPECT_EQ(m[m.size() - 2].prompt, "There are no entries to be charged. Please input first the items' quantity.");
        EXPECT_EQ(m[m.size() - 2].title, "Incomplete entry");
        EXPECT_TRUE(w().isVisible());
        platform.dialogs().answer(MsgResult::Yes);
    });
    EXPECT_EQ(counter(), slips);
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(engine->opened.empty());
    for (const auto& m : platform.dialogs().messages()) EXPECT_NE(m.prompt, "Your request/s have been successfully saved!");

    // An issued 0 (a request for 0, issued 0) is no entry either: no number, no empty slip.
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET Quantity = 0 WHERE RequestNum = 'RQ2612-0108'");
    platform.dialogs().clearMessages();
    open("2612009", [&] {
        issue(rowOf("5002"), "0");
        EXPECT_EQ(g().Get_CellText(rowOf("5002"), frmCommBBK::ColIssued), "0");
        platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
        w().cmdSave_Click();
    });
    ASSERT_GE(platform.dialogs().messages().size(), 2u);
    EXPECT_EQ(platform.dialogs().messages()[0].title, "Incomplete entry");
    EXPECT_EQ(counter(), slips);
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(engine->opened.empty());
}

// A closed bill is refused before anything is taken.
TEST_F(CommBBKTest, AClosedBillIsRefused) {
    conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-12-01 10:00:00' WHERE IDNum = '2612009'");
    const int slips = counter();
    open("2612009", [&] {
        issue(rowOf("5002"), "2");
        platform.dialogs().answer({MsgResult::OK, MsgResult::Yes});
        w().cmdSave_Click();
    });
    EXPECT_TRUE(platform.dialogs().messages().size() >= 2);
    EXPECT_EQ(platform.dialogs().messages()[platform.dialogs().messages().size() - 2].title, "Closed Bill");
    EXPECT_EQ(counter(), slips);
}

// A request whose admission is not found has no patient to charge: the user is told, no number is
// taken, nothing is written or printed and the ward's request stays pending. The refusal is all the
// window says: it stays open as it was (the quantity typed still there) and asks nothing more.
TEST_F(CommBBKTest, AnAdmissionThatIsNotFoundIsNotCharged) {
    conn->execNative("INSERT INTO Station.tbNurseCommunicationFile (IDNum, HospNum, RequestNum, RevenueID, ItemID, Quantity, "
                     "Amount, Stat, SpecimenID, PatientType, StationID, RoomID, DoctorID, RequestDate) VALUES "
                     "('245777', '0010099', 'RQ2612-0198', 'BBK', '5003', 1, 380, 'N', '01', 'I', 'MED', 'MED101', '8201', "
                     "datetime('now', 'localtime'))");
    const int slips = counter();
    const QVector<int> before = tables();
    open("245777", [&] {
        ASSERT_GE(rowOf("5003"), 1);
        EXPECT_EQ(w().lblHospNo->text(), "");
        issue(rowOf("5003"), "1");
        platform.dialogs().clearMessages();
        platform.dialogs().answer(MsgResult::OK);
        w().cmdSave_Click();
        const auto& m = platform.dialogs().messages();
        ASSERT_EQ(m.size(), 1u) << platform.dialogs().prompts().join(" | ").toStdString();
        EXPECT_EQ(m[0].title, "Patient Not Found");
        EXPECT_TRUE(m[0].prompt.contains("245777"));
        EXPECT_TRUE(m[0].prompt.contains("Nothing was saved; the request stays pending."));
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(g().Get_CellText(rowOf("5003"), frmCommBBK::ColIssued), "1");
        EXPECT_EQ(platform.dialogs().pendingAnswers(), 0);
        platform.dialogs().answer(MsgResult::Yes);  // leaving afterwards asks, as before any save
    });
    EXPECT_EQ(counter(), slips);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(texts("SELECT coalesce(RecordStatus, '-') FROM Station.tbNurseCommunicationFile WHERE RequestNum = "
                    "'RQ2612-0198'"),
              QStringList{"-"});
    EXPECT_TRUE(support::loggedCalls(conn, "lab_appendlabmaster").empty());
    EXPECT_TRUE(engine->opened.empty());
    for (const auto& m : platform.dialogs().messages()) EXPECT_NE(m.prompt, "Your request/s have been successfully saved!");
}

// The window opens with the keyboard in the first row's Issued cell: a quantity typed at once goes
// there, not into the Dialysis list.
TEST_F(CommBBKTest, TheKeyboardStartsInTheFirstIssuedCell) {
    open("2612009", [&] {
        QApplication::processEvents();  // the window's activation
        EXPECT_EQ(g().Row(), 1);
        EXPECT_EQ(g().Col(), frmCommBBK::ColIssued);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w().focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == g().widget() || g().widget()->isAncestorOf(focus)) << focus->objectName().toStdString();
        EXPECT_NE(focus, w().cboDialysis);
        platform.dialogs().answer(MsgResult::Yes);
    });
}

// The posting's arguments through the command log: a profile whose blood typing keeps its own
// specimen, a morning pick-up delayed, the ward's room class paying no reader; the staged rows carry
// the new request numbers and the form is printed straight to the printer with its 18 parameters.
TEST_F(CommBBKTest, SaveAndPrintPostsTheIssuedItemsAndPrintsTheForm) {
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET SpecimenID = '02', Remarks = 'Patient''s own unit' "
                     "WHERE RequestNum = 'RQ2612-0120'");
    lab::G().gstrAddress = QStringLiteral("415 Rizal Avenue, Santa Lucia City");
    const int slips = counter();
    const QString slip = QStringLiteral("C%1L").arg(slips + 1);
    open("2612015", [&] {
        issue(rowOf("5004"), "1");
        issue(rowOf("5001"), "1");
        g().setRow(rowOf("5001"));
        w().cmdDelay_Click();
        w().cmdSave_Click();
        EXPECT_FALSE(w().isVisible());
    }, QStringLiteral("I"), 2, 1);
    EXPECT_EQ(counter(), slips + 1);
    const auto masters = callsOf("lab_appendlabmaster");
    ASSERT_EQ(masters.size(), 2);  // the profile's two members
    const QVariantList first = {"0010001", "2612015", "5001", QVariant(), "RC01", "I", "MED101", "8201", "N", slip, 1};
    for (int i = 0; i < first.size(); ++i) {
        if (!first[i].isValid()) continue;
        EXPECT_EQ(masters[0].value(i).toString(), first[i].toString()) << i;
    }
    EXPECT_EQ(masters[0].value(12).toString(), "Patient's own unit");
    EXPECT_EQ(masters[0].value(13).toInt(), 1);  // transplant
    EXPECT_EQ(masters[0].value(14).toInt(), 2);  // dialysis
    EXPECT_EQ(masters[0].value(15).toString(), "01");  // the blood typing's own specimen
    EXPECT_EQ(masters[1].value(15).toString(), "02");  // the row's
    EXPECT_EQ(masters[0].value(16).toString(), "RQ2612-0120");
    EXPECT_EQ(masters[0].value(17).toString(), "5004");
    EXPECT_EQ(masters[0].size(), 21);
    const auto bills = callsOf("Lab_AppendBillingCharge_Newer");
    ASSERT_EQ(bills.size(), 1);  // the profile once; the delayed row not at all; no reader
    EXPECT_EQ(bills[0].value(3).toString(), "LB");
    EXPECT_EQ(bills[0].value(4).toString(), "5004");
    EXPECT_EQ(bills[0].value(5).toString(), "1");
    EXPECT_EQ(bills[0].value(6).toString(), slip);
    EXPECT_EQ(bills[0].value(7).value<platform::Money>(), platform::Money::fromWhole(800));
    EXPECT_EQ(bills[0].value(10).toString(), "I");
    const auto acks = callsOf("Lab_UpdateNurse_BloodBank");
    ASSERT_EQ(acks.size(), 1);
    EXPECT_EQ(acks[0], (QVariantList{"RC01", "RQ2612-0120", qint64(1), qint64(1), slip}));
    EXPECT_TRUE(callsOf("Lab_Barcode_SaveMaster").isEmpty());
    EXPECT_TRUE(callsOf("lab_appendnurselogbook").isEmpty());
    EXPECT_TRUE(callsOf("spBuild_LogUserUpdate").isEmpty() ||
                !callsOf("spBuild_LogUserUpdate").last().value(2).toString().contains(slip));
    // The ward's request: the profile issued, the delayed pick-up still pending.
    EXPECT_EQ(texts("SELECT ItemID || ':' || coalesce(RecordStatus, '-') || ':' || coalesce(ReferenceNum, '') "
                    "FROM Station.tbNurseCommunicationFile WHERE IDNum = '2612015' AND RevenueID = 'BBK' ORDER BY CommID"),
              (QStringList{"5004:P:" + slip, "5001:-:"}));
    // Staged: one slip line and one form row, with the new request number.
    EXPECT_EQ(texts("SELECT ItemID FROM Laboratory.tbLabChargeSlip WHERE UserId = 'RC01'"), QStringList{"5004"});
    EXPECT_EQ(texts("SELECT ItemID || ':' || RequestType || ':' || ChargeSlip FROM Laboratory.tbLabRequestForm "
                    "WHERE EmployeeID = 'RC01'"),
              QStringList{"5004:ROUTINE:BB-" + slip + "-5004"});
    // The form, straight to the printer, with its 18 parameters.
    ASSERT_EQ(engine->opened.size(), 1u);
    auto& form = *engine->opened[0];
    EXPECT_TRUE(form.fileName().startsWith("LabRequestForm", Qt::CaseInsensitive));
    EXPECT_EQ(form.database(), "LABORATORY");
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), 0);
    const QVariantList params = parametersOf(form);
    ASSERT_GE(params.size(), 18);
    const QStringList expected = {"415 Rizal Avenue, Santa Lucia City", "", "0010001", "2612015",
                                  "DE LEON, RICARDO MANALO", params[5].toString(), "M", "MED101",
                                  "MEDICAL WARD ROOM 101", slip, "", "", "Transplant", "Post-Dialysis",
                                  params[14].toString(), "IN-PATIENT", "RC01", "BBNK"};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(params[i].toString(), expected[i]) << i;
    EXPECT_FALSE(params[14].toString().isEmpty());  // the doctor
    const QString page = form.renderedText(1);
    EXPECT_TRUE(page.contains("PRE-TRANSFUSION TESTS"));
    EXPECT_TRUE(page.contains("Reference No.: " + slip + "   Section: BBNK")) << page.toStdString();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
    EXPECT_EQ(platform.dialogs().lastMessage().title, "Saving Successful");
}

// The reader's fee comes from this patient's own admission: a private room (class C) pays the
// class C fee under "MD"; an out-patient opened after it pays none.
TEST_F(CommBBKTest, TheReadersFeeFollowsThePatientsOwnRoomClass) {
    conn->execNative("INSERT INTO Station.tbNurseCommunicationFile (IDNum, HospNum, RequestNum, RevenueID, ItemID, Quantity, "
                     "Amount, Stat, SpecimenID, PatientType, StationID, RoomID, DoctorID, RequestDate) VALUES "
                     "('2612031B', '0010007', 'RQ2612-0199', 'BBK', '5003', 1, 380, 'N', '01', 'O', 'OPD', 'OPD', '8206', "
                     "datetime('now', 'localtime'))");
    open("2612004", [&] {
        issue(rowOf("5003"), "1");
        w().cmdSave_Click();
    });
    auto bills = callsOf("Lab_AppendBillingCharge_Newer");
    ASSERT_EQ(bills.size(), 2);
    EXPECT_EQ(bills[1].value(3).toString(), "MD");
    EXPECT_EQ(bills[1].value(4).toString(), "8102");
    EXPECT_EQ(bills[1].value(5).toString(), "1");
    EXPECT_EQ(bills[1].value(7).value<platform::Money>(), platform::Money::fromWhole(250));
    conn->clearCommandLog();
    open("2612031B", [&] {
        issue(rowOf("5003"), "1");
        w().cmdSave_Click();
    }, QStringLiteral("O"));
    bills = callsOf("Lab_AppendBillingCharge_Newer");
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].value(3).toString(), "LB");
    const auto masters = callsOf("lab_appendlabmaster");
    ASSERT_EQ(masters.size(), 1);
    EXPECT_EQ(masters[0].value(19).value<platform::Money>(), platform::Money());
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillOPDailyOut", "IDNum = '2612031B' AND ItemID = '5003'"), 1);
}

// A quantity typed and left without Enter passes the same check and is charged with its Amount; a
// wrong one is refused and nothing is charged.
TEST_F(CommBBKTest, AQuantityTypedWithoutEnterIsCheckedAndPricedBeforeTheSave) {
    const int slips = counter();
    open("2612009", [&] {
        issue(rowOf("5002"), "3", false);
        w().cmdSave_Click();
        EXPECT_EQ(platform.dialogs().lastMessage().title, "Invalid Entry");
        EXPECT_TRUE(w().isVisible());
        issue(rowOf("5002"), "2", false);
        w().cmdSave_Click();
    });
    EXPECT_EQ(counter(), slips + 1);
    const auto bills = callsOf("Lab_AppendBillingCharge_Newer");
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].value(7).value<platform::Money>(), platform::Money::fromWhole(1950));
    EXPECT_EQ(bills[0].value(5).toString(), "2");
}

// Revoke on the row of a request revokes that request and reloads; on the entry row, or with no
// request left, it sends nothing.
TEST_F(CommBBKTest, RevokeSendsNothingForARowWithoutARequest) {
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'R' WHERE RequestNum = 'RQ2612-0123'");
    conn->execNative("INSERT INTO Station.tbNurseCommunicationFile (IDNum, HospNum, RequestNum, RevenueID, ItemID, Quantity, "
                     "Amount, Stat, SpecimenID, PatientType, StationID, RoomID, DoctorID, RequestDate) VALUES "
                     "('2612015', '0010001', 'RQ2612-0124', 'BBK', '5002', 1, 650, 'N', '01', 'I', 'MED', 'MED101', '8201', "
                     "datetime('now', 'localtime'))");
    open("2612015", [&] {
        ASSERT_EQ(g().Rows(), 4);
        g().setRow(3);  // the entry row
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdRevoke_Click();
        EXPECT_TRUE(support::loggedCalls(conn, "lab_updatenurse_Revoke").isEmpty());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to revoke all these requested exams");
        EXPECT_EQ(g().Rows(), 4);
        // The row of a request: that request revoked, the rest shown again.
        g().setRow(rowOf("5004"));
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdRevoke_Click();
        const auto revoked = support::loggedCalls(conn, "lab_updatenurse_Revoke");
        ASSERT_EQ(revoked.size(), 1);
        EXPECT_EQ(revoked[0].params.value(0).toString(), "2612015");
        EXPECT_EQ(revoked[0].params.value(2).toString(), "5004");
        EXPECT_EQ(revoked[0].params.value(4).toString(), "RC01");
        EXPECT_EQ(revoked[0].params.value(5).toString(), "RQ2612-0120");
        EXPECT_EQ(revoked[0].params.value(6).toString(), "R");
        EXPECT_EQ(g().Rows(), 3);
        EXPECT_EQ(g().Get_CellText(1, frmCommBBK::ColCode), "5002");
        platform.dialogs().answer(MsgResult::Yes);
    });
    // An empty table: nothing to revoke, and the window closes through its question.
    conn->execNative("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'R' WHERE IDNum = '2612015'");
    conn->clearCommandLog();
    open("2612015", [&] {
        EXPECT_EQ(g().Rows(), 2);
        platform.dialogs().answer({MsgResult::Yes, MsgResult::Yes});
        w().cmdRevoke_Click();
        EXPECT_TRUE(support::loggedCalls(conn, "lab_updatenurse_Revoke").isEmpty());
        EXPECT_FALSE(w().isVisible());
    });
}

// A failure at any command of the posting rolls the slip back, says so, prints nothing and keeps
// the window with its entries; a failure at any command of the staging leaves the user's staged
// rows as they were and prints nothing.
TEST_F(CommBBKTest, AFailureAtAnyCommandLeavesNothingHalfWritten) {
    QStringList sent;  // the commands of a clean run, in order
    auto run = [&](int failAt, bool* posted) {
        SetUp();
        platform.dialogs().clearMessages();
        // Earlier staged rows of the user, which a failed staging must leave alone.
        conn->execNative("INSERT INTO Laboratory.tbLabChargeSlip (ItemID, Description, Quantity, Amount, Remarks, UserId) "
                         "VALUES ('9999', 'EARLIER', 1, 1, '', 'RC01')");
        const QVector<int> before = tables();
        int commands = 0;
        open("2612015", [&] {
            issue(rowOf("5004"), "1");
            issue(rowOf("5001"), "1");
            conn->clearCommandLog();
            if (failAt > 0) conn->failCommand(failAt);
            w().cmdSave_Click();
            commands = int(conn->commandLog().size());
            if (failAt == 0)
                for (const auto& e : conn->commandLog()) sent << e.text;
            *posted = support::rowCount(conn, "Laboratory.tbLabMaster") > before[0];
            if (failAt > 0 && !*posted) {
                EXPECT_TRUE(w().isVisible()) << failAt;
                EXPECT_EQ(g().Get_CellText(rowOf("5004"), frmCommBBK::ColIssued), "1") << failAt;
                EXPECT_EQ(tables(), before) << failAt;
                platform.dialogs().answer(MsgResult::Yes);
            }
        });
        if (failAt > 0 && *posted) {
            // The charges stand; the staging is all or nothing.
            EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabChargeSlip", "UserId = 'RC01'"), 1) << failAt;
            EXPECT_EQ(texts("SELECT ItemID FROM Laboratory.tbLabChargeSlip WHERE UserId = 'RC01'"), QStringList{"9999"});
            EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabRequestForm", "EmployeeID = 'RC01'"), before[5]) << failAt;
            EXPECT_EQ(platform.dialogs().lastMessage().title, "Print Error") << failAt;
        }
        if (failAt > 0) {
            EXPECT_FALSE(conn->inTransaction()) << failAt;
            EXPECT_TRUE(engine->opened.empty()) << failAt;
            for (const auto& m : platform.dialogs().messages())
                EXPECT_NE(m.prompt, "Your request/s have been successfully saved!") << failAt;
        }
        TearDown();
        return commands;
    };
    bool posted = false;
    const int commands = run(0, &posted);
    ASSERT_TRUE(posted);
    ASSERT_GT(commands, 10);
    int stagingCommit = 0;  // the command that commits the staging: the last commit of the save
    for (int i = 0; i < sent.size(); ++i)
        if (sent[i].startsWith("COMMIT", Qt::CaseInsensitive)) stagingCommit = i + 1;
    ASSERT_GT(stagingCommit, 0) << sent.join("\n").toStdString();
    int postingFailures = 0, stagingFailures = 0;
    // The last commands open the report, which fails on its own terms.
    for (int n = 1; n <= commands; ++n) {
        // What follows the staging's commit is the report's own (opening it, its audit line, its
        // rows): a failure there is the report's message, after a save that stands.
        if (n > stagingCommit) break;
        run(n, &posted);
        (posted ? stagingFailures : postingFailures)++;
    }
    EXPECT_GT(postingFailures, 5);
    EXPECT_GT(stagingFailures, 3);
}

// The road through the real windows: the blood bank's pending list, Select, the issue, Save and
// Print; the list then finds the visit's other request still pending.
TEST_F(CommBBKTest, TheRoadFromThePendingListToThePrintedForm) {
    shell::registerWindow<lab::frmCommBBK>();
    auto& list = lab::frmPendingList::instance();
    const auto listing = modGlobal::PendingListing::open(QStringLiteral("laboratory..LAB_Get_NursingRequestsIPD"),
                                                         {QStringLiteral("2"), QString(), QStringLiteral("labuser")});
    shell::setWindowProperty(&list, "BBKPending", true);
    shell::setWindowProperty(&list, "rstPending", QVariant::fromValue(listing));
    platform.dialogs().onModal("lab::frmCommBBK", [&](QWidget*) {
        EXPECT_EQ(w().lblName->text(), "BAUTISTA, EMMANUEL REYES");
        EXPECT_EQ(w().cboDialysis->currentText(), "Pre-Dialysis");
        issue(rowOf("5002"), "2");
        w().cmdSave_Click();
    });
    platform.dialogs().onModal("lab::frmPendingList", [&](QWidget*) {
        const int row = rowOf(list.grdPendingList, 1, "2612009");
        ASSERT_GE(row, 0);
        list.grdPendingList->setCurrentCell(row, 0);
        list.cmdPending_Click();
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(rowOf(list.grdPendingList, 1, "2612009"), -1);
    });
    platform::showModal(&list);
    EXPECT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "IDNum = '2612009' AND ItemID = '5002'"), 1);
    ASSERT_EQ(engine->opened.size(), 1u);
    const QVariantList params = parametersOf(*engine->opened[0]);
    ASSERT_EQ(params.size(), 22);  // the form's fields: this window gives the first 18
    EXPECT_EQ(params[16].toString(), "RC01");
    EXPECT_EQ(params[17].toString(), "BBNK");
    EXPECT_FALSE(params[18].isValid());
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Your request/s have been successfully saved!");
}

}  // namespace
}  // namespace commtest
