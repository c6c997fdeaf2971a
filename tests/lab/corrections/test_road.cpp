// The road through the real windows: a slip posted in the in-patient entry window, one of its lines
// taken back in the cancellation window opened on it, and the bill agreeing with what the window shows.
#include "lab/corrections/frmCancellation.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "tests/lab/corrections/corrections_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace correctionstest {
namespace {

using namespace lab::corrections;

TEST_F(CorrectionsTest, APostedLineIsTakenBackAndTheBillAgrees) {
    user->employeeCode = QStringLiteral("RC01");
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
    auto& entry = lab::frmInpatientRequestEntry::instance();
    platform.dialogs().onModal(QStringLiteral("lab::frmInpatientRequestEntry"), [&](QWidget*) {
        entry.txtRequestEntry[0]->setText("2612015");
        entry.txtRequestEntry_Enter(0);
        for (const char* code : {"1001", "2003"}) {
            platform::EntryGrid& g = *entry.grdInput;
            g.setRow(g.Rows() - 1);
            g.setCol(1);
            g.setCellText(g.Rows() - 1, 1, QString::fromLatin1(code));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(g.widget(), &enter);
        }
        entry.cmdSavePrint_Click();
    });
    platform::showModal(&entry);
    const QString slip = scalar("SELECT RefNum FROM Laboratory.tbLabMaster ORDER BY LabMasterID DESC LIMIT 1");
    ASSERT_EQ(support::rowCount(conn, "Billing.tbBillDailyBill", "RefNum = ?1 AND Cancelled = 0", {slip}), 2);

    // The cancellation window on that slip, as the request status browser opens it.
    auto& w = frmCancellation::instance();
    platform.dialogs().onModal(QStringLiteral("lab::corrections::frmCancellation"), [&](QWidget*) {
        EXPECT_EQ(w.panel->txtAdmNum->text(), "2612015");
        EXPECT_EQ(column(*w.panel, 6), (QStringList{"Pending", "Pending", "Pending", "Pending"}));
        w.panel->ToggleRow(rowOfCode(*w.panel, "1001"));
        w.txtReason->setText("PATIENT REFUSED");
        w.cmdCancel->click();
        EXPECT_EQ(column(*w.panel, 6), (QStringList{"Cancelled", "Pending", "Pending", "Pending"}));
        w.close();
    });
    w.LoadCancelRequest(slip);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::corrections::frmCancellation")), 1);
    EXPECT_EQ(scalar("SELECT group_concat(ItemID || ':' || Cancelled, ',') FROM (SELECT * FROM Billing.tbBillDailyBill "
                     "WHERE RefNum = ?1 ORDER BY BillID)", {slip}),
              "1001:1,2003:0");
    // The reprint shows what is left.
    EXPECT_EQ(support::rowCount(conn, "Laboratory.tbLabMaster", "RefNum = ?1 AND Cancelled = 0", {slip}), 3);
}

}  // namespace
}  // namespace correctionstest
