// The charge-slip series window: shows the user's next charge-slip number, lets the user start a
// new series (passing over numbers already used) and stores it. Shown modally from the entry
// windows' series check.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lab {

class frmChargeSlipVerification : public QDialog {
    Q_OBJECT
public:
    static frmChargeSlipVerification& instance();

    // Each activation: the user's next number and the user's code and name.
    void Form_Activate();
    void txtEmployeeID_Enter();
    // Digits, "." "/" and Backspace are typed; Escape closes; any other key starts the save.
    // Returns the key to type (0: none).
    int txtChargeSlip_KeyPress(int keyAscii);
    // "Save": saves (an empty box says so) and closes.
    void cmdSave_Click();
    void cmdExit_Click();
    // Stores the series of the employee in the box, from the first free number on; false when
    // nothing was stored (a refused number or right).
    bool SaveSeries();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtChargeSlip = nullptr;
    QLineEdit* txtEmployeeID = nullptr;
    QLabel* lblEmployeeName1 = nullptr;  // lblEmployeeName(1)
    QPushButton* cmdSave = nullptr;      // "Save"
    QPushButton* cmdExit = nullptr;      // "Exit"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmChargeSlipVerification(QWidget* parent = nullptr);
};

}  // namespace lab
