// Holds the X clipboard on the display given by DISPLAY and serves it the way the real-window tests need, slow,
// endless or with unusual targets:
//   x11_clipboard_holder <targets> <text> <repeats> <pause-ms> <parts>
// offers the clipboard as the comma-separated <targets> alone (besides TARGETS): STRING with the text in Latin-1, "?"
// for each character Latin-1 lacks, as Qt and GTK programs give it; any other with the text as given. Each part is
// the text repeated <repeats> times. A single part up to 64 KiB is given at once; otherwise the parts come one by one
// (INCR), each <pause-ms> after the reader took the one before, and <parts> 0 never ends. Prints "ready" once it
// holds the clipboard, "sending" when it starts to send parts and "taken" each time the reader takes one, and ends
// when another program takes it. Exit status 0, or 2 on a usage or display error.
#include "x11_display.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A target the clipboard is offered as, with its part.
struct Offer {
    xcb_atom_t target;
    std::string part;
};

// One reader's transfer in parts.
struct Transfer {
    xcb_window_t requestor = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    const Offer* offer = nullptr;
    long sent = 0;
    bool taken = false; // the reader has deleted the property: the next part may follow after the pause
    Clock::time_point due;
};

// UTF-8 text in Latin-1: only U+0080 to U+00FF have a lead byte of C2 or C3; any other non-ASCII character is "?".
std::string Latin1(const std::string& utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
            continue;
        }
        const auto next = i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0;
        latin1 += (lead == 0xC2 || lead == 0xC3) ? static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F)) : '?';
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            ++i;
    }
    return latin1;
}

std::string Repeated(const std::string& text, long repeats) {
    std::string part;
    for (; repeats > 0; --repeats)
        part += text;
    return part;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <targets> <text> <repeats> <pause-ms> <parts>\n", argv[0]);
        return 2;
    }
    const std::string targetNames = argv[1];
    const std::string text = argv[2];
    const long repeats = std::atol(argv[3]);
    const auto pause = std::chrono::milliseconds(std::atol(argv[4]));
    const long parts = std::atol(argv[5]);

    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_connection_t* connection = x11::Connect(root);
    if (!connection)
        return 2;
    const xcb_atom_t clipboard = x11::Atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = x11::Atom(connection, "TARGETS");
    const xcb_atom_t incr = x11::Atom(connection, "INCR");
    std::vector<Offer> offers;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = targetNames.find(',', start);
        const std::string name = targetNames.substr(start, end - start);
        offers.push_back(
            {x11::Atom(connection, name.c_str()), Repeated(name == "STRING" ? Latin1(text) : text, repeats)});
    }
    std::vector<xcb_atom_t> offered = {targets};
    for (const Offer& offer : offers)
        offered.push_back(offer.target);

    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // A timestamp for the ownership: a property change on our own window gives one.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(connection);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const auto owned = x11::Own(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            now = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            break;
        }
    }
    xcb_set_selection_owner(connection, window, clipboard, now);
    const auto owner =
        x11::Own(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr));
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "cannot take the clipboard\n");
        xcb_disconnect(connection);
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    Transfer transfer;
    bool transferring = false;
    const auto sendPart = [&] {
        const bool last = parts > 0 && transfer.sent == parts;
        const std::string& data = last ? std::string() : transfer.offer->part;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                            transfer.offer->target, 8, static_cast<std::uint32_t>(data.size()), data.data());
        xcb_flush(connection);
        if (last) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection, transfer.requestor, XCB_CW_EVENT_MASK, &none);
            transferring = false;
            return;
        }
        ++transfer.sent;
        transfer.taken = false;
    };

    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto owned = x11::Own(event);
            switch (event->response_type & 0x7f) {
            case XCB_SELECTION_CLEAR:
                xcb_disconnect(connection);
                return 0;
            case XCB_SELECTION_REQUEST: {
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.time = request->time;
                notify.requestor = request->requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = request->property == XCB_ATOM_NONE ? request->target : request->property;
                const auto found = std::find_if(offers.begin(), offers.end(),
                                                [&](const Offer& offer) { return offer.target == request->target; });
                const Offer* offer = found == offers.end() ? nullptr : &*found;
                if (request->target == targets) {
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(offered.size()), offered.data());
                } else if (offer && parts == 1 && offer->part.size() <= 65536) {
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                                        offer->target, 8, static_cast<std::uint32_t>(offer->part.size()),
                                        offer->part.data());
                } else if (offer) {
                    // A reader that gave up never takes its part: a new request starts over.
                    transfer = Transfer{request->requestor, notify.property, offer, 0, false, Clock::now()};
                    transferring = true;
                    std::printf("sending\n");
                    std::fflush(stdout);
                    const std::uint32_t change = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &change);
                    const auto size = static_cast<std::uint32_t>(offer->part.size() * (parts > 0 ? parts : 1));
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, incr,
                                        32, 1, &size);
                } else {
                    notify.property = XCB_ATOM_NONE;
                }
                xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&notify));
                xcb_flush(connection);
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (transferring && change->window == transfer.requestor && change->atom == transfer.property &&
                    change->state == XCB_PROPERTY_DELETE && !transfer.taken) {
                    transfer.taken = true;
                    if (transfer.sent > 0) {
                        std::printf("taken\n");
                        std::fflush(stdout);
                    }
                    transfer.due = Clock::now() + (transfer.sent == 0 ? std::chrono::milliseconds(0) : pause);
                }
                break;
            }
            default:
                break;
            }
        }
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection); // the display has gone: the connection's memory goes back all the same
            return 0;
        }
        int wait = -1;
        if (transferring && transfer.taken) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer.due - Clock::now()).count();
            if (left <= 0) {
                sendPart();
                continue;
            }
            wait = static_cast<int>(left);
        }
        poll(&socket, 1, wait);
    }
}
