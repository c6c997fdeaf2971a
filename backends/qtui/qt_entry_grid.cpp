/*
 * Implements an entry grid on QTableWidget. Callers count rows from 1 and columns from 0, with row
 * 0 as the heading. Table row r-1 is caller row r, and m_row and m_col hold the caller's position.
 * The table's own editors are off: beginEdit lays a line edit or a combo box over the cell, and
 * endEdit writes its text back and reports CellChanged. Moves made by the code set m_quiet, so the
 * currentCellChanged handler reacts only to the user's moves, which run as sessions.
 */
#include "backends/qtui/qt_entry_grid.h"

#include "backends/qtui/qt_grid_entry.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>

namespace qtui {
namespace {

// The role under which row tags are stored on each row's column-0 item.
constexpr int TagRole = Qt::UserRole + 7;

int twipsToPixels(const QWidget* w, int twips) {
    // A twip is 1/1440 inch. For example, 1440 twips at 96 dpi give 96 px, and 30 twips give 2 px.
    const double dpi = w->logicalDpiX() > 0 ? w->logicalDpiX() : 96.0;
    return int(twips * dpi / 1440.0 + 0.5);
}

}  // namespace

QtEntryGrid::QtEntryGrid(QWidget* parent) : QtEntryGrid(parent, Shape{}) {}

QtEntryGrid::QtEntryGrid(QWidget* parent, Shape shape) : QTableWidget(parent), m_shape(shape) {
    // With no edit triggers, the only way to edit is beginEdit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // Tab leaves the grid for the next control rather than moving between cells.
    setTabKeyNavigation(false);
    // The grid's events run the window's handlers: each road in from Qt (a cell entered, a key, a
    // double click, an editor left or picked from) is one user action of its own.
    connect(this, &QTableWidget::currentCellChanged, this, platform::inSession([this](int row, int col, int, int) {
        // A row or column below 0 comes from clearing the table.
        if (m_quiet || row < 0 || col < 0) return;
        if (m_editor) endEdit(true);
        m_row = row + 1;
        m_col = col;
        if (m_events.CellEntered) m_events.CellEntered();
        // The handler may have moved the cell.
        const QScopedValueRollback quiet(m_quiet, true);
        // The table's highlight is set again to where the handler left m_row and m_col. The quiet
        // flag keeps this from running the handler again.
        setCurrentCell(m_row - 1, m_col);
    }));
}

void QtEntryGrid::install() {
    platform::setEntryGridFactory([](QWidget* parent) -> platform::EntryGrid* { return new QtEntryGrid(parent); });
    QtGridEntry::install();
}

void QtEntryGrid::setRows(int rows) {
    if (m_editor) endEdit(false);
    {
        const QScopedValueRollback quiet(m_quiet, true);
        // The count includes the heading row. setRows(5) gives table rows 0..3, which are caller
        // rows 1..4. A value of 1 or less leaves no rows.
        setRowCount(std::max(0, rows - 1));
    }
    // This keeps the cursor on an existing row; it becomes 0 when no rows are left.
    if (m_row > rowCount()) m_row = rowCount();
}

void QtEntryGrid::setCols(int cols) {
    const QScopedValueRollback quiet(m_quiet, true);
    const int before = columnCount();
    setColumnCount(std::max(0, cols));
    // A column starts without a heading, as on the grid the windows were drawn for; the table's own
    // heading would be the column's number.
    for (int c = before; c < columnCount(); ++c) setHorizontalHeaderItem(c, new QTableWidgetItem());
}

// The move does not raise CellEntered. A position outside the grid is stored, but the highlight
// stays where it was.
void QtEntryGrid::setRow(int row) {
    m_row = row;
    moveTo(m_row, m_col, false);
}

void QtEntryGrid::setCol(int col) {
    m_col = col;
    moveTo(m_row, m_col, false);
}

void QtEntryGrid::moveTo(int row, int col, bool raise) {
    if (m_editor) endEdit(true);
    m_row = row;
    m_col = col;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        if (row >= 1 && row <= rowCount() && col >= 0 && col < columnCount()) setCurrentCell(row - 1, col);
    }
    if (raise && m_events.CellEntered) {
        m_events.CellEntered();
        const QScopedValueRollback quiet(m_quiet, true);
        // The handler may have moved the cursor, so its position is checked against the bounds
        // again before it is shown.
        if (m_row >= 1 && m_row <= rowCount() && m_col >= 0 && m_col < columnCount()) setCurrentCell(m_row - 1, m_col);
    }
}

