// The charge-slip number check and search, against stand-in rows.
#include "lab/shared/ClassRefNum.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/frmRefNumSearch.h"
#include "platform/cursor_model.h"
#include "reportout_fixture.h"
#include "tests/support/menu_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>

namespace reportout_test {
namespace {

using lab::ClassRefNum;
using lab::frmRefNumSearch;

// Tests the digit check in ClassRefNum and the search window that ShowForm opens when a value has
// no digit. SetUp seeds patients, admissions, visits, laboratory charges and a cash assessment.
// Each test registers a handler with dialogs().onModal under kWindow; the handler runs while the
// modal window is open, drives it with key events and button clicks, and records what it saw. The
// test then compares ShowForm's answer: "1" or "0" for a checked number, the chosen number after
// Select, or the caller's value after a cancel.
const QString kWindow = QStringLiteral("lab::frmRefNumSearch");

// Every test builds on the same seeded rows, so the search results in each case below follow from
// SetUp.
class RefNumSearchTest : public ReportOutTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because it provides conn, which every insert below writes
        // through.
        ReportOutTest::SetUp();
        // Three patients: two last names begin with "COR" and only one with "CORP", which is what
        // splits the "corp" and "COR" searches below.
        const QStringList person{QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName")};
        support::insertRows(conn, QStringLiteral("Patient_Data.tbMaster"), person,
                            {{QStringLiteral("0010001"), QStringLiteral("DE LEON"), QStringLiteral("RICARDO")},
                             {QStringLiteral("0010005"), QStringLiteral("CORPUZ"), QStringLiteral("BENJAMIN")},
                             {QStringLiteral("0010009"), QStringLiteral("CORTEZ"), QStringLiteral("GREGORIO")}});
        // The admission belongs to the second patient and the outpatient visit to the third, so
        // kind 5 finds only the first id and kind 6 only the second.
        support::insertRow(conn, QStringLiteral("Patient_Data.tbPatient"),
                           {{QStringLiteral("IDNum"), QStringLiteral("2612007")}, {QStringLiteral("HospNum"), QStringLiteral("0010005")},
                            {QStringLiteral("AdmDate"), QStringLiteral("2026-11-25 10:00:00")}, {QStringLiteral("RoomID"), QStringLiteral("SUR201")}});
        support::insertRow(conn, QStringLiteral("Patient_Data.tbOutPatient"),
                           {{QStringLiteral("IDNum"), QStringLiteral("2612028B")}, {QStringLiteral("HospNum"), QStringLiteral("0010009")},
                            {QStringLiteral("AdmDate"), QStringLiteral("2026-12-06 07:40:00")}});
        // C1001L is charged twice, once with each of two items, so the kind 3 list shows it on two
        // rows while the kind 0 list shows it once.
        chargeExam(QStringLiteral("HEMA"), QStringLiteral("C1001L"), QStringLiteral("1001"), 385, QStringLiteral("2026-11-27 08:00:00"),
                   QStringLiteral("0010005"));
        chargeExam(QStringLiteral("CHEM"), QStringLiteral("C1001L"), QStringLiteral("2001"), 198, QStringLiteral("2026-11-27 08:00:00"),
                   QStringLiteral("0010005"));
        chargeExam(QStringLiteral("CHEM"), QStringLiteral("C1002L"), QStringLiteral("2002"), 242, QStringLiteral("2026-11-28 21:00:00"),
                   QStringLiteral("0010005"));
        // The only slip of the third patient, which lets a "COR" search list three slips in all
        // and a "corp" search list two.
        chargeExam(QStringLiteral("CHEM"), QStringLiteral("C1003L"), QStringLiteral("2001"), 180, QStringLiteral("2026-12-06 07:50:00"),
                   QStringLiteral("0010009"));
        // This row carries its own patient name and a HospNum that is not in the master table, so
        // the kind 9 list must take the name from the row itself.
        support::insertRow(conn, QStringLiteral("Billing.tbCashAssessment"),
                           {{QStringLiteral("RefNum"), QStringLiteral("LB701")}, {QStringLiteral("HospNum"), QStringLiteral("W1001")},
                            {QStringLiteral("PatientName"), QStringLiteral("MORALES, JUAN PEREZ")}, {QStringLiteral("ItemID"), QStringLiteral("1001")},
                            {QStringLiteral("TransDate"), QStringLiteral("2026-12-07 08:00:00")},
                            {QStringLiteral("ORNumber"), QStringLiteral("OR-0045121")}});
    }

