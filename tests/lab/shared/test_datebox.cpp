// The program's one date box, alone: a date typed key by key is the date it shows; a text that is
// no whole possible date stays as typed and is refused by name; the date-and-time box, the year
// box, the box of the time of day, the editing in place and the calendar.
#include "db_fixture.h"
#include "lab/shared/datebox.h"
#include "tests/support/typed_dates.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sharedtest {
namespace {

using lab::DateBox;
using typeddates::press;

class DateBoxTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        box = new DateBox(&window);
        other = new QPushButton(QStringLiteral("Other"), &window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    void typeKeys(QWidget* w, const QString& keys) {
        for (const QChar ch : keys) press(w, typeddates::keyOf(ch), QString(ch));
    }
    QDialog window;
    DateBox* box = nullptr;
    QPushButton* other = nullptr;
};

TEST_F(DateBoxTest, ATypedDateIsTheDateItShowsOrIsRefusedByName) {
    for (const auto& c : typeddates::table()) {
        SCOPED_TRACE(c.name);
        platform.dialogs().clearMessages();
        box->setDate(QDate(2026, 12, 14));
        typeddates::type(box, c);
        // What was typed is what the box shows, and what it holds.
        EXPECT_EQ(box->text(), c.keys);
        EXPECT_EQ(box->date(), c.date.value_or(QDate()));
        const bool accepted = lab::DatesAccepted({box}, QStringLiteral("Date Entry"), QStringLiteral("for a report"));
        EXPECT_EQ(accepted, c.date.has_value());
        if (c.date) {
            EXPECT_TRUE(platform.dialogs().messages().empty());
            // Leaving the box writes the date in its form.
            other->setFocus();
            EXPECT_EQ(box->text(), c.date->toString(QStringLiteral("MM/dd/yyyy")));
            EXPECT_EQ(box->date(), *c.date);
        } else {
            ASSERT_EQ(platform.dialogs().messages().size(), 1u);
            const auto m = platform.dialogs().lastMessage();
            EXPECT_EQ(m.prompt, typeddates::refusal(c, QStringLiteral("for a report")));
            EXPECT_EQ(m.title, "Date Entry");
            // The keyboard is back in the box with its text selected: the next date typed replaces it.
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), c.keys);
            typeKeys(box, QStringLiteral("03/15/2026"));
            EXPECT_EQ(box->date(), QDate(2026, 3, 15));
        }
    }
}

// A box left by the keyboard keeps a text that is no date as typed, for the action to name it.
TEST_F(DateBoxTest, LeavingTheBoxKeepsAnUnreadableTextAsTyped) {
    box->setDate(QDate(2026, 12, 14));
    box->setFocus();
    typeKeys(box, QStringLiteral("01/01/1899"));
    other->setFocus();
    EXPECT_EQ(box->text(), "01/01/1899");
    EXPECT_FALSE(box->date().isValid());
}

// Backspace, Delete and the arrows edit the text in place; the next key after them does not start a
// new date.
TEST_F(DateBoxTest, AfterBackspaceTheKeysEditTheTextInPlace) {
    box->setDate(QDate(2026, 12, 14));
    box->setFocus();
    press(box, Qt::Key_Backspace);
    typeKeys(box, QStringLiteral("5"));
    EXPECT_EQ(box->date(), QDate(2025, 12, 14));
    press(box, Qt::Key_Home);
    press(box, Qt::Key_Delete);
    press(box, Qt::Key_Delete);
    typeKeys(box, QStringLiteral("01"));
    EXPECT_EQ(box->date(), QDate(2025, 1, 14));
    // Letters are not typed into a date.
    typeKeys(box, QStringLiteral("x"));
    EXPECT_EQ(box->text(), "01/14/2025");
}

// A click into the box that has the keyboard already (a dialog opens with it there) puts the cursor
// in its text: where that text is a whole date (a time box's shows 19 of its 20 characters), the
// date typed then is the date, not keys refused without a sign or mixed into the old date; where it
// is no whole date yet, the keys go on with it.
TEST_F(DateBoxTest, ADateTypedAfterAClickIntoAWholeDateIsThatDate) {
    struct Case {
        DateBox::Kind kind;
        QString before, keys, after;
        QPointF at;  // where the click falls; none: at the end of the text
    };
    const QVector<Case> cases = {
        {DateBox::Kind::Date, "12/14/2026", "01/01/2026", "01/01/2026", QPointF(8, 5)},
        {DateBox::Kind::DateTime, "12/14/2026 08:45 AM", "01/20/2026 09:30 AM", "01/20/2026 09:30 AM", QPointF(8, 5)},
        {DateBox::Kind::DateTime, "12/14/2026 08:45 AM", "01/20/2026 09:30 AM", "01/20/2026 09:30 AM", QPointF()},
        {DateBox::Kind::Time, "08:45 AM", "9:30 PM", "9:30 PM", QPointF(8, 5)},
        {DateBox::Kind::Date, "01/20/", "2026", "01/20/2026", QPointF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before + " + " + c.keys).toStdString());
        DateBox kindBox(&window, c.kind);
        window.layout()->addWidget(&kindBox);
        kindBox.show();
        kindBox.setText(c.before);
        kindBox.setFocus();
        // Past the last character: the cursor goes to the end of the text.
        const QPointF end(kindBox.fontMetrics().horizontalAdvance(c.before) + 10, kindBox.height() / 2);
        const QPointF at = c.at.isNull() ? end : c.at;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, kindBox.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&kindBox, &click);
        }
        EXPECT_FALSE(kindBox.hasSelectedText());
        typeKeys(&kindBox, c.keys);
        EXPECT_EQ(kindBox.text(), c.after);
        EXPECT_TRUE(kindBox.dateTime().isValid());
    }
}

