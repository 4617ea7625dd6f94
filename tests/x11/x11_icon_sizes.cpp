// The sizes of a window's icons for the task bar, as its _NET_WM_ICON holds them (each a width, a height and that
// many pixels), smallest first, one line: "16x16 32x32 ...". Nothing where the window has none.
//   x11_icon_sizes <window-id>    exit status 0: read; 2: usage or X error
#include "x11_display.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char* argv[]) {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_connection_t* connection = x11::ConnectForWindow(argc, argv, window);
    if (!connection)
        return 2;
    // The whole property, however large, in one reply.
    const auto reply =
        x11::Own(xcb_get_property_reply(connection,
                                        xcb_get_property(connection, 0, window, x11::Atom(connection, "_NET_WM_ICON"),
                                                         XCB_ATOM_CARDINAL, 0, UINT32_MAX / 4),
                                        nullptr));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        const std::uint64_t count = static_cast<std::uint64_t>(xcb_get_property_value_length(reply.get())) / 4;
        for (std::uint64_t at = 0; at + 2 <= count;) {
            const std::uint64_t width = values[at], height = values[at + 1];
            if (width * height > count - at - 2)
                break; // a cut icon ends the list
            sizes.emplace_back(values[at], values[at + 1]);
            at += 2 + width * height;
        }
    }
    xcb_disconnect(connection);
    if (!reply)
        return 2;
    std::sort(sizes.begin(), sizes.end());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        std::printf("%s%ux%u", i ? " " : "", sizes[i].first, sizes[i].second);
    std::printf("\n");
    return 0;
}
