#pragma once
// What the X11 helpers of the real-window tests share: the display given by DISPLAY with its root window, atoms by
// name, and replies that free themselves.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11 {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// The connection, or null after a message when the display cannot be opened; root is its screen's root window.
inline xcb_connection_t* Connect(xcb_window_t& root) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    root = screens.data->root;
    return connection;
}

// For a helper whose one argument is a window id: that window and the connection, or null after a message (its usage,
// or that the display cannot be opened).
inline xcb_connection_t* ConnectForWindow(int argc, char* argv[], xcb_window_t& window) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <window-id>\n", argv[0]);
        return nullptr;
    }
    window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_window_t root = XCB_WINDOW_NONE;
    return Connect(root);
}

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace x11
