// Column widths of the laboratory's lists: the width a window gives a column is its least, and a shown
// column grows to its heading and the values it holds, so that nothing a user reads is cut. Where the
// columns no longer fit the list, the list (and the window around it) grows as far as the screen
// allows, and a window that grows stays on the screen.
#pragma once

class QTableView;
class QTreeView;
class QAbstractItemView;

namespace modGlobal {

// Widens each shown column of `grid` that is narrower than its heading or the rows it shows now.
void KeepColumnsWhole(QTableView* grid);
void KeepColumnsWhole(QTreeView* list);

// Grows the list, and the frames and the window that hold it, by what its shown columns need beyond
// its view, never past the screen's width. What lay to the right of the list moves along with its
// right edge.
void MakeRoomForColumns(QAbstractItemView* list);

// From now on, for every list and grid of the program: each time it is shown or its rows, values or
// headings change, its columns are kept whole (above) and room is made for them; and every window
// that grows past the screen's edge is moved back onto the screen. Installed once, at start.
void KeepListsWhole();

}  // namespace modGlobal
