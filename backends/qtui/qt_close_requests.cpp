/*
 * Passes X close-box requests on windows to a caller's callback, as a native event filter that
 * sees them before Qt does. The two atoms are asked of the X server once and kept in a
 * function-local static; setCloseRequestAtoms can set them in advance. xcbCloseRequestWatcher
 * returns a factory that builds one filter per callback while both atoms are known, and nothing
 * otherwise. The filter finds the Qt window whose native id the message names, and the callback's
 * answer decides whether Qt still sees the message.
 */
#include "backends/qtui/qt_close_requests.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace qtui {

namespace {

struct CloseRequestAtoms {
    quint32 protocols = 0;
    quint32 deleteWindow = 0;
    bool known = false;
};

CloseRequestAtoms& closeRequestAtoms() {
    static CloseRequestAtoms atoms;
    return atoms;
}

// WM_PROTOCOLS and WM_DELETE_WINDOW of the X server the program shows its windows on, asked once
// (Qt's X plugin has named them on it already); none when the program is not on X.
const CloseRequestAtoms& knownCloseRequestAtoms() {
    CloseRequestAtoms& atoms = closeRequestAtoms();
    // The mark is set even when there is no X connection, so a program not on X never asks again.
    if (atoms.known) return atoms;
    atoms.known = true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (!connection) return atoms;
    const auto atom = [connection](const char* name) {
        // With only_if_exists set to 1 the server makes no new atom, and an unknown name gives 0.
        // The reply is malloc'd, so free() releases it, and a null reply also gives 0.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, quint16(std::strlen(name)), name), nullptr);
        const quint32 found = reply ? reply->atom : 0;
        std::free(reply);
        return found;
    };
    atoms.protocols = atom("WM_PROTOCOLS");
    atoms.deleteWindow = atom("WM_DELETE_WINDOW");
    return atoms;
}

class XcbCloseRequests : public platform::CloseRequestWatch, public QAbstractNativeEventFilter {
public:
    XcbCloseRequests(std::function<bool(QWindow*)> offered, quint32 protocols, quint32 deleteWindow)
        : m_offered(std::move(offered)), m_protocols(protocols), m_deleteWindow(deleteWindow) {
        // The filter lasts exactly as long as this object. A QCoreApplication must exist both when
        // it is built and when it is destroyed.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XcbCloseRequests() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    XcbCloseRequests(const XcbCloseRequests&) = delete;
    XcbCloseRequests& operator=(const XcbCloseRequests&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // X sets the high bit on events that another client sent with SendEvent, as a window
        // manager does with a close request.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->format != 32 || request->type != m_protocols || request->data.data32[0] != m_deleteWindow)
            return false;
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->handle() && window->winId() == request->window) return m_offered(window);
        return false;
    }

private:
    std::function<bool(QWindow*)> m_offered;
    const quint32 m_protocols;
    const quint32 m_deleteWindow;
};

}  // namespace

platform::CloseRequestWatcher xcbCloseRequestWatcher() {
    return [](std::function<bool(QWindow*)> offered) -> std::unique_ptr<platform::CloseRequestWatch> {
        const CloseRequestAtoms& atoms = knownCloseRequestAtoms();
        // An empty watch: there is no X, or the server knows neither name.
        if (!atoms.protocols || !atoms.deleteWindow) return nullptr;
        return std::make_unique<XcbCloseRequests>(std::move(offered), atoms.protocols, atoms.deleteWindow);
    };
}

void setCloseRequestAtoms(quint32 protocols, quint32 deleteWindow) {
    // A nonzero pair is used as it is, and the server is never asked.
    closeRequestAtoms() = {protocols, deleteWindow, protocols != 0 && deleteWindow != 0};
}

}  // namespace qtui
