// "Register Walk-in": registers a new cash (walk-in) patient with "laboratory..LAB_AddNewCashPatient";
// the database gives the hospital number. The zip code sent is the one chosen in this window's own
// town look-up (empty when none was chosen here). gblnDisplaySelected tells the opener whether a
// walk-in was registered; closing the window refreshes the cash pick list when it is open, so that
// the new patient shows there. The birth date is the program's date box: it may stay empty (not
// known); a text in it that is no whole possible date, or a day after today, is named at Save, and
// nothing is registered. Leaving it sets the age.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lab {

class DateBox;

class frmRegisterOPD : public QDialog {
    Q_OBJECT
public:
    static frmRegisterOPD& instance();

    // Loads the window empty ("Male" and "Child" chosen) and shows it modally.
    int Show();

    void SaveWalkIn();
    void cmdTown_Click();
    void txtTown_Enter();
    void txtBirth_Enter();
    // Sets the age from the birth date.
    void txtBirth_LostFocus();
    void cmdExit_Click();

    QLineEdit* txtOPD[7] = {};  // last, first, middle, house and street, purok, town/province, age
    DateBox* txtBirth = nullptr;
    QComboBox* cboSex = nullptr;
    QComboBox* cboCivilStatus = nullptr;
    QPushButton* cmdTown = nullptr;
    QPushButton* cmdOPD[2] = {};  // Save Entry, Exit

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRegisterOPD();
    void Form_Load();
    void showTown();
    void refreshPickList();

    bool m_unsaved = false;
    bool m_saved = false;  // a save of this opening raised no error
    QString m_zipCode;  // chosen in this window
};

}  // namespace lab
