// The mark-up engine plugged into a window's controls: its exam grid (a QTableWidget whose header
// stands for the grid's row 0, as every entry grid of the program), its "Stat", "ER Patient" and
// "Holiday/Sundays" boxes and its total label. The in-patient, out-patient, communication and cash
// assessment windows each create one `MarkUpWidgets` over their own controls and one engine on it.
#pragma once

#include "lab/pricing/MarkUpEngine.h"
#include "lab/shared/formhelpers.h"

#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace lab {

// An entry grid as the engine sees it, read as every entry grid is (modGlobal::TableEntryGrid):
// grid row r (r >= 1) is table row r - 1, column c is table column c. The surcharge flag of a row
// is kept on the row's fixed cell (column 0), which no host writes, so that it stays with its row
// when rows above are removed or inserted.
class EntryGridMarkUpTable : public MarkUpTable {
public:
    explicit EntryGridMarkUpTable(QTableWidget* grid) : m_grid(grid), m_cells(grid) {}

    int Rows() const override { return m_cells.Rows(); }
    QString TextMatrix(int row, int col) const override { return m_cells.Get_CellText(row, col); }
    void setTextMatrix(int row, int col, const QString& text) override;
    bool RowSurcharged(int row) const override;
    // The host marks the row whose exam it has just priced: True when the surcharge raised the
    // price (the window's LastExamSurcharged for that row).
    void setRowSurcharged(int row, bool surcharged);

    QTableWidget* grid() const { return m_grid; }

private:
    QTableWidget* m_grid;
    modGlobal::TableEntryGrid m_cells;
};

// The host side over a window's controls. Ticking a box from code (the request and holiday checks)
// sets the check box, and so runs the window's own handling of it, which the window connects to the
// box's state change.
class MarkUpWidgets : public MarkUpHost {
public:
    struct Controls {
        QCheckBox* chkStat = nullptr;
        QCheckBox* chkERPatient = nullptr;
        QCheckBox* chkHoliday = nullptr;
        QLabel* lblBatchTotal = nullptr;
    };
    // `currentTable` answers the table the engine works on when the window names none (the
    // communication window's current table; the one grid of the other windows). `requestNumber`
    // answers the nurse request number the window holds (none: empty).
    MarkUpWidgets(const Controls& controls, std::function<MarkUpTable&()> currentTable,
                  std::function<QString()> requestNumber = {});

    MarkUpTable& markUpTable() override { return m_currentTable(); }
    bool boxTicked(MarkUpBox box) const override;
    void setBoxTicked(MarkUpBox box, bool ticked) override;
    void setBoxEnabled(MarkUpBox box, bool enabled) override;
    void setBatchTotal(const QString& caption) override;
    QString requestNumber() const override { return m_requestNumber ? m_requestNumber() : QString(); }

private:
    QCheckBox* box(MarkUpBox box) const;

    Controls m_controls;
    std::function<MarkUpTable&()> m_currentTable;
    std::function<QString()> m_requestNumber;
};

}  // namespace lab
