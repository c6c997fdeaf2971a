// The exam master build file: an exam is looked up by its code, its properties (names, section,
// rates and fees, entry rules, classification, exam type, reader, supplemental report, result
// options) are shown from the exam record, edited and saved with "Lab_BF_Save_ExamProperties" and
// the audit line in one transaction. Adding an exam needs right "8" of the rights prompt.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lab {

class frmBuildLabExams : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildLabExams(QWidget* parent = nullptr);

    void Form_Load() override;

    void SetButtonStates(bool save, bool edit, bool add);
    void GetNextExamCode();
    void LoadExamProperties(const QString& code);
    bool SaveExamProperties();
    void ResetExamForm();
    void LookUpReaderDoctor(const QString& code);
    void LookUpSupplementalExam(const QString& code);
    void LookUpSection();
    // The save command's 41 values, in order, from what the controls show (raises on a mark-up
    // percentage or maximum quantity that is not a whole number in range).
    QVariantList SaveArguments() const;
    // The medicare type check on leaving the combo; false keeps the focus there.
    bool cboMedType_Validate();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    QLineEdit *txtExamID, *txtExam, *txtExamName, *txtShortName, *txtSectionId, *txtSectionName;
    QLineEdit* txtRate[5];
    QLineEdit* txtProfFee[5];
    QLineEdit *txtISO, *txtReaderId, *txtReader, *txtSupplementalID, *txtSupplemental, *txtResultName;
    QLineEdit *txtMarkupPercentage, *txtMaxQty;
    QCheckBox *chkFixRate, *chkActive, *chkCommon, *chkConfidential, *chkOpenQty, *chkOpenPF, *chkIsProcedure;
    QCheckBox *chkAutoMarkUp, *chkHolidayMarkup, *chkWithPF, *chkWithReagent, *chkDetail, *chkEditRequest;
    QCheckBox *chkPFPatho, *chkResultWholePage, *chkSendOut;
    QComboBox *cboMedType, *cboStat, *cboLabGroup;
    QRadioButton* optClass[3];
    QRadioButton* optForm[4];
    QGroupBox *fraProperties, *fraMaxQty;
    QLabel* lblDivision;
    QPushButton *cmdEdit, *cmdSave, *cmdAdd, *cmdCancel, *cmdExit, *cmdSearchReader;

private:
    void fillCombos();
    QString m_currentExamCode;
    bool m_adding = false;
};

}  // namespace lab
