// The older pair of reagent windows: how much of one laboratory reagent one exam consumes
// (frmBuildLabExamReagents), and below it, opened by its "Add Reagent", the list of the laboratory's
// reagents in which reagents are added and renamed (frmBuildLabReagents).
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

namespace lab {

class frmBuildLabExamReagents;

class frmBuildLabReagents : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    // `examWindow` is the window it opens below, whose height it gives back when it closes.
    explicit frmBuildLabReagents(frmBuildLabExamReagents* examWindow, QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;
    // Each time the window comes up from the exam window: the list read again and its row shown.
    void Form_Activate();

    void LoadReagentList();
    void grdFormats_Click();
    void LookUpReagent();
    void ShowReagentStatus(const QString& code);
    void ClearReagentFields();
    void txtReagentDesc_Enter();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    QTableWidget* grdFormats;
    QLineEdit *txtReagentID, *txtReagentDesc;
    QCheckBox* chkStatus;
    QPushButton *cmdEdit, *cmdSave, *cmdExit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmBuildLabExamReagents* m_examWindow;
};

class frmBuildLabExamReagents : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildLabExamReagents(QWidget* parent = nullptr);

    void Form_Load() override;

    // True when found.
    bool LookUpExam(const QString& text);
    bool LookUpReagent();
    void cmdEdit_Click();
    void cmdSave_Click();
    void CmdAdd_Click();
    void cmdExit_Click();
    // The window's height in twips, as the list window below it sets it.
    void setHeightTwips(int twips);
    int heightTwips() const { return m_heightTwips; }

    // The list window, created when first opened.
    frmBuildLabReagents& reagentList();

    QLineEdit *txtExamID, *txtExam, *txtReagentID, *txtReagent, *txtReagentDesc, *txtReagentExamQty;
    QCheckBox* chkStatus;
    QPushButton *CmdAdd, *cmdSave, *cmdEdit, *cmdCancel, *cmdExit;

private:
    int extraHeight() const;
    frmBuildLabReagents* m_list = nullptr;
    int m_heightTwips = 2925;
};

}  // namespace lab
