// The charge-slip panel under the windows that take back, refund or correct a posted charge slip:
// the charge-slip box with its search, the patient header, the slip's lines in the 15-column grid
// with their status names, tagging, "&Select All" and the "Cancel Qty" box. What differs between
// those windows (which statuses may be tagged, the search kind, the grid's widths, whether amounts
// are formatted) is a PanelRules value; the windows add their buttons and their saves around it.
//
// Grid rows are counted as the windows count them: row 0 is the header row (the table's horizontal
// header), data rows are 1 to DataRows(); grid row r is table row r - 1.
//
// A load starts afresh: tags, the "&Select All" tick and the "Cancel Qty" box are reset, and the
// windows reset their own action button and patient flags on slipLoaded(). An action takes only the
// rows that are tagged and may be tagged (ActionRows), so no line is taken back twice.
//
// The cancellation commands take whole lines. The "Cancel Qty" box therefore takes a line's whole
// quantity only: tagging a line of more than one fills it with the line's quantity, and any other
// number is refused with a message rather than ignored.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace platform {
class Recordset;
}

namespace lab::corrections {

// The grid's columns by position: the twelve of Lab_Cancel_GetRequests from column 1, then the tag
// and the cancel quantity (or, in the correction window, the new specimen's code and name).
inline constexpr int kColumns = 15;
inline constexpr int kColCode = 2, kColAmount = 5, kColStatusText = 6, kColKey = 7, kColStatus = 8, kColQty = 9,
                     kColSpecimenName = 10, kColSpecimen = 11, kColValue = 12, kColTag = 13, kColCancelQty = 14;

struct StatusRule {
    QString code;  // the status code of column 8
    QString text;  // the name written into column 6
    bool taggable = false;
};

struct PanelRules {
    QString searchKind;         // the kind the charge-slip search is asked with ("3", "9")
    QString infoProcedure;      // the header procedure's name as the window calls it
    QVector<StatusRule> statuses;
    bool formatAmounts = false; // column 5 in the form "###,###.00"
    bool tagging = true;        // rows may be tagged (the correction window tags none)
    bool apostropheToBacktick = true;  // the charge-slip box turns a typed apostrophe into a backtick
    QVector<int> widths;        // twips per column 0..14; -1 keeps the grid's default
    QMap<int, QString> headers; // header texts that replace the result's names
    QMap<int, bool> leftAligned;
    // The captions of the charge-slip box and of the eleven header boxes, in the order patient
    // name, hospital, admission, age, sex, request date, doctor, room, OR, account, civil status.
    QStringList captions;
    // The request frame's caption; empty: the cancellation window's.
    QString frameCaption;
};

// The rules of each window that stands on the panel.
PanelRules CancellationRules();   // frmCancellation
PanelRules LateChargeRules();     // frmResultsReports
PanelRules RefundRules();         // frmCashCancellationRequest
PanelRules CorrectionRules();     // frmChangeSpecimen

// The name shown for a status code, or `returned` (column 6 as the procedure gave it) for a code
// outside the rules.
QString StatusText(const PanelRules& rules, const QString& code, const QString& returned);
bool IsTaggableCode(const PanelRules& rules, const QString& code);

class ChargeSlipPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChargeSlipPanel(PanelRules rules, QWidget* parent = nullptr);

    const PanelRules& Rules() const { return m_rules; }

    // Enter in the charge-slip box: the search, then the load (answers "1", a picked number).
    void SearchAndLoad();
    // Loads the slip named in the box. False when it has no header row (the user was told).
    bool LoadChargeSlip();
    // Empties the header, the patient-type label and the grid's cells; disables "&Select All".
    void ClearChargeSlip();
    // The panel as its window first showed it: no number in the charge-slip box, no header and no
    // line, nothing tagged, "&Select All" off and disabled, no quantity box, the keyboard in the
    // charge-slip box when the window shows again, and the window at the size and place it first
    // showed at (a slip's long lines and values widen the grid, its boxes and the window to show them
    // whole, and move it to keep it on the screen; an empty window needs none of that room). The windows call it as they close, each setting
    // back its own controls with it, so that every opening starts afresh.
    void StartAfresh();
    // Loads the slip again after a save, so that the grid shows what the database now holds. True
    // when it did; a load that fails empties the panel, so that no line shows (and is tagged again)
    // as it no longer stands, and says what the save left (`saved`, "" for nothing), that the list
    // was cleared, how to read the slip again, and why.
    bool ReloadAfterSave(const QString& saved);
    // The request numbers of the grid rows `rows` whose line the database no longer holds as the grid
    // shows it (its status changed, or it is gone), read again with the slip's lines; run inside
    // the save's transaction, it is the check that the save takes only lines as the user saw them.
    QStringList ChangedSinceLoad(const QVector<int>& rows) const;

