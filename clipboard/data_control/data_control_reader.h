#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ui::data_control {

// Reading another program's clipboard through data-control, on a connection of this program's own: the compositor
// offers the clipboard there with no window and no keyboard focus to show for it. Only where the compositor offers
// data-control (sway and other wlroots compositors, KWin, Hyprland, niri, Mir; not Weston nor mutter).
class DataControlReader {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Whether the compositor of this session offers data-control, as it answers by the deadline.
    static bool CompositorOffersDataControl(Deadline deadline);

    // The formats the compositor offers the clipboard in now, whoever holds it, this program too; empty when the
    // clipboard holds nothing, nullopt when the compositor offers no data-control or has not answered by the deadline.
    static std::optional<std::vector<std::string>> Formats(Deadline deadline);

    // Asks the holder of the clipboard to send its text in that format into the file, and returns once the
    // compositor has passed that on; false when the compositor offers no data-control, the clipboard holds nothing
    // in that format, or the compositor has not answered by the deadline. The holder's answer is read from the file's
    // other end.
    static bool Receive(const char* format, int file, Deadline deadline);
};

} // namespace ui::data_control
