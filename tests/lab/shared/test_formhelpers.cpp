/*
 * Tests the shared form helpers used by the windows. It covers single key codes that are kept,
 * dropped or changed, event filters put on text boxes, and the four-label header shadow drawn
 * around a window's title label. It also covers duplicate checks over entry grids, the header,
 * alignment and size strings for grids, a close that must be confirmed, and the set-up of the
 * displayer window. The grid helpers take a grid row counted from one, with row zero as the
 * header, so the table row is one less. DrawHeaderShadow raises on a window without a lblHeader(0)
 * label or with its copies already loaded. SetUpDisplayerWindow works on whatever object the
 * registered provider returns.
 */
#include "lab/shared/formhelpers.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace modGlobal;

namespace {

// ---- Keys --------------------------------------------------------------------------------------------

struct FilterCase {
    // Key code passed in; 8 is Backspace and 0 is no key.
    int key;
    const char* allowed;
    // Whether Backspace passes even though it is not in allowed.
    bool allowBackspace;
    // Key code expected back: the key itself when kept, 0 when dropped.
    int expected;
};

// Membership is tested without regard to case, but the key returned keeps its own case, so b
// passes ABC and stays b; a 0 key stays 0.
TEST(FilterKeyAscii, KeepsAllowedCharactersIgnoringCaseAndDropsTheRest) {
    const FilterCase cases[] = {
        {'5', "1234567890.", true, '5'},
        {'.', "1234567890.", true, '.'},
        {'a', "1234567890.", true, 0},
        {8, "1234567890.", true, 8},
        {8, "1234567890.", false, 0},
        {'+', "+-/*", true, '+'},
        {'x', "+-/*", true, 0},
        {'b', "ABC", false, 'b'},   // the test ignores case, the key keeps its own
        {'C', "abc", false, 'C'},
        {0, "abc", true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterKeyAscii(c.key, QString::fromLatin1(c.allowed), c.allowBackspace), c.expected)
            << "key " << c.key << " allowed " << c.allowed;
}

// 39 is the apostrophe and 96 the backtick; every other code, the double quote 34 among them,
// comes back unchanged.
TEST(ReplaceApostropheKey, OnlyTheApostropheBecomesABacktick) {
    EXPECT_EQ(ReplaceApostropheKey(39), 96);
    EXPECT_EQ(ReplaceApostropheKey(96), 96);
    EXPECT_EQ(ReplaceApostropheKey('A'), 'A');
    EXPECT_EQ(ReplaceApostropheKey(34), 34);
}

// A shown and active window holding a text box, an editable combo and a button, so that setFocus
// really moves the keyboard between them.
class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new QLineEdit(QStringLiteral("C1001L"), window.get());
        combo = new QComboBox(window.get());
        combo->setEditable(true);
        button = new QPushButton(QStringLiteral("OK"), window.get());
        layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(button);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // The assertion accepts w itself or any child of w holding the focus, so a composite widget
    // such as the editable combo passes either way; events are processed first so the focus change
    // has landed.
    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus() || QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()));
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QComboBox* combo = nullptr;
    QPushButton* button = nullptr;
};

// The cursor is left inside the text first, so the check shows that the selection starts at 0 and
// covers the whole text; with the button focused, the helper leaves the text box untouched.
TEST_F(FocusTest, SelectActiveTextBoxTextSelectsTheWholeTextOfTheFocusedTextBoxOnly) {
    focus(edit);
    edit->setCursorPosition(2);
    SelectActiveTextBoxText();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("C1001L"));
    EXPECT_EQ(edit->selectionStart(), 0);

    edit->deselect();
    focus(button);
    SelectActiveTextBoxText();
    EXPECT_FALSE(edit->hasSelectedText());
}

// The key is changed in place through its reference, and only while a text box or a combo box has
// the focus.
TEST_F(FocusTest, UpperCaseKeyAsciiChangesKeysOfTextAndComboBoxesOnly) {
    focus(edit);
    int key = 'a';
    UpperCaseKeyAscii(key);
    EXPECT_EQ(key, 'A');

    focus(combo);
    key = 'm';
    UpperCaseKeyAscii(key);
    EXPECT_EQ(key, 'M');

    focus(button);
    key = 'q';
    UpperCaseKeyAscii(key);
    EXPECT_EQ(key, 'q');
}

// Two rounds of leaving and re-entering the box show that the selection is made on every focus
// gain, not only the first.
TEST_F(FocusTest, InstallSelectAllOnFocusSelectsTheTextEachTimeTheBoxGetsTheFocus) {
    InstallSelectAllOnFocus(edit);
    for (int round = 0; round < 2; ++round) {
        focus(button);
        edit->deselect();
        focus(edit);
        QApplication::processEvents();
        EXPECT_EQ(edit->selectedText(), QStringLiteral("C1001L")) << round;
    }
}

