// A window of the menus as the program shows it: application-modal while it is up, so that the
// window system gives no input to the windows beneath it, nor to a window it opens that does not
// stand over it. A test that shows such a window modeless would pass what the user cannot do.
#pragma once

#include <QWidget>

namespace support {

// Shows `window` as the menus do, without the loop the program waits in (the test acts instead).
inline void showAsMenuWindow(QWidget& window) {
    if (!window.isVisible() && window.isWindow()) window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

}  // namespace support