    // What the search window showed, captured while it was open.
    struct Seen {
        // The status text and the name box, as they stood when capture ran.
        QString status, name;
        int rows = 0;
        // Column 0 of every row in the list, in row order.
        QStringList firstColumn;
        // listBottom and buttonsTop let a test check that the list never overlaps the status line
        // or the buttons. width is the window width in pixels.
        int listBottom = 0, buttonsTop = 0, width = 0;
    };
    // capture overwrites every member, and it clears firstColumn before filling it, so a later
    // case never sees an earlier case's rows.
    Seen seen;
    // Must be called from inside an onModal handler, because the window no longer exists once
    // ShowForm returns.
    void capture(frmRefNumSearch& w) {
        seen.status = w.lblStatus->text();
        seen.name = w.txtName->text();
        seen.rows = w.grdRefNum->rowCount();
        seen.firstColumn.clear();
        // Assumes every row has an item in column 0. A row without one would dereference null
        // here.
        for (int r = 0; r < w.grdRefNum->rowCount(); ++r) seen.firstColumn << w.grdRefNum->item(r, 0)->text();
        seen.listBottom = w.grdRefNum->geometry().bottom();
        // Takes the topmost of the three controls below the list, so the overlap check holds
        // against each of them.
        seen.buttonsTop = std::min({w.cmdSelect->geometry().top(), w.cmdCancel->geometry().top(), w.lblStatus->geometry().top()});
        seen.width = w.width();
    }
};

// HasNumeric is true once any digit appears, at any position. Letters alone, punctuation and the
// empty string all give false.
TEST(RefNumHasNumericTest, AnyDigitAnywhere) {
    struct Case {
        const char* text;
        bool numeric;
    };
    for (const Case& c : {Case{"C1001L", true}, Case{"CORPUZ", false}, Case{"DE LEON 2ND", true}, Case{"", false},
                          Case{"O'NEIL-SMITH", false}, Case{"9", true}}) {
        // SCOPED_TRACE labels a failure with the text being checked, since the loop runs the same
        // assertion for every case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClassRefNum::HasNumeric(QString::fromLatin1(c.text)), c.numeric);
    }
}

// A value that holds a digit is looked up only in the table for its kind. ShowForm answers "1"
// when found and "0" when not, and it opens no window and shows no message.
TEST_F(RefNumSearchTest, AValueWithADigitIsOnlyCheckedForTheKindAndNoWindowShows) {
    struct Case {
        QString kind, value, answer;
    };
    // The kinds shown: 0 and 3 are charge slips, 9 is a cash assessment, 5 is an admission and 6
    // is an outpatient visit. The same id can be found under one kind and missing under another.
    const QVector<Case> cases = {
        {QStringLiteral("0"), QStringLiteral("C1001L"), QStringLiteral("1")},
        {QStringLiteral("0"), QStringLiteral("C9999L"), QStringLiteral("0")},
        {QStringLiteral("3"), QStringLiteral("C1003L"), QStringLiteral("1")},
        {QStringLiteral("9"), QStringLiteral("LB701"), QStringLiteral("1")},       // a cash assessment
        {QStringLiteral("5"), QStringLiteral("2612007"), QStringLiteral("1")},     // an admission
        {QStringLiteral("5"), QStringLiteral("2612028B"), QStringLiteral("0")},    // a visit is no admission
        {QStringLiteral("6"), QStringLiteral("2612028B"), QStringLiteral("1")},
        {QStringLiteral("6"), QStringLiteral("2612007"), QStringLiteral("0")},
        {QStringLiteral("0"), QStringLiteral("CORPUZ 2"), QStringLiteral("0")},    // a name with a digit is a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + QLatin1Char(' ') + c.value).toStdString());
        // The third argument is empty in every call in this file.
        EXPECT_EQ(lab::gobjRefNum().ShowForm(c.kind, c.value, QString()), c.answer);
    }
    // No window may open and no message may appear for any of the cases above, found or not.
    EXPECT_TRUE(dialogs().modalWindows().isEmpty());
    EXPECT_TRUE(dialogs().messages().empty());
    // The search ran on a connection of its own, never on the shared one.
    EXPECT_TRUE(support::loggedCalls(conn, QStringLiteral("sp_Lab_Get_RefNum")).isEmpty());
}

// "corp" is lowercase but still matches the uppercase last name, so the match does not depend on
// case.
TEST_F(RefNumSearchTest, ANameSearchListsTheMatchesAndSelectAnswersTheChosenNumber) {
    // The handler runs once the modal window is up. The checks on seen come after ShowForm
    // returns.
    dialogs().onModal(kWindow, [this](QWidget* w) {
        auto& win = static_cast<frmRefNumSearch&>(*w);
        capture(win);
        // Down in the name box moves to the next charge slip and shows its patient.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // The key goes to the name box, not the list, and still moves the list's current row.
        // currentRow counts from 1: it starts on the first of two rows and becomes 2, which is why
        // Select answers C1002L.
        QApplication::sendEvent(win.txtName, &down);
        EXPECT_EQ(win.currentRow(), 2);
        win.cmdSelect->click();
    });
    EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("corp"), QString()), QStringLiteral("C1002L"));
    // "2 Records Found" matches the two distinct slips of the matching patient. C1001L's two items
    // count once under kind 0.
    EXPECT_EQ(seen.status, QStringLiteral("2 Records Found"));
    // The fifteen-row list stays above the status line and the buttons, in a window 10785 twips wide.
    EXPECT_LT(seen.listBottom, seen.buttonsTop);
    // TwipsToPixels converts the fixed window width for the current screen, so the check does not
    // depend on the screen's DPI.
    EXPECT_EQ(seen.width, modGlobal::TwipsToPixels(10785));
    EXPECT_EQ(seen.name, QStringLiteral("CORPUZ, BENJAMIN"));
    EXPECT_EQ(seen.firstColumn, (QStringList{QStringLiteral("C1001L"), QStringLiteral("C1002L")}));
    // The window opened exactly once for the single ShowForm call.
    EXPECT_EQ(dialogs().modalCount(kWindow), 1);
}

