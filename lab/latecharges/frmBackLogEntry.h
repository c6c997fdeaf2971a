// The manual request entry window ("Manual Request Entry"): requests that reached the laboratory on
// paper and were never entered are typed in afterwards, so that their results can be entered. The
// user chooses the patient type and the patient, the doctor, the charge-slip number and the
// official receipt of the paper slip, and the exams; the save stores the laboratory master rows
// under the manual request key "M" & charge-slip number & "L" (no charges, no number of a series),
// and Save/Print prints the slip directly.
#pragma once

#include "lab/charging/RequestEntryWindow.h"

class QCheckBox;
class QRadioButton;

namespace platform {
class AdmissionSearch;
}

namespace lab {

class frmBackLogEntry : public RequestEntryWindow {
    Q_OBJECT
public:
    static frmBackLogEntry& instance();
    ~frmBackLogEntry() override;

    // The window's steps, public for the tests that drive it as a user would.
    void optPatientType_Click(int index);
    void txtLName_Enter();
    void txtRequestEntry_Enter(int) override {}
    void cmdBrowse_Click() override {}
    void txtDoctorID_Enter() override;
    void cmdBrowseDoctor_Click() override;
    void txtDoctorID_Change();
    bool txtDoctorID_Validate();
    bool txtDoctorName_Validate();
    void txtORNum_Enter();
    void txtPackageCode_Enter();
    void ExpandPackage();
    void EnableTable();
    // Cancel, a patient type click and the save buttons: ready for the next request.
    void ClearForNextRequest();
    bool PrintChargeSlip() override;
    bool Search_RegisteredOPD();
    void ShowCdfAmounts();
    QString requestKey() const { return m_requestKey; }
    platform::AdmissionSearch* admissionSearch() { return m_search.get(); }

    QRadioButton* optPatientType[3] = {};
    QLineEdit* txtLName = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLabel* lblRequest13 = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtIdNumber = nullptr;     // hidden
    QLineEdit* txtRoom = nullptr;         // hidden
    QLineEdit* txtRoomClassId = nullptr;  // hidden
    QLineEdit* txtAccountNum = nullptr;   // hidden
    QLineEdit* txtAccount = nullptr;      // hidden
    QLineEdit* txtDoctorName = nullptr;
    QLineEdit* txtCSNum = nullptr;
    QLineEdit* txtORNum = nullptr;
    QCheckBox* chkService = nullptr;
    QLineEdit* txtPackageCode = nullptr;  // hidden
    QLineEdit* txtPackageName = nullptr;  // hidden
    QPushButton* cmdBrowsePackage = nullptr;  // hidden "..."
    QPushButton* cmdRequestEntry[5] = {};  // (0) Save/Next, (1) Save/Exit, (3) Save/Print, (4) Exit

protected:
    void BeforeLoad() override;
    void AfterClearEntry() override;
    void AfterOpening() override;
    void ExitConfirmed() override;
    void AfterClose() override;
    posting::SlipHeader PatientHeader() const override;
    QString patientRoom() const override;
    QString patientRoomClass() const override;
    QString patientFeeRoomClass() const override;
    QString patientIdNumber() const override;
    QString TakeNumber() override;
    bool ReadyToSave() override;
    bool PatientKey(QObject* watched, QKeyEvent& key) override;

private:
    frmBackLogEntry();
    static EntryWindowVariant variantOfWindow();
    void buildPatientArea();
    void patientFound();

    std::shared_ptr<platform::AdmissionSearch> m_search;
    QString m_requestKey, m_savedPatientName;
};

}  // namespace lab