// Keys arrive as events carrying text, the apostrophe also as Key_Apostrophe; the filter rewrites
// only the apostrophe, so O, ' and B end up as O`B.
TEST(InstallApostropheToBacktick, ATypedApostropheIsEnteredAsABacktick) {
    QLineEdit edit;
    InstallApostropheToBacktick(&edit);
    for (const QString& ch : {QStringLiteral("O"), QStringLiteral("'"), QStringLiteral("B")}) {
        QKeyEvent press(QEvent::KeyPress, ch == QLatin1String("'") ? Qt::Key_Apostrophe : Qt::Key_unknown,
                        Qt::NoModifier, ch);
        QCoreApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("O`B"));
}

// Typed letters go in upper case at the cursor and digits as typed; typing e at position 1 of D1
// gives DE1 with the cursor after the E, while setText is not typing and keeps its case.
TEST(InstallUpperCaseTyping, TypedLettersTurnUpperCaseWhereTheyAreTypedAndCodeIsLeftAlone) {
    QLineEdit edit;
    InstallUpperCaseTyping(&edit);
    const auto type = [&edit](const QString& ch) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QCoreApplication::sendEvent(&edit, &press);
    };
    type(QStringLiteral("d"));
    type(QStringLiteral("1"));
    EXPECT_EQ(edit.text(), QStringLiteral("D1"));
    edit.setCursorPosition(1);
    type(QStringLiteral("e"));
    EXPECT_EQ(edit.text(), QStringLiteral("DE1"));
    EXPECT_EQ(edit.cursorPosition(), 2);  // the cursor stays after the typed letter
    edit.setText(QStringLiteral("dela cruz"));  // text set by the program is not typing
    EXPECT_EQ(edit.text(), QStringLiteral("dela cruz"));
}

// ---- Header band -------------------------------------------------------------------------------------

class HeaderTest : public ::testing::Test {
protected:
    // DrawHeaderShadow raises on a window without a label named lblHeader(0); the dark blue text
    // colour set here is what the top copy must keep.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(400, 200);
        title = new QLabel(QStringLiteral("Logged User Actions"), window.get());
        title->setObjectName(QStringLiteral("lblHeader(0)"));
        title->setGeometry(20, 10, 300, 30);
        QPalette p = title->palette();
        p.setColor(QPalette::WindowText, QColor(Qt::darkBlue));
        title->setPalette(p);
    }
    std::unique_ptr<QWidget> window;
    QLabel* title = nullptr;
};

TEST_F(HeaderTest, LoadsFourCopiesOffsetColouredAndStackedAboveTheTitle) {
    // A classic system palette: grey forms, white window background. The light edge must be the
    // white one, not the form's own grey, or it cannot be seen.
    const QPalette saved = QApplication::palette();
    QPalette classic = saved;
    classic.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    classic.setColor(QPalette::Base, QColor(Qt::white));
    classic.setColor(QPalette::ButtonText, QColor(Qt::black));
    QApplication::setPalette(classic);
    // Restore puts the saved application palette back on every exit from the test, including an
    // ASSERT that returns early.
    struct Restore {
        QPalette p;
        ~Restore() { QApplication::setPalette(p); }
    } restore{saved};
    DrawHeaderShadow(window.get());
    window->show();
    QApplication::processEvents();

    // The offsets are twips turned into pixels; ten must be at least one pixel and twenty larger,
    // or the copies would overlap and the geometry checks could not tell them apart.
    const int ten = TwipsToPixels(10), twenty = TwipsToPixels(20);
    ASSERT_GE(ten, 1);
    ASSERT_GT(twenty, ten);
    // Copy 1 is the light edge up and to the left in the Base white, copy 2 a grey edge down and
    // to the right, copy 3 the black shadow further down and to the right, and copy 4 lies exactly
    // on the title in the title's colour.
    const QPoint offsets[] = {{-ten, -ten}, {ten, ten}, {twenty, twenty}, {0, 0}};
    const QColor colours[] = {QColor(Qt::white), QColor(0xC0, 0xC0, 0xC0), QColor(Qt::black), QColor(Qt::darkBlue)};
    for (int i = 1; i <= 4; ++i) {
        QLabel* copy = HeaderLabel(window.get(), i);
        ASSERT_NE(copy, nullptr) << i;
        EXPECT_EQ(copy->text(), title->text()) << i;
        EXPECT_EQ(copy->font(), title->font()) << i;
        EXPECT_EQ(copy->geometry(), title->geometry().translated(offsets[i - 1])) << i;
        EXPECT_EQ(copy->palette().color(QPalette::WindowText), colours[i - 1]) << i;
        EXPECT_TRUE(copy->isVisible()) << i;
    }
    // Stacking: later elements lie above earlier ones, all above the title.
    const QObjectList kids = window->children();
    // Qt paints later children over earlier ones, so each copy must come after the title, and
    // after the copy before it, in children().
    int previous = int(kids.indexOf(title));
    for (int i = 1; i <= 4; ++i) {
        const int at = int(kids.indexOf(HeaderLabel(window.get(), i)));
        EXPECT_GT(at, previous) << i;
        previous = at;
    }
}

