// The editable exam grid as a Qt table: the table's header stands for the grid's row 0 (grid row r
// is table row r - 1, as every entry grid of the program counts rows), column 0 is the fixed
// column. Driven by keys: typing in an unlocked cell opens its editor with the key, Enter closes
// the editor, reports the key and moves to the next unlocked column (the next row after the last),
// F2 or a double click in a look-up cell asks for a look-up, F3 removes the current line.
#pragma once

#include "platform/entrygrid.h"

#include <QMap>
#include <QSet>
#include <QTableWidget>

namespace qtui {

class QtEntryGrid : public QTableWidget, public platform::EntryGrid {
    Q_OBJECT
public:
    explicit QtEntryGrid(QWidget* parent = nullptr);

    // Installs this grid as the program's entry grid.
    static void install();

    QWidget* widget() override { return this; }
    void setEvents(Events events) override { m_events = std::move(events); }
    int Rows() const override { return rowCount() + 1; }
    void setRows(int rows) override;
    int Cols() const override { return columnCount(); }
    void setCols(int cols) override;
    int Row() const override { return m_row; }
    void setRow(int row) override;
    int Col() const override { return m_col; }
    void setCol(int col) override;
    QString Text() const override { return Get_CellText(m_row, m_col); }
    QString Get_CellText(int row, int col) const override;
    void setCellText(int row, int col, const QString& text) override;
    void setColWidths(const QVector<int>& twips) override;
    void setCellEditor(int row, int col, Editor kind, const QString& choices = {}) override;
    void LockColumn(int col) override { m_locked.insert(col); }
    void UnlockColumn(int col) override { m_locked.remove(col); }
    bool isColumnLocked(int col) const override { return col < m_shape.fixedCols || m_locked.contains(col); }
    platform::Money ColumnTotal(int col, int firstRow, int lastRow) const override;
    void setRowTag(int row, const QVariant& tag) override;
    QVariant rowTag(int row) const override;
    void DeleteLine() override;
    void Refresh() override { viewport()->update(); }
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }

    // The editor kind and choices of a column.
    Editor editorOf(int col) const { return m_editors.value(col).kind; }
    QStringList choicesOf(int col) const { return m_editors.value(col).choices; }
    // Starts editing the current cell as a typed key would (0: with its text as it stands).
    void beginEdit(int keyAscii = 0);
    // Ends the edit in progress: keeps its text (or not), reports a change.
    // `refocus`: give the focus back to the grid (not when the focus has gone elsewhere).
    void endEdit(bool keep, bool refocus = true);
    bool editing() const { return m_editor != nullptr; }

protected:
    // The shape of a grid built on this one: how many leading columns are fixed, whether writing a
    // code keeps an empty entry row below it, whether F2 and F3 ask for a look-up and remove lines.
    struct Shape {
        int fixedCols = 1;
        bool keepsEntryRow = true;
        bool lineKeys = true;
    };
    QtEntryGrid(QWidget* parent, Shape shape);
    // Width in twips; a width too narrow to show hides the column.
    void setColumnTwips(int col, int twips);

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CellEditor {
        Editor kind = Editor::Text;
        QStringList choices;
    };
    void moveTo(int row, int col, bool raise);
    void enterPressed();
    // The work of a key pressed on the grid, and of an event of the cell's editor (true: taken).
    void keyPressed(QKeyEvent* event);
    bool editorEvent(QObject* watched, QEvent* event);
    void keepEntryRow();
    QTableWidgetItem* itemAt(int row, int col, bool create);

    Shape m_shape;
    Events m_events;
    QMap<int, CellEditor> m_editors;
    QSet<int> m_locked;
    int m_row = 0;
    int m_col = 0;
    bool m_quiet = false;
    QWidget* m_editor = nullptr;
    QString m_textBeforeEdit;
};

}  // namespace qtui
