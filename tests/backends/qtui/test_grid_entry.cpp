// The grid-entry editor as the normal-value and result-layout windows drive it: a shape of plain
// cells (no fixed column), widths in twips where 0 hides a column, locked columns that the user
// cannot type into but the program writes, and every key first offered to EntryKeyDown, which may
// change or drop it.
#include "backends/qtui/qt_grid_entry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace gridentrytest {

void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &e);
}

QWidget* keysTarget(qtui::QtGridEntry& g) {
    if (auto* editor = g.findChild<QWidget*>(QStringLiteral("gridEditor"))) return editor;
    return &g;
}

void type(qtui::QtGridEntry& g, const QString& text) {
    for (QChar c : text) press(keysTarget(g), int(c.toUpper().unicode()), QString(c));
}

class GridEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setColCount(5);
        grid.setCellText(0, 0, "Male");
        grid.LockColumn(1, true);
        grid.setColumnWidth(2, 0);
        platform::GridEntry::Events e;
        e.EntryKeyDown = [this](int& key, int) {
            keys << key;
            if (key == 'X') key = 'Y';
            if (key == 'Z') key = 0;
        };
        e.EntryChange = [this] { ++changes; };
        grid.setGridEvents(e);
        grid.setCurrentRow(1);
        grid.setCurrentCol(0);
        grid.show();
    }
    qtui::QtGridEntry grid;
    QList<int> keys;
    int changes = 0;
};

TEST_F(GridEntryTest, ANewGridHasAHeadingRowAndAValueRowOfDefaultWidth) {
    qtui::QtGridEntry fresh;
    EXPECT_EQ(fresh.RowCount(), 2);
    fresh.setColCount(3);
    EXPECT_EQ(fresh.ColumnWidth(2), qtui::QtGridEntry::DefaultTwips);
    EXPECT_FALSE(fresh.isColumnLocked(0)) << "no fixed column";
    fresh.setRowCount(3);
    EXPECT_EQ(fresh.RowCount(), 3);
    EXPECT_THROW(fresh.setColumnWidth(3, 100), std::out_of_range);

    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.ColumnWidth(2), 0);
    grid.setCellText(1, 3, "mg/dL");
    grid.ClearCells();
    EXPECT_EQ(grid.CellText(0, 0), "");
    EXPECT_EQ(grid.CellText(1, 3), "");
    EXPECT_TRUE(grid.isColumnLocked(1)) << "clearing keeps the locks";
}

TEST_F(GridEntryTest, KeysGoThroughTheHandlerAndEnterSkipsLockedAndHiddenColumns) {
    type(grid, "aXZb");
    press(keysTarget(grid), Qt::Key_Return, "\r");
    EXPECT_EQ(grid.CellText(1, 0), "ayb") << "X became Y, Z was dropped";
    EXPECT_EQ(keys, (QList<int>{'A', 'X', 'Z', 'B', 13}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.CurrentCol(), 3) << "column 1 is locked, column 2 hidden";
    EXPECT_EQ(grid.RowCount(), 2) << "no entry row is added";

    // A locked column takes no typing, but the program still writes it.
    grid.setCurrentCol(1);
    type(grid, "5");
    EXPECT_EQ(grid.CellText(1, 1), "");
    grid.setCellText(1, 1, "4.5");
    EXPECT_EQ(grid.CellText(1, 1), "4.5");
    grid.LockColumn(1, false);
    type(grid, "7");
    press(keysTarget(grid), Qt::Key_Escape);
    EXPECT_EQ(grid.CellText(1, 1), "4.5") << "Esc leaves the cell as it was";
    EXPECT_EQ(keys.mid(5), (QList<int>{'5', '7', 27}));

    // The handler may drop Enter: the edit stays open and the cell does not move.
    keys.clear();
    grid.setGridEvents({[](int& key, int) { if (key == 13) key = 0; }, {}});
    type(grid, "9");
    press(keysTarget(grid), Qt::Key_Return, "\r");
    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_NE(grid.findChild<QWidget*>(QStringLiteral("gridEditor")), nullptr);
}

TEST(GridEntryKeys, KeyCodesRoundTrip) {
    const struct {
        int qt, code;
    } cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Escape, 27}, {Qt::Key_F1, 112}, {Qt::Key_F12, 123},
                 {Qt::Key_A, 65},      {Qt::Key_7, 55},       {Qt::Key_Down, 40}, {Qt::Key_Delete, 46}};
    for (const auto& c : cases) {
        EXPECT_EQ(qtui::keyCodeOf(c.qt), c.code);
        EXPECT_EQ(qtui::qtKeyOf(c.code), c.qt);
    }
    EXPECT_EQ(qtui::keyCodeOf(Qt::Key_NumberSign), 0);
}

}  // namespace gridentrytest
