#include "lab/shared/leaverule.h"

#include "lab/shared/formhelpers.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QVariant>
#include <QWindow>

namespace lab {
namespace {

struct LeaveRule {
    std::function<bool()> check;
    QList<QWidget*> exempt;
    LeftBy by = LeftBy::AnyMove;
    // Whether the rule has anything to do before a button acts; when unset, until it has run for
    // what the box holds since the box got the keyboard.
    std::function<bool()> due;
};

const QString kWatchName = QStringLiteral("leaveRule");

// What a control holds, as its user property gives it (a box's text, a list's choice); nothing for
// a control without one.
QVariant valueOf(QWidget* w) {
    const QMetaProperty user = w->metaObject()->userProperty();
    return user.isValid() ? user.read(w) : QVariant();
}

bool userMove(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// A cell of `grid` is being typed in: a control inside the grid has the keyboard.
bool typingIn(const QWidget* grid) {
    QWidget* f = QApplication::focusWidget();
    return grid && f && f != grid && grid->isAncestorOf(f);
}

// The rule of one box, watching the box's keyboard.
class LeaveWatch : public QObject {
public:
    LeaveWatch(QWidget* box, LeaveRule rule) : QObject(box), m_box(box), m_rule(std::move(rule)) {
        setObjectName(kWatchName);
        box->installEventFilter(this);
    }

    QWidget* box() const { return m_box; }
    bool running() const { return m_running; }

    bool exempts(const QWidget* w) const {
        for (const QWidget* e : m_rule.exempt)
            if (e && w && (e == w || e->isAncestorOf(w))) return true;
        return false;
    }

    // Whether the rule has to run before a button acts now.
    bool due() const {
        if (m_rule.due) return m_rule.due();
        const QWidget* at = focusIn();
        return !m_ran || m_ranAt != at || m_ranFor != valueOf(const_cast<QWidget*>(at));
    }

    // Runs the rule before a button acts, the keyboard still in the box. True when it passed; a
    // refusal leaves the keyboard in the box.
    bool runBeforeButton() {
        const bool passed = run();
        if (passed) {
            QWidget* at = focusIn();
            m_ran = true;
            m_ranAt = at;
            m_ranFor = valueOf(at);
        } else {
            keepKeyboard();
        }
        return passed;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            entered(static_cast<QFocusEvent*>(event)->reason());
        else if (event->type() == QEvent::FocusOut)
            left(m_box, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }

    // The keyboard came to the box, or to a control inside it.
    void entered(Qt::FocusReason reason) {
        // Back from a message or another window, the box holds what the rule saw.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) m_ran = false;
    }

    // A control inside the box lost the keyboard. Its own handling of that (a grid's editor keeping
    // what was typed) comes first: the rule runs once the keyboard has arrived where it went. A
    // control hidden (a grid closing its editor) is the box moving the keyboard on, not the user.
    void leavingInside(QWidget* from, Qt::FocusReason reason) {
        if (!from->isVisible()) return;
        m_inside = from;
        m_insideReason = reason;
    }
    void arrivedFrom(QWidget* from) {
        if (!m_inside || m_inside != from) return;
        m_inside = nullptr;
        left(from, m_insideReason);
    }

private:
    // The keyboard left `from`, the box or a control inside it.
    void left(QWidget* from, Qt::FocusReason reason) {
        if (m_running) return;
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
        if (m_rule.by == LeftBy::UserMove && !userMove(reason)) return;
        QWidget* to = QApplication::focusWidget();
        if (to && (to == m_box || m_box->isAncestorOf(to))) return;  // moving inside the box
        if (exempts(to) || !m_box->isEnabled() || !m_box->window()->isVisible()) return;
        // Run before the button that now gets the keyboard, and the box left as it was then.
        if (m_ran && m_ranAt == from && m_ranFor == valueOf(from)) return;
        if (!run()) keepKeyboard();
    }

    // The control of the box that has the keyboard (a box may hold an editor), else the box.
    QWidget* focusIn() const {
        QWidget* f = QApplication::focusWidget();
        return f && (f == m_box || m_box->isAncestorOf(f)) ? f : m_box.data();
    }

    bool run() {
        if (!m_rule.check) return true;
        QPointer<LeaveWatch> alive(this);
        bool passed = false;
        m_running = true;
        // Errors are shown where the rule ran; the end of a session stops it here, as a refusal.
        platform::runInSession([&] { passed = m_rule.check(); });
        if (alive) m_running = false;
        return alive && passed;
    }

    void keepKeyboard() {
        if (!m_box || !m_box->isEnabled() || !m_box->isVisible()) return;
        // Where the box's window has its keyboard, also while a message has it: a rule may have put
        // it somewhere inside the box (a grid's quantity box) meanwhile.
        QWidget* f = m_box->window()->focusWidget();
        if (f != m_box && !m_box->isAncestorOf(f)) m_box->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> m_box;
    LeaveRule m_rule;
    bool m_running = false;
    bool m_ran = false;  // passed before a button, for m_ranFor in m_ranAt
    QPointer<QWidget> m_ranAt;
    QVariant m_ranFor;
    QPointer<QWidget> m_inside;  // the control inside the box that is losing the keyboard
    Qt::FocusReason m_insideReason = Qt::OtherFocusReason;
};

// The nearest leave rule of the control with the keyboard: its own, or that of a box it is in.
LeaveWatch* watchOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* watch = dynamic_cast<LeaveWatch*>(w->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly)))
            return watch;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The leave rule of the box that `watch`'s box stands in (a grid's, for its quantity box), or null.
LeaveWatch* outerOf(const LeaveWatch* watch) {
    QWidget* box = watch->box();
    return box && !box->isWindow() ? watchOf(box->parentWidget()) : nullptr;
}

// The leave rules of the boxes that `w` is inside of, innermost first, but the rule of `w` itself
// (whose own keyboard its rule watches). A box with a rule may stand in another with its own: the
// keyboard leaving the inner box for a control outside both leaves both.
QList<QPointer<LeaveWatch>> watchesAround(QWidget* w) {
    QList<QPointer<LeaveWatch>> watches;
    for (LeaveWatch* watch = w ? watchOf(w) : nullptr; watch; watch = outerOf(watch))
        if (watch->box() != w) watches << watch;
    return watches;
}

enum class Before { Nothing, Passed, Refused };

// Runs the rule of the box with the keyboard before `button` acts, when it is due, and then those of
// the boxes it stands in that the button is outside of; the first that refuses stops the button.
Before leaveBefore(QAbstractButton* button) {
    QWidget* f = QApplication::focusWidget();
    if (!f || f == button || f->window() != button->window()) return Before::Nothing;
    QList<QPointer<LeaveWatch>> chain;
    for (LeaveWatch* watch = watchOf(f); watch; watch = outerOf(watch)) {
        // A rule showing its message meanwhile: the press is none of the rules' business.
        if (watch->running()) return Before::Nothing;
        // Pressing a button inside a box leaves neither it nor the boxes it stands in.
        if (watch->box() == button || watch->box()->isAncestorOf(button)) break;
        chain << watch;
    }
    Before before = Before::Nothing;
    for (const QPointer<LeaveWatch>& watch : chain) {
        if (!watch || watch->exempts(button) || !watch->due()) continue;
        if (!watch->runBeforeButton()) return Before::Refused;
        before = Before::Passed;
    }
    return before;
}

// The top-level widget of a window of the window system.
QWidget* widgetOf(const QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// Sees each press of a button before the button, or the keyboard's move to it, acts.
class PressPath : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Shortcut:
            return accessKey(receiver, static_cast<QShortcutEvent*>(event));
        case QEvent::MouseButtonPress:
            return press(receiver, static_cast<QMouseEvent*>(event));
        case QEvent::KeyPress:
            return enter(receiver, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // The keyboard of a control inside a box with a rule is the box's.
            auto* w = qobject_cast<QWidget*>(receiver);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            for (const QPointer<LeaveWatch>& watch : watchesAround(w)) {
                if (event->type() == QEvent::FocusIn) watch->entered(reason);
                else watch->leavingInside(w, reason);
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    // The button's access key: it clicks the button and leaves the keyboard where it is. A key that
    // more than one button answers only moves the keyboard, which leaves the box as any move does.
    // The click comes at once, within the key, as a click of the mouse does: Qt's own would come a
    // moment later from a timer, after a key or click the user gave next (Esc asking whether to
    // leave unsaved, then the save running under its question). What the button does besides is
    // kept: a check box or option button takes the keyboard and ticks.
    static bool accessKey(QObject* receiver, QShortcutEvent* event) {
        auto* button = qobject_cast<QAbstractButton*>(receiver);
        if (!button || event->isAmbiguous() || event->key() != button->shortcut()) return false;
        const QPointer<QAbstractButton> alive(button);
        if (leaveBefore(button) == Before::Refused) return true;
        // The rule's message may have closed the window, or the rule turned the button off.
        if (!alive || !alive->isEnabled() || !alive->isVisible()) return true;
        if (alive->isCheckable() && (alive->focusPolicy() & Qt::ClickFocus)) alive->setFocus();
        alive->click();
        return true;
    }

    // A click on a button, seen at its window before the keyboard moves to the button: the rule runs
    // first, and the click is then made whole here, since a message of the rule took the press's
    // release (the button would wait, pressed, for a release that never comes).
    static bool press(QObject* receiver, QMouseEvent* event) {
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window || event->button() != Qt::LeftButton) return false;
        if (QApplication::activePopupWidget() || QWidget::mouseGrabber()) return false;
        QWidget* top = widgetOf(window);
        if (!top) return false;
        QAbstractButton* found = nullptr;
        for (QWidget* w = top->childAt(event->position().toPoint()); w && w != top && !found; w = w->parentWidget())
            found = qobject_cast<QAbstractButton*>(w);
        if (!found || !found->isEnabled()) return false;
        QPointer<QAbstractButton> button(found);
        const Before before = leaveBefore(found);
        if (before == Before::Nothing) return false;
        if (before == Before::Passed && button && button->isEnabled() && button->isVisible()) {
            if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
            if (button) button->click();
        }
        return true;
    }

    // Enter in a dialog presses its default button, as QDialog does, with the keyboard left in the box.
    static bool enter(QObject* receiver, QKeyEvent* event) {
        auto* dialog = qobject_cast<QDialog*>(receiver);
        if (!dialog || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)) return false;
        const bool plain = !event->modifiers() ||
                           ((event->modifiers() & Qt::KeypadModifier) && event->key() == Qt::Key_Enter);
        if (!plain) return false;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isDefault() || !button->isVisible()) continue;
            return button->isEnabled() && leaveBefore(button) == Before::Refused;
        }
        return false;
    }
};

}  // namespace

