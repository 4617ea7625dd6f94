#pragma once

#include <QIcon>

namespace ui {

// The program's icon: a golden key, 32 x 32 pixels in 16 colours, and the same key drawn at 16, 48, 64, 128 and 256
// pixels, so that a task bar on a dense screen need not scale the small image up.
QIcon ProgramIcon();

} // namespace ui
