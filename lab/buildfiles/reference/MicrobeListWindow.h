// The antibiotics and bacteria build files are twins: a list of coded names with an active flag
// and the two gram flags (the antibiotics add a disk potency), a name added under the next code
// after a duplicate check or the one shown edited, and saved with its audit line in one
// transaction. Each window gives its procedures, texts and grid columns.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace lab {

class MicrobeListWindow : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    struct Kind {
        QString objectName, header;
        QString listProcedure, checkProcedure, saveProcedure;
        QString table;         // for the next code
        QString auditPrefix;   // followed by the code
        QString existsPrompt, existsTitle;
        bool diskPotency;      // the list's columns then are code, name, status, potency, +, -
        QVector<int> widths;   // twips, one per column
    };
    MicrobeListWindow(const Kind& kind, QWidget* parent);

    void Form_Load() override;
    void LoadList();
    void grdFormats_Click();
    void ClearFields();
    void NextCode();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    bool adding() const { return m_adding; }

    QTableWidget* grdFormats;
    QGroupBox* fraInfo;
    QLineEdit *txtCode, *txtDescription, *txtDiscPotency = nullptr;
    QCheckBox *chkStatus, *chkPositive, *chkNegative;
    QPushButton *cmdEdit, *cmdAdd, *cmdSave, *cmdExit;

private:
    void browse();
    const Kind m_kind;
    bool m_adding = true;
};

}  // namespace lab
