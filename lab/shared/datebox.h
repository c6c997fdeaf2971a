// The one date box of the program. It shows a date as the laboratory writes it (MM/dd/yyyy, with
// "hh:mm AP" where the box has a time, the year alone, or the time of day alone) and takes a date
// typed as a clerk types it: "01/01/2026", "1/1/2026", "1-1-2026" or "01012026", whether its text
// was selected or not; a time as "9:30 AM" or "14:05", with nothing moving ahead on ":".
// The first key typed after the box gets the keyboard (or after a date was put in it) starts a new
// date, and so does the first key after a click into a box that holds a whole date (the clerk types
// a new one; there is nothing to add to it). Keys typed after an arrow, Backspace or Delete, or
// after a click into a text that is no whole date, edit the text in place.
//
// What the box shows is what it holds: date() and dateTime() read the text on screen, and give an
// invalid value when it is empty or not a whole possible date in the box's range (by default
// 01/01/1900 to 12/31/2099). Nothing turns a text into another date behind the user's back: a
// text that cannot be read stays as typed, so that the action that uses the box (Ok, Save, Search)
// refuses it with DatesAccepted, naming what the box shows. Leaving the box writes a readable
// date in the box's own form ("1/1/2026" becomes "01/01/2026").
//
// Alt+Down, F4 or the arrow at the box's right end open a calendar; a day picked there is put in
// the box. A year box and a time box have none. Enter is left to the window: a dialog's default
// button takes it, as from any other box.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLineEdit>

#include <initializer_list>
#include <optional>

class QCalendarWidget;
class QFrame;

namespace lab {

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Date, DateTime, Year, Time };

    explicit DateBox(QWidget* parent = nullptr, Kind kind = Kind::Date);

    Kind kind() const { return m_kind; }
    // "MM/dd/yyyy", "MM/dd/yyyy hh:mm AP", "yyyy" or "hh:mm AP".
    QString displayFormat() const;

    // What the box shows, read; invalid when empty or not a possible date in range. A date box's
    // time is midnight; a date-and-time box typed without a time holds midnight too; a year box
    // holds January 1st of its year; a box of the time of day holds its time on the zero date
    // (12/30/1899), whatever the range.
    QDateTime dateTime() const;
    QDate date() const { return dateTime().date(); }
    QTime time() const { return dateTime().time(); }
    // Shows the value in the box's form; an invalid value empties the box.
    void setDateTime(const QDateTime& value);
    void setDate(const QDate& value);
    // The time shown, on the date shown (a box of the time of day: alone); an invalid time empties
    // the box.
    void setTime(const QTime& value);

    // Whether an empty box is an answer (a birth date that is not known); false by default.
    void setEmptyAllowed(bool allowed) { m_emptyAllowed = allowed; }
    bool emptyAllowed() const { return m_emptyAllowed; }
    // Nothing but blanks in the box.
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // The box holds what may be used: a whole date in range, or nothing where that is allowed.
    bool holdsAnswer() const { return isEmpty() ? m_emptyAllowed : dateTime().isValid(); }

    void setDateRange(const QDate& first, const QDate& last);
    QDate minimumDate() const { return m_first; }
    QDate maximumDate() const { return m_last; }

    // A text read as the kind of box reads it, whatever the range; nothing when it is no whole date.
    static std::optional<QDateTime> read(const QString& text, Kind kind);
    // The day a box of the time of day holds its time on.
    static QDate zeroDate() { return {1899, 12, 30}; }

    // The calendar the box opens (made on first use), and opening it under the box; a year box and
    // a time box open none.
    QCalendarWidget* calendarWidget();
    void showCalendar();
    bool calendarShown() const;

    // As wide as the longest text of the box's form, with the calendar's arrow.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void pickInCalendar(const QDate& day);
    bool typedCharacter(QChar c) const;
    bool hasCalendar() const { return m_kind == Kind::Date || m_kind == Kind::DateTime; }

    Kind m_kind;
    bool m_emptyAllowed = false;
    QDate m_first{1900, 1, 1};
    QDate m_last{2099, 12, 31};
    // The next key typed replaces the whole text: the box has just got the keyboard or a date.
    bool m_fresh = true;
    // The click that gave the box the keyboard leaves the next key starting a new date.
    bool m_focusClick = false;
    bool m_clickedIn = false;  // a click placed the cursor, and nothing was typed or moved since
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// Whether every box holds what may be used (DateBox::holdsAnswer). The first that does not is
// named in a message quoting what it shows, with the range of possible dates (of a time box: of the
// day's times), and why where the text shows it (a year of fewer than four digits), under `title`;
// it gets the keyboard with its text selected, so that what is typed next replaces it; and false is
// returned. `purpose` ends the message's first sentence: "for a report".
bool DatesAccepted(std::initializer_list<DateBox*> boxes, const QString& title, const QString& purpose = {});

// Whether `date` is after the workstation's today (platform::environment().now()).
bool AfterToday(const QDate& date);
// Whether the box holds a birth date that may be stored: what DatesAccepted accepts, and no day after
// the workstation's today. A birth date that has not come is named in a message under `title`, with
// today's date; the box gets the keyboard with its text selected, and false is returned.
bool BirthDateAccepted(DateBox* box, const QString& title);

}  // namespace lab
