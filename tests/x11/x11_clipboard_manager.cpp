// A clipboard manager on the display given by DISPLAY, for the real-window tests of the hand-over at a program's end:
//   x11_clipboard_manager saves     answers a request to save the clipboard (SAVE_TARGETS) once it has its text, and
//                                   takes the clipboard over, with that text, when its holder goes away
//   x11_clipboard_manager silent    owns CLIPBOARD_MANAGER but never answers, as some managers do
//   x11_clipboard_manager owned     exits with 0 when a clipboard manager runs, 1 when none does
// Prints "ready" once it owns CLIPBOARD_MANAGER, "asked to save" for each request, "saved <bytes>" once it answered
// one and "holds it" once it has taken the clipboard over. Runs until killed. Exit status 2 on a usage or display
// error.
#include "x11_display.h"

#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    const auto reply =
        x11::Own(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

void Notify(xcb_connection_t* connection, const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "saves" && mode != "silent" && mode != "owned") {
        std::fprintf(stderr, "usage: %s saves|silent|owned\n", argv[0]);
        return 2;
    }
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_connection_t* connection = x11::Connect(root);
    if (!connection)
        return 2;
    const xcb_atom_t manager = x11::Atom(connection, "CLIPBOARD_MANAGER");
    if (mode == "owned") {
        const bool owned = SelectionOwner(connection, manager) != XCB_WINDOW_NONE;
        xcb_disconnect(connection);
        return owned ? 0 : 1;
    }
    const xcb_atom_t clipboard = x11::Atom(connection, "CLIPBOARD");
    const xcb_atom_t saveTargets = x11::Atom(connection, "SAVE_TARGETS");
    const xcb_atom_t targets = x11::Atom(connection, "TARGETS");
    const xcb_atom_t utf8 = x11::Atom(connection, "UTF8_STRING");
    const xcb_atom_t saved = x11::Atom(connection, "SAVED_TEXT");

    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, window, manager, XCB_CURRENT_TIME);
    if (SelectionOwner(connection, manager) != window) {
        std::fprintf(stderr, "cannot own CLIPBOARD_MANAGER\n");
        return 2;
    }
    Say("ready");

    std::string text;
    bool hasText = false;
    xcb_selection_request_event_t pending{}; // the save request waiting for the text
    bool saving = false;
    bool holding = false;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto owned = x11::Own(event);
            switch (event->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST: {
                const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
                if (request.selection == manager && request.target == saveTargets) {
                    Say("asked to save");
                    if (mode == "silent")
                        break;
                    pending = request;
                    saving = true;
                    xcb_convert_selection(connection, window, clipboard, utf8, saved, XCB_CURRENT_TIME);
                    xcb_flush(connection);
                } else if (request.selection == clipboard && holding && request.target == targets) {
                    const xcb_atom_t offered[] = {targets, utf8};
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                        XCB_ATOM_ATOM, 32, 2, offered);
                    Notify(connection, request, request.property);
                } else if (request.selection == clipboard && holding && request.target == utf8) {
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, utf8, 8,
                                        static_cast<std::uint32_t>(text.size()), text.data());
                    Notify(connection, request, request.property);
                } else {
                    Notify(connection, request, XCB_ATOM_NONE);
                }
                break;
            }
            case XCB_SELECTION_NOTIFY: {
                const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
                if (!saving || notify.selection != clipboard)
                    break;
                saving = false;
                if (notify.property == XCB_ATOM_NONE) {
                    Notify(connection, pending, XCB_ATOM_NONE);
                    break;
                }
                const auto value = x11::Own(xcb_get_property_reply(
                    connection, xcb_get_property(connection, 1, window, saved, XCB_ATOM_ANY, 0, 1 << 20), nullptr));
                if (!value) {
                    Notify(connection, pending, XCB_ATOM_NONE);
                    break;
                }
                text.assign(static_cast<const char*>(xcb_get_property_value(value.get())),
                            static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
                hasText = true;
                Notify(connection, pending, pending.property);
                Say("saved " + std::to_string(text.size()));
                break;
            }
            case XCB_SELECTION_CLEAR:
                holding = false;
                break;
            default:
                break;
            }
        }
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection); // the display has gone: the connection's memory goes back all the same
            return 0;
        }
        // Once the program whose text it saved has left the clipboard empty, the manager serves that text.
        if (hasText && !holding && SelectionOwner(connection, clipboard) == XCB_WINDOW_NONE) {
            xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
            holding = SelectionOwner(connection, clipboard) == window;
            if (holding)
                Say("holds it");
        }
        poll(&socket, 1, 50);
    }
}
