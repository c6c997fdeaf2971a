// The in-patient request entry window: the user finds an admission through the window's own
// admission search, checks its attending doctor and charges exams to the admission's bill; the
// exams are priced by the admission's room class, HMO, ICU, STAT and mark-up rules.
#pragma once

#include "lab/charging/RequestEntryWindow.h"

namespace platform {
class AdmissionSearch;
}

namespace lab {

class frmInpatientRequestEntry : public RequestEntryWindow {
    Q_OBJECT
    Q_PROPERTY(QString TitleHeading READ TitleHeading WRITE setTitleHeading)
public:
    static frmInpatientRequestEntry& instance();
    ~frmInpatientRequestEntry() override;

    QString TitleHeading() const { return {}; }
    void setTitleHeading(const QString&) {}
    bool isVIP(const QString& admissionNumber);

    bool LoadAdmission(const QString& admissionNumber);
    void txtRequestEntry_Enter(int index) override;
    // After an accepted admission: the VIP mark, the package question, the entry enabled.
    void AdmissionAccepted();
    void cmdBrowse_Click() override;
    void txtDoctorID_Enter() override;
    void cmdBrowseDoctor_Click() override;
    void SearchDoctor(const QString& text);
    platform::AdmissionSearch* admissionSearch() { return m_search.get(); }

protected:
    void BeforeLoad() override;
    void AfterClearEntry() override;
    void ExitConfirmed() override;
    void AfterClose() override;
    posting::SlipHeader PatientHeader() const override;
    QString patientRoom() const override;
    QString patientRoomClass() const override;

private:
    frmInpatientRequestEntry();
    static EntryWindowVariant variantOfWindow();

    std::shared_ptr<platform::AdmissionSearch> m_search;
};

}  // namespace lab
