#pragma once

#include "clipboard/clipboard_backend.h"

#include <memory>

namespace ui {

// The backend for the platform the application runs on, chosen once per clipboard. On X11 the X11 selection's. On
// Wayland the Wayland offer's where this build can reach Qt's offer (wayland_qt_offer.h: with Qt 6.4, through the
// layout of its private classes), and otherwise, as with Qt 6.8, Qt's own, which reads without bounds. Offscreen and
// on any other platform Qt's own.
std::unique_ptr<ClipboardBackend> MakeClipboardBackend();

} // namespace ui