// Windows colour their title with a style sheet as often as with a palette: the top copy, which
// covers the title, must keep that colour instead of painting the title over in black.
TEST_F(HeaderTest, TheTopCopyKeepsATitleColourGivenByAStyleSheet) {
    // Resetting the palette leaves the style sheet as the only source of the title's colour, which
    // copy 4 must pick up as #000080.
    title->setPalette(QApplication::palette());
    title->setStyleSheet(QStringLiteral("color: #000080;"));
    DrawHeaderShadow(window.get());
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(HeaderLabel(window.get(), 4)->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
}

// After the title changes its text and moves, the copies follow once events are processed; copy 3
// keeps its twenty-twip offset from the new position.
TEST_F(HeaderTest, CopiesFollowTheTitleWhenItMovesOrChangesText) {
    DrawHeaderShadow(window.get());
    window->show();
    title->setText(QStringLiteral("Instrument Selection"));
    title->move(40, 20);
    QApplication::processEvents();
    QLabel* shadow = HeaderLabel(window.get(), 3);
    const int twenty = TwipsToPixels(20);
    EXPECT_EQ(shadow->geometry(), title->geometry().translated(twenty, twenty));
    EXPECT_EQ(shadow->text(), QStringLiteral("Instrument Selection"));
}

// Drawing needs the lblHeader(0) label and may run only once per window: a bare widget and a
// second call on the same window both raise runtime_error.
TEST_F(HeaderTest, AWindowWithoutTheTitleOrWithCopiesLoadedRaises) {
    QWidget bare;
    EXPECT_THROW(DrawHeaderShadow(&bare), std::runtime_error);
    DrawHeaderShadow(window.get());
    EXPECT_THROW(DrawHeaderShadow(window.get()), std::runtime_error);
}

// ---- Grids ---------------------------------------------------------------------------------------------

class GridTest : public ::testing::Test {
protected:
    // The helpers find this grid by its object name, grdInput, on the window passed to them.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        grid = new QTableWidget(window.get());
        grid->setObjectName(QStringLiteral("grdInput"));
        grid->setColumnCount(3);
    }
    // Fills the data rows (grid rows 1..n) with exam codes in column 1.
    void codes(const QStringList& list) {
        // Column 1 holds the exam code, and grid row r lives in table row r-1, one place lower.
        grid->setRowCount(int(list.size()));
        for (int i = 0; i < list.size(); ++i) grid->setItem(i, 1, new QTableWidgetItem(list[i]));
    }
    std::unique_ptr<QWidget> window;
    QTableWidget* grid = nullptr;
};

TEST_F(GridTest, IsDuplicateInGridLooksAtOtherDataRowsAndResetsTheCurrentRow) {
    codes({QStringLiteral("CBC"), QStringLiteral("FBS"), QStringLiteral("CBC"), QStringLiteral("UA")});
    struct Case {
        int row;
        const char* text;
        bool expected;
    };
    // Rows 1 and 3 both hold CBC, so each finds the other; FBS sits only in row 2, the comparison
    // is case-sensitive, and no row holds an empty code.
    const Case cases[] = {
        {3, "CBC", true},    // row 1 holds it too
        {1, "CBC", true},    // row 3 holds it too
        {2, "FBS", false},   // only the given row holds it
        {4, "ESR", false},
        {4, "cbc", false},   // exact comparison
        {2, "", false},
    };
    for (const auto& c : cases) {
        // The current cell is moved to the top before each call, so the check below shows that the
        // helper makes the given grid row current again.
        grid->setCurrentCell(0, 0);
        EXPECT_EQ(IsDuplicateInGrid(c.row, QString::fromLatin1(c.text), window.get()), c.expected)
            << c.row << " " << c.text;
        EXPECT_EQ(grid->currentRow(), c.row - 1) << "grid row " << c.row << " is current again";
    }
}

