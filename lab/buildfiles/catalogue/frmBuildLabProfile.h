// The profiles build file: which exams are profiles (of which kind, active or not) and each
// profile's member exams in their order with their specimens. The member list is saved whole in one
// transaction: the stored list removed and written again.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/buildfiles/catalogue/ProfileMembers.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lab {

class frmBuildLabProfile : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildLabProfile(QWidget* parent = nullptr);

    void Form_Load() override;

    void SetUpGrids();
    void LoadProfileList();
    void grdFormats_Click();
    void LoadProfileMembers(const QString& profileCode);
    void SetProfileEditMode(bool editing);
    void SelectionHandling();
    void cmdAdd_Click();
    void cmdEditProfile_Click();
    void cmdSearchExam_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdEdit2_Click();
    void cmdCancel2_Click();
    void cmdDeleteExam_Click();
    void cmdSave2_Click();
    void cmdExtend_Click();
    // The profile code of the list's current row.
    QString CurrentProfileCode() const;

    buildfile::ProfileMembers& members() { return *m_members; }

    QGroupBox *fraProfileList, *fraFormat, *fraDetail;
    QTableWidget* grdFormats;
    QLineEdit *txtFormatID, *txtFormat;
    QRadioButton* optForm[3];
    QCheckBox *chkActive, *chkFixed;
    QPushButton *cmdSearchExam, *cmdAdd, *cmdEditProfile, *cmdSave, *cmdCancel;
    QPushButton *cmdEdit2, *cmdSave2, *cmdDeleteExam, *cmdCancel2, *cmdDelete, *cmdDelete2, *cmdExit;
    QToolButton* cmdExtend;

private:
    std::unique_ptr<buildfile::ProfileMembers> m_members;
};

}  // namespace lab
