// The editable exam grid of the entry windows, by role: rows and cells, a look-up cell and a list
// cell, locked columns, column totals, its own line deletion on F3, and four events. The Qt
// implementation lives in backends/qtui; the program installs its factory, and so do the tests.
//
// Rows are the grid's own: row 0 is the fixed header row (writing it sets a column caption), data
// rows are 1 .. Rows() - 1, and column 0 is a fixed column without caption. The grid keeps its last
// row an empty entry row: when a code (column 1) is written into the last row, a new empty row
// follows it. Moving the current cell from code raises no event; the user's moves raise
// CellEntered.
#pragma once

#include "platform/money.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QWidget;

namespace platform {

class EntryGrid {
public:
    enum class Editor { Text = 0, List = 2, Lookup = 3 };

    struct Events {
        std::function<void()> CellEntered;      // a cell became current by the user's move
        std::function<void()> LookupRequested;  // F2 or a double click in a look-up cell
        std::function<void()> CellChanged;      // the user's edit changed a cell's text
        std::function<void(int& keyAscii)> CellKeyPress;  // a character or Enter (13); 0 drops it
        std::function<void()> LineDeleted;      // F3 removed the current line
    };

    virtual ~EntryGrid() = default;
    // The control itself, to place in a layout.
    virtual QWidget* widget() = 0;
    virtual void setEvents(Events events) = 0;

    virtual int Rows() const = 0;
    virtual void setRows(int rows) = 0;
    virtual int Cols() const = 0;
    virtual void setCols(int cols) = 0;
    virtual int Row() const = 0;
    virtual void setRow(int row) = 0;
    virtual int Col() const = 0;
    virtual void setCol(int col) = 0;

    // The current cell's text.
    virtual QString Text() const = 0;
    virtual QString Get_CellText(int row, int col) const = 0;
    virtual void setCellText(int row, int col, const QString& text) = 0;

    // Widths in twips of columns 0, 1, 2 ..., in column order.
    virtual void setColWidths(const QVector<int>& twips) = 0;
    // The editor of a cell's column (every row gets the same one); `choices` are the lines of a
    // list cell, separated by CR LF.
    virtual void setCellEditor(int row, int col, Editor kind, const QString& choices = {}) = 0;
    virtual void LockColumn(int col) = 0;
    virtual void UnlockColumn(int col) = 0;
    virtual bool isColumnLocked(int col) const = 0;

    // The sum of the numbers in the cells of a column from `firstRow` to `lastRow`; a cell that
    // holds no number counts 0.
    virtual Money ColumnTotal(int col, int firstRow, int lastRow) const = 0;

    // A value that travels with a data row when rows above it are removed.
    virtual void setRowTag(int row, const QVariant& tag) = 0;
    virtual QVariant rowTag(int row) const = 0;

    // Removes the current line, as F3 does; the grid keeps one empty entry row.
    virtual void DeleteLine() = 0;
    virtual void Refresh() = 0;
    virtual void SetFocus() = 0;
};

// Creates a grid whose control is a child of `parent` (which owns it).
using EntryGridFactory = std::function<EntryGrid*(QWidget* parent)>;
void setEntryGridFactory(EntryGridFactory factory);
// Raises std::logic_error when no factory is installed.
EntryGrid* createEntryGrid(QWidget* parent);

}  // namespace platform