QTableWidgetItem* QtEntryGrid::itemAt(int row, int col, bool create) {
    if (row < 1 || row > rowCount() || col < 0 || col >= columnCount()) {
        // Writers get std::out_of_range for a cell outside the grid, while readers get null.
        if (create) throw std::out_of_range("Subscript out of range");
        return nullptr;
    }
    QTableWidgetItem* it = item(row - 1, col);
    if (!it && create) {
        it = new QTableWidgetItem();
        // The item has no ItemIsEditable flag, so its text changes only through setCellText.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row - 1, col, it);
    }
    return it;
}

QString QtEntryGrid::Get_CellText(int row, int col) const {
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = row >= 1 && row <= rowCount() ? item(row - 1, col) : nullptr;
    return it ? it->text() : QString();
}

void QtEntryGrid::setCellText(int row, int col, const QString& text) {
    if (row == 0) {
        if (col < 0 || col >= columnCount()) throw std::out_of_range("Subscript out of range");
        setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    {
        // A cell out of range raises: the grid must not stay quiet after it.
        const QScopedValueRollback quiet(m_quiet, true);
        itemAt(row, col, true)->setText(text);
    }
    // After column 1 is written, a grid that keeps an entry row may need a new blank last row.
    if (col == 1 && m_shape.keepsEntryRow) keepEntryRow();
}

void QtEntryGrid::keepEntryRow() {
    // This keeps column 1 of the last row blank. For example, with 3 rows, writing "X" into row 3,
    // column 1 appends row 4.
    if (rowCount() > 0 && !Get_CellText(rowCount(), 1).trimmed().isEmpty()) {
        const QScopedValueRollback quiet(m_quiet, true);
        insertRow(rowCount());
    }
}

void QtEntryGrid::setColWidths(const QVector<int>& twips) {
    for (int c = 0; c < twips.size() && c < columnCount(); ++c) setColumnTwips(c, twips[c]);
}

void QtEntryGrid::setColumnTwips(int col, int twips) {
    const int px = twipsToPixels(this, twips);
    // A column narrower than 3 px, such as a width of 0, is hidden instead of drawn as a sliver.
    setColumnHidden(col, px < 3);
    setColumnWidth(col, px);
}

// The row is ignored, because editors are set per column. A later call for the same column
// replaces the earlier one. Choices are split on CRLF, and blank lines are dropped.
void QtEntryGrid::setCellEditor(int, int col, Editor kind, const QString& choices) {
    CellEditor editor;
    editor.kind = kind;
    for (const QString& line : choices.split(QStringLiteral("\r\n")))
        if (!line.isEmpty()) editor.choices << line;
    m_editors[col] = editor;
}

platform::Money QtEntryGrid::ColumnTotal(int col, int firstRow, int lastRow) const {
    platform::Money sum;
    // Rows are clamped to 1..rowCount(). Empty cells and cells that do not parse as money add
    // nothing.
    for (int r = std::max(1, firstRow); r <= lastRow && r <= rowCount(); ++r)
        if (auto m = platform::Money::parse(Get_CellText(r, col).trimmed())) sum += *m;
    return sum;
}

void QtEntryGrid::setRowTag(int row, const QVariant& tag) {
    const QScopedValueRollback quiet(m_quiet, true);
    // This creates the column-0 item if it is missing, and it throws for a row outside the grid.
    itemAt(row, 0, true)->setData(TagRole, tag);
}

QVariant QtEntryGrid::rowTag(int row) const {
    const QTableWidgetItem* it = row >= 1 && row <= rowCount() ? item(row - 1, 0) : nullptr;
    return it ? it->data(TagRole) : QVariant();
}

void QtEntryGrid::DeleteLine() {
    // The edit is dropped without writing, because its row may be removed.
    if (m_editor) endEdit(false);
    if (m_row < 1 || m_row > rowCount()) return;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        // The only remaining row is blanked instead of removed, so the table never loses its last
        // row this way.
        if (rowCount() > 1) removeRow(m_row - 1);
        else
            for (int c = 0; c < columnCount(); ++c)
                if (QTableWidgetItem* it = item(0, c)) it->setText(QString());
        // This restores a blank last row to type into.
        if (rowCount() == 0 || !Get_CellText(rowCount(), 1).trimmed().isEmpty()) insertRow(rowCount());
    }
    // The cursor stays on an existing row, in column 1 or further right, before LineDeleted runs.
    moveTo(std::min(m_row, rowCount()), std::max(1, m_col), false);
    if (m_events.LineDeleted) m_events.LineDeleted();
}

