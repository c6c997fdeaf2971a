/*
 * Turns Qt keys into the program's numeric key codes and back, and builds the grid-entry control
 * on the exam grid's table with no fixed column, no kept entry row and no line keys. Each key
 * pressed on the grid, or in the cell's editor (caught by the event filter), passes through
 * keyDown inside a platform session. There the EntryKeyDown handler may keep it, drop it or swap
 * it for another code, which is then rebuilt as a new QKeyEvent. The inner grid's CellChanged is
 * passed on as EntryChange, and column widths set by the caller are remembered in m_twips.
 */
#include "backends/qtui/qt_grid_entry.h"

#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <memory>

namespace qtui {
namespace {

struct KeyPair {
    int qt;
    int code;
};
// Both directions search this table in order, so Return and Enter both give 13, and qtKeyOf(13)
// gives Key_Return, the first match.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},     {Qt::Key_Right, 39},  {Qt::Key_Down, 40},  {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
};

// A bit per modifier: Shift 1, Control 2, Alt 4; Ctrl+Shift gives 3.
int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

int keyCodeOf(int qtKey) {
    // Qt's values for digits and letters are their capitals' ASCII codes, so they pass unchanged.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
    // F1 to F12 run on from 112: F3 gives 114.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    for (const KeyPair& k : kNamedKeys)
        if (k.qt == qtKey) return k.code;
    return 0;
}

int qtKeyOf(int keyCode) {
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) return keyCode;
    if (keyCode >= 112 && keyCode <= 123) return Qt::Key_F1 + (keyCode - 112);
    for (const KeyPair& k : kNamedKeys)
        if (k.code == keyCode) return k.qt;
    return 0;
}

QtGridEntry::QtGridEntry(QWidget* parent) : QtEntryGrid(parent, Shape{0, false, false}) {
    setObjectName(QStringLiteral("grdEntry"));
    platform::EntryGrid::Events inner;
    // m_gridEvents is read when the change happens, so handlers set later still get it.
    inner.CellChanged = [this] {
        if (m_gridEvents.EntryChange) m_gridEvents.EntryChange();
    };
    setEvents(inner);
    setColCount(1);
    setRows(2);
    setRow(1);
    setCol(0);
}

void QtGridEntry::install() {
    platform::setGridEntryFactory([](QWidget* parent) -> platform::GridEntry* { return new QtGridEntry(parent); });
}

void QtGridEntry::ClearCells() {
    // Starts at row 0, so the header row is cleared too.
    for (int c = 0; c < Cols(); ++c)
        for (int r = 0; r < Rows(); ++r) QtEntryGrid::setCellText(r, c, QString());
}

void QtGridEntry::setColCount(int cols) {
    const int before = Cols();
    setCols(cols);
    // Only the added columns get a width: the one remembered for them, or DefaultTwips.
    for (int c = before; c < cols; ++c) setColumnTwips(c, ColumnWidth(c));
}

void QtGridEntry::setColumnWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) throw std::out_of_range("Subscript out of range");
    m_twips[col] = twips;
    setColumnTwips(col, twips);
}

void QtGridEntry::LockColumn(int col, bool locked) {
    if (locked) QtEntryGrid::LockColumn(col);
    else UnlockColumn(col);
}

QKeyEvent* QtGridEntry::keyDown(QKeyEvent* event, std::unique_ptr<QKeyEvent>& changed) {
    const int code = keyCodeOf(event->key());
    if (code == 0 || !m_gridEvents.EntryKeyDown) return event;
    int key = code;
    m_gridEvents.EntryKeyDown(key, shiftOf(event->modifiers()));
    // The handler set the code to 0: the key is dropped.
    if (key == 0) return nullptr;
    if (key == code) return event;
    const int qtKey = qtKeyOf(key);
    QString text;
    // Enter gets "\r". Other printable codes get their character, lower case unless Shift is held,
    // so 65 without Shift becomes Key_A with text "a". Codes 33 to 40 and 46 get no text.
    if (key == 13) text = QStringLiteral("\r");
    else if (key >= 32 && key < 127 && qtKey != 0 && key != 46 && (key < 33 || key > 40))
        text = (event->modifiers() & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    // `changed` owns the rebuilt event: the pointer returned stays valid only while the caller
    // keeps `changed`.
    changed = std::make_unique<QKeyEvent>(QEvent::KeyPress, qtKey, event->modifiers(), text);
    return changed.get();
}

void QtGridEntry::keyPressEvent(QKeyEvent* event) {
    // The window's key handler runs as a user action of its own; the grid's own keys after it too.
    std::unique_ptr<QKeyEvent> changed;
    QKeyEvent* go = nullptr;
    if (platform::runInSession([&] { go = keyDown(event, changed); }) && go) QtEntryGrid::keyPressEvent(go);
}

bool QtGridEntry::eventFilter(QObject* watched, QEvent* event) {
    // m_passing keeps a rebuilt key, sent back to the editor below, from going to EntryKeyDown a
    // second time.
    if (!m_passing && event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("gridEditor")) {
        std::unique_ptr<QKeyEvent> changed;
        QKeyEvent* go = nullptr;
        // Returning true swallows the key: the session refused it, or the handler dropped it.
        if (!platform::runInSession([&] { go = keyDown(static_cast<QKeyEvent*>(event), changed); }) || !go) return true;
        if (go != event) {
            // The editor takes the key the handler chose, as if it had been typed.
            const QScopedValueRollback passing(m_passing, true);
            // The base filter sees the rebuilt key first; only when it leaves the key alone is it
            // sent to the editor itself.
            if (!QtEntryGrid::eventFilter(watched, go)) QCoreApplication::sendEvent(watched, go);
            return true;
        }
    }
    return QtEntryGrid::eventFilter(watched, event);
}

}  // namespace qtui
