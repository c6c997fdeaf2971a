// "Request For Refund": refunds laboratory requests a cash patient has paid at the cashier. The
// user loads a charge slip, tags the paid lines to refund and presses the refund button: the lines
// are cancelled for refund and the credit-memo advice is written for the cashier, all at once
// (RefundSave.h), then the refund form is printed and the slip loaded again, whatever became of the
// form (a reading that fails empties the panel and says so). "&Print Chargeslip" reprints the slip's
// still-charged lines in the staged format.
#pragma once

#include "lab/corrections/ChargeSlipPanel.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace lab {

class frmCashCancellationRequest : public QDialog {
    Q_OBJECT
public:
    static frmCashCancellationRequest& instance();

    void cmdCancel_Click();
    void cmdPrint_Click();
    // The last advice number this window gave since it opened ("" before its first refund).
    QString AdviceNumber() const { return m_adviceNumber; }

    corrections::ChargeSlipPanel* panel = nullptr;
    QLabel* lblHeader = nullptr;  // lblHeader(0)
    QLabel* Label1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override { close(); }

private:
    frmCashCancellationRequest();
    bool SaveRefund();
    void PrintRefundForm();

    QString m_adviceNumber;
};

}  // namespace lab
