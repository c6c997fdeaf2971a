/*
 * Runs the tabular urinalysis query for one fixed hospital number and exam code and lays the
 * result out in MSHFlexGrid1, field names in row 0 and records below them. It then copies the data
 * cells, turned on their side, into MSHFlexGrid2. The constructor only builds the two grids; they
 * stay empty until Form_Load is called.
 */
#include "lab/results/frmTabularResult.h"

#include "lab/shared/globals.h"
#include "platform/database.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace lab {

namespace {
// A grid with one fixed row and one fixed column, as cells: the fixed ones are ordinary cells here.
QTableWidget* tabularGrid(QWidget* parent, const char* name) {
    // Starts at 2×2 so the fixed row and column exist before any load. The headers are hidden
    // because the fixed row and column are ordinary cells.
    auto* grid = new QTableWidget(2, 2, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}
QString tabularCell(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    // A cell never set has no item and reads as empty text, so the copy also runs over unfilled
    // cells.
    return item ? item->text() : QString();
}
}  // namespace

frmTabularResult::frmTabularResult() {
    setObjectName(QStringLiteral("frmTabularResult"));
    setWindowTitle(QStringLiteral("Form1"));
    auto* layout = new QHBoxLayout(this);
    MSHFlexGrid1 = tabularGrid(this, "MSHFlexGrid1");
    MSHFlexGrid2 = tabularGrid(this, "MSHFlexGrid2");
    layout->addWidget(MSHFlexGrid1);
    layout->addWidget(MSHFlexGrid2);
}

void frmTabularResult::Form_Load() {
    platform::Recordset rs = db().call(QStringLiteral("Lab_Report_Tabular_Urinalysis"),
                                       {QStringLiteral("tbLabResultHCodes"), QString::fromLatin1(kHospitalNumber),
                                        QStringLiteral("H"), QStringLiteral("10"), QStringLiteral("2"),
                                        QString::fromLatin1(kExamCode)});
    // With no rows, grid 1 keeps its current size and cells, and the copy below still runs.
    if (!rs.eof()) {
        // Bound: row 0 the field names, column 0 the row headers (empty), then the values.
        MSHFlexGrid1->setRowCount(rs.recordCount() + 1);
        MSHFlexGrid1->setColumnCount(rs.fieldCount() + 1);
        for (int c = 0; c < rs.fieldCount(); ++c) MSHFlexGrid1->setItem(0, c + 1, new QTableWidgetItem(rs.fieldName(c)));
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.row(r).value(c);
                MSHFlexGrid1->setItem(r + 1, c + 1, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
            }
    }
    MSHFlexGrid2->clear();
    // Grid 2 takes grid 1's dimensions swapped; clear() above removes only its cells.
    MSHFlexGrid2->setColumnCount(MSHFlexGrid1->rowCount());
    MSHFlexGrid2->setRowCount(MSHFlexGrid1->columnCount());
    // Grid 1 cell (r, c) goes to grid 2 cell (c−1, r). Since grid 1 column c holds field c−1 and
    // row r holds record r−1, field k ends up in row k of grid 2 and record j in column j+1.
    // Column 0 stays empty, and the field names are not copied.
    for (int c = 1; c < MSHFlexGrid1->columnCount(); ++c)
        for (int r = 1; r < MSHFlexGrid1->rowCount(); ++r)
            MSHFlexGrid2->setItem(c - 1, r, new QTableWidgetItem(tabularCell(MSHFlexGrid1, r, c)));
}

}  // namespace lab