// Starting on the first row, Down goes to row 2 (the same patient), Down again goes to row 3 (the
// third patient's slip), and Up returns to row 2. The name box follows each move.
TEST_F(RefNumSearchTest, EnteringARowOfTheListByTheKeyboardShowsItsPatient) {
    QStringList names;
    dialogs().onModal(kWindow, [&](QWidget* w) {
        auto& win = static_cast<frmRefNumSearch&>(*w);
        // The first entry is recorded before any key, which shows the first row's patient is
        // displayed as soon as the window opens.
        names << win.txtName->text();
        // Focus goes to the list so that the key presses act on the list itself rather than on the
        // name box.
        win.grdRefNum->setFocus();
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(win.grdRefNum, &press);
            names << win.txtName->text();
        }
        win.cmdSelect->click();
    });
    EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("COR"), QString()), QStringLiteral("C1002L"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("CORPUZ, BENJAMIN"), QStringLiteral("CORPUZ, BENJAMIN"),
                                  QStringLiteral("CORTEZ, GREGORIO"), QStringLiteral("CORPUZ, BENJAMIN")}));
}

// Each kind reads its own table: kind 3 lists each charged item, kind 9 uses the stored name, and
// kinds 5 and 6 list admissions and visits by patient.
TEST_F(RefNumSearchTest, EachKindListsItsOwnRowsAndShowsTheNameFromItsColumn) {
    struct Case {
        QString kind, value;
        QStringList firstColumn;
        QString name;
    };
    const QVector<Case> cases = {
        {QStringLiteral("3"), QStringLiteral("CORPUZ"), {QStringLiteral("C1001L"), QStringLiteral("C1001L"), QStringLiteral("C1002L")},
         QStringLiteral("CORPUZ, BENJAMIN")},
        {QStringLiteral("9"), QStringLiteral("MORALES"), {QStringLiteral("LB701")}, QStringLiteral("MORALES, JUAN PEREZ")},
        {QStringLiteral("5"), QStringLiteral("CORPUZ"), {QStringLiteral("2612007")}, QStringLiteral("CORPUZ, BENJAMIN")},
        {QStringLiteral("6"), QStringLiteral("COR"), {QStringLiteral("2612028B")}, QStringLiteral("CORTEZ, GREGORIO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // A handler is registered anew in each case. It captures what the window showed and then
        // cancels.
        dialogs().onModal(kWindow, [this](QWidget* w) {
            capture(static_cast<frmRefNumSearch&>(*w));
            static_cast<frmRefNumSearch*>(w)->cmdCancel->click();
        });
        EXPECT_EQ(lab::gobjRefNum().ShowForm(c.kind, c.value, QString()), c.value);  // Cancel: the caller's value
        EXPECT_EQ(seen.firstColumn, c.firstColumn);
        EXPECT_EQ(seen.name, c.name);
    }
}

// A common name lists its charge slips a batch at a time: the first screen shows one batch (the
// search read whole, its read ended), the count says more are there, moving down past the last row
// shown and scrolling show more, and a slip far down the list can be chosen.
TEST_F(RefNumSearchTest, ACommonNameListsItsSlipsAsTheyAreShown) {
    // Sets up 450 patients, all with the same last name and one slip each. Patient i gets slip S
    // followed by i padded to four digits, so row 440 is S0440L.
    QVector<QVariantList> persons, slips;
    for (int i = 0; i < 450; ++i) {
        const QString hospNum = QStringLiteral("09%1").arg(i, 5, 10, QLatin1Char('0'));
        persons.push_back({hospNum, QStringLiteral("SANTOS"), QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))});
        slips.push_back({hospNum, QStringLiteral("2612015"), QStringLiteral("1001"), 100, QStringLiteral("S%1L").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("HEMA"), QStringLiteral("I")});
    }
    support::insertRows(conn, QStringLiteral("Patient_Data.tbMaster"), {"HospNum", "LastName", "FirstName"}, persons);
    support::insertRows(conn, QStringLiteral("Laboratory.tbLabMaster"),
                        {"HospNum", "IDNum", "ItemID", "Amount", "RefNum", "RequestDate", "SectionID", "PatientType"}, slips);
    // Statuses end in "+" while rows remain unread, and each read adds one batch of kBatch rows.
    const int batch = platform::CursorModel::kBatch;
    qint64 firstScreen = 0;
    QStringList statuses;
    int listed = 0;
    dialogs().onModal(kWindow, [&](QWidget* w) {
        auto& win = static_cast<frmRefNumSearch&>(*w);
        firstScreen = win.rowsRead();
        statuses << win.lblStatus->text();
        // Down from the last row read reads the next batch.
        win.grdRefNum->setCurrentCell(batch - 1, 0);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(win.txtName, &down);
        EXPECT_EQ(win.currentRow(), batch + 1);
        statuses << win.lblStatus->text();
        // Scrolling to the end of the list reads the rest.
        support::showAsMenuWindow(win);
        win.grdRefNum->scrollToBottom();
        QApplication::processEvents();
        win.grdRefNum->scrollToBottom();
        listed = win.grdRefNum->rowCount();
        statuses << win.lblStatus->text();
        // Row 440 counting from 0 belongs to the patient with suffix 440, whose slip S0440L is
        // what Select answers.
        win.grdRefNum->setCurrentCell(440, 0);
        EXPECT_EQ(win.txtName->text(), QStringLiteral("SANTOS, P440"));
        win.cmdSelect->click();
    });
    EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("SANTOS"), QString()), QStringLiteral("S0440L"));
    // rowsRead already counts all 450 rows on the first screen, even though the list shows only
    // one batch at first.
    EXPECT_EQ(firstScreen, 450);
    EXPECT_EQ(listed, 450);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("200+ Records Found"), QStringLiteral("400+ Records Found"),
                                     QStringLiteral("450 Records Found")}));
}