void QtEntryGrid::beginEdit(int keyAscii) {
    // Nothing happens while an edit is already open, in a locked column, or when there is no
    // current row.
    if (m_editor || isColumnLocked(m_col) || m_row < 1 || m_row > rowCount()) return;
    m_textBeforeEdit = Get_CellText(m_row, m_col);
    const QRect rect = visualRect(model()->index(m_row - 1, m_col));
    if (editorOf(m_col) == Editor::List) {
        auto* box = new QComboBox(viewport());
        box->addItems(choicesOf(m_col));
        box->setCurrentText(m_textBeforeEdit);
        // activated fires only when the user picks an item, so picking commits the edit.
        connect(box, &QComboBox::activated, this, platform::inSession([this] {
            if (m_editor) endEdit(true);
        }));
        m_editor = box;
    } else {
        auto* line = new QLineEdit(viewport());
        // A typed key replaces the cell's text. Code 0 opens the editor with the current text.
        line->setText(keyAscii ? QString(QChar(keyAscii)) : m_textBeforeEdit);
        m_editor = line;
    }
    m_editor->setObjectName(QStringLiteral("gridEditor"));
    // The filter lets editorEvent see the editor's keys and its loss of focus.
    m_editor->installEventFilter(this);
    m_editor->setGeometry(rect);
    m_editor->show();
    m_editor->setFocus();
}

void QtEntryGrid::endEdit(bool keep, bool refocus) {
    if (!m_editor) return;
    QWidget* editor = m_editor;
    // m_editor is cleared before anything else, so calls made while finishing (CellChanged
    // handlers moving the cursor, a focus-out) find no open edit and return.
    m_editor = nullptr;
    QString text = m_textBeforeEdit;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) text = line->text();
    else if (auto* box = qobject_cast<QComboBox*>(editor)) text = box->currentText();
    editor->removeEventFilter(this);
    editor->setObjectName(QString());
    editor->hide();
    // deleteLater is used because endEdit can run from inside the editor's own signal or event.
    editor->deleteLater();
    // When the user moved focus elsewhere, refocus is false, so the grid does not take the focus
    // back.
    if (refocus) setFocus();
    // CellChanged fires only when the text differs from what the cell held before the edit.
    if (keep && text != m_textBeforeEdit) {
        setCellText(m_row, m_col, text);
        if (m_events.CellChanged) m_events.CellChanged();
    }
}

