// "CREDIT MEMO": credit memo entry for the laboratory charges of an in-patient or a charge patient.
// The user finds the visit, lists charged items by charge slip and item code (typed, or picked in
// the charges picker), sets the quantity to credit on each, then saves the credit and prints the
// memo form. The save is allowed only while the visit's bill is open. The rules of the amounts and
// the posting live in CreditMemo.h; this window only shows and asks.
#pragma once

#include "platform/money.h"

#include "lab/corrections/CreditMemo.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class EntryGrid;
}

namespace lab {

class clsChargeProperties;
class OwedPrintOut;

class frmRefund : public QDialog {
    Q_OBJECT
public:
    static frmRefund& instance();
    ~frmRefund() override;

    void Form_Load();
    void Initialize_TableInput();
    void cboPatientType_Click();
    void txtAdmNum_Change();
    void txtAdmNum_Enter();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdPrintCreditMemo_Click();
    void cmdCancel_Click();
    void cmdExit_Click() { close(); }
    void grdInput_KeyPress(int& keyAscii);
    void grdInput_Change();
    void grdInput_RowColChange();
    // The check on leaving the grid: false (with its message) when row 1 is incomplete.
    bool grdInput_Validate();

    // The billing date of the loaded visit ("" while its bill is open).
    QString BillingDate() const { return m_billingDate; }
    // The list's data rows, as their cells hold them.
    QVector<creditmemo::Line> ListRows() const;

    QLabel* lblHeader0 = nullptr;
    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtAdmNum = nullptr;
    QPushButton* cmdSerach = nullptr;
    QLabel* lblHospNum = nullptr;
    QLabel* lblPatientName = nullptr;
    QLabel* lblRoom = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* lblSex = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblTotalCharges = nullptr;
    QLabel* lblCreditMemo = nullptr;
    QGroupBox* frame3 = nullptr;
    platform::EntryGrid* grdInput = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintCreditMemo = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRefund();
    void FillPatientTypes();
    void ClearCreditMemo();
    void StartCreditMemo();
    void ShowVisitDetails();
    bool IsValidChargeSlip(const QString& chargeSlip);
    bool IsChargeItemUnique(const QString& chargeSlip, const QString& code, bool skipEmpty) const;
    // Fills row r from a charged item and puts the cursor on its quantity; false (the row emptied,
    // with a message) when the item was issued with no quantity.
    bool FillChargedRow(int r, const QString& slip, const QString& code, const QString& description,
                        const QString& dept, int issued, platform::Money amount);
    void RefuseRow(int r, const QString& message, const QString& title, int icon);
    void ShowTotals();
    // Posts the list; `posted`, when given, receives the lines as posted.
    bool SaveCreditMemo(QVector<creditmemo::Line>* posted = nullptr);
    // Stages the lines (a posted credit's as posted) and shows the form; false when the staging or
    // the form failed (said: for a posted credit with the offer to print it again).
    bool PrintCreditMemo();

    QString m_billingDate;
    // The lines of a credit posted by "Save && Print" whose print-out is still to be had.
    QVector<creditmemo::Line> m_posted;
    // Its print-out, owed for as long as the window holds those lines.
    std::unique_ptr<OwedPrintOut> m_postedForm;
    std::unique_ptr<clsChargeProperties> m_chargeItem;
    bool m_entryError = false;
    bool m_quantityError = false;
};

}  // namespace lab
