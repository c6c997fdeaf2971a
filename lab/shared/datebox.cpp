#include "lab/shared/datebox.h"

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lab {

namespace {

// A time typed after a date or alone: on the 12-hour clock with AM or PM, or on the 24-hour clock.
QString timePattern() { return QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(?:([AaPp])[Mm]?)?"); }

// The time of a match whose captures from `first` on are hour, minutes, seconds and AM/PM.
QTime timeOf(const QRegularExpressionMatch& m, int first) {
    int hour = m.captured(first).toInt();
    const QString half = m.captured(first + 3).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12) return {};
        hour = hour % 12 + (half == QLatin1String("P") ? 12 : 0);
    }
    return QTime(hour, m.captured(first + 1).toInt(), m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt());
}

// A date whose year has fewer than four digits ("2/3/26"): refused with the reason, since the
// clerk sees nothing else wrong with it.
bool shortYear(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{1,3}(?:\\s.*)?$"));
    return form.match(text.trimmed()).hasMatch();
}

}  // namespace

DateBox::DateBox(QWidget* parent, Kind kind) : QLineEdit(parent), m_kind(kind) {
    // Room for the longest text the box's form writes ("12/31/2026 11:59 PM"), and for a time typed
    // with its seconds ("11:59:59 PM").
    setMaxLength(kind == Kind::Year ? 4 : kind == Kind::DateTime ? 20 : kind == Kind::Time ? 11 : 10);
    if (hasCalendar()) {
        QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        open->setObjectName(QStringLiteral("calendarButton"));
        open->setToolTip(QStringLiteral("Pick the date in a calendar (Alt+Down)"));
        connect(open, &QAction::triggered, this, &DateBox::showCalendar);
    }
}

QString DateBox::displayFormat() const {
    switch (m_kind) {
    case Kind::Year: return QStringLiteral("yyyy");
    case Kind::DateTime: return QStringLiteral("MM/dd/yyyy hh:mm AP");
    case Kind::Time: return QStringLiteral("hh:mm AP");
    case Kind::Date: break;
    }
    return QStringLiteral("MM/dd/yyyy");
}

QSize DateBox::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    const QString widest = m_kind == Kind::Year       ? QStringLiteral("0000")
                           : m_kind == Kind::DateTime ? QStringLiteral("00/00/0000 00:00 PM")
                           : m_kind == Kind::Time     ? QStringLiteral("00:00 PM")
                                                      : QStringLiteral("00/00/0000");
    const QMargins m = textMargins() + contentsMargins();
    // The frame and the text's own margins of a line edit, and the arrow's room where it has one.
    const int arrow = hasCalendar() ? base.height() + 4 : 0;
    return {fontMetrics().horizontalAdvance(widest) + m.left() + m.right() + 12 + arrow, base.height()};
}

