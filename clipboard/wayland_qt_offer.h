#pragma once

#include <QString>

class QMimeData;

// Qt's own offer of the Wayland clipboard, through which the Wayland backend reads another program's text on any
// compositor. On Weston and mutter only Qt's offer will do: Weston, for one, takes a request only on the offer it made
// last for the holder's text, which is always Qt's, as a data device of this program's own is always given its offer
// before Qt's device; a second connection to the compositor is offered nothing, as it has no window with the keyboard,
// and neither offers data-control.
//
// Qt gives no public access to its offer. Where Qt's private Wayland client headers are installed, the build reaches it
// through them, checked at compile time, for the Qt version it was built with (wayland_qt_offer_private_headers.cpp);
// without them it is out of reach (wayland_qt_offer_unavailable.cpp). clipboard's CMakeLists.txt chooses one.
namespace ui {

// Whether the offer of this Qt can be reached.
bool QtWaylandOfferReachable();

// Asks the offer behind Qt's clipboard data to have its holder send the text in that format into the file; false when
// the data is not that of another program's offer, or the offer cannot be reached.
bool ReceiveThroughQtWaylandOffer(const QMimeData* data, const QString& format, int file);

} // namespace ui
