// The turnaround time of one exam: hours and minutes until the result is due for out-patients and
// in-patients, whether the entry is active, and two optional times of day (a cut-off and a result
// cut-off). The exam is picked, its stored row shown, and the values saved with "Lab_Save_TAT".
// The two times are typed into the program's time boxes: a ticked one that holds no possible time
// is named at Save, and nothing is saved.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace lab {

class DateBox;

class frmBuildTAT : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildTAT(QWidget* parent = nullptr);

    void Form_Load() override;

    // The key code when its character is among `validateString` (Backspace too when `editable`),
    // compared without regard to case; otherwise 0.
    static int ValiText(int keyIn, const QString& validateString, bool editable);
    // Time of day as the window writes it: "hh:mm AM".
    static QString TimeText(const QTime& time);

    void SearchTATExam(const QString& text);
    // "..." and Enter in the exam code box: the look-up, then the stored row of the code.
    void cmdSearchExam_Click();
    // Any key in the exam code box: the previous exam's values go.
    void ClearTimes();
    void cmdSave_Click();

    QLineEdit *txtExamID, *txtExam, *txtOutHours, *txtOutMinutes, *txtInHours, *txtInMinutes;
    QCheckBox *chkIncludeCutOff, *chkResultCutOff, *chkStatus;
    QLabel *lblCutOff, *lblResultCutOff;
    DateBox *dtCutOff, *dtResultCutOff;
    QPushButton *cmdSearchExam, *cmdSave;
    QToolButton* Image2;

private:
    void showCutOff(bool on);
    void showResultCutOff(bool on);
};

}  // namespace lab
