// The out-patient request entry window: the user finds a registered out-patient or ER visit billed
// to a company or HMO, enters its requesting doctor (a code from the doctor list, or "0" and a typed
// name) and charges exams to the visit's bill. The window is the in-patient window's twin; it
// differs in the patient part, the doctor entry and its checks.
#pragma once

#include "lab/charging/RequestEntryWindow.h"

class QCheckBox;

namespace lab {

class frmOutpatientRequestEntry : public RequestEntryWindow {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode)
public:
    static frmOutpatientRequestEntry& instance();
    ~frmOutpatientRequestEntry() override;

    // The main window sets the mode before showing the window; any mode searches registered visits.
    void setMode(int);
    int mode() const { return 1; }
    // The visit look-up: true when a visit was accepted.
    bool Search_RegisteredOPD();

    void txtRequestEntry_Enter(int index) override;
    void cmdBrowse_Click() override;
    void txtDoctorID_Enter() override;
    void cmdBrowseDoctor_Click() override;
    void txtDoctorID_Change();
    // F1 in the visit box: the walk-in registration.
    void txtRequestEntry_F1();
    QString doctorCode() const { return m_doctorCode; }
    // The accepted visit's civil status as text ("Child" ... "Divorced"); kept, read by nothing.
    QString civilStatus() const { return m_civilStatus; }

    // Steps that no event of the window reaches, kept with the window all the same.
    // The cash patients' list of the visit look-up, taken only while gblnCashSearch is True.
    bool SearchCashPatient();
    bool Get_CommunicationFile();
    void ResetPatient();
    // Digits, Backspace and Enter pass; any other character becomes none (0).
    static int FilterDigitKey(int keyAscii);
    // False, after saying so, when no patient has been entered.
    bool CheckPatientEntered();

    QLineEdit* txtDoctorName = nullptr;  // the doctor name box
    QLabel* lblPatientType = nullptr;
    QCheckBox* chkService = nullptr;

protected:
    void BeforeLoad() override;
    void AfterClearEntry() override;
    void AfterOpening() override;
    void ExitConfirmed() override;
    bool PatientKey(QObject* watched, QKeyEvent& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    posting::SlipHeader PatientHeader() const override;

private:
    frmOutpatientRequestEntry();
    static EntryWindowVariant variantOfWindow();
    // A visit accepted opens the doctor step and the transplant and dialysis lists.
    void OpenDoctorStep();
    // The code search for the doctor: the found doctor stands as its code and one blank.
    void SearchDoctor();
    // The doctor code box left by the user: a name is required for the doctor outside the list.
    bool DoctorNameMissing();
    QString m_civilStatus;
};

}  // namespace lab