std::optional<QDateTime> DateBox::read(const QString& text, Kind kind) {
    const QString t = text.trimmed();
    if (kind == Kind::Year) {
        static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
        if (!year.match(t).hasMatch()) return std::nullopt;
        const QDate day(t.toInt(), 1, 1);
        if (!day.isValid()) return std::nullopt;
        return QDateTime(day, QTime(0, 0));
    }
    if (kind == Kind::Time) {
        static const QRegularExpression alone(QLatin1Char('^') + timePattern() + QLatin1Char('$'));
        const QRegularExpressionMatch m = alone.match(t);
        if (!m.hasMatch()) return std::nullopt;
        const QTime at = timeOf(m, 1);
        if (!at.isValid()) return std::nullopt;
        return QDateTime(zeroDate(), at);
    }
    // Month, day and a four-digit year, with a slash, a dash or a dot between them, or the eight
    // digits alone; a date-and-time box may have a time after a blank.
    static const QRegularExpression form(QStringLiteral(
        "^(?:(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})|(\\d{2})(\\d{2})(\\d{4}))(?:\\s+") + timePattern() +
                                         QStringLiteral(")?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const bool separated = !m.captured(1).isEmpty();
    const QDate day(m.captured(separated ? 3 : 6).toInt(), m.captured(separated ? 1 : 4).toInt(),
                    m.captured(separated ? 2 : 5).toInt());
    if (!day.isValid()) return std::nullopt;
    if (m.captured(7).isEmpty()) return QDateTime(day, QTime(0, 0));
    if (kind != Kind::DateTime) return std::nullopt;
    const QTime at = timeOf(m, 7);
    if (!at.isValid()) return std::nullopt;
    return QDateTime(day, at);
}

QDateTime DateBox::dateTime() const {
    const std::optional<QDateTime> value = read(text(), m_kind);
    if (!value) return {};
    if (m_kind != Kind::Time && (value->date() < m_first || value->date() > m_last)) return {};
    return *value;
}

void DateBox::setDateTime(const QDateTime& value) {
    setText(value.isValid() ? QLocale::c().toString(value, displayFormat()) : QString());
    m_fresh = true;
}

void DateBox::setDate(const QDate& value) {
    setDateTime(value.isValid() ? QDateTime(value, m_kind == Kind::DateTime ? time() : QTime(0, 0)) : QDateTime());
}

void DateBox::setTime(const QTime& value) {
    if (!value.isValid()) {
        setDateTime({});
        return;
    }
    const QDate day = m_kind == Kind::Time ? zeroDate() : date().isValid() ? date() : QDate();
    setDateTime(day.isValid() ? QDateTime(day, value) : QDateTime());
}

void DateBox::setDateRange(const QDate& first, const QDate& last) {
    m_first = first;
    m_last = last;
    if (m_calendar) m_calendar->setDateRange(first, last);
}

bool DateBox::typedCharacter(QChar c) const {
    if (c.isDigit()) return true;
    if (m_kind == Kind::Year) return false;
    if (m_kind != Kind::Time && (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'))) return true;
    if (m_kind == Kind::Date) return false;
    return c == QLatin1Char(' ') || c == QLatin1Char(':') || QStringLiteral("AaPpMm").contains(c);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (hasCalendar() &&
        ((event->key() == Qt::Key_Down && (mods & Qt::AltModifier)) || (event->key() == Qt::Key_F4 && mods == Qt::NoModifier))) {
        showCalendar();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && typed.size() == 1 && typed.at(0).isPrint()) {
        // Only what a date is written with is typed; another key is taken and ignored.
        if (typedCharacter(typed.at(0))) {
            // After a click into the box the keyboard was in already, a whole date has nothing to add
            // and a full box would refuse the key without a sign: the first key starts a new date.
            const bool wholeOrFull = text().size() >= maxLength() || read(text(), m_kind).has_value();
            if ((m_fresh || (m_clickedIn && wholeOrFull)) && !hasSelectedText()) selectAll();
            m_fresh = false;
            m_focusClick = false;
            m_clickedIn = false;
            QLineEdit::keyPressEvent(event);
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_fresh = false;
        m_focusClick = false;
        m_clickedIn = false;
        break;
    default: break;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Back from the calendar, the date it put in the box stands as it was picked.
    if (event->reason() == Qt::PopupFocusReason) return;
    m_fresh = true;
    m_focusClick = event->reason() == Qt::MouseFocusReason;
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;
    // A readable date is written in the box's own form; anything else stays as typed, for the
    // action that uses the box to name it.
    if (const std::optional<QDateTime> value = read(text(), m_kind)) {
        const QString shown = QLocale::c().toString(*value, displayFormat());
        if (shown != text()) setText(shown);
    }
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    if (m_focusClick) m_focusClick = false;
    else m_fresh = false;
    m_clickedIn = true;
    QLineEdit::mousePressEvent(event);
}

QCalendarWidget* DateBox::calendarWidget() {
    if (!m_calendar) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setDateRange(m_first, m_last);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::pickInCalendar);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::pickInCalendar);
    }
    return m_calendar;
}

bool DateBox::calendarShown() const { return m_popup && m_popup->isVisible(); }

void DateBox::showCalendar() {
    if (!hasCalendar() || !isEnabled() || isReadOnly()) return;
    QCalendarWidget* calendar = calendarWidget();
    // It opens on the date shown, or on the workstation's day when the box holds none.
    const QDate shown = date();
    const QDate day = shown.isValid() ? shown : platform::environment().now().date();
    calendar->setSelectedDate(day);
    calendar->setCurrentPage(day.year(), day.month());
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        if (at.y() + m_popup->height() > room.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::pickInCalendar(const QDate& day) {
    const QTime at = m_kind == Kind::DateTime && dateTime().isValid() ? time() : QTime(0, 0);
    setDateTime(QDateTime(day, at));
    if (m_popup) m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    m_fresh = true;
}

namespace {

// The box gets the keyboard with its text selected, so that what is typed next replaces it; a box
// on a page of tabs not in front brings its page to the front first.
void backToBox(DateBox* box) {
    for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget()) {
        if (!qobject_cast<QStackedWidget*>(w->parentWidget())) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) tabs->setCurrentWidget(w);
    }
    box->setFocus();
    box->selectAll();
}

}  // namespace

bool DatesAccepted(std::initializer_list<DateBox*> boxes, const QString& title, const QString& purpose) {
    for (DateBox* box : boxes) {
        if (box->holdsAnswer()) continue;
        const DateBox::Kind kind = box->kind();
        const bool year = kind == DateBox::Kind::Year;
        const bool time = kind == DateBox::Kind::Time;
        const QString what = year ? QStringLiteral("year") : time ? QStringLiteral("time") : QStringLiteral("date");
        const QString forWhat = purpose.isEmpty() ? QString() : QLatin1Char(' ') + purpose;
        const QString why = !year && !time && shortYear(box->text()) ? QStringLiteral(": the year takes four digits")
                                                                     : QString();
        QString prompt = box->isEmpty() ? QStringLiteral("A %1 is needed%2.").arg(what, forWhat)
                                        : QStringLiteral("%1 is not a possible %2%3%4.").arg(box->text(), what, forWhat, why);
        if (year)
            prompt += QStringLiteral(" Type a year from %1 to %2.")
                          .arg(box->minimumDate().year())
                          .arg(box->maximumDate().year());
        else if (time)
            prompt += QStringLiteral(" Type a time from 12:00 AM to 11:59 PM.");
        else
            prompt += QStringLiteral(" Type a date from %1 to %2, or pick one in the calendar.")
                          .arg(vb::ShortDate(box->minimumDate()), vb::ShortDate(box->maximumDate()));
        platform::msgBox(prompt, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, title);
        backToBox(box);
        return false;
    }
    return true;
}

bool AfterToday(const QDate& date) { return date.isValid() && date > platform::environment().now().date(); }

bool BirthDateAccepted(DateBox* box, const QString& title) {
    if (!DatesAccepted({box}, title)) return false;
    const QDate born = box->date();
    if (!AfterToday(born)) return true;
    QString prompt = QStringLiteral("%1 is not a possible birth date: it is after today, %2. Type the date the patient "
                                    "was born")
                         .arg(box->text().trimmed(), vb::ShortDate(platform::environment().now().date()));
    prompt += box->emptyAllowed() ? QStringLiteral(", or leave the box empty if it is not known.") : QStringLiteral(".");
    platform::msgBox(prompt, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, title);
    backToBox(box);
    return false;
}

}  // namespace lab