// A search typed in the window that fails says so and leaves the slips listed before.
TEST_F(RefNumSearchTest, AFailedSearchInsideTheWindowKeepsTheListShown) {
    QStringList before, after;
    dialogs().onModal(kWindow, [&](QWidget* w) {
        auto& win = static_cast<frmRefNumSearch&>(*w);
        for (int r = 0; r < win.grdRefNum->rowCount(); ++r) before << win.grdRefNum->item(r, 0)->text();
        // Dropping the master table makes the next name search fail while the rows already listed
        // stay in the list.
        conn->execNative(QStringLiteral("DROP TABLE Patient_Data.tbMaster"));
        win.txtName->setText(QStringLiteral("CORTEZ"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return in the name box runs the typed search inside the open window.
        QApplication::sendEvent(win.txtName, &enter);
        for (int r = 0; r < win.grdRefNum->rowCount(); ++r) after << win.grdRefNum->item(r, 0)->text();
        win.cmdCancel->click();
    });
    // Cancel answers the caller's value unchanged, not the text typed into the name box
    // afterwards.
    EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("COR"), QString()), QStringLiteral("COR"));
    EXPECT_EQ(before, (QStringList{QStringLiteral("C1001L"), QStringLiteral("C1002L"), QStringLiteral("C1003L")}));
    EXPECT_EQ(after, before);
    EXPECT_EQ(dialogs().lastMessage().title, QStringLiteral("CS # Search"));
    // The failed search warns with an exclamation icon, while an empty result uses the information
    // icon.
    EXPECT_EQ(dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
}

// A name search with no match shows a message instead of opening the window, and answers the value
// that was passed in.
TEST_F(RefNumSearchTest, ANameThatFindsNothingSaysSoAndAnswersTheValue) {
    EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("NOBODY"), QString()), QStringLiteral("NOBODY"));
    const auto m = dialogs().lastMessage();
    EXPECT_EQ(m.prompt, QStringLiteral("No Record Found!"));
    EXPECT_EQ(m.title, QStringLiteral("CS # Search"));
    EXPECT_EQ(m.icon, platform::MsgIcon::Information);
    EXPECT_TRUE(dialogs().modalWindows().isEmpty());
}

