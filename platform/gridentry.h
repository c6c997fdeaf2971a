// The grid-entry editor of the normal-value and result-layout windows, by role: a plain grid of
// text cells whose row 0 holds the column headings and whose rows below hold values typed cell by
// cell. Columns can be hidden (width 0) and locked (the program still writes them). Two events: a
// key pressed in the grid, whose code the handler may change (0 drops the key), and a change of
// the content by the user. The Qt implementation lives in backends/qtui; the program installs its
// factory, and so do the tests.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

class GridEntry {
public:
    struct Events {
        // A key pressed in the grid, as a key code (13 Enter, 27 Esc, 112 F1 ...) and the shift
        // state (1 Shift, 2 Ctrl, 4 Alt). The handler may change the code; 0 drops the key.
        std::function<void(int& keyCode, int shift)> EntryKeyDown;
        // The user changed a cell's text.
        std::function<void()> EntryChange;
    };

    virtual ~GridEntry() = default;
    virtual QWidget* widget() = 0;
    virtual void setGridEvents(Events events) = 0;

    // Empties every cell, headings included; shape, widths and locks stay.
    virtual void ClearCells() = 0;
    virtual int ColCount() const = 0;
    virtual void setColCount(int cols) = 0;
    // Rows including row 0; a new grid has rows 0 and 1.
    virtual int RowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual QString CellText(int row, int col) const = 0;
    virtual void setCellText(int row, int col, const QString& text) = 0;
    // Width in twips; 0 hides the column.
    virtual void setColumnWidth(int col, int twips) = 0;
    virtual int ColumnWidth(int col) const = 0;
    virtual int CurrentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    virtual int CurrentCol() const = 0;
    virtual void setCurrentCol(int col) = 0;
    // With true the user cannot type into the column.
    virtual void LockColumn(int col, bool locked) = 0;
    virtual bool isColumnLocked(int col) const = 0;
    virtual void SetFocus() = 0;
};

using GridEntryFactory = std::function<GridEntry*(QWidget* parent)>;
void setGridEntryFactory(GridEntryFactory factory);
// Raises std::logic_error when no factory is installed.
GridEntry* createGridEntry(QWidget* parent);

}  // namespace platform
