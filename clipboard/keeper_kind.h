#pragma once

namespace ui {

// Which clipboard a keeper process holds after the program ends: the X11 selection's, or the Wayland compositor's
// through data-control.
enum class KeeperKind { X11, Wayland };

} // namespace ui
