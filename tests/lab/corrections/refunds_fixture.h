// The credit memo and refund windows over the demo hospital, with the program's own stand-ins
// (Qt entry grid, searches, the report definitions of the source tree).
#pragma once

#include "lab/corrections/frmListCharges.h"
#include "lab/corrections/frmRefund.h"
#include "platform/entrygrid.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace refundstest {

class CreditMemoTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        lab::G().gstrTinNo = QStringLiteral("000-123-456-000");
    }

    lab::frmRefund& w() { return lab::frmRefund::instance(); }
    platform::EntryGrid& grid() { return *w().grdInput; }
    QString cell(int row, int col) { return grid().Get_CellText(row, col); }

    // The visit typed into the search box, with Enter.
    void find(const QString& admission) {
        w().txtAdmNum->setText(admission);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w().txtAdmNum, &press);
    }
    // A cell typed and confirmed with Enter.
    void enter(int row, int col, const QString& text) {
        grid().setRow(row);
        grid().setCol(col);
        grid().setCellText(row, col, text);
        int k = 13;
        w().grdInput_KeyPress(k);
    }
    // The picker's choice of the item on `row` of its list of items, when it opens.
    // In the list by patient, the slip on `slipRow` is selected first.
    void pickItem(int row, int slipRow = 0) {
        platform.dialogs().onModal(QStringLiteral("lab::frmListCharges"), [row, slipRow](QWidget* v) {
            auto& p = static_cast<lab::frmListCharges&>(*v);
            if (slipRow > 0) {
                p.grdCSList->setCurrentCell(slipRow, 0);
                p.grdCSList_Click();
            }
            p.grdDetails->setCurrentCell(row, 2);
            p.grdDetails_Choose();
        });
    }
    // The credit lines on the bills, as "slip item quantity amount by".
    QStringList creditLines() {
        QStringList lines;
        platform::Recordset rs = conn->queryNative(QStringLiteral(
            "SELECT RefNum, ItemID, Quantity, printf('%.2f', Amount), UserID FROM "
            "(SELECT * FROM Billing.tbBillDailyBill UNION ALL SELECT * FROM Billing.tbBillOPDailyOut) "
            "WHERE BillingFlag = 'CM' AND UserID = 'RC01' ORDER BY BillID"));
        for (; !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4));
        return lines;
    }
    QStringList stagedLines(const QString& user = QStringLiteral("RC01")) {
        QStringList lines;
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT RefNum, ItemID, Quantity, printf('%.2f', Amount) FROM Laboratory.tbLabCreditMemo "
                           "WHERE UserId = ?1 ORDER BY LineID"),
            {user});
        for (; !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2 %3 %4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
        return lines;
    }
};

}  // namespace refundstest
