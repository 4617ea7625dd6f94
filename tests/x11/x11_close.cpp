// Asks a window to close the way a window manager's close button does: sends it WM_DELETE_WINDOW.
//   x11_close <window-id>    exit status 0: sent; 2: usage or X error
#include "x11_display.h"

int main(int argc, char* argv[]) {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_connection_t* connection = x11::ConnectForWindow(argc, argv, window);
    if (!connection)
        return 2;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11::Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = x11::Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    const auto sent =
        x11::Own(xcb_request_check(connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                                      reinterpret_cast<const char*>(&message))));
    xcb_disconnect(connection);
    return sent ? 2 : 0;
}
