// The construction that the build-file windows share: a modal window that loads afresh at every
// opening, a header band with the shadowed title, the window-wide key preview (apostrophe to
// backtick, Enter as Tab), code boxes with their read-only name boxes and look-ups, the edit frame
// with its button states, the next code numbered on the client and the guarded save that runs the
// window's commands and its audit line in one transaction.
//
// The reference-value build files use the same pieces; each window states only what differs.
#pragma once

#include "platform/database.h"
#include "platform/record.h"

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QPushButton;
class QFrame;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace buildfile {

// One stored-procedure call of a save: its name and positional values (always bound).
struct Command {
    QString procedure;
    QVariantList params;
};

// A build-file window: created once, loaded again each time it opens (Form_Load), unloaded when
// it closes (Form_Unload). Esc presses the button given to setCancelButton, or closes the window.
class BuildFileWindow : public QDialog {
    Q_OBJECT
public:
    explicit BuildFileWindow(QWidget* parent = nullptr);

    // The header band: a frame with the title label lblHeader(0) in a row layout (the band's layout,
    // ending in a stretch) that makes the band as wide as the title; with `shadow` the title is drawn
    // shadowed (DrawHeaderShadow), once for the window's life.
    QFrame* addHeaderBand(QBoxLayout* layout, const QString& title, bool shadow);

    // The window sees every typed key first: an apostrophe becomes a backtick in every control.
    void setApostropheFilter(bool on) { m_apostropheFilter = on; }
    // The button that Esc presses (the window's cancel button) while it is enabled and shown; at any
    // other time, and with nullptr, Esc closes the window.
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }

    // Called at every opening, before the window shows; and when it is closed (any way but
    // rejected by Form_QueryUnload returning false).
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // Asked before the window closes; false keeps it open.
    virtual bool Form_QueryUnload() { return true; }
    // Keys the window sees before its controls; true consumes the key.
    virtual bool Form_KeyDown(QKeyEvent*) { return false; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installPreview(QObject* object);
    bool m_apostropheFilter = false;
    bool m_loaded = false;
    QAbstractButton* m_cancelButton = nullptr;
};

// ---- Keyboard ------------------------------------------------------------------------------------

// Every key pressed in the control goes to `fn` first; its true consumes the key.
void OnKey(QWidget* box, std::function<bool(QKeyEvent*)> fn);
// Enter in the box moves the focus on, as Tab does.
void EnterAsTab(QWidget* box);
// Enter (or Return) in the box runs `action`; the key goes no further.
void OnEnter(QWidget* box, std::function<void()> action);
// Only the characters of `allowed` (and Backspace and editing keys) reach the box.
void AllowOnly(QLineEdit* box, const QString& allowed);
// Moves the focus on from the window's focused control, as a Tab keystroke does.
void SendTab(QWidget* window);

// ---- Controls ------------------------------------------------------------------------------------

// A named text box (at most `maxLength` characters when given), check box and push button (never
// pressed by Enter in the window).
QLineEdit* TextBox(QWidget* parent, const QString& name, int maxLength = 0);
QCheckBox* CheckBox(QWidget* parent, const QString& name, const QString& caption);
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);
// A code box and its read-only name box: any change of the code (typed or written by the window)
// runs `onChange`, which clears what the window showed for the previous code.
void ConnectCodeBox(QLineEdit* code, std::function<void()> onChange);
// Leaving the control for any other than the exempt ones (a cancel or close button) runs the check,
// and so does any other button of the window pressed while the control has the keyboard, before it
// acts (lab::OnLeave); while it answers false the focus goes back to the control and the button
// does nothing.
void ValidateOnLeave(QWidget* control, QVector<QWidget*> exempt, std::function<bool()> check);
// Enables the buttons from the values, in one call.
void SetEnabled(std::initializer_list<std::pair<QWidget*, bool>> states);
// A read-only grid whose rows are selected whole; grid row r (r >= 1) is table row r - 1.
QTableWidget* MakeListGrid(QWidget* parent, const QString& name);
// Column widths in twips from column 0, for the columns the grid has: 0 hides the column, a negative
// width leaves it as it is.
void SetColumnWidths(QTableWidget* grid, const QVector<int>& twips);
// Widens each shown column that is narrower than its heading, so that no heading is cut short.
void WidenColumnsToHeadings(QTableWidget* grid);
// A frame (named `frameName` when given, titled `caption`) holding one such list grid, which it
// gives back in `grid`.
QGroupBox* ListFrame(QWidget* parent, const QString& frameName, const QString& caption, const QString& gridName,
                     QTableWidget*& grid);
// The text of a cell of the grid's current row (empty when there is no current row).
QString CurrentCell(const QTableWidget* grid, int column);
// Binds a list grid to rows (headings from the field names) when there are rows; true when bound.
bool BindGrid(QTableWidget* grid, const platform::Recordset& rows);

// ---- Look-ups --------------------------------------------------------------------------------------

// The exam look-up of the laboratory code component (kind 1, filter "C"): the chosen record, or
// nothing.
std::optional<platform::Record> LookUpExam(const QString& text);
// A specimen look-up (kind 2, filter "A").
std::optional<platform::Record> LookUpSpecimen(const QString& text);
// A result form format look-up (kind 7, no filter).
std::optional<platform::Record> LookUpFormFormat(const QString& text);
// The "Form Format" row at `row` of `grid`: the format's code box and its read-only description,
// form type and value type boxes, made in `parent`.
void FormFormatRow(QWidget* parent, QGridLayout* grid, int row, QLineEdit*& code, QLineEdit*& description,
                   QLineEdit*& formType, QLineEdit*& valueType);
// Looks the format in `code` up and fills the row's boxes from the chosen one; false when none was.
bool FillFormFormat(QLineEdit* code, QLineEdit* description, QLineEdit* formType, QLineEdit* valueType);

// A doctor chosen through the code search component.
struct DoctorPick {
    enum Outcome { Chosen, Cancelled, Nothing } outcome = Nothing;
    QString code;  // ResultCode
    QString name;  // "DR. " first name, blank, last name
};
DoctorPick LookUpDoctor(const QString& text);
// Shows "Invalid Doctor!" (title "Invalid Code") for a cancelled look-up; true when one was chosen.
bool ApplyDoctorPick(const DoctorPick& pick, QLineEdit* code, QLineEdit* name, QWidget* window);

// ---- Next code and the guarded save ----------------------------------------------------------------

// The next code: the field of the first row of `sql` as text, "0" when no row comes back.
QString NextCode(const QString& sql, const QString& field);

// Whether `window` may save now: it was opened behind the Build Files prompt for the user signed in
// at this moment (another user who unlocked the workstation has not passed it). Otherwise the user
// is told why and nothing is saved.
bool SaveAllowed(QWidget* window);

// Runs the commands and the audit line "BUILD_FILE..spBuild_LogUserUpdate" (employee code, "LB",
// remarks) in one transaction on the shared connection, once `window` may save (SaveAllowed; a
// window that no rights prompt opens passes nullptr); `remarks` is read after the commands ran. Any failure rolls everything back and is handed to
// `onError` with its description, except a failure of the audit line, which is said as the audit
// line's (modGlobal::RolledBackText); the result tells whether the save was committed. Empty
// remarks: no audit line.
bool GuardedSave(QWidget* window, const QVector<Command>& commands, const std::function<QString()>& remarks,
                 const std::function<void(const QString&)>& onError);

// The current user's employee code (empty when nobody is signed in).
QString EmployeeCode();

}  // namespace buildfile
