#pragma once

#include "clipboard/clipboard_backend.h"

#include <memory>

namespace ui {

// The backend for the platform the application runs on, chosen once per clipboard. On X11 the X11 selection's; on
// Wayland the Wayland offer's where this build can reach Qt's offer (with Qt 6.4, through the layout of its private
// classes), and otherwise Qt's own, which reads without bounds (with Qt 6.8, unless built with Qt's private Wayland
// client headers); offscreen and on any other platform Qt's own.
std::unique_ptr<ClipboardBackend> MakeClipboardBackend();

} // namespace ui
