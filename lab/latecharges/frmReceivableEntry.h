// The late-charge window ("Posting of Late Charges"): laboratory charges that reach a patient
// after the bill was made. The user picks a billed admission, checks the doctor, enters the exams
// and posts them under a number of the one charge-slip series of all workstations; the charge
// slip is then shown for printing. It is opened behind the rights prompt, and its posting checks
// the right again for the user signed in at that moment.
#pragma once

#include "lab/charging/RequestEntryWindow.h"

namespace platform {
class AdmissionSearch;
}

namespace lab {

class frmReceivableEntry : public RequestEntryWindow {
    Q_OBJECT
    Q_PROPERTY(QString TitleHeading READ TitleHeading WRITE setTitleHeading)
public:
    static frmReceivableEntry& instance();
    ~frmReceivableEntry() override;

    QString TitleHeading() const { return {}; }
    void setTitleHeading(const QString&) {}

    void txtRequestEntry_Enter(int index) override;
    void cmdBrowse_Click() override;
    void txtDoctorID_Enter() override;
    void cmdBrowseDoctor_Click() override;
    void SearchDoctor(const QString& text);
    // The billed-patient search; true when a patient was chosen and the window filled.
    bool BrowseBilledPatients();
    platform::AdmissionSearch* admissionSearch() { return m_search.get(); }

    // The civil status word the window shows for a stored code.
    static QString CivilStatusText(const QString& code);

protected:
    void BeforeLoad() override;
    void AfterOpening() override;
    void AfterClearEntry() override;
    void ExitConfirmed() override;
    void AfterClose() override;
    posting::SlipHeader PatientHeader() const override;
    QString patientRoom() const override;
    QString patientRoomClass() const override;
    QString TakeNumber() override;
    bool ReadyToSave() override;

private:
    frmReceivableEntry();
    static EntryWindowVariant variantOfWindow();
    // Enter and "..." alike: the search, the package question, the entry enabled.
    void ChoosePatient();
    bool SearchTextGiven();

    std::shared_ptr<platform::AdmissionSearch> m_search;
    bool m_admissionLoaded = false;  // the admission search holds the chosen patient's admission
};

}  // namespace lab
