// The window and grid conveniences that give the windows their common look and keyboard behaviour:
// placing controls in twips, fonts and background colours, the embossed header band, select-all on
// focus, key filters, the repeated-exam test of an entry grid, list-grid headings, alignments and
// filling from rows, and the set-up of the patient displayer window.
//
// Grids: a list or entry grid is a QTableWidget whose horizontal header stands for the grid's fixed
// row 0, so that grid row r (r >= 1) is table row r - 1 and a grid's row count is the table's row
// count plus one, as the windows count rows.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

class QCloseEvent;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace platform {
class Recordset;
}

namespace modGlobal {

// ---- Text boxes and keys -------------------------------------------------------------------------

// When the focused control of the active window is a text box, selects its whole text.
void SelectActiveTextBoxText();
// An apostrophe (39) becomes a backtick (96); any other code is returned unchanged.
int ReplaceApostropheKey(int keyAscii);
// When the focused control is a text box or a combo box, the key becomes its upper-case character.
void UpperCaseKeyAscii(int& keyAscii);
// The key when its character (ignoring case) is among `allowed`, or it is Backspace (8) and
// Backspace is allowed; otherwise 0, which drops the key.
int FilterKeyAscii(int keyAscii, const QString& allowed, bool allowBackspace);

// Makes a text box turn a typed apostrophe into a backtick as it is typed (a look users know;
// values are bound parameters whatever they hold).
void InstallApostropheToBacktick(QWidget* textBox);
// Makes a text box select its whole text whenever it gets the focus.
void InstallSelectAllOnFocus(QWidget* textBox);
// Makes a text box show typed letters in upper case, the cursor staying where the typing left it.
void InstallUpperCaseTyping(QLineEdit* textBox);
// Whether the key is a window's access key, Alt with a letter (Alt+N for "Save/&Next"): it never
// types its letter into a box, not even while the button of that key is disabled (a text box takes
// Alt+letter as the letter). A box's key filter drops it.
bool IsAccessKey(const QKeyEvent& key);

// Enter in the search box of a pick list: a search the list does not show yet is run; once the list
// shows the box's search with a row lit, Enter takes that row, as Enter in the list and the list's
// pick button do (a user who typed and pressed Enter, saw his patient lit and pressed Enter again
// would otherwise only list him again). The window says what search the list shows each time it
// fills the list, and asks at each Enter in the box.
class SearchBoxEnter {
public:
    // The list now shows the rows of `search` (the box's text and whatever else the search reads).
    void listed(const QString& search) {
        m_listedFor = search;
        m_listed = true;
    }
    // The list shows no search's rows (emptied at the window's opening).
    void forget() { m_listed = false; }
    // Whether Enter in the box, whose search is `search` now, takes the lit row instead of searching.
    bool picksLitRow(const QString& search, bool rowLit) const { return rowLit && m_listed && search == m_listedFor; }

private:
    QString m_listedFor;
    bool m_listed = false;
};

// ---- Placing, fonts and colours ---------------------------------------------------------------------

// Twips (1/1440 inch) to pixels of the screen, never less than one pixel for a non-zero value.
int TwipsToPixels(int twips);
// Places a control at a position and size given in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// A font by family and point size.
QFont ReportFont(const QString& family, double points, bool bold);
// Fills the widget's background with `colour`.
void FillBackground(QWidget* w, const QColor& colour);
// Paints `picture` (a file or a resource) stretched over the whole of `w`, at every size, under its
// controls.
void StretchBackgroundPicture(QWidget* w, const QString& picture);
// Makes a window open maximized; it is also given the screen's whole available area, so that it
// fills the screen where no window manager maximizes it (a kiosk session, a bare X server).
void OpenMaximized(QWidget* window);
// Places a window at its own place, `twips` from the top left of its screen, moved back as far as
// needed (and made no larger than the screen's free area) so that it stays whole on the screen:
// a window that grew while a patient was on it opens again whole.
void PlaceOnScreen(QWidget* window, const QPoint& twips);
// What a window's close does once it is confirmed.
struct Closing {
    // The window's own closing work (what it lets go of, what it sets back): part of the close, which
    // happens whatever it raises; its failure is said.
    std::function<void()> work = {};
    // Work that is not the close but for what stays behind it (the list behind refreshed): it runs
    // once the window is gone, and its failure is said then.
    std::function<void()> afterwards = {};
    // What a dialog ends with.
    int result = 0 /* QDialog::Rejected */;
};
// Every close of a window that may ask first (a save not made, lines tagged, the program's end):
// `confirmed` asks, as a user action (platform::runInSession), and answers whether the window
// closes. On its true the window closes (a dialog ends with `closing.result`), whatever its closing
// work raises, and then what comes after it runs. Otherwise the window stays, as it does when the
// question (or a box of the closing work) is closed by another user's unlock: the unlock closes the
// window itself, and nothing more of the close runs. A close that reaches the window while it asks
// (its close box clicked under the question) goes no further and brings the box in front forward:
// the answer decides, and on No the window stands as it was.
void CloseWhenConfirmed(QWidget* window, QCloseEvent* event, const std::function<bool()>& confirmed,
                        const Closing& closing = {});

// ---- Header band -----------------------------------------------------------------------------------

// The label array element `lblHeader(index)` of a window; nullptr when it is not loaded.
QLabel* HeaderLabel(QWidget* window, int index);
// Loads lblHeader(1) to lblHeader(4) as copies of the window's title label lblHeader(0): element 1
// 10 twips up and left in the system window-background colour (palette Base), element 2 10 twips down and right in light
// grey, element 3 20 twips down and right in the button-text colour, element 4 on the title in its
// own colour, on top. The copies follow the title when it moves, resizes or changes its text.
// Raises std::runtime_error when lblHeader(0) is missing or the copies are already loaded.
void DrawHeaderShadow(QWidget* window);

// ---- Grids -------------------------------------------------------------------------------------------

// Minimal access to an entry grid, in the grid's own row numbers (row 0 the fixed row).
class EntryGridAccess {
public:
    virtual ~EntryGridAccess() = default;
    virtual int Rows() const = 0;
    virtual QString Get_CellText(int row, int col) const = 0;
    virtual void setRow(int row) = 0;
};
// The access to a QTableWidget under the header convention above.
class TableEntryGrid : public EntryGridAccess {
public:
    explicit TableEntryGrid(QTableWidget* table) : m_table(table) {}
    int Rows() const override;
    QString Get_CellText(int row, int col) const override;
    void setRow(int row) override;

private:
    QTableWidget* m_table;
};

// True when a data row other than `row` holds `text` in its code column (column 1); the grid's
// current row is set back to `row` in every case.
bool IsDuplicateInGrid(int row, const QString& text, EntryGridAccess& grid);
// The same on the window's entry grid `grdInput` / added-exams grid `grdNewInput`.
bool IsDuplicateInGrid(int row, const QString& text, QWidget* window);
bool IsDuplicateInNewGrid(int row, const QString& text, QWidget* window);

// Sets the column count and writes the "?"-ended items of `headers` into the headings of columns 1
// to count - 1; column 0 gets none, text after the last "?" is not used.
void SetGridHeaders(QTableWidget* grid, int columnCount, const QString& headers);
// "<" left, ">" right, "^" centred, each for the next column from 0; other characters are skipped,
// characters beyond the last column ignored. Cells are vertically centred.
void ApplyColumnAlignments(QTableWidget* grid, const QString& alignments);
// The alignment ApplyColumnAlignments gave a column (left and centred when it gave none).
Qt::Alignment ColumnAlignment(const QTableWidget* grid, int column);
// Binds a list to rows: one column per field, headed by the field's name, one text cell per value
// (null as empty text).
void FillGridFromRecordset(QTableWidget* grid, const platform::Recordset& rows);

// ---- Patient displayer window -----------------------------------------------------------------------

// The (index, value) pairs a comma list of widths or heights sets: each comma ends an item; an item
// that is empty or itself a comma sets nothing but still counts; the character right after a comma
// is never a separator; text after the last comma is not used.
QVector<QPair<int, int>> ParseSizeList(const QString& list);

// What the set-up needs of the displayer window; the patient displayer window implements it.
class DisplayerWindowSetup {
public:
    virtual ~DisplayerWindowSetup() = default;
    virtual void setDisplayerCaption(const QString& caption) = 0;
    virtual void setTitleLabels(const QString& text) = 0;  // lblTitle and lblSTitle
    virtual void setGridShape(int cols, int rows, int fixedCols, int fixedRows, const QString& formatString) = 0;
    virtual void setHelpTip(const QString& tip) = 0;  // lblHelpTip
    virtual void setColumnWidth(int column, int width) = 0;
    virtual void setRowHeight(int row, int height) = 0;
};
// The displayer window's owner registers how to reach its one instance (loading it when needed).
void setDisplayerWindowProvider(std::function<DisplayerWindowSetup&()> provider);

// Prepares the displayer window without showing it: caption, the two title labels (the title and
// three blanks), grid shape, help tip, then column widths and row heights from their comma lists.
void SetUpDisplayerWindow(DisplayerWindowSetup& window, int cols, int rows, int fixedCols, int fixedRows,
                          const QString& formatString, const QString& helpTip, const QString& colWidths,
                          const QString& rowHeights, const QString& title);
// The callers' form: two leading values that are not read, then the nine above; uses the
// registered displayer window.
void SetUpDisplayerWindow(long mode, long unused, int cols, int rows, int fixedCols, int fixedRows,
                          const QString& formatString, const QString& helpTip, const QString& colWidths,
                          const QString& rowHeights, const QString& title);

}  // namespace modGlobal