TEST(IsDuplicateInGrid, AGridWithOnlyItsHeaderRowGivesFalseAndStillResetsTheRow) {
    // A Rows() of 1 is a grid with only its header row: every cell reads CBC, yet nothing matches
    // because the header row is not searched, and setRow is still called once, with the given row.
    struct HeaderOnly : EntryGridAccess {
        int Rows() const override { return 1; }
        QString Get_CellText(int, int) const override { return QStringLiteral("CBC"); }
        void setRow(int row) override { rowsSet.push_back(row); }
        std::vector<int> rowsSet;
    } grid;
    EXPECT_FALSE(IsDuplicateInGrid(1, QStringLiteral("CBC"), grid));
    EXPECT_EQ(grid.rowsSet, std::vector<int>{1});
}

// IsDuplicateInNewGrid searches grdNewInput: FBS is only there, in grid row 1, so asking from row
// 2 finds it, while CBC is only in grdInput and is not found.
TEST_F(GridTest, IsDuplicateInNewGridUsesTheAddedExamsGrid) {
    codes({QStringLiteral("CBC")});
    auto* added = new QTableWidget(1, 2, window.get());
    added->setObjectName(QStringLiteral("grdNewInput"));
    added->setItem(0, 1, new QTableWidgetItem(QStringLiteral("FBS")));
    EXPECT_TRUE(IsDuplicateInNewGrid(2, QStringLiteral("FBS"), window.get()));
    EXPECT_FALSE(IsDuplicateInNewGrid(2, QStringLiteral("CBC"), window.get()));
    // A window without grdInput makes IsDuplicateInGrid raise instead of answering false.
    QWidget noGrid;
    EXPECT_THROW(IsDuplicateInGrid(1, QStringLiteral("CBC"), &noGrid), std::runtime_error);
}

// Each item ends at a question mark and fills the next column from column 1 on, while column 0
// gets an empty header.
TEST(SetGridHeaders, WritesTheQuestionMarkEndedItemsIntoColumnsOneOn) {
    QTableWidget grid;
    SetGridHeaders(&grid, 5, QStringLiteral("CODE?DESCRIPTION?CLASS?Status?"));
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), QString());
    const QStringList expected = {"CODE", "DESCRIPTION", "CLASS", "Status"};
    for (int c = 1; c < 5; ++c) EXPECT_EQ(grid.horizontalHeaderItem(c)->text(), expected[c - 1]) << c;

    QTableWidget open;
    // Text after the last question mark is dropped, so only CODE is written and column 2 gets no
    // header item.
    SetGridHeaders(&open, 4, QStringLiteral("CODE?NAME"));  // "NAME" has no closing "?"
    EXPECT_EQ(open.horizontalHeaderItem(1)->text(), QStringLiteral("CODE"));
    EXPECT_EQ(open.horizontalHeaderItem(2), nullptr);
}

