// Dates typed as clerks type them, key by key, and what each must give: the date it is, or a
// refusal that names what the box shows. Every kind of date box of the program (a report's dates,
// a stored birth date, a searched period) is driven through its real window with this one table.
#pragma once

#include "tests/support/localdb_fixture.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QVector>

#include <optional>

namespace typeddates {

struct TypedDate {
    const char* name;
    QString keys;
    // The box's text selected when the typing starts (as after Tab); else the keyboard is in it
    // with nothing selected (as after a click or the window's first focus).
    bool selected;
    // The date used, or none: refused.
    std::optional<QDate> date;
    // Why a refusal says the text is no date, where the text shows it.
    const char* why = "";
};

inline const QVector<TypedDate>& table() {
    static const QVector<TypedDate> cases = {
        {"slashes, selected", QStringLiteral("01/01/2026"), true, QDate(2026, 1, 1)},
        {"slashes, not selected", QStringLiteral("01/01/2026"), false, QDate(2026, 1, 1)},
        {"one digit each", QStringLiteral("1/1/2026"), false, QDate(2026, 1, 1)},
        {"digits only", QStringLiteral("01012026"), true, QDate(2026, 1, 1)},
        {"dashes", QStringLiteral("1-1-2026"), false, QDate(2026, 1, 1)},
        {"end of a year", QStringLiteral("12/31/2025"), true, QDate(2025, 12, 31)},
        {"a leap day", QStringLiteral("02292028"), false, QDate(2028, 2, 29)},
        {"no such day", QStringLiteral("02302025"), true, std::nullopt},
        {"zeros", QStringLiteral("00000000"), false, std::nullopt},
        {"before 1900", QStringLiteral("01/01/1899"), true, std::nullopt},
        {"nines", QStringLiteral("99/99/9999"), true, std::nullopt},
        {"month 13", QStringLiteral("13/01/2026"), false, std::nullopt},
        {"no year", QStringLiteral("1/1"), true, std::nullopt},
        {"two-digit year", QStringLiteral("01/01/26"), false, std::nullopt, ": the year takes four digits"},
        {"two-digit year, one digit each", QStringLiteral("2/3/26"), true, std::nullopt, ": the year takes four digits"},
        {"half a date", QStringLiteral("0101"), true, std::nullopt},
    };
    return cases;
}

// The message that refuses a case's text, in a box of the program's range of dates; `purpose`
// ("for a report") ends its first sentence where the window gives one.
inline QString refusal(const TypedDate& c, const QString& purpose = {}) {
    return c.keys + QStringLiteral(" is not a possible date") + (purpose.isEmpty() ? QString() : QLatin1Char(' ') + purpose) +
           QString::fromLatin1(c.why) + QStringLiteral(". Type a date from 01/01/1900 to 12/31/2099, or pick one in the calendar.");
}

// A birth date box takes no day after the workstation's today (the fixed clock's day): a case whose
// date is later is refused there, by this message.
inline bool afterToday(const TypedDate& c) { return c.date && *c.date > support::fixedNow().date(); }
inline QString birthDateRefusal(const TypedDate& c) {
    return c.keys + QStringLiteral(" is not a possible birth date: it is after today, ") +
           support::fixedNow().date().toString(QStringLiteral("MM/dd/yyyy")) +
           QStringLiteral(". Type the date the patient was born, or leave the box empty if it is not known.");
}

// The key a character is typed with.
inline int keyOf(QChar c) {
    if (c.isDigit()) return Qt::Key_0 + c.digitValue();
    if (c == QLatin1Char('/')) return Qt::Key_Slash;
    if (c == QLatin1Char('-')) return Qt::Key_Minus;
    if (c == QLatin1Char('.')) return Qt::Key_Period;
    if (c == QLatin1Char(' ')) return Qt::Key_Space;
    if (c == QLatin1Char(':')) return Qt::Key_Colon;
    return c.toUpper().unicode();
}

// Presses and releases one key on the widget.
inline void press(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// Gives the box the keyboard as the case says and types the case's keys one by one.
inline void type(QLineEdit* box, const TypedDate& c) {
    box->setFocus(c.selected ? Qt::TabFocusReason : Qt::OtherFocusReason);
    if (c.selected) box->selectAll();
    else box->deselect();
    for (const QChar ch : c.keys) press(box, keyOf(ch), QString(ch));
}

}  // namespace typeddates
