// The window system's close requests of windows that a modal window blocks, for platform's
// watchCloseRequests: on X (with a window manager or, as a kiosk runs, without one) a close box is a
// WM_PROTOCOLS client message whose first value is WM_DELETE_WINDOW, addressed to the window's own X
// window; a native event filter sees it before Qt drops it. Elsewhere (offscreen, Wayland) the watch
// is empty.
#pragma once

#include "platform/dialogs.h"

#include <QtGlobal>

namespace qtui {

platform::CloseRequestWatcher xcbCloseRequestWatcher();

// The X server's atoms WM_PROTOCOLS and WM_DELETE_WINDOW. Asked of the X server the first time a
// watch needs them, when the program runs on X; tests, which have no X server, give their own (0, 0:
// ask again).
void setCloseRequestAtoms(quint32 protocols, quint32 deleteWindow);

}  // namespace qtui
