// Asks a window whether its program still answers: sends it the window manager's ping and waits for the reply,
// which only comes once the program's event loop has handled the ping.
//   x11_ping <window-id> [timeout-ms]    exit status 0: answered; 1: no answer in time; 2: usage or X error
#include "x11_display.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <window-id> [timeout-ms]\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int timeoutMs = argc > 2 ? std::atoi(argv[2]) : 1000;

    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_connection_t* connection = x11::Connect(root);
    if (!connection)
        return 2;

    // The reply is sent to the root window, to whoever listens for its own or its children's changes (which of the
    // two depends on Qt's version).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);

    const xcb_atom_t protocols = x11::Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = x11::Atom(connection, "_NET_WM_PING");
    const auto stamp = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto owned = x11::Own(event);
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (reply->type == protocols && reply->data.data32[0] == ping && reply->data.data32[1] == stamp &&
                reply->data.data32[2] == window) {
                xcb_disconnect(connection);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection))
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        poll(&socket, 1, static_cast<int>(left));
    }
    xcb_disconnect(connection);
    return 1;
}
