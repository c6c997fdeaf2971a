// The editable exam grid, driven by keys as a user drives it: typing opens a cell's editor with the
// key (which the window may change or drop), Enter reports the key and moves on past locked
// columns, a look-up cell asks for its look-up, F3 removes the line, and the last row stays the
// empty entry row.
#include "backends/qtui/qt_entry_grid.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "tests/support/keyboard.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using platform::EntryGrid;

void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &e);
}

// The widget that takes the keys: the open editor, else the grid.
QWidget* keysTarget(qtui::QtEntryGrid& g) {
    if (auto* editor = g.findChild<QWidget*>(QStringLiteral("gridEditor"))) return editor;
    return &g;
}

void type(qtui::QtEntryGrid& g, const QString& text) {
    for (QChar c : text) press(keysTarget(g), c.unicode() < 128 ? int(c.toUpper().unicode()) : 0, QString(c));
}

class EntryGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setCols(6);
        grid.setRows(2);
        grid.setCellText(0, 1, "Code");
        grid.setCellEditor(1, 1, EntryGrid::Editor::Lookup);
        grid.setCellEditor(1, 3, EntryGrid::Editor::List, "ROUTINE\r\nSTAT\r\n");
        grid.LockColumn(2);
        grid.LockColumn(4);
        EntryGrid::Events e;
        e.CellEntered = [this] { log << QString("entered %1,%2").arg(grid.Row()).arg(grid.Col()); };
        e.LookupRequested = [this] { log << QString("lookup %1").arg(grid.Row()); };
        e.CellChanged = [this] { log << QString("changed %1,%2 %3").arg(grid.Row()).arg(grid.Col()).arg(grid.Text()); };
        e.CellKeyPress = [this](int& k) {
            if (k == 13) log << QString("enter %1,%2").arg(grid.Row()).arg(grid.Col());
            if (k == '\'') k = '`';
            if (k == '#') k = 0;
        };
        e.LineDeleted = [this] { log << QString("deleted"); };
        grid.setEvents(e);
        grid.setRow(1);
        grid.setCol(1);
        grid.show();
    }

    qtui::QtEntryGrid grid;
    QStringList log;
};

// A column the window gives no heading shows none, not the column's number.
TEST_F(EntryGridTest, AColumnWithoutAHeadingShowsNone) {
    const QAbstractItemModel* model = grid.model();
    for (int c : {0, 2, 3, 4, 5})
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), QString()) << c;
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Code");
}

TEST_F(EntryGridTest, TypingEditsTheCellAndEnterMovesPastLockedColumns) {
    type(grid, "10#0'1");
    press(keysTarget(grid), Qt::Key_Return);
    EXPECT_EQ(grid.Get_CellText(1, 1), "100`1");  // the window dropped "#" and changed "'"
    // A code in the last row brings a new empty entry row.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(log, (QStringList{"changed 1,1 100`1", "enter 1,1", "entered 1,3"}));
    EXPECT_EQ(grid.Col(), 3);  // column 2 is locked

    log.clear();
    type(grid, "x");  // a list cell opens its list
    auto* list = grid.findChild<QComboBox*>(QStringLiteral("gridEditor"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(1);
    press(list, Qt::Key_Return);
    EXPECT_EQ(grid.Get_CellText(1, 3), "STAT");
    EXPECT_EQ(log, (QStringList{"changed 1,3 STAT", "enter 1,3", "entered 1,5"}));

    // Typing in a locked column does nothing; from the row's last column Enter goes to the next row.
    grid.setCol(4);
    type(grid, "9");
    EXPECT_EQ(grid.Get_CellText(1, 4), "");
    log.clear();
    grid.setCol(5);
    press(&grid, Qt::Key_Return);
    EXPECT_EQ(log, (QStringList{"enter 1,5", "entered 2,1"}));
}

TEST_F(EntryGridTest, LookupCellsAskForTheirLookupAndF3RemovesTheLine) {
    press(&grid, Qt::Key_F2);
    EXPECT_EQ(log, QStringList{"lookup 1"});
    grid.setCellText(1, 1, "1001");
    grid.setCellText(2, 1, "2001");
    grid.setRowTag(2, true);
    ASSERT_EQ(grid.Rows(), 4);
    grid.setRow(1);
    press(&grid, Qt::Key_F3);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Get_CellText(1, 1), "2001");
    EXPECT_TRUE(grid.rowTag(1).toBool());  // the tag moved with its row
    EXPECT_EQ(grid.Get_CellText(2, 1), "");
    EXPECT_EQ(log.last(), "deleted");
    // Removing the last exam leaves the one empty entry row.
    press(&grid, Qt::Key_F3);
    press(&grid, Qt::Key_F3);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Get_CellText(1, 1), "");
}