void QtEntryGrid::enterPressed() {
    if (m_editor) endEdit(true);
    // 13 is the carriage-return code. The handler may change it, and any other value stops the
    // cursor from advancing.
    int key = 13;
    if (m_events.CellKeyPress) m_events.CellKeyPress(key);
    if (key != 13) return;
    // On to the next unlocked column, from where the handler left the cursor.
    for (int c = m_col + 1; c < columnCount(); ++c)
        if (!isColumnLocked(c) && !isColumnHidden(c)) return moveTo(m_row, c, true);
    // On the last row, with no column left, the cursor stays where it is.
    if (m_row < rowCount()) moveTo(m_row + 1, m_shape.fixedCols, true);
}

void QtEntryGrid::keyPressEvent(QKeyEvent* event) {
    // Each key press runs as one user action of its own.
    platform::runInSession([&] { keyPressed(event); });
}

void QtEntryGrid::keyPressed(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F3:
        // In grids without line keys, F3 and F2 are swallowed.
        if (m_shape.lineKeys) DeleteLine();
        return;
    case Qt::Key_F2:
        if (m_shape.lineKeys && editorOf(m_col) == Editor::Lookup && m_events.LookupRequested) m_events.LookupRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: enterPressed(); return;
    default: break;
    }
    const QString t = event->text();
    // A printable key without Ctrl or Alt opens an edit. The handler may replace the key, or
    // cancel the edit by setting it to 0.
    if (t.size() == 1 && t[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (isColumnLocked(m_col)) return;
        int key = t[0].unicode();
        if (m_events.CellKeyPress) m_events.CellKeyPress(key);
        if (key == 0) return;
        // List editors ignore the key and open on the cell's current text.
        beginEdit(editorOf(m_col) == Editor::List ? 0 : key);
        return;
    }
    // Arrow keys and similar go to the table's navigation, which reaches the currentCellChanged
    // handler.
    QTableWidget::keyPressEvent(event);
}

void QtEntryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, so the clicked cell is already current when the edit or lookup
    // starts.
    QTableWidget::mouseDoubleClickEvent(event);
    platform::runInSession([this] {
        if (editorOf(m_col) == Editor::Lookup && m_events.LookupRequested) m_events.LookupRequested();
        else beginEdit(0);
    });
}

bool QtEntryGrid::eventFilter(QObject* watched, QEvent* event) {
    bool taken = false;
    // What the editor's key or leaving ran stops here, whatever it raised: a key is taken all the
    // same, the editor's leaving goes on.
    if (!platform::runInSession([&] { taken = editorEvent(watched, event); })) return event->type() == QEvent::KeyPress;
    return taken || QTableWidget::eventFilter(watched, event);
}

bool QtEntryGrid::editorEvent(QObject* watched, QEvent* event) {
    // Leaving a cell being typed in for another control (a click on Save, Tab, a key that moves
    // the focus) keeps what was typed, as Enter does, before that control acts on the grid. A list
    // opening its drop-down, or another window coming to the front, is not leaving the cell.
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) endEdit(true, false);
        // false is returned so the editor still handles its own focus-out.
        return false;
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: enterPressed(); return true;
        case Qt::Key_Escape: endEdit(false); return true;
        case Qt::Key_F3:
            if (m_shape.lineKeys) DeleteLine();
            return true;
        case Qt::Key_F2:
            if (m_shape.lineKeys && editorOf(m_col) == Editor::Lookup && m_events.LookupRequested) {
                // The edit is committed first, so the lookup handler sees the typed text.
                endEdit(true);
                m_events.LookupRequested();
            }
            return true;
        default: break;
        }
        auto* line = qobject_cast<QLineEdit*>(m_editor);
        const QString t = key->text();
        // Typed characters go through CellKeyPress like keys on the grid: the handler may change a
        // character, or drop it with 0. Combo boxes take their keys as usual.
        if (line && t.size() == 1 && t[0].isPrint()) {
            int code = t[0].unicode();
            if (m_events.CellKeyPress) m_events.CellKeyPress(code);
            if (code != 0) line->insert(QString(QChar(code)));
            return true;
        }
    }
    return false;
}

}  // namespace qtui
