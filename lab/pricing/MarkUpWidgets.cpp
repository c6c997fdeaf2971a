/*
 * Adapts a window's exam grid, mark-up check boxes and total label to the engine's table and host
 * interfaces. The grid wrapper turns the engine's 1-based rows into widget rows and stores each
 * row's surcharge flag on its column-0 item. The host side maps each box to its control and
 * ignores boxes the window lacks.
 */
#include "lab/pricing/MarkUpWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

#include <stdexcept>

namespace lab {
namespace {

constexpr int SurchargedRole = Qt::UserRole + 1;

}  // namespace

// ---- the grid

void EntryGridMarkUpTable::setTextMatrix(int row, int col, const QString& text) {
    // Row 0 is the header, so valid rows run from 1 to rowCount: with 3 rows, row 3 writes table
    // row 2 and row 4 throws.
    if (row < 1 || row > m_grid->rowCount() || col < 0 || col >= m_grid->columnCount())
        throw std::out_of_range("Subscript out of range");
    // Reusing the item keeps its other data, such as the column-0 surcharge flag, which a new item
    // would drop.
    if (QTableWidgetItem* item = m_grid->item(row - 1, col)) item->setText(text);
    else m_grid->setItem(row - 1, col, new QTableWidgetItem(text));
}

bool EntryGridMarkUpTable::RowSurcharged(int row) const {
    // A row of 0 or below, or a row without a column-0 item, reads as not surcharged instead of
    // throwing.
    const QTableWidgetItem* fixed = row >= 1 ? m_grid->item(row - 1, 0) : nullptr;
    return fixed && fixed->data(SurchargedRole).toBool();
}

void EntryGridMarkUpTable::setRowSurcharged(int row, bool surcharged) {
    if (row < 1 || row > m_grid->rowCount() || m_grid->columnCount() < 1)
        throw std::out_of_range("Subscript out of range");
    QTableWidgetItem* fixed = m_grid->item(row - 1, 0);
    // A bare item is created to carry the flag, and a later setTextMatrix on column 0 reuses it.
    if (!fixed) {
        fixed = new QTableWidgetItem();
        m_grid->setItem(row - 1, 0, fixed);
    }
    fixed->setData(SurchargedRole, surcharged);
}

// ---- the window's controls

MarkUpWidgets::MarkUpWidgets(const Controls& controls, std::function<MarkUpTable&()> currentTable,
                             std::function<QString()> requestNumber)
    : m_controls(controls), m_currentTable(std::move(currentTable)), m_requestNumber(std::move(requestNumber)) {}

QCheckBox* MarkUpWidgets::box(MarkUpBox b) const {
    switch (b) {
    case MarkUpBox::Stat: return m_controls.chkStat;
    case MarkUpBox::ERPatient: return m_controls.chkERPatient;
    case MarkUpBox::Holiday: return m_controls.chkHoliday;
    }
    // Reached only for a value outside the three enumerators; callers treat null as an absent box.
    return nullptr;
}

bool MarkUpWidgets::boxTicked(MarkUpBox b) const {
    const QCheckBox* c = box(b);
    return c && c->isChecked();
}

void MarkUpWidgets::setBoxTicked(MarkUpBox b, bool ticked) {
    // Ticking from code fires the box's state change, so the window's own handler runs as if the
    // user clicked.
    if (QCheckBox* c = box(b)) c->setChecked(ticked);
}

void MarkUpWidgets::setBoxEnabled(MarkUpBox b, bool enabled) {
    if (QCheckBox* c = box(b)) c->setEnabled(enabled);
}

void MarkUpWidgets::setBatchTotal(const QString& caption) {
    if (m_controls.lblBatchTotal) m_controls.lblBatchTotal->setText(caption);
}

}  // namespace lab
