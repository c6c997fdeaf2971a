// The normal values of laboratory exams per reagent: an exam looked up, the reagents that have
// normal values for it listed, one record chosen or a new one added under the table's next code,
// its ranges typed into the one-row entry grid, the reagent and the result form format looked up,
// and the record saved with its audit line in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QGroupBox;

namespace platform {
class GridEntry;
}

namespace lab {

class frmBuildReagentValues : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildReagentValues(QWidget* parent = nullptr);

    // Columns of the list and of the entry row.
    enum Column {
        colCode, colExamCode, colReagentCode, colReagent, colMinValue, colMaxValue, colMaleMinValue, colMaleMaxValue,
        colFemaleMinValue, colFemaleMaxValue, colSIUnit, colConvUnit, colFactor, colStatus, colFormType, colValueType,
        colFormCode, Columns
    };

    void Form_Load() override;
    void SetUpGrids();
    void ClearEntry();
    void ClearReagentFields();
    void AssignNewCode();
    void SetEntryMode(bool entry, bool browse);
    void LoadExam(const QString& text);
    void LookUpReagent();
    void LookUpFormFormat();
    bool SaveReagentNormalValues();

    void txtExamID_Change();
    void txtExamID_KeyDown();
    void grdFormats_Click();
    void cmdAdd_Click();
    void cmdAddR_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    QLineEdit *txtExamID, *txtExam, *txtCode;
    QGroupBox *fraFormats, *fraEntry, *fraReagent;
    QTableWidget* grdFormats;
    platform::GridEntry* grdEntry;
    QLineEdit *txtReagentID, *txtReagent, *txtFormCode, *txtDescription, *txtFormType, *txtValuetype;
    QCheckBox* chkStatus;
    QPushButton *cmdAddR, *cmdEdit, *cmdSave, *cmdAdd, *cmdCancel, *cmdExit;

private:
    void formatList();
    // The exam the list shows, as the look-up found it; a record is saved only under it.
    QString m_examCode;
    // A record of that exam was chosen from the list: Edit has one to work on.
    bool m_rowChosen = false;
};

}  // namespace lab
