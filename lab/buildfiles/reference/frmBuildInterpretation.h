// The interpretation texts of the laboratory's exams: an exam looked up by its id, its numbered
// interpretations listed, a new one added under the table's next code or the text of the one shown
// edited, and saved with its audit line in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace lab {

class frmBuildInterpretation : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildInterpretation(QWidget* parent = nullptr);

    void Form_Load() override;
    void InitGrid();
    void ClearInterpretation();
    void GetNextCode();
    void LoadExamInterpretations(const QString& text);
    bool SaveInterpretation();
    void grdFormats_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    QLineEdit *txtExamID, *txtExam, *txtCode;
    QTableWidget* grdFormats;
    QTextEdit* rtfInterpretation;
    QCheckBox* chkStatus;
    QPushButton *cmdAdd, *cmdEdit, *cmdSave, *cmdExit;
};

}  // namespace lab