void WatchButtonPresses() {
    static QPointer<PressPath> path;
    if (path || !qApp) return;
    path = new PressPath(qApp);
    qApp->installEventFilter(path);
    // The keyboard has arrived where it went once every control concerned has heard of its move.
    // The rule of a box runs before that of the box it stands in; one that kept the keyboard in its
    // box leaves the outer box unleft.
    QObject::connect(qApp, &QApplication::focusChanged, path, [](QWidget* old, QWidget*) {
        for (const QPointer<LeaveWatch>& watch : watchesAround(old))
            if (watch) watch->arrivedFrom(old);
    });
}

namespace {

void watch(QWidget* box, LeaveRule rule) {
    if (!box) return;
    WatchButtonPresses();
    new LeaveWatch(box, std::move(rule));
}

}  // namespace

void OnLeave(QWidget* box, std::function<bool()> check, QList<QWidget*> exempt, LeftBy by) {
    watch(box, {std::move(check), std::move(exempt), by, {}});
}

bool RunLeaveRule(QWidget* box) {
    LeaveWatch* watch = box ? watchOf(box) : nullptr;
    if (watch && watch->box() != box) watch = nullptr;  // the rule of a box around it
    return !watch || watch->running() || watch->runBeforeButton();
}

void KeepTypedCell(QWidget* grid) {
    // The grid keeps a cell's text as the keyboard leaves the cell's editor for the grid.
    if (typingIn(grid)) grid->setFocus(Qt::OtherFocusReason);
}

void KeepTypedCells(QWidget* grid) {
    if (!grid) return;
    const auto keep = [grid] {
        KeepTypedCell(grid);
        return true;
    };
    watch(grid, {keep, {}, LeftBy::AnyMove, [grid] { return typingIn(grid); }});
}

}  // namespace lab
