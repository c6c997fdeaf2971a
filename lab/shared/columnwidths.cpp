#include "lab/shared/columnwidths.h"

#include <QTableWidget>

#include <algorithm>

namespace modGlobal {

void KeepColumnsWhole(QTableWidget* grid) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int given = grid->columnWidth(c);
        grid->resizeColumnToContents(c);  // the heading's and the shown rows' width
        grid->setColumnWidth(c, std::max(given, grid->columnWidth(c)));
    }
}

}  // namespace modGlobal
