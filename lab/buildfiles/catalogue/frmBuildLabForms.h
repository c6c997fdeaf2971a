// The result form formats: on tab 0 the list of formats, searched by description, added and edited
// with their form type, value type and active flag. On tab 1 (`tabAssign`) an exam is looked up,
// its format shown with the panel of its result layout (a grid, two text columns, a cut-off or a
// threshold), saved back, and the sample print-out of its format viewed.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/buildfiles/catalogue/ResultLayouts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace platform {
class GridEntry;
}

namespace lab {

class frmBuildLabForms : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildLabForms(QWidget* parent = nullptr);

    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;

    void InitFormatLists();
    void LoadFormatList(bool search, const QString& text);
    void GetNewFormatCode();
    void SetFormatEditMode(bool on);
    // Copies the list's selected row into the panel.
    void CopySelectedFormat();
    void cmdAddFormat_Click();
    void cmdSaveFormat_Click();

    // Tab 1.
    void txtExamID_Enter();      // exam look-up and load
    void txtExamID_Change();
    void LookUpFormatCode();
    void ChooseEntryLayout(const QString& code);
    void ShowEntryPanels(bool specific, bool grid, bool cutOff);
    void FillEntryLayout();
    void ReadEntryLayout();
    void LoadCutOffList();
    void LoadThresholdValue();
    void ClearExamFields();
    void cmdSave_Click();
    void cmdCancel_Click();
    void PrintSampleFormat();
    // The result definition of the exam shown, as loaded and as the layout edits it.
    const resultlayout::ResultDefinition& definition() const { return m_def; }
    int layoutNumber() const { return m_layout; }

    QTabWidget* tabForms;
    QWidget* tabAssign;  // tab 1: the exam's result layout
    QTableWidget* grdFormats;
    QGroupBox* fraFormat;
    QLineEdit *txtFormatID, *txtFormat;
    QComboBox* cboForm[2];
    QCheckBox* chkActive;
    QPushButton *cmdAddFormat, *cmdEditFormat, *cmdSaveFormat, *cmdCancelFormat, *cmdExit;

    QLineEdit *txtExamID, *txtExam, *txtFormCode, *txtDescription, *txtFormType, *txtValuetype;
    platform::GridEntry* grdEntry;
    QGroupBox* fraSpecificFormat;
    QTextEdit *rtfEntryA, *rtfEntryB;
    QGroupBox* fraWithCutOff;
    QLineEdit* txtPatientValue;
    QPlainTextEdit* txtCutOffValue;
    QGroupBox* fmeThreshold;
    QComboBox* cboTValue;
    QLineEdit* txtValue;
    QGroupBox* fmeMyCode;
    QPlainTextEdit* txtMyFormatCodes;
    QRadioButton *optWhole, *optHalf;
    QPushButton *cmdSave, *cmdCancel, *cmdShowFormat;

private:
    void BuildAssignTab();
    resultlayout::ResultDefinition m_def;
    int m_layout = 0;
    QString m_loadedExam;  // the exam whose definition m_def holds; empty until one is looked up
    bool m_loading = false;
};

}  // namespace lab
