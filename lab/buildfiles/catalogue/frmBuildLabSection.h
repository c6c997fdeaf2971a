// The laboratory sections build file: the sections in a list, a section added under a code from
// the list of digits and letters or the one shown edited, and saved with "Lab_BF_SaveLabSection"
// and its audit line in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace lab {

class frmBuildLabSection : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildLabSection(QWidget* parent = nullptr);

    void Form_Load() override;

    void InitSectionControls();
    void LoadSections();
    void grdFormats_Click();
    void SetSectionEditMode(bool on);
    void ClearSectionFields();
    void LookUpPathologist();
    void cmdAddFormat_Click();
    void cmdEditFormat_Click();
    void cmdSaveFormat_Click();
    void cmdCancelFormat_Click();

    QTableWidget* grdFormats;
    QGroupBox* fraFormat;
    QComboBox* cboSectionCode;
    QCheckBox *chkActive, *chkVerifier;
    QLineEdit *txtSectionName, *txtSectionHead, *txtPathologistId, *txtPathologist;
    QPushButton *cmdPathologist, *cmdAddFormat, *cmdEditFormat, *cmdSaveFormat, *cmdCancelFormat;

private:
    bool m_adding = false;
};

}  // namespace lab
