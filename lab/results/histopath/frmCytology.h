// "Histopath Request Form Entry": the laboratory's histopathology request forms (cytology
// examination, surgical pathology consultation, renal biopsy consultation) for one patient of the
// four kinds (walk-in, out-patient visit, confined, regular). In entry mode a new form is typed and
// "Save and Print" stores it under a new control number and prints it; in edit mode (`EditMode` set
// before the window is shown) Enter in the control number box lists the patient's stored forms of
// the chosen type in the picker and shows the chosen one, which a save stores again under its number.
// Only a form chosen there, for the patient and the form type on screen, is ever stored again: a
// number typed into the box is refused, and another patient or form type leaves the box empty, so
// that the save stores a new form.
//
// Each save runs in one transaction with the control number it takes: a failure stores nothing,
// uses up no number and leaves the window open with what was typed. No menu opens the window.
#pragma once

#include "lab/results/histopath/clsHistopathRequest.h"
#include "lab/results/histopath/clsRenalBiopsyRequest.h"
#include "lab/shared/datebox.h"
#include "platform/components.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace lab {

class frmCytology : public QDialog {
    Q_OBJECT
public:
    static frmCytology& instance();

    // Set before the window is shown.
    void setEditMode(bool v) { m_editMode = v; }

    // Handlers, as the controls run them.
    void Form_Load();
    void cboFormType_Click();
    void cboPatientType_Click();
    void txtIdNum_Change();
    void txtIdNum_Enter();
    void txtHospNum_Change();
    void txtdrID_Change();
    void txtdrID_Enter();
    void txtControlNum_Enter();
    void PreCytology_Click();
    void sstbRenal_Click(int index);
    void cmdSave_Click();
    void cmdClose_Click();

    // A form type's picker date as its command sends it: the workstation's general date text (with
    // the time of day when the value has one), empty when the picker holds no date.
    static QString DateArgument(const DateBox* picker);

    QComboBox* cboFormType = nullptr;
    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtIdNum = nullptr;
    // The patient band.
    QLineEdit *txtHospNum = nullptr, *txtRoom = nullptr, *txtControlNum = nullptr, *txtName = nullptr,
              *txtWard = nullptr, *txtdrID = nullptr, *txtDRName = nullptr, *txtCompany = nullptr, *txtAge = nullptr,
              *txtSex = nullptr;
    // The cytology panel.
    QGroupBox* fraCytology = nullptr;
    QTextEdit *txtSpecimen = nullptr, *txtHistory = nullptr, *txtXRFindings = nullptr, *txtImpression = nullptr,
              *txtRemarks = nullptr;
    QCheckBox* PreCytology = nullptr;
    DateBox* dtpPreCytology = nullptr;
    // The surgical pathology panel.
    QGroupBox* fraSurgical = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTextEdit *txtTissue = nullptr, *txtOperationType = nullptr, *txtOperationFindings = nullptr,
              *txtPreOperation = nullptr, *txtPastDiseases = nullptr, *txtPrexDate = nullptr,
              *txtMenstrualHistory = nullptr, *txtClinicalDiag = nullptr, *txtQuestions = nullptr;
    DateBox* dtpDateOfOperation = nullptr;
    // The renal biopsy panel.
    QGroupBox* fraRenalBiopsy = nullptr;
    QTabWidget* sstbRenal = nullptr;
    QTextEdit *txtRenalTissue = nullptr, *txtRenalOperationFindings = nullptr, *txtRenalOperationType = nullptr,
              *txtRenalPreOperation = nullptr, *txtClinicalHistory = nullptr, *txtClinicalImpression = nullptr,
              *txtDiabetic = nullptr, *txtDiabeticDuration = nullptr, *txtHypertensive = nullptr,
              *txtHypertensiveDuration = nullptr, *txtOtherPastIllnesses = nullptr, *txtUrinalysisResult = nullptr,
              *txtSerumCrea = nullptr, *txt24HrUrineProtein = nullptr, *txtAsoTiter = nullptr, *txtANA = nullptr,
              *txtHepBsAg = nullptr, *txtHCV = nullptr, *txtOtherLabs = nullptr, *txtPresentMedications = nullptr,
              *txtPreviousBiopsies = nullptr, *txtDonorName = nullptr, *txtDonorAge = nullptr,
              *txtDonorRelationship = nullptr, *txtCYALevel = nullptr, *txtReasonForBiopsy = nullptr,
              *txtRenalQuestions = nullptr;
    DateBox *dtpRenalDateOfOperation = nullptr, *dtpTransplantDate = nullptr;

    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmCytology();
    QWidget* buildPatientBand();
    QGroupBox* buildCytologyPanel();
    QGroupBox* buildSurgicalPanel();
    QGroupBox* buildRenalPanel();
    QTextEdit* textBox(QWidget* parent, const char* name);
    void resetControls();

    void LoadPatientTypes();
    void LoadFormTypes();
    void ShowFormPanel(int index);
    void LookUpPatient();
    void LoadPatientInfo();
    void ShowPatientInfo();
    void ShowCytologyRequest();
    void ShowSurgicalRequest();
    void ShowRenalRequest();
    void ClearCytologyForm();
    void ClearSurgicalForm();
    void ClearPatientFields();
    void RetrieveRequest();

    bool SaveCytologyRequest();
    bool SaveSurgicalRequest();
    bool SaveRenalRequest();
    // Takes a new control number into the control number box when it is empty; raises when the
    // number procedure gives none.
    void TakeControlNumber(const QString& procedure, const QString& formType);
    void PrintHistopathRequest(int formCode);
    // The renal panel's boxes, in the renal record's property order (the two dates excepted).
    void FillRenalRecord();

    // Forgets the forms chosen in the picker: the patient on screen changed. In edit mode the control
    // number box is emptied with them, so that the next save stores a new form.
    void ForgetChosenForms();
    // Whether the save may go on with the number in the control number box: empty (a new form) or
    // the number of the form chosen in the picker for this patient and form type. Says why not.
    bool ControlNumberIsChosen();

    bool m_editMode = false;
    // The number of the form chosen in the picker for each form type, for the patient on screen;
    // the only numbers under which a save stores a form again.
    QString m_chosen[3];
    bool m_saved = false;
    bool m_loaded = false;
    std::unique_ptr<clsHistopathRequest> m_request;
    std::unique_ptr<clsRenalBiopsyRequest> m_renal;
    std::shared_ptr<platform::AdmissionSearch> m_ownAdmissionSearch;
};

}  // namespace lab
