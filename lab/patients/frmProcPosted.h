// "Patient's Laboratory Ledger": one patient's identity, and the preview of the patient's
// laboratory ledger or, with "View &Payments", the statement of account by department. An
// in-patient is found through the window's own admission search, an out-patient or walk-in through
// the ledger's patient record and its pick list. "&View" works only while a patient is fully loaded.
#pragma once

#include "lab/patients/frmDisplayOutPatient.h"
#include "platform/components.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lab {

class frmProcPosted : public QDialog, public DisplayerHost {
    Q_OBJECT
    Q_PROPERTY(bool ChargeSlipMode READ chargeSlipMode WRITE setChargeSlipMode)
public:
    static frmProcPosted& instance();

    void setChargeSlipMode(bool blnMode);
    bool chargeSlipMode() const { return m_chargeSlipMode; }
    bool SearchNow = false;

    void LockPatientType();
    void cmdFind_Click();
    void cmdView_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();

    // The registered-visit search: lists the visits matching the admission box in the displayer
    // window, which writes the chosen one back here; False when none matches.
    bool Search_RegisteredOPD();
    // The out-patient look-up that includes previous consultations and shows the whole name, with
    // the twin pick list when the record finds nobody.
    void SearchOutpatient();

    QLineEdit* displayerIdBox() override { return txtRequestEntry; }
    QLabel* displayerLabel(int index) override { return index >= 0 && index < 5 ? lblRequestEntry[index] : nullptr; }

    QLabel* lblRequestTitle[2] = {};
    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtRequestEntry = nullptr;
    QPushButton* cmdFind = nullptr;
    QLabel* lblRequestEntry[5] = {};  // hospital #, station, name, room, doctor
    QCheckBox* chkPayment = nullptr;
    QPushButton* cmdView = nullptr;
    QCheckBox* chkView = nullptr;
    QPushButton* cmdRequestEntry[2] = {};  // Exit, Ignore

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmProcPosted();
    void Form_Load();
    void findInpatient();
    void findOutpatient();
    void PrintPatientLedger();
    void PrintStatementOfAccount();

    std::unique_ptr<platform::AdmissionSearch> m_search;
    bool m_chargeSlipMode = false;
    bool m_loading = false;
};

}  // namespace lab
