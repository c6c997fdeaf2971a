// What the cash lists share: widths in twips for a list bound to a recordset, the grid's generic
// ascending sort (numbers by value, before other text, which sorts as text), and the trap of a user
// action's failure, and the acknowledgement of a print-out.
#pragma once

#include <QString>
#include <QVector>

#include <exception>
#include <functional>

class QTableWidget;

namespace lab::cashlists {

// Sets the widths of the first columns (twips); a width of 0 hides the column.
void SetColumnWidths(QTableWidget* grid, const QVector<int>& twips);
// Widens each of `columns` that is shown to its heading and widest text (never narrower than it is),
// and the grid to all its columns, so that nothing is cut or needs scrolling sideways.
void WidenToContents(QTableWidget* grid, const QVector<int>& columns);
// Sorts the rows ascending by `column`, keeping the order of equal rows.
void SortGeneric(QTableWidget* grid, int column);

// The description of a failure as the user is shown it: the server's for a database error.
QString Describe(const std::exception& e);
// Runs a user action and shows the description of any failure in a warning box, so that none
// reaches the event loop.
void Guarded(const std::function<void()>& action);

// Marks the print-out of `reference` acknowledged and writes its audit line `remarks`, in one
// transaction on the shared connection: `stamp` runs first and answers whether a line is due (it
// stamped something). A failure of either rolls both back, so that no request leaves its list
// without its line, and the user reads that `reference` was not marked and why. True when done.
bool AcknowledgePrint(const QString& reference, const std::function<bool()>& stamp, const QString& remarks);

}  // namespace lab::cashlists
