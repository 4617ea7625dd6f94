#pragma once

#include "clipboard/clipboard_backend.h"

#include <memory>

namespace ui {

// The backend for the platform the application runs on, decided here and nowhere else. On X11 the X11 selection's. On
// Wayland the Wayland backend: asking through Qt's offer of the clipboard where this build reaches it
// (wayland_qt_offer.h), else through the compositor's data-control where it offers that; otherwise through Qt's own
// read, which is bounded only in the size taken. Offscreen and on any other platform Qt's own, where every text is this
// program's. The choice is logged under the category kestrilo.clipboard, at the info level:
// QT_LOGGING_RULES="kestrilo.clipboard.info=true" shows it.
std::unique_ptr<ClipboardBackend> MakeClipboardBackend();

} // namespace ui
