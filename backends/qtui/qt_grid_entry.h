// The grid-entry editor on the exam grid's table: no fixed column, no entry row kept below the
// last, no line keys; every key goes first to EntryKeyDown as a key code the handler may change,
// and the user's edits raise EntryChange. Row 0 is the table's header, as on the exam grid.
#pragma once

#include "backends/qtui/qt_entry_grid.h"
#include "platform/gridentry.h"

#include <QMap>

#include <memory>

namespace qtui {

class QtGridEntry : public QtEntryGrid, public platform::GridEntry {
    Q_OBJECT
public:
    explicit QtGridEntry(QWidget* parent = nullptr);

    // Installs this control as the program's grid-entry editor.
    static void install();

    QWidget* widget() override { return this; }
    void setGridEvents(platform::GridEntry::Events events) override { m_gridEvents = std::move(events); }
    void ClearCells() override;
    int ColCount() const override { return Cols(); }
    void setColCount(int cols) override;
    int RowCount() const override { return Rows(); }
    void setRowCount(int rows) override { setRows(rows); }
    QString CellText(int row, int col) const override { return Get_CellText(row, col); }
    void setCellText(int row, int col, const QString& text) override { QtEntryGrid::setCellText(row, col, text); }
    void setColumnWidth(int col, int twips) override;
    int ColumnWidth(int col) const override { return m_twips.value(col, DefaultTwips); }
    int CurrentRow() const override { return Row(); }
    void setCurrentRow(int row) override { setRow(row); }
    int CurrentCol() const override { return Col(); }
    void setCurrentCol(int col) override { setCol(col); }
    using QtEntryGrid::LockColumn;
    void LockColumn(int col, bool locked) override;
    bool isColumnLocked(int col) const override { return QtEntryGrid::isColumnLocked(col); }
    void SetFocus() override { QtEntryGrid::SetFocus(); }

    static constexpr int DefaultTwips = 1080;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Raises EntryKeyDown; null when the handler dropped the key, else the event to go on with
    // (`event` itself, or `changed` rebuilt for the key the handler chose).
    QKeyEvent* keyDown(QKeyEvent* event, std::unique_ptr<QKeyEvent>& changed);

    platform::GridEntry::Events m_gridEvents;
    QMap<int, int> m_twips;
    bool m_passing = false;  // a changed key on its way to the cell's editor
};

// The key code of a Qt key (Enter 13, Esc 27, F1 112, letters and digits their capitals' codes),
// and back; 0 for a key without one.
int keyCodeOf(int qtKey);
int qtKeyOf(int keyCode);

}  // namespace qtui
