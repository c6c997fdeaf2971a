// "Walk-In Patients": enters a new walk-in (cash) patient under a hospital number of the window's own
// making: the next number of the walk-in counter (Patient_Data..tbLastWalkInNum), skipping numbers a
// walk-in already holds, and the patient stored with "sp_LabAddcashpatient", all in one transaction,
// so that a failed save uses up no number and leaves no patient behind.
#pragma once

#include "lab/shared/datebox.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lab {

class frmAddWalkIn : public QDialog {
    Q_OBJECT
public:
    static frmAddWalkIn& instance();

    // True once a save has committed in this window; False after "&Exit w/o Saving".
    bool NewEntry() const { return m_newEntry; }
    void setPatOrNum(const QString& text) { m_patOrNum = text; }
    void setPatAmount(double amount) { m_patAmount = amount; }
    // What the out-patient entry does with the OR number after a save (its label shows it).
    static void setAfterSave(std::function<void(const QString& patOrNum)> afterSave);

    // Loads the window empty and shows it modally.
    int Show();

    // The next free hospital number after the counter's; moves the counter. Runs inside the save's
    // transaction; raises when the counter holds no number or was changed by someone else.
    QString GetNextWalkInNumber();
    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    // Leaving the town box: the address search with an empty text, as "..." does.
    void txtTown_LostFocus();
    void txtZipCode_Enter();
    // Sets the age from the birth date; false (said) when the box is empty.
    bool mskBdate_LostFocus();

    // The picker's date; a null date while it is empty.
    QDate BirthDate() const;
    void setBirthDate(const QDate& date);
    // The hospital number the last committed save gave.
    QString LastHospitalNumber() const { return m_lastHospNum; }

    QLabel* lblHeader0 = nullptr;
    QLineEdit *txtLastName = nullptr, *txtFirstName = nullptr, *txtMiddleName = nullptr;
    QRadioButton* optSex[2] = {};
    DateBox* mskBdate = nullptr;
    QLineEdit* txtAge = nullptr;
    QRadioButton* optCivil[6] = {};
    QLineEdit *txtHouse = nullptr, *txtBarangay = nullptr, *txtZipCode = nullptr, *txtTown = nullptr;
    QPushButton *cmdTown = nullptr, *cmdSave = nullptr, *cmdIgnore = nullptr, *cmdExit = nullptr;

    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAddWalkIn();
    void clearEntry();
    void showAddress();

    bool m_newEntry = false;
    bool m_unsaved = false;
    bool m_townSearching = false;
    QString m_patOrNum, m_lastHospNum;
    double m_patAmount = 0;
};

}  // namespace lab