// Typing a value with a digit into the name box and pressing Return checks it for the window's
// kind (3 here) and hides the window. ShowForm then answers "1" or "0", not the original name.
TEST_F(RefNumSearchTest, ANumberTypedInsideTheWindowIsCheckedAndClosesIt) {
    for (const auto& [number, answer] : {std::pair{QStringLiteral("C1003L"), QStringLiteral("1")},
                                         std::pair{QStringLiteral("C7777L"), QStringLiteral("0")}}) {
        const QString typed = number;  // a structured binding cannot be captured by every compiler
        dialogs().onModal(kWindow, [typed](QWidget* w) {
            auto& win = static_cast<frmRefNumSearch&>(*w);
            win.txtName->setText(typed);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(win.txtName, &enter);
            EXPECT_FALSE(win.isVisible());
        });
        EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("3"), QStringLiteral("CORPUZ"), QString()), answer);
    }
}

// Both Esc and closing the window answer the value passed in. gstrRefNumResult is set beforehand
// so that a stale result would show up if it were returned.
TEST_F(RefNumSearchTest, EscAndTheCloseBoxAnswerTheCallersValue) {
    const QVector<std::function<void(frmRefNumSearch&)>> leaves = {
        [](frmRefNumSearch& w) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&w, &esc);
        },
        [](frmRefNumSearch& w) { w.close(); },
    };
    for (const auto& leave : leaves) {
        lab::G().gstrRefNumResult = QStringLiteral("C1002L");
        // The lambda takes leave by reference, so it runs this iteration's way of leaving the
        // window.
        dialogs().onModal(kWindow, [&](QWidget* w) { leave(static_cast<frmRefNumSearch&>(*w)); });
        EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("CORPUZ"), QString()), QStringLiteral("CORPUZ"));
    }
}

