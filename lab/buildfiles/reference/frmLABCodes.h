// The laboratory code lists window: a tree of the three lists (ova and parasites, antibiotics,
// amoeba) beside one tab per list holding the fields of one code, with Save and Cancel. A code is
// taken from the browser ("..."), new under the next number or listed for editing; the code box
// itself is never typed in. No menu opens this window.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lab {

class frmLABCodes : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    // The one window of the run, created on first use.
    static frmLABCodes& instance();
    explicit frmLABCodes(QWidget* parent = nullptr);

    // The fields of one list's tab, as the browser fills them.
    struct CodeTab {
        QLineEdit* code;
        QLineEdit* description;
        QLineEdit* classification;  // ova and parasites only, never shown
        QRadioButton* active;
        QRadioButton* inactive;
        QButtonGroup* status;
        QPushButton* save;
    };
    // The tab of a list type (1 to 3); nullptr for any other.
    CodeTab* tab(long listType);
    // Empties the tab's boxes and leaves neither status option selected.
    static void ClearTab(CodeTab& tab);

    void Form_Load() override;
    // Each time the window becomes active again (also when the browser closes): the code boxes are
    // disabled, so a code is only ever proposed or loaded, never typed over another.
    void Form_Activate();

    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void tabLABCodes_Click(int index);
    // Lays the tree and the tabs out around the splitter at `position` twips.
    void ResizePanes(int position);
    // The splitter drag, in twips of the handle (x) and of the window.
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(int x);
    void imgSplitter_MouseUp();
    bool dragging() const { return m_moving; }

    // Runs the save procedure and reports the outcome; true when it was saved.
    bool SaveLabCode(const QString& code, const QString& description, const QString& classification, bool active,
                     const QString& saveType);
    void cmdBrowse_Click(int index);
    void cmdSave_Click(long listType);
    void cmdCancel_Click(long listType);

    QLabel *lblLabCodeTitle, *lblLabTitle2, *imgLABCodesTitle;
    QTreeWidget* TreeView1;
    QFrame *imgSplitter, *picSplitter;
    QTabWidget* tabLABCodes;
    QLineEdit *txtOva[3], *txtAntibiotic[2], *txtAmoeba[2];
    QLabel* lblClassification = nullptr;
    QRadioButton *optOvaRecStat[2], *optAntibioticRecStat[2], *optRecordStatus[2];
    QPushButton* cmdBrowse[3];
    QPushButton *cmdSaveOva, *cmdSaveAntibiotics, *cmdSaveAmoeba;
    QPushButton *cmdCancelOva, *cmdCancelAntibiotics, *cmdCancelAmoeba;
    QPushButton* cmdLABCodes[1];

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTab(long listType, QLineEdit** boxes, int boxCount, QRadioButton** options, QPushButton*& save,
                      QPushButton*& cancel);
    void LoadTree();
    CodeTab m_tabs[3];
    bool m_moving = false;
};

}  // namespace lab
