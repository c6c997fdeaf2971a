// The machines (or manual procedures) that perform each exam, and the inventory items that one exam
// consumes on each machine: an exam looked up, its machines listed, a machine added or its
// description and classification changed, and the chosen machine's items typed in an entry grid
// whose codes come from the inventory's supplies list, with a quantity per exam and a wastage. The
// items of a machine are saved whole in one transaction.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "platform/entrygrid.h"

class QComboBox;
class QGroupBox;

namespace lab {

class frmBuildReagents : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildReagents(QWidget* parent = nullptr);

    void Form_Load() override;

    void InitItemGrid();
    void FormatMachineGrid();
    // True when the exam was found.
    bool LookUpExam(const QString& text);
    void LoadExamMachines();
    void grdFormats_Click();
    void LoadMachineItems();
    void GetNextMachineCode();
    bool IsNewMachine();
    bool PickInventoryItem(const QString& text, const QString& suppliesCode);
    // Empties the item cells of every row (the wastage too).
    void ClearItemCells();

    void txtExamID_Enter();
    void cmdSearchExam_Click();
    void CmdAddM_Click();
    void cmdEditM_Click();
    void CmdCancelM_Click();
    void CmdSaveM_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // A key pressed in the item grid (Enter 13 in the code column picks an item, F3 114 empties the
    // current cell).
    void grdReagent_KeyDown(int keyCode);

    // The mode of the machine frame: "ADD", "EDIT" or empty.
    QString mode() const { return m_mode; }
    int itemRowCount() const { return m_itemRows; }

    QLineEdit *txtExamID, *txtExam, *txtID, *txtMachineDesc;
    QGroupBox *fraProfileList, *frmBuildLabProfile, *Frame2, *fmeReagents, *Frame3;
    QTableWidget* grdFormats;
    QComboBox* cboClassification;
    QPushButton *cmdSearchExam, *CmdAddM, *cmdEditM, *CmdSaveM, *CmdCancelM;
    platform::EntryGrid* grdReagent;
    QCheckBox* chkActive;
    QLabel* LblMachine;
    QPushButton *cmdEdit, *cmdSave, *cmdClose, *Command1;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void selectClassification(const QString& digit);
    void clearMachine();

    QString m_mode;
    qint16 m_itemRows = 2;
    platform::Recordset m_machines;
};

}  // namespace lab
