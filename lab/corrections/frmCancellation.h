// "Laboratory Requests Cancellation": takes back charged lines of one charge slip after a
// supervisor's approval, and reprints a charge slip. frmCancellation is opened by F8 and by the
// request status browser (LoadCancelRequest); frmResultsReports is its second form, whose approvals
// read "Cancel Late Charges", which nothing opens. Both stand on the charge-slip panel; what
// differs between them is a CancellationVariant.
//
// A cancellation runs in one transaction with nothing but its commands inside: the lines to take
// back, the "With Result" refusals and every question are settled before it begins, so no window
// event can run while it is open, and either every tagged line is taken back or none is. Its first
// command reads the slip's lines again: a line that no longer stands as the grid shows it (taken
// back or given a result at another workstation) cancels nothing. The slip is read again after
// every save; a reading that fails empties the panel and is said with what was saved.
#pragma once

#include "lab/corrections/ChargeSlipPanel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lab::corrections {

struct CancellationVariant {
    PanelRules rules;
    QString windowClass;        // "frmCancellation", "frmResultsReports"
    QString approvalTitle;      // the first approval's title
    QString billedApprovalTitle;
    bool lateCharge = false;    // the second form: reason check, billing rule for every patient, no audit on print
};

CancellationVariant CancellationWindowVariant();
CancellationVariant LateChargeWindowVariant();

class CancellationWindow : public QDialog {
    Q_OBJECT
public:
    const CancellationVariant& Variant() const { return m_variant; }

    void cmdCancel_Click();
    void cmdPrint_Click();
    void EnableCancelButton();
    // The patient may have billed charges taken back after a second approval.
    static bool CanCancelBilled(const QString& idNum);

    bool CanCancelBilledFlag() const { return mblnCanCancelBilled; }
    bool CashPatient() const { return mblnCashPatient; }

    ChargeSlipPanel* panel = nullptr;
    QLabel* lblHeader = nullptr;   // lblHeader(0)
    QLabel* lblReason = nullptr;
    QLineEdit* txtReason = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    explicit CancellationWindow(CancellationVariant variant);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Approve(const QString& title);
    // The account's checks and the approvals, then the cancellation; raises when a check cannot be
    // read.
    void CheckAndCancel();
    void CancelTaggedRequests();
    // True when the tagged lines were taken back (committed); a refusal or failure is said. A refusal
    // because the slip changed since it was read sets `mblnSlipChanged`: only then is it read again.
    bool SaveCancellation();
    void PrintChargeSlip();
    void PrintStagedChargeSlip();
    void PrintFormattedChargeSlip();
    void ShowClosedBill();
    // The window as at its first opening, for its next one: no slip, no tag, no reason, "&Cancel
    // Request" disabled, the keyboard in the charge-slip box. The approvals' two flags carry over,
    // as they always have from one opening to the next.
    void StartAfresh();

    CancellationVariant m_variant;
    bool mblnCanCancelBilled = false;
    bool mblnCashPatient = false;
    bool mblnSlipChanged = false;
};

class frmCancellation : public CancellationWindow {
    Q_OBJECT
public:
    static frmCancellation& instance();
    // Opens the window on a charge slip: the number goes into the box, is searched and loaded, and
    // the window is shown modally; returns when the user closes it.
    Q_INVOKABLE void LoadCancelRequest(const QString& strRefNum);

private:
    frmCancellation();
};

class frmResultsReports : public CancellationWindow {
    Q_OBJECT
public:
    static frmResultsReports& instance();

private:
    frmResultsReports();
};

}  // namespace lab::corrections
