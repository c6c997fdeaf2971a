// Keys as the keyboard gives them to a shown window: through the window system, so that shortcuts
// and mnemonics (Alt+letter) are matched first and the rest reaches the control with the keyboard,
// as for a user. A letter typed without Ctrl carries its text, Alt or not, as the X server sends it.
#pragma once

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <iterator>
#include <optional>
#include <utility>

#include <xcb/xcb.h>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

// The window system's close request for a window (X's WM_DELETE_WINDOW, the close box), as Qt's
// platform plugins hand it on; Qt exports it for its platform plugins, without a public header.
// The same for the keyboard going to a window (X's FocusIn).
class QWindowSystemInterface {
public:
    struct DefaultDelivery;
    struct SynchronousDelivery;
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
    template <typename Delivery>
    static void handleWindowActivated(QWindow* window, Qt::FocusReason reason);
};

namespace support {

namespace detail {
// The modifiers go down one by one, the key goes down and up, and the modifiers come up again, all
// to `handle` as the window system gives them.
inline void keyTo(QWindow* handle, int key, Qt::KeyboardModifiers mods) {
    const std::pair<Qt::KeyboardModifier, int> order[] = {
        {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}, {Qt::ShiftModifier, Qt::Key_Shift}};
    Qt::KeyboardModifiers held;
    for (const auto& [mod, code] : order)
        if (mods & mod) qt_handleKeyEvent(handle, QEvent::KeyPress, code, held |= mod, QString(), false, 1);
    QString text;
    // As X11 gives them: a letter with Alt still carries the letter; with Ctrl, no printable text.
    const bool plain = !(mods & Qt::ControlModifier);
    if (plain && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = mods & Qt::ShiftModifier ? QString(QChar(key)) : QString(QChar(key)).toLower();
    else if (plain && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        text = QString(QChar(key));
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, mods, text, false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, mods, text, false, 1);
    for (auto it = std::rbegin(order); it != std::rend(order); ++it)
        if (mods & it->first) qt_handleKeyEvent(handle, QEvent::KeyRelease, it->second, held &= ~it->first, QString(), false, 1);
}

// A button that a key pressed shows its press and clicks a moment after it, from a timer of its own
// (QAbstractButton::animateClick, as Qt's own message box answers a letter): the click is awaited.
// The program's own buttons click at once on their access keys. A button merely drawn down (a file
// dialog's view buttons) is no click to come.
inline void awaitButtonsPressedByKeys(QWidget* top) {
    const QPointer<QWidget> alive(top);
    const auto coming = [&] {
        if (!alive) return false;
        for (QAbstractButton* b : alive->findChildren<QAbstractButton*>()) {
            if (!b->isDown()) continue;
            for (const QAbstractEventDispatcher::TimerInfo& timer : QAbstractEventDispatcher::instance()->registeredTimers(b))
                if (timer.interval == 100) return true;
        }
        return false;
    };
    while (coming()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
}  // namespace detail

// The key pressed at `window`, which first takes the keyboard (no window manager activates it here).
inline void pressKey(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    // The keys go to the window the user looks at (no window manager activates it here).
    if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
    detail::keyTo(handle, key, mods);
    detail::awaitButtonsPressedByKeys(top);
}

// The key pressed at `window` without waiting for what it sets off a moment later (a button that
// clicks a moment after the key): the user's next key or click comes right after it.
inline void pressKeyAtOnce(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* top = window->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
    detail::keyTo(handle, key, mods);
}

// Waits until no button of `top` has a click still to come (one that a key set off to come a moment
// after it): whatever such a click does has been done, shown or not.
inline void awaitDelayedClicks(QWidget* top) { detail::awaitButtonsPressedByKeys(top); }

// The key pressed wherever the keyboard is: to the window that has it, whichever the user looks at.
// With no window of the program having the keyboard, the program gets no key.
inline void pressKeyAtKeyboard(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* handle = QGuiApplication::focusWindow();
    if (!handle) return;
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle) top = w;
    detail::keyTo(handle, key, mods);
    detail::awaitButtonsPressedByKeys(top);
}

// Each character of `text` typed where the keyboard is (pressKeyAtKeyboard), one every `pace`: a
// user typing at his own speed, whose keys go, as X gives them, to the window that holds the
// keyboard when each is typed, a list that pops up over the box being typed in among them. The
// program runs its events between the keys.
inline void typeAtKeyboard(const QString& text, std::chrono::milliseconds pace) {
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        pressKeyAtKeyboard(upper.unicode(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        QEventLoop typing;
        QTimer::singleShot(pace, &typing, &QEventLoop::quit);
        typing.exec();
    }
}

// Each character of `text` typed as its key (letters, digits, the slash and the like).
inline void typeKeys(QWidget* window, const QString& text) {
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        pressKey(window, upper.unicode(), mods);
    }
}

namespace detail {
// The mouse button going down or up at `point` of `w` (its middle when none is given), as the window
// system gives it to its window.
inline void mouseOnScreen(QWidget* w, bool down, std::optional<QPointF> point = std::nullopt) {
    static int time = 1000;
    QWindow* window = w->window()->windowHandle();
    const QPointF at = w->mapTo(w->window(), point.value_or(QPointF(w->width() / 2.0, w->height() / 2.0)));
    const QPointF global = window->mapToGlobal(at);
    qt_handleMouseEvent(window, at, global, down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                        down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier, time += 1000);
}
}  // namespace detail

// A click in the middle of `w` as the window system gives it to its window: through the
// application's modality, to the widget under the mouse and on to its parents.
inline void clickOnScreen(QWidget* w) {
    detail::mouseOnScreen(w, true);
    detail::mouseOnScreen(w, false);
}
// The same at `point` of `w` (a cell of a grid's viewport).
inline void clickOnScreen(QWidget* w, const QPointF& point) {
    detail::mouseOnScreen(w, true, point);
    detail::mouseOnScreen(w, false, point);
}
// The two halves of that click, for what happens while the button is held down: the release of a
// click during which a message came up reaches the window while the message is still up.
inline void pressOnScreen(QWidget* w) { detail::mouseOnScreen(w, true); }
inline void releaseOnScreen(QWidget* w) { detail::mouseOnScreen(w, false); }

// A click on the close box of `w`'s window as the window system gives it: through the
// application's modality (a window that a modal one blocks is not closed, and nothing of the program
// hears of it), then as a close event to the window.
inline void closeOnScreen(QWidget* w) {
    if (QWindow* window = w->window()->windowHandle())
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
}

// The close box of `w`'s window as X sends it: a WM_PROTOCOLS client message (atom `protocols`)
// naming WM_DELETE_WINDOW (`deleteWindow`), which the program's native event filters see first;
// one they leave goes on to Qt's own close request (closeOnScreen).
inline void closeOnX(QWidget* w, quint32 protocols, quint32 deleteWindow) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = quint32(w->window()->winId());
    request.type = protocols;
    request.data.data32[0] = deleteWindow;
    qintptr result = 0;
    if (!QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &request, &result))
        closeOnScreen(w);
}

}  // namespace support