TEST_F(EntryGridTest, ColumnTotalsCountOnlyNumbers) {
    grid.setRows(5);
    const QStringList cells = {"350.00", ".50", "abc", ""};
    for (int r = 1; r <= 4; ++r) grid.setCellText(r, 5, cells[r - 1]);
    EXPECT_EQ(grid.ColumnTotal(5, 1, 4).toString(), "350.5000");
    EXPECT_EQ(grid.ColumnTotal(5, 2, 2).toString(), "0.5000");
    EXPECT_EQ(grid.Get_CellText(0, 1), "Code");
}


// A cell being typed in keeps what was typed when the focus leaves it for another control (a click
// on Save that reads the grid next), as Enter does; a list's drop-down or another window in front
// is not leaving it.
TEST_F(EntryGridTest, LeavingACellBeingTypedInKeepsItsText) {
    struct Case {
        Qt::FocusReason reason;
        bool kept;
    };
    const Case cases[] = {{Qt::MouseFocusReason, true},   {Qt::TabFocusReason, true},
                          {Qt::OtherFocusReason, true},   {Qt::PopupFocusReason, false},
                          {Qt::ActiveWindowFocusReason, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        grid.setRow(1);
        grid.setCol(1);
        grid.setCellText(1, 1, QString());
        log.clear();
        type(grid, "42");
        QWidget* editor = grid.findChild<QWidget*>(QStringLiteral("gridEditor"));
        ASSERT_NE(editor, nullptr);
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(editor, &out);
        EXPECT_EQ(grid.Get_CellText(1, 1), c.kept ? "42" : "");
        EXPECT_EQ(log, c.kept ? QStringList{"changed 1,1 42"} : QStringList{});
        press(keysTarget(grid), Qt::Key_Escape);  // an edit still open is dropped before the next case
        QApplication::processEvents();
    }
}

// Each road in from the window system runs the window's handler as a user action of its own: its
// error is said, its box closed by another user's unlock ends it at the grid (never in Qt's own
// frames), and the grid takes the next key.
TEST_F(EntryGridTest, AHandlersErrorAndTheEndOfItsSessionStopAtTheGrid) {
    support::PlatformScope platform;
    platform.dialogs().whileShown = [](const support::RecordedMessage& m) {
        if (m.prompt == QLatin1String("Invalid Item Code!")) platform::endSession();  // another user unlocks
    };
    EntryGrid::Events e;
    e.CellKeyPress = [this](int& k) {
        if (k != 13) return;
        if (grid.Text() == QLatin1String("X")) throw platform::DatabaseError(QStringLiteral("Timeout expired"));
        if (grid.Text() == QLatin1String("Y")) platform::msgBox(QStringLiteral("Invalid Item Code!"));
        log << QStringLiteral("enter %1").arg(grid.Text());
    };
    grid.setEvents(e);
    grid.setFocus();
    // The code's column after each Enter: a stopped Enter stays on the code, the last one goes on
    // past the locked column.
    const std::pair<const char*, int> codes[] = {{"X", 1}, {"Y", 1}, {"1", 3}};
    for (const auto& [code, column] : codes) {
        SCOPED_TRACE(code);
        support::typeKeys(&grid, QString::fromLatin1(code));
        support::pressKey(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.Col(), column);
    }
    EXPECT_EQ(platform.dialogs().prompts(), (QStringList{"Timeout expired", "Invalid Item Code!"}));
    EXPECT_EQ(log, QStringList{"enter 1"});
}

// A cell written outside the grid's rows raises; the grid answers the next move all the same.
TEST_F(EntryGridTest, ACellWrittenOutsideItsRowsLeavesTheGridAnswering) {
    EXPECT_THROW(grid.setCellText(9, 1, QStringLiteral("1001")), std::out_of_range);
    grid.setFocus();
    log.clear();
    support::pressKey(&grid, Qt::Key_Right);
    EXPECT_EQ(log, QStringList{"entered 1,2"});
}

}  // namespace
