// "Auto lock Settings": two values of this workstation kept in the registry. The idle lock itself
// follows the laboratory-wide set-up row, not these values.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lab {

class frmAutoLock : public QDialog {
    Q_OBJECT
public:
    static frmAutoLock& instance();

    QCheckBox* chkAutoLock;
    QLabel* Label1;
    QLineEdit* txtIdleTime;
    QPushButton* cmdUpdate;
    QPushButton* cmdCancel;

    void Form_Load();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    // Leaving the box with a text that is not numeric puts "0" back, says so and keeps the keyboard
    // there (false).
    bool txtIdleTime_Validate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmAutoLock();
};

}  // namespace lab
