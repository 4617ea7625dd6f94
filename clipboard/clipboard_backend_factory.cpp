#include "clipboard/clipboard_backend_factory.h"

#include "clipboard/qt_clipboard_backend.h"
#include "clipboard/wayland_clipboard_backend.h"
#include "clipboard/x11_clipboard_backend.h"
#include "clipboard/x11_selection_requester.h"

namespace ui {

std::unique_ptr<ClipboardBackend> MakeClipboardBackend() {
    if (WaylandClipboardBackend::Available())
        return std::make_unique<WaylandClipboardBackend>();
    if (xcb_connection_t* x11 = X11SelectionRequester::ApplicationConnection())
        return std::make_unique<X11ClipboardBackend>(x11);
    return std::make_unique<QtClipboardBackend>();
}

} // namespace ui
