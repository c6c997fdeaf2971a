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

// How an acknowledgement of a print-out ended.
enum class Acknowledged {
    Stamped,         // marked, with its audit line
    AlreadyPrinted,  // the database holds it acknowledged already: nothing written
    Failed,          // rolled back and said: it stays unmarked
};

// Marks the print-out of `reference` acknowledged and writes its audit line `remarks`, in one
// transaction on the shared connection. `stamp` runs first: it stamps only the rows that are still
// unstamped and answers how many it stamped. None means the database holds the print-out
// acknowledged already (by another workstation, or before a list that could not be read again):
// nothing is written, no second audit line, and the user reads so unless the list showed it printed
// (`shownAsPrinted`, a print-out asked for again). A failure of either rolls both back, so that no
// request leaves its list without its line, and the user reads that `reference` was not marked and
// why.
Acknowledged AcknowledgePrint(const QString& reference, const std::function<int()>& stamp, const QString& remarks,
                              bool shownAsPrinted = false);
// What stands after an acknowledgement, for the message of a list that could not be read again
// ("" when nothing was marked).
QString AcknowledgedText(const QString& reference, Acknowledged result);
// Says that the request form of `reference` could not be read (`reason`: the database's words, or ""
// when the form has said them), so that nothing was marked.
void SayFormNotRead(const QString& reference, const QString& reason = {});
// A list whose reading failed after a save: its rows are removed, so that none is shown (and acted
// on) as it no longer stands, and the user reads what the save left (`saved`), that the list was
// cleared, how to read it again, and why.
void ClearNotRefreshed(QTableWidget* grid, const QString& saved, const QString& readAgain, const std::exception& e);

}  // namespace lab::cashlists