// Only <, > and ^ take a column (left, right and centred), while the | between them takes none, so
// the seven signs fill columns 0 to 6.
TEST(ApplyColumnAlignments, EachSignTakesTheNextColumnAndOtherCharactersTakeNone) {
    QTableWidget grid(1, 8);
    ApplyColumnAlignments(&grid, QStringLiteral("<|<|<|>|>|>|>"));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(ColumnAlignment(&grid, c), Qt::AlignLeft | Qt::AlignVCenter) << c;
    for (int c = 3; c < 7; ++c) EXPECT_EQ(ColumnAlignment(&grid, c), Qt::AlignRight | Qt::AlignVCenter) << c;

    QTableWidget small(1, 2);
    // ^ centres column 0, the first > right-aligns column 1, and the other three signs find no
    // column.
    ApplyColumnAlignments(&small, QStringLiteral("^>>>>"));  // beyond the last column: ignored
    EXPECT_EQ(ColumnAlignment(&small, 0), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(ColumnAlignment(&small, 1), Qt::AlignRight | Qt::AlignVCenter);
}

// ---- Displayer window ------------------------------------------------------------------------------------

TEST(ParseSizeList, ItemsEndAtCommasAndTheTailIsNotUsed) {
    using Sizes = QVector<QPair<int, int>>;
    struct Case {
        const char* list;
        Sizes expected;
    };
    // Each pair is an item index and a size. An item counts only when a comma ends it, so the last
    // 1000 of the first list is lost; empty items set nothing but still move the index on, and a
    // list with no comma gives nothing.
    const Case cases[] = {
        {"3500,1000,1000,1000", Sizes{{0, 3500}, {1, 1000}, {2, 1000}}},
        {"600,,,", Sizes{{0, 600}}},
        {"3500,1000,1000,1000,", Sizes{{0, 3500}, {1, 1000}, {2, 1000}, {3, 1000}}},
        {",800,", Sizes{{1, 800}}},   // an empty first item sets nothing but counts
        {"", Sizes{}},
        {"1200", Sizes{}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSizeList(QString::fromLatin1(c.list)), c.expected) << c.list;
}

// ---- Closing -----------------------------------------------------------------------------------------

// A window whose closing work fails (a reading of what it held, the network gone): Yes to its
// question closes it all the same, the failure is said once, and what it leaves for the window
// behind runs once it is gone.
class FailingClose : public QDialog {
public:
    // afterwards counts the runs of the closing follow-up, and hiddenAfterwards records whether
    // the window was already hidden when it last ran.
    bool hiddenAfterwards = false;
    int afterwards = 0;

protected:
    // Every close goes through CloseWhenConfirmed with a Yes/No question, closing work that always
    // throws, follow-up work that records its state, and Accepted as the dialog result.
    void closeEvent(QCloseEvent* event) override {
        CloseWhenConfirmed(
            this, event,
            [] { return platform::msgBox(QStringLiteral("Close?"), platform::MsgButtons::YesNo) == platform::MsgResult::Yes; },
            {.work = [] { throw std::runtime_error("General network error."); },
                            .afterwards = [this] {
                                ++afterwards;
                                hiddenAfterwards = !isVisible();
                            },
                            .result = QDialog::Accepted});
    }
};

// A No answer keeps the window open with nothing run; a Yes closes it despite the throwing work,
// shows the error text once after the two questions, and runs the follow-up once with the window
// already hidden.
TEST(CloseWhenConfirmed, TheWindowClosesWhateverItsClosingWorkRaisesAndWhatComesAfterRunsOnceItIsGone) {
    support::DialogsScope dialogs;
    FailingClose window;
    window.show();
    dialogs->answer(platform::MsgResult::No);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.afterwards, 0);

    dialogs->answer(platform::MsgResult::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs->prompts(), (QStringList{"Close?", "Close?", "General network error."}));
    EXPECT_EQ(window.afterwards, 1);
    EXPECT_TRUE(window.hiddenAfterwards);
}

// Records each set-up call as a line of text, so a single list comparison checks their order and
// their values together.
struct RecordingDisplayer : DisplayerWindowSetup {
    QStringList calls;
    void setDisplayerCaption(const QString& c) override { calls << "caption:" + c; }
    void setTitleLabels(const QString& t) override { calls << "titles:" + t; }
    void setGridShape(int cols, int rows, int fc, int fr, const QString& f) override {
        calls << QStringLiteral("grid:%1,%2,%3,%4,%5").arg(cols).arg(rows).arg(fc).arg(fr).arg(f);
    }
    void setHelpTip(const QString& t) override { calls << "tip:" + t; }
    void setColumnWidth(int c, int w) override { calls << QStringLiteral("width:%1=%2").arg(c).arg(w); }
    void setRowHeight(int r, int h) override { calls << QStringLiteral("height:%1=%2").arg(r).arg(h); }
};

// As recorded, the caption also becomes the titles with three trailing spaces, the grid gets 4, 2,
// 0, 1 and the alignment text, the widths come from the size list with its last item unused, and
// the heights from 600,,, set only row 0.
TEST(SetUpDisplayerWindow, PreparesTheRegisteredWindowInOrder) {
    RecordingDisplayer displayer;
    setDisplayerWindowProvider([&]() -> DisplayerWindowSetup& { return displayer; });
    SetUpDisplayerWindow(3, 0, 4, 2, 0, 1, QStringLiteral("<Name|>Amount"), QStringLiteral("Press Enter"),
                         QStringLiteral("3500,1000,1000,1000"), QStringLiteral("600,,,"), QStringLiteral("Patient Ledger"));
    // The provider is cleared so that no later call reaches this local object; the call below,
    // made with no provider registered, raises.
    setDisplayerWindowProvider({});
    const QStringList expected = {"caption:Patient Ledger", "titles:Patient Ledger   ", "grid:4,2,0,1,<Name|>Amount",
                                  "tip:Press Enter", "width:0=3500", "width:1=1000", "width:2=1000", "height:0=600"};
    EXPECT_EQ(displayer.calls, expected);
    EXPECT_THROW(SetUpDisplayerWindow(0, 0, 1, 1, 0, 0, {}, {}, {}, {}, {}), std::runtime_error);
}

}  // namespace