// With gcnnMain cleared, ShowForm cannot open its own connection. It reports this, opens no
// window, and answers the value passed in rather than the "1" set just before.
TEST_F(RefNumSearchTest, AFailedLoadIsSaidAndNeverAnswersAnEarlierSearch) {
    lab::G().gstrRefNumResult = QStringLiteral("1");  // an earlier check's answer
    lab::G().gcnnMain.reset();                         // no connection to open another from
    EXPECT_EQ(lab::gobjRefNum().ShowForm(QStringLiteral("0"), QStringLiteral("C1001L"), QString()), QStringLiteral("C1001L"));
    EXPECT_TRUE(dialogs().shown(QStringLiteral("Not connected to the database.")));
    EXPECT_TRUE(dialogs().modalWindows().isEmpty());
}

TEST_F(RefNumSearchTest, TheConnectionDescriptionNeverCarriesAPassword) {
    // Settings are saved under one app and section, and ConnStr reads them from there.
    auto& registry = platform.registry();
    const QString app = QStringLiteral("TALVOR Current User"), section = QStringLiteral("Connection");
    registry.saveSetting(app, section, QStringLiteral("Server"), QStringLiteral("LABSERVER"));
    registry.saveSetting(app, section, QStringLiteral("Password"), QStringLiteral("s3cret"));
    ClassRefNum refNum;
    // With no User saved, the description uses integrated security. The saved Password appears in
    // neither string.
    EXPECT_EQ(refNum.ConnStr(4, QStringLiteral("LABORATORY")),
              QStringLiteral("Provider=SQLOLEDB.8;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=LABORATORY;"
                             "Data Source=LABSERVER"));
    // Saving a User switches the description from integrated security to a User ID.
    registry.saveSetting(app, section, QStringLiteral("User"), QStringLiteral("labuser"));
    EXPECT_EQ(refNum.ConnStr(4, QStringLiteral("LABORATORY")),
              QStringLiteral("Provider=SQLOLEDB.8;User ID=labuser;Persist Security Info=False;Initial Catalog=LABORATORY;"
                             "Data Source=LABSERVER"));
    // Codes 1 and 3 return the saved user and server on their own. Code 2 returns empty even
    // though a Password has been saved.
    EXPECT_EQ(refNum.ConnStr(1, {}), QStringLiteral("labuser"));
    EXPECT_EQ(refNum.ConnStr(3, {}), QStringLiteral("LABSERVER"));
    EXPECT_TRUE(refNum.ConnStr(2, {}).isEmpty());
}

}  // namespace
}  // namespace reportout_test

namespace reportout_test {
namespace {

// Every column of the list shows its heading and its values whole, and the columns fill the list's
// width: "Detail" of a request-form search is not cut to the laboratory's 800 twips.
TEST_F(RefNumSearchTest, TheListShowsEveryColumnWholeAcrossItsWidth) {
    // Kinds 0 and 3 fill the list with different columns, so the width rules are checked for both.
    for (const char* kind : {"0", "3"}) {
        SCOPED_TRACE(kind);
        bool checked = false;
        dialogs().onModal(kWindow, [&](QWidget* w) {
            auto& s = static_cast<frmRefNumSearch&>(*w);
            // Each column must be at least as wide as its heading and as wide as every value in
            // it, measured with the list's own font.
            QTableWidget* grid = s.grdRefNum;
            ASSERT_GT(grid->rowCount(), 0);
            int total = 0;
            for (int c = 0; c < grid->columnCount(); ++c) {
                total += grid->columnWidth(c);
                // A column may have no header item, so the heading used in failure messages falls
                // back to an empty string.
                const QString heading = grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
                EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << heading.toStdString();
                for (int r = 0; r < grid->rowCount(); ++r) {
                    const QTableWidgetItem* item = grid->item(r, c);
                    if (!item) continue;
                    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(item->text()))
                        << heading.toStdString() << ": " << item->text().toStdString();
                }
            }
            // The column widths must add up to at least the visible width, so no empty strip is
            // left at the right of the list.
            EXPECT_GE(total, grid->viewport()->width()) << "the columns fill the list";
            // checked shows that the handler actually ran. If the window never opened, the
            // assertions inside would be skipped without any failure.
            checked = true;
            s.cmdCancel->click();
        });
        // The answer is not checked, because cancelling only returns the value passed in.
        lab::gobjRefNum().ShowForm(QString::fromLatin1(kind), QStringLiteral("CORPUZ"), QString());
        EXPECT_TRUE(checked);
    }
}

}  // namespace
}  // namespace reportout_test
