// The keyboard as X gives it with no window manager, over the tests' offscreen platform, for as
// long as one of these lives:
// - a window that shows gets no keyboard by itself: the keyboard stays where it was until the
//   program asks for it (the offscreen platform hands every window it shows the keyboard; that is
//   taken back before anything of the program hears of it). A modal window is the exception: Qt asks
//   for the keyboard for it as it shows it;
// - a click on a window gives it the keyboard, as Qt asks for it when the button goes down there;
//   or, when a modal window blocks the window clicked, to that modal window. The keyboard arrives
//   after the click, as X's FocusIn does;
// - a key goes to the window that has the keyboard (pressAtKeyboard), whatever window the test
//   expects to be in front; the window system has handed on, by then, what the program asked of it
//   before (a window shown, the keyboard given), as it has by the time a user types.
#pragma once

#include "tests/support/keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>
#include <QWindow>

namespace support {

class NoWindowManager : public QObject {
public:
    NoWindowManager() {
        QCoreApplication::instance()->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { takeBack(now); });
    }
    ~NoWindowManager() override { QCoreApplication::instance()->removeEventFilter(this); }
    NoWindowManager(const NoWindowManager&) = delete;
    NoWindowManager& operator=(const NoWindowManager&) = delete;

    // A click in the middle of `w` through the window system, and the keyboard following it.
    static void click(QWidget* w) {
        clickOnScreen(w);
        QWindow* to = w->window()->windowHandle();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && blockedBy(w->window(), modal))
            to = modal->windowHandle();
        if (to) QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::DefaultDelivery>(to, Qt::ActiveWindowFocusReason);
    }

    // A key typed by the user: to the window that has the keyboard, once the window system has
    // handed on what it was asked before.
    static void pressAtKeyboard(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QCoreApplication::processEvents();
        pressKeyAtKeyboard(key, mods);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || widget->isModal() || !widget->windowHandle()) return false;
        if (widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip) return false;
        QWindow* shown = widget->windowHandle();
        if (QGuiApplication::focusWindow() != shown) m_shownHadKeyboard.insert(shown, QGuiApplication::focusWindow());
        return false;
    }

private:
    // A window modal blocks `window` unless it is that window or one of its transient windows.
    static bool blockedBy(const QWidget* window, const QWidget* modal) {
        for (const QWindow* w = window->windowHandle(); w; w = w->transientParent())
            if (w == modal->windowHandle()) return false;
        return window != modal;
    }

    // The keyboard the offscreen platform gave a window as it showed it goes back where it was,
    // unheard of: no window manager gives the keyboard to a window that shows.
    void takeBack(QWindow* now) {
        const auto shown = m_shownHadKeyboard.find(now);
        if (shown == m_shownHadKeyboard.end()) return;
        const QPointer<QWindow> had = shown.value();
        m_shownHadKeyboard.erase(shown);
        const QSignalBlocker unheard(qGuiApp);
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(had, Qt::ActiveWindowFocusReason);
    }

    QHash<QWindow*, QPointer<QWindow>> m_shownHadKeyboard;
};

}  // namespace support
