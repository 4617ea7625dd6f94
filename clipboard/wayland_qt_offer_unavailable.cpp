#include "clipboard/wayland_qt_offer.h"

namespace ui {

// Built without Qt's private Wayland client headers (Debian 12 installs none for its Qt 6.4): Qt's offer is out of
// reach, and the Wayland paste reads through the compositor's data-control where it can, or leaves the read to Qt.
bool QtWaylandOfferReachable() {
    return false;
}

bool ReceiveThroughQtWaylandOffer(const QMimeData*, const QString&, int) {
    return false;
}

} // namespace ui
