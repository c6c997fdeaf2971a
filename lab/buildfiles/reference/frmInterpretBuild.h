// The older maintenance window of the interpretations: a listing of all interpretations or those
// of one exam, narrowed by a search text, and an entry tab that adds one (the procedure numbers it),
// changes the one loaded (its code is never typed, and only that code of that exam is updated) or
// deletes it. An interpretation of a microbiology exam names the report field it serves.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

#include <QPixmap>
#include <QVector>

#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace lab {

class frmInterpretBuild : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmInterpretBuild(QWidget* parent = nullptr);

    void Form_Load() override;

    // The microbiology report fields in list order, with their codes 2 to 7.
    static const QVector<QPair<QString, int>>& MicroFields();
    static QString MicroFieldName(int code);
    static int MicroFieldCode(const QString& name);

    void FillMicroFields();
    void LoadListing();
    void LoadInterpretationForEdit(const QString& code);
    void ClearEntry(const QString& examName);
    void SetListingModeFromExam();
    void ExamLookUp(int index);

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdRefresh_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void txtInterpretation_KeyPress(QChar key);

    const QString& entryMode() const { return m_entryMode; }
    int fieldCode() const { return m_fieldCode; }
    int pictureStep() const { return m_pictureStep; }

    QLabel* Label1;
    QGroupBox* Frame1;
    QPushButton *cmdNew, *cmdEdit, *cmdRefresh, *cmdClose;
    QTabWidget* tabBuild;
    std::array<QLineEdit*, 2> txtExamName{};
    std::array<QPushButton*, 2> cmdSearchExam{};
    QLineEdit *txtSearch, *txtExamCode, *txtCode, *txtDescription;
    QTableWidget* grdTable;
    QComboBox* cmbMicro;
    QTextEdit* txtInterpretation;
    QLabel* img;
    QPushButton *cmdPrint, *cmdDelete, *cmdSave, *cmdCancel;

private:
    void showTab(int index);
    QString backticks(QString text) const;

    QString m_entryMode;
    bool m_listByExam = false;
    int m_fieldCode = 0;
    bool m_searchTyped = false;
    int m_pictureStep = 0;
    QVector<QPixmap> m_iml;
};

}  // namespace lab
