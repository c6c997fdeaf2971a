// Column widths of the laboratory's lists: the width a window gives a column is its least, and a shown
// column grows to its heading and the values it holds, so that nothing a user reads is cut.
#pragma once

class QTableWidget;

namespace modGlobal {

// Widens each shown column of `grid` that is narrower than its heading or the rows it shows now.
void KeepColumnsWhole(QTableWidget* grid);

}  // namespace modGlobal
