// The specimens build file: on tab 0 the specimens of one class, added and edited; on tab 1 the
// specimens that one exam takes, linked and removed. Saves run in one transaction with their
// audit line.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/pricing/frmSearchExam.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace lab {

class frmBuildSpecimenExam : public buildfile::BuildFileWindow, public ExamSearchReceiver {
    Q_OBJECT
public:
    explicit frmBuildSpecimenExam(QWidget* parent = nullptr);
    ~frmBuildSpecimenExam() override;

    void Form_Load() override;

    // The class letter of the selected class ("A" when none is selected).
    QString GetClassCode() const;
    void SetButtons(bool edit, bool add, bool save, bool cancel);
    void ListSpecimens(const QString& filter);
    void LoadExamSpecimens(const QString& text);
    void grdSpecimen_Click();
    void tabMain_Click(int previousTab);
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void LookUpSpecimen();
    QString GetFieldSnapshot() const;
    void CheckForChanges();
    void ShowStatus(const QString& text);
    void SetGridColumns();
    void SaveSpecimenOrExamLink();

    // Written by the exam search dialog in its specimen mode; nothing here reads them.
    void setExamPick(const QString& description, const QString& code) override;
    void setCancelled(bool cancelled) override { m_cancelled = cancelled; }

    QTabWidget* tabMain;
    QComboBox* cboClass;
    QTableWidget *grdSpecimen, *grdExam;
    QGroupBox *fraSpecimen, *fraLabExam, *fraAddSpecimen;
    QLineEdit *txtSpecimenID, *txtSpecimen, *txtReportGroup, *txtLabExamID, *txtLabExam, *txtExamSpecimenID,
        *txtExamSpecimen;
    QCheckBox* chkActive;
    QLabel* lblStatus;
    QPushButton *cmdSearch, *cmdBrowse, *cmdDelete, *cmdEdit, *cmdAdd, *cmdSave, *cmdCancel, *cmdClose;

private:
    QString m_saveMode;
    bool m_typed = false;
    bool m_editing = false;
    QString m_snapshot;
    int m_tab = 1;
    bool m_cancelled = false;
    QString m_getSpecimen, m_getSpecimenID;
};

}  // namespace lab
