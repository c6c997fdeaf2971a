// The older, one-row normal values window: an exam looked up, its normal value rows listed, one row
// at a time (age, minimum, maximum, unit and active flag) changed or added under the table's next
// code, and saved with its audit line in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QGroupBox;

namespace platform {
class GridEntry;
}

namespace lab {

class frmBuildNormalValues : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildNormalValues(QWidget* parent = nullptr);

    void Form_Load() override;
    void SetUpEntryGrid();
    void GetNextCode();
    void FormatValueList();
    void SearchExam(const QString& text);
    bool SaveNormalValue();

    void txtExamID_Change();
    void grdFormats_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    QLineEdit *txtExamID, *txtExam, *txtCode;
    QTableWidget* grdFormats;
    QGroupBox* fraEntry;
    platform::GridEntry* grdEntry;
    QCheckBox* chkStatus;
    QPushButton *cmdEdit, *cmdAdd, *cmdSave, *cmdExit;

private:
    // The exam the list shows, as the look-up found it; a row is saved only under it.
    QString m_examCode;
};

}  // namespace lab
