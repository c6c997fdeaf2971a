// "Package Deal Assessment Entry": assesses a patient for a package deal. The user picks the
// patient, the doctor, the transplant and dialysis choices and one package code; the window expands
// the package into its member exams priced by the patient's rate class, saves one assessment line
// per priced member under a number of the laboratory's common charge-slip series, and can print the
// slip at once. Nothing opens the window.
//
// The save is a posting of the one engine (`packageAssessmentVariant`): the number is taken first
// and stays used, then the lines and the audit line are one transaction. A failure is rolled back,
// said, and leaves the window as it was, rows included; a package is saved once.
#pragma once

#include "lab/charging/ChargePosting.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace platform {
class AdmissionSearch;
}

namespace lab {

namespace cash {
// The posting of a package assessment: one "Laboratory..LAB_AssessmentEntry" line with 22 values
// per member whose price is above zero, the audit line "SAVE ASSESSMENT PACKAGE " & number.
posting::PostingVariant packageAssessmentVariant();
}  // namespace cash

class frmAssessmentPackage : public QDialog {
    Q_OBJECT
public:
    static frmAssessmentPackage& instance();

    void Initialize_TableInput();
    void ClearEntry();
    void EnableEntry();
    void ExpandPackage();
    // True when the assessment was committed.
    bool SavePackageAssessment();
    void PrintStagedChargeSlip();

    void optPatientType_Click(int index);
    void txtLName_Enter();
    void txtDoctorID_Enter();
    void txtDoctorID_Zero();
    void cmdBrowseDoctor_Click();
    void txtPackageCode_Enter();
    // 0 "Save/&Next", 1 "Sa&ve/Exit", 2 "Save/&Print", 3 "E&xit".
    void cmdRequestEntry_Click(int index);
    void cmdCancel_Click() { ClearEntry(); }

    QString AssessmentNumber() const { return m_number; }
    double GrossAmount() const { return m_gross; }

    QCheckBox* chkService = nullptr;
    QRadioButton* optPatientType[3] = {};
    QLineEdit *txtLName = nullptr, *txtHospNum = nullptr, *txtSex = nullptr, *txtAge = nullptr, *txtStatus = nullptr,
              *txtIdNumber = nullptr, *txtRoomClassId = nullptr, *txtDoctorID = nullptr, *txtDoctor = nullptr,
              *txtPackageCode = nullptr, *txtPackageName = nullptr;
    QPushButton* cmdBrowseDoctor = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QComboBox *cboTransplant = nullptr, *cboDialysis = nullptr, *cboStat = nullptr;
    // 3 discount, 4 net amount, 5 gross amount; 0 to 2 are the hidden ID, assessment and discount
    // type values.
    QLabel* lblRequestEntry[6] = {};
    QLabel* lblToday = nullptr;
    QTableWidget* grdInput = nullptr;
    QPushButton* cmdRequestEntry[4] = {};
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAssessmentPackage();
    void setPatient(const QString& hospitalNumber, const QString& idNumber, const QString& name, const QString& sex,
                    const QString& age, const QString& civilStatus, const QString& priceClass);
    void openDoctorStep();
    QString cell(int row, int column) const;
    void showAmounts();

    std::shared_ptr<platform::AdmissionSearch> m_admissionSearch;
    QString m_number;
    double m_gross = 0;
    double m_discount = 0;
    bool m_saved = false;  // the package on the table has been saved
    bool m_loaded = false;
};

}  // namespace lab
