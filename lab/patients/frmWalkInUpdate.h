// "Update Walk-In File": the maintenance of walk-in (cash) patients' master records. The user lists
// walk-ins by last name, picks one, corrects the name, birth date, age, sex, civil status and
// address, and saves. A save needs a loaded walk-in and says what the database did with it. Leaving
// the birth date puts the age right (completed years at the workstation's date), before Save acts
// too; a birth date after today is named at Save and nothing is saved.
#pragma once

#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lab {

class frmWalkInUpdate : public QDialog {
    Q_OBJECT
public:
    static frmWalkInUpdate& instance();

    void Form_Load();
    void Search();
    void cmdEdit_Click();
    void LoadWalkInRecord(const QString& hospitalNumber);
    void cmdSave_Click();
    void ZipCodeSearch(const QString& text);
    void dtpBirthDate_LostFocus();
    void ClearWalkInFields();

    // The picker's date; a null date while it is empty.
    QDate BirthDate() const;
    void setBirthDate(const QDate& date);

    QTabWidget* ssWalkIn = nullptr;
    QComboBox* cmbSearchBy = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTableWidget* grdTable = nullptr;
    QPushButton* cmdEdit = nullptr;
    QLineEdit *txtHospNum = nullptr, *txtLastName = nullptr, *txtFirstName = nullptr, *txtMiddleName = nullptr;
    DateBox* dtpBirthDate = nullptr;
    QLineEdit* txtAge = nullptr;
    QComboBox *cmbSex = nullptr, *cmbCivil = nullptr;
    QLineEdit *txtAddress1 = nullptr, *txtAddress2 = nullptr, *txtZipCode = nullptr, *txtAddress3 = nullptr;
    QPushButton *cmdZipCode = nullptr, *cmdSave = nullptr, *cmdClose = nullptr;

    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmWalkInUpdate();
    // What the search box and the search-by list hold now, as a search.
    QString searchKey() const;

    bool m_loaded = false;  // page 1 holds a walk-in read from the database
    modGlobal::SearchBoxEnter m_searchEnter;
};

}  // namespace lab
