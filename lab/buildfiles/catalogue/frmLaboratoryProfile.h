// The older profile window: marks an exam as a profile with a classification and a specimen, and
// enters a profile's member exams with their specimens on the entry grid. The main window does not
// open it.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/pricing/frmSearchExam.h"
#include "platform/entrygrid.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lab {

class frmLaboratoryProfile : public buildfile::BuildFileWindow, public ExamSearchReceiver {
    Q_OBJECT
public:
    explicit frmLaboratoryProfile(QWidget* parent = nullptr);
    ~frmLaboratoryProfile() override;

    void Form_Load() override;
    bool Form_QueryUnload() override;

    void PickProfileExam();
    void LoadProfiles();
    void InitExamGrid();
    void LoadProfileExams(const QString& profileCode);
    void SearchExam(const QString& text);
    void LoadSpecimens(const QString& examCode, const QString& specimenText);
    void SaveProfileExams();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void grdProfileList_Click();
    void tvwProfEntry_NodeClick(QTreeWidgetItem* node);
    // Enter in the specimen list takes the chosen specimen; any key closes the list.
    void lvwSpecimen_KeyPress(int keyAscii);

    // Written by the exam search dialog.
    void setExamPick(const QString& description, const QString& code) override;
    void setCancelled(bool cancelled) override;

    platform::EntryGrid& grdExams() { return *m_grid; }

    QTabWidget* SSTab1;
    QPushButton *cmdAdd, *cmdEdit, *cmdSave, *cmdClose, *cmdSearch, *cmdBrowse;
    QLineEdit *txtExamCode, *txtExamName, *txtSpecimenID, *txtSpecimen;
    QGroupBox *fraListOfProfileExams, *fraClassification, *fraExams, *fraSpecimen;
    QTableWidget* grdProfileList;
    QRadioButton* optForm[3];
    QTreeWidget *tvwProfEntry, *lvwSpecimen;
    QLabel* lblCode;
    QPushButton* cmdLABProfile[3];

private:
    void showSpecimenList(const platform::Recordset& rows);
    platform::EntryGrid* m_grid = nullptr;
    QStringList m_profileCodes;
    QString m_profileCode, m_profileName;
    QString m_getExam, m_getExamCode;
    bool m_cancelled = false;
    bool m_picked = false;
    int m_specimenRow = 0;
};

}  // namespace lab
