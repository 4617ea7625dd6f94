#pragma once

class QApplication;

namespace ui {

// The look every window of the program shares: the Fusion style and Tahoma at 8 point (11 pixels), loaded from
// Wine's Tahoma-metric font where it is installed, else the system's sans font at the same size.
void ApplyApplicationLook(QApplication& application);

} // namespace ui
