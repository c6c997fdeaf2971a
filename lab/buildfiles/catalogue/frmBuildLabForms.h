// The result form formats: on tab 0 the list of formats, searched by description, added and edited
// with their form type, value type and active flag. Tab 1 holds each exam's result layout and is
// filled by the result layout part of the window (`tabAssign`).
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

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

    QTabWidget* tabForms;
    QWidget* tabAssign;  // tab 1: the exam's result layout
    QTableWidget* grdFormats;
    QGroupBox* fraFormat;
    QLineEdit *txtFormatID, *txtFormat;
    QComboBox* cboForm[2];
    QCheckBox* chkActive;
    QPushButton *cmdAddFormat, *cmdEditFormat, *cmdSaveFormat, *cmdCancelFormat, *cmdExit;
};

}  // namespace lab
