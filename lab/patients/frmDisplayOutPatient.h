// "Displayer Window": a modal list that the calling window prepares (SetUpDisplayerWindow), fills
// through its search box and closes by choosing a row. The choice is not handed back through
// properties: when the window closes after a choice it fetches the patient behind the row and
// writes the values straight into the boxes of the window the mode names.
//
// | mode | listing                                   | a choice goes to                                  |
// | 0    | LAB_Get_CommunicationEntries              | the out-patient entry: ID box and the first exam row |
// | 1    | sp_Search_SubRegisteredOPD '<text>'       | the out-patient entry's patient boxes, or as mode 4 while the ledger is open |
// | 3    | sp_Search_CashPatient '<text>'            | the out-patient entry's patient boxes              |
// | 4    | sp_Search_SubRegisteredOPD '<text>'       | the ledger, or the re-printing window with PrintMode |
//
// The windows that receive a choice offer their boxes through `DisplayerHost`; the ledger is the
// host of its own mode, and the windows of later subsystems register theirs (setDisplayerHost).
#pragma once

#include "lab/shared/formhelpers.h"
#include "platform/database.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace platform {
class EntryGrid;
}

namespace lab {

// The boxes of a window that a chosen row is written into, by the names they have there.
class DisplayerHost {
public:
    virtual ~DisplayerHost() = default;
    // The ID box: `txtRequestEntry(0)` (the ledger's `txtRequestEntry`).
    virtual QLineEdit* displayerIdBox() = 0;
    // The patient label `lblRequestEntry(index)`; nullptr when the window has none of that index.
    virtual QLabel* displayerLabel(int index) = 0;
    // The exam grid `grdInput` of an entry window; nullptr elsewhere.
    virtual platform::EntryGrid* displayerExamGrid() { return nullptr; }
    // After a patient was written into the boxes and the ID box was locked: the window opens the
    // box the user fills next (the entry window's doctor box).
    virtual void displayerPatientWritten() {}
};

enum class DisplayerTarget { OutpatientEntry, Ledger, RePrinting };
// Registers how to reach the window that receives the choices meant for `target` (nullptr while it
// is not loaded). The ledger is registered already.
void setDisplayerHost(DisplayerTarget target, std::function<DisplayerHost*()> host);
// The window that a choice of `mode` goes to, as the ledger flag and PrintMode decide.
DisplayerTarget displayerTargetOf(int mode, bool printMode, bool forLedger);

class frmDisplayOutPatient : public QDialog, public modGlobal::DisplayerWindowSetup {
    Q_OBJECT
public:
    static frmDisplayOutPatient& instance();

    void setPrintMode(bool bPrint) { m_printMode = bPrint; }
    bool PrintMode() const { return m_printMode; }
    void setMode(int SearchMode) { m_mode = SearchMode; }
    int mode() const { return m_mode; }

    // Shows the prepared window modally.
    int Show();

    void Data_Displayer();
    void WriteToBox();
    void HitSelect();
    void HighLight_DisplayRow(int intRow, bool IsHighlight);
    void Highlight_SelectedRow();

    void cmdSearch_Click();
    void chkAutoSearch_Click();
    void grdDispWindow_DblClick();

    // DisplayerWindowSetup: what SetUpDisplayerWindow sets.
    void setDisplayerCaption(const QString& caption) override;
    void setTitleLabels(const QString& text) override;
    void setGridShape(int cols, int rows, int fixedCols, int fixedRows, const QString& formatString) override;
    void setHelpTip(const QString& tip) override;
    void setColumnWidth(int column, int width) override;
    void setRowHeight(int row, int height) override;

    QLabel* lblTitle = nullptr;
    QLabel* lblSTitle = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QPushButton* cmdSearch = nullptr;
    QGroupBox* fraTable = nullptr;
    QTableWidget* grdDispWindow = nullptr;
    QLabel* lblTotal = nullptr;
    QCheckBox* chkAutoSearch = nullptr;
    QLabel* lblHelpTip = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    frmDisplayOutPatient();
    void Form_Load();
    void Form_Unload();
    void choose();
    bool hasRows() const;
    QString cell(int column) const;
    void writeCommunicationEntry(DisplayerHost& host, const QString& key);
    void writeVisit(const QString& key);
    void writeCashPatient(const QString& key);

    int m_mode = 0;
    bool m_printMode = false;
    bool m_loaded = false;
};

}  // namespace lab