TEST_F(DateBoxTest, TheTimeBoxAndTheYearBoxReadWhatTheyShow) {
    struct Case {
        DateBox::Kind kind;
        QString keys;
        QDateTime value;  // invalid: refused
        QString shown;    // after leaving the box
    };
    const QDateTime none;
    const QVector<Case> cases = {
        {DateBox::Kind::DateTime, "12/06/2026 2:05 PM", QDateTime(QDate(2026, 12, 6), QTime(14, 5)), "12/06/2026 02:05 PM"},
        {DateBox::Kind::DateTime, "12062026 14:05", QDateTime(QDate(2026, 12, 6), QTime(14, 5)), "12/06/2026 02:05 PM"},
        {DateBox::Kind::DateTime, "1/2/2026 12:00 am", QDateTime(QDate(2026, 1, 2), QTime(0, 0)), "01/02/2026 12:00 AM"},
        {DateBox::Kind::DateTime, "12/06/2026", QDateTime(QDate(2026, 12, 6), QTime(0, 0)), "12/06/2026 12:00 AM"},
        {DateBox::Kind::DateTime, "12/06/2026 13:05 PM", none, "12/06/2026 13:05 PM"},
        {DateBox::Kind::DateTime, "12/06/2026 2:5", none, "12/06/2026 2:5"},
        {DateBox::Kind::Year, "2025", QDateTime(QDate(2025, 1, 1), QTime(0, 0)), "2025"},
        {DateBox::Kind::Year, "9999", none, "9999"},
        {DateBox::Kind::Year, "25", none, "25"},
        // A date box takes no time: what it shows, and holds, is the date.
        {DateBox::Kind::Date, "12/06/2026 2:05 PM", QDateTime(QDate(2026, 12, 6), QTime(0, 0)), "12/06/2026"},
        // The time of day alone: ":" is typed, nothing moves ahead.
        {DateBox::Kind::Time, "9:30 am", QDateTime(DateBox::zeroDate(), QTime(9, 30)), "09:30 AM"},
        {DateBox::Kind::Time, "09:30 PM", QDateTime(DateBox::zeroDate(), QTime(21, 30)), "09:30 PM"},
        {DateBox::Kind::Time, "14:05", QDateTime(DateBox::zeroDate(), QTime(14, 5)), "02:05 PM"},
        {DateBox::Kind::Time, "12:00 AM", QDateTime(DateBox::zeroDate(), QTime(0, 0)), "12:00 AM"},
        {DateBox::Kind::Time, "13:05 PM", none, "13:05 PM"},
        {DateBox::Kind::Time, "24:00", none, "24:00"},
        {DateBox::Kind::Time, "9:5", none, "9:5"},
        {DateBox::Kind::Time, "12/06/2026", none, "12062026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        DateBox kindBox(&window, c.kind);
        kindBox.show();
        kindBox.setDateTime(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        kindBox.setFocus();
        typeKeys(&kindBox, c.keys);
        EXPECT_EQ(kindBox.dateTime(), c.value);
        other->setFocus();
        EXPECT_EQ(kindBox.text(), c.shown);
    }
}

// An empty box is an answer only where the box allows it.
TEST_F(DateBoxTest, AnEmptyBoxIsRefusedUnlessItMayBeEmpty) {
    box->setDate(QDate());
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(lab::DatesAccepted({box}, QStringLiteral("Date Entry"), QStringLiteral("for a report")));
    EXPECT_EQ(platform.dialogs().lastMessage().prompt,
              "A date is needed for a report. Type a date from 01/01/1900 to 12/31/2099, or pick one in the calendar.");
    platform.dialogs().clearMessages();
    box->setEmptyAllowed(true);
    EXPECT_TRUE(lab::DatesAccepted({box}, QStringLiteral("Date Entry")));
    EXPECT_TRUE(platform.dialogs().messages().empty());
    EXPECT_FALSE(box->date().isValid());
}

// A refused box on a page of tabs behind another is brought to the front with the keyboard in it.
TEST_F(DateBoxTest, ARefusedBoxOnAHiddenTabComesToTheFront) {
    auto* tabs = new QTabWidget(&window);
    window.layout()->addWidget(tabs);
    tabs->addTab(new QWidget, QStringLiteral("First"));
    auto* page = new QWidget;
    auto* hidden = new DateBox(page);
    tabs->addTab(page, QStringLiteral("Second"));
    box->setDate(QDate(2026, 12, 14));
    hidden->setText(QStringLiteral("99/99/9999"));
    EXPECT_FALSE(lab::DatesAccepted({box, hidden}, QString()));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(hidden->hasFocus());
}

// Alt+Down opens the calendar on the date shown (on today's month when the box is empty); the day
// picked is put in the box, and the next key typed starts a new date.
TEST_F(DateBoxTest, TheCalendarOpensOnTheDateShownAndPutsThePickedDayInTheBox) {
    box->setDate(QDate(2026, 3, 15));
    box->setFocus();
    press(box, Qt::Key_Down, {}, Qt::AltModifier);
    QCalendarWidget* calendar = box->calendarWidget();
    ASSERT_TRUE(box->calendarShown());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 15));
    emit calendar->clicked(QDate(2026, 3, 20));
    EXPECT_FALSE(box->calendarShown());
    EXPECT_EQ(box->text(), "03/20/2026");
    EXPECT_EQ(box->date(), QDate(2026, 3, 20));
    typeKeys(box, QStringLiteral("4/1/2026"));
    EXPECT_EQ(box->date(), QDate(2026, 4, 1));

    box->setDate(QDate());
    box->showCalendar();
    const QDate today = platform::environment().now().date();
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    calendar->window()->hide();
}

}  // namespace
}  // namespace sharedtest
