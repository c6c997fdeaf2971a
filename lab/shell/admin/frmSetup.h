// "Module Settings": the workstation's switches (registry), the laboratory-wide settings row and the
// surcharge mark-up options. A save checks every value first (a time box that holds no possible time
// is named), then writes the database in one transaction, and the registry only once that
// transaction has committed.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lab {

class DateBox;

class frmSetup : public QDialog {
    Q_OBJECT
public:
    static frmSetup& instance();

    // Cash basis, charge-slip set-up, notifications
    QRadioButton* rbtnCashRate;
    QRadioButton* rbtnOPDRate;
    QRadioButton* rbtnSocRate;
    QRadioButton* rbtnEnabled;
    QRadioButton* rbtnDisabled;
    QCheckBox* chkBonzi;
    QCheckBox* chkNotification;
    QCheckBox* chkCashCom;
    // Mark-up options
    QLineEdit* txtStat;
    QLineEdit* txtStatOperator;
    QCheckBox* chkExStat;
    QLineEdit* txtBRegHrsRate;
    QLineEdit* txtBRegHrsOperator;
    DateBox* dtRegFrom;
    DateBox* dtRegTo;
    QCheckBox* chkExBeyond;
    QLineEdit* txtERPatient;
    QLineEdit* txtEROperator;
    QCheckBox* chkExER;
    QLineEdit* txtHoliday;
    QLineEdit* txtHolidayOperator;
    QCheckBox* chkExHoliday;
    QLineEdit* txtMarkUpLimit;
    QLineEdit* txtMarkUpLimitOperator;
    // Security, surcharge, data entry
    QCheckBox* chkAutoLock;
    QLineEdit* txtAutoLock;
    QCheckBox* chkStatOnSurcharge;
    QCheckBox* chkIPDRequestEntry;
    QCheckBox* chkOPDRequestEntry;
    QCheckBox* chkCashAssessment;
    // The named mark-up rows, kept below the visible area: shown, never saved.
    QGroupBox* fraMarkUps;
    std::array<QCheckBox*, 5> chkMUEnable{};
    std::array<QLineEdit*, 5> txtMarkUp{};
    std::array<QLineEdit*, 5> txtMUValue{};
    std::array<QLineEdit*, 5> txtMUOperator{};
    std::array<QCheckBox*, 5> chkTimeEnable{};  // the row's daily time frame
    std::array<DateBox*, 5> dtStartTime{};
    std::array<DateBox*, 5> dtEndTime{};
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdExit;

    void Form_Load();
    // The first fault in the values, as a message that says what to correct; empty when none.
    QString Validate() const;
    // True when the settings were saved.
    bool cmdSave_Click();
    // A mark-up row's enabling box, ticked or cleared (by the user or from code): the row's boxes,
    // its time frame and the next row's enabling box follow it.
    void chkMUEnable_Click(int index);
    // A row's time-frame box: its two pickers follow it while the row is ticked.
    void chkTimeEnable_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSetup();
    // Every row back to its state at the start: only the first enabling box enabled.
    void resetMarkUpRows();
    void setRowBox(QLineEdit* box, bool enabled);
};

}  // namespace lab
