// Lists the windows shown on the X display given by DISPLAY, in one short exchange with the server, so that a test
// can tell after every step whether a dialog or a menu is open and where the keyboard goes:
//   x11_windows
// prints a line "focus <window-id>" and then, for every mapped top-level window from bottom to top, a line
//   <window-id> <process-id or 0> <type> <override-redirect 0|1> <WIDTHxHEIGHT+X+Y> <name>
// where the type is the end of the window's _NET_WM_WINDOW_TYPE in lower case (normal, dialog, popup_menu,
// tooltip, ...) or "-" when it has none. Exit status 0, or 2 when the display cannot be opened.
#include "x11_display.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using x11::Atom;
using x11::Own;

std::string PropertyText(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const auto reply = Own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::uint32_t PropertyCardinal(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const auto reply = Own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// "_NET_WM_WINDOW_TYPE_POPUP_MENU" becomes "popup_menu".
std::string TypeName(xcb_connection_t* connection, xcb_atom_t type) {
    if (type == XCB_ATOM_NONE)
        return "-";
    const auto reply = Own(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, type), nullptr));
    if (!reply)
        return "-";
    std::string name(xcb_get_atom_name_name(reply.get()),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    const std::string prefix = "_NET_WM_WINDOW_TYPE_";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Names may hold anything; a line break or a tab in one would break the line format.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

struct Pending {
    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_get_property_cookie_t netName;
    xcb_get_property_cookie_t name;
    xcb_get_property_cookie_t type;
    xcb_get_property_cookie_t pid;
};

} // namespace

int main() {
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_connection_t* connection = x11::Connect(root);
    if (!connection)
        return 2;

    const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t windowType = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t netWmPid = Atom(connection, "_NET_WM_PID");

    const auto focus = Own(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!focus || !tree) {
        std::fprintf(stderr, "the display did not answer\n");
        xcb_disconnect(connection);
        return 2;
    }
    std::printf("focus %u\n", focus->focus);

    // Every request goes out before the first reply is read: one round trip for all the windows.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    std::vector<Pending> pending;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        pending.push_back({window, xcb_get_window_attributes(connection, window), xcb_get_geometry(connection, window),
                           xcb_get_property(connection, 0, window, netWmName, utf8, 0, 1024),
                           xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024),
                           xcb_get_property(connection, 0, window, windowType, XCB_ATOM_ATOM, 0, 1),
                           xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1)});
    }
    for (const Pending& p : pending) {
        const auto attributes = Own(xcb_get_window_attributes_reply(connection, p.attributes, nullptr));
        const auto geometry = Own(xcb_get_geometry_reply(connection, p.geometry, nullptr));
        std::string name = PropertyText(connection, p.netName);
        const std::string plainName = PropertyText(connection, p.name);
        const xcb_atom_t type = PropertyCardinal(connection, p.type);
        const std::uint32_t pid = PropertyCardinal(connection, p.pid);
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (name.empty())
            name = plainName;
        std::printf("%u %u %s %d %ux%u+%d+%d %s\n", p.window, pid, TypeName(connection, type).c_str(),
                    attributes->override_redirect ? 1 : 0, geometry->width, geometry->height, geometry->x, geometry->y,
                    OneLine(name).c_str());
    }
    xcb_disconnect(connection);
    return 0;
}
