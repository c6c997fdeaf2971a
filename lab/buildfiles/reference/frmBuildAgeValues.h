// The normal values of one laboratory exam by age group: the exam looked up by its id, its stored
// rows listed, new rows typed into the entry grid (which grows row by row on Enter) or one stored
// row changed, and every entry row that has an age saved in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

namespace platform {
class GridEntry;
}

namespace lab {

class frmBuildAgeValues : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildAgeValues(QWidget* parent = nullptr);

    // The entry grid's columns.
    enum EntryColumn {
        colAgeCode, colAge, colMinValue, colMaxValue, colRangeValue, colUnit, colConvMinValue, colConvMaxValue,
        colConvRangeValue, colConversionFactor, colConvUnit, colOperator, colStatus, colIndex, EntryColumns
    };

    void Form_Load() override;
    void SearchExam(const QString& text);
    void SearchAgeGroup(const QString& examCode);
    void SetUpEntryGrid();
    void ClearAgeGroup();
    void FormatValueList();
    void LoadEntryFromList(int row);
    bool SaveAgeNormalValues();

    void txtExamID_KeyDown();
    void cmdAddR_Click();
    void cmdCancel_Click();
    void cmdEdit_Click();
    void grdFormats_DblClick();
    void grdEntry_EntryKeyDown(int& keyCode);
    void grdEntry_EntryChange();
    void cmdSave_Click();
    void cmdExit_Click();

    bool addMode() const { return m_addMode; }

    QLineEdit *txtExamID, *txtExam, *txtAgeGroupID, *txtAgeGroup;
    QTableWidget* grdFormats;
    platform::GridEntry* grdEntry;
    QPushButton *cmdAddR, *cmdEdit, *cmdSave, *cmdCancel, *cmdExit;

private:
    void startAdding();
    bool m_addMode = false;
    // The exam the list shows, as the look-up found it; rows are saved only under it.
    QString m_examCode;
};

}  // namespace lab
