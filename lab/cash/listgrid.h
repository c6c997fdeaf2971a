// What the cash lists share: widths in twips for a list bound to a recordset, and the grid's
// generic ascending sort (numbers by value, before other text, which sorts as text).
#pragma once

#include <QVector>

class QTableWidget;

namespace lab::cashlists {

// Sets the widths of the first columns (twips); a width of 0 hides the column.
void SetColumnWidths(QTableWidget* grid, const QVector<int>& twips);
// Sorts the rows ascending by `column`, keeping the order of equal rows.
void SortGeneric(QTableWidget* grid, int column);

}  // namespace lab::cashlists