    // Grid access in grid rows (1..DataRows()).
    int DataRows() const;
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    int CurrentRow() const;
    void SetCurrentRow(int row);

    bool IsTaggable(int row) const;
    bool IsTagged(int row) const;
    bool HasTaggedRows() const;
    // The rows an action takes: tagged and taggable, in grid order.
    QVector<int> ActionRows() const;
    // A click (or Space) on a row: toggles its tag as the rules allow.
    void ToggleRow(int row);
    // "&Select All" ticked or unticked (by the user or from code).
    void SelectAll(bool ticked);

    // "Cancel Qty": the line's quantity (1 when empty) and the number typed for it (0 when empty).
    int OriginalQuantity(int row) const;
    static int EnteredQuantity(const QString& text);
    // Enter in the quantity box; false when the number was refused (the box is emptied).
    bool txtEntry_Enter();
    // Leaving the quantity box; false when the number was refused (the box keeps the focus).
    bool txtEntry_Validate();
    // The keyboard leaves the grid or its quantity box for another control: the reminder for the first
    // tagged line without a quantity, whose quantity box then takes the keyboard. True when it
    // reminded: what took the keyboard away (a button) does not act on that press. A reminder, never
    // a lock: the next leave says nothing of that line again, until the user comes back into the
    // grid or its box, types in the box or changes the tags.
    bool grdRequests_LostFocus();

    // Controls, named as the windows name them.
    QLineEdit* txtCSNum = nullptr;
    QLineEdit* txtPatientName = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtAdmNum = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtRequestDate = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtORNum = nullptr;
    QLineEdit* txtAccountNum = nullptr;
    QLineEdit* txtCStatus = nullptr;
    QLabel* lblPatientType = nullptr;  // the window's lblLabel(8), placed in its title band
    QCheckBox* chkService = nullptr;
    QGroupBox* fraRequests = nullptr;
    QTableWidget* grdRequests = nullptr;
    QLineEdit* txtEntry = nullptr;
    QCheckBox* chkSelectAll = nullptr;

    // The header row of the last load (fields by name, null as empty); empty before a load.
    QString HeaderField(const QString& name) const { return m_header.value(name.toLower()); }

signals:
    // The tags changed (a click, Space, "&Select All", a load or a clear).
    void tagsChanged();
    // A slip was loaded (its header found); the windows reset their own state here.
    void slipLoaded();
    // The box's text changed (the panel has cleared itself).
    void slipCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillGrid(const platform::Recordset& rows);
    // No line, and only the headings the window names itself.
    void emptyGrid();
    void formatGrid();
    void setTag(int row, bool tagged);
    void placeEntry(int row);
    void hideEntry();
    void refuseQuantity(const QString& prompt);

    // The window's size and place, the least sizes of all it holds and the grid's column widths, as
    // it first showed: what a load widened them to is undone by StartAfresh.
    struct FirstSize {
        bool taken = false;
        bool due = false;  // set back while the window was hidden: it shows so
        QSize window, windowMinimum, windowMaximum;
        QList<QPair<QPointer<QWidget>, QSize>> minimums;
        QList<int> columns;
    };
    void backToFirstSize();

    PanelRules m_rules;
    FirstSize m_first;
    QMap<QString, QString> m_header;
    bool m_selectAllRunning = false;
    int m_remindedRow = 0;  // the line the reminder last named, 0 when it is due again
};

}  // namespace lab::corrections
