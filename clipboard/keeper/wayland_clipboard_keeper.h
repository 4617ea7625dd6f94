#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_source_v1;

namespace ui::keeper {

// The clipboard keeper on Wayland, where a compositor that drops the clipboard of a program that has ended (sway and
// other wlroots compositors, KWin without Klipper) offers the data-control protocol: with it a program that has no
// window and no key press to show for it may hold the clipboard. Compositors without it (Weston, mutter) keep an
// ended program's clipboard themselves. It holds the text until another program takes the clipboard, and gives it
// to any program that pastes, marked as a secret for clipboard histories.
class WaylandClipboardKeeper {
public:
    // Whether the compositor of this session (WAYLAND_DISPLAY) offers data-control.
    static bool CompositorOffersDataControl();

    // The keeper's life once it has read its text (UTF-8): takes the clipboard, writes a line to standard output once
    // it holds it, and serves it until another program takes it. Its exit status.
    static int Run(const std::string& text);

    explicit WaylandClipboardKeeper(std::string text);
    ~WaylandClipboardKeeper();
    WaylandClipboardKeeper(const WaylandClipboardKeeper&) = delete;
    WaylandClipboardKeeper& operator=(const WaylandClipboardKeeper&) = delete;

    // Puts the text on the clipboard; whether the keeper holds it.
    bool Hold();

    // Gives the text to the programs that paste, until another program takes the clipboard or the compositor ends.
    void Serve();

private:
    // A paste in progress: the rest of the bytes to write into the pipe the compositor handed over.
    struct Transfer {
        int pipe;
        std::string bytes;
        std::size_t written = 0;
    };

    // Connects and finds the seat and data-control; whether the compositor offers both.
    bool Connect();
    // Writes what the pipe takes now; whether the transfer has ended.
    static bool Write(Transfer& transfer);

    std::string text_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_data_control_manager_v1* manager_ = nullptr;
    zwlr_data_control_device_v1* device_ = nullptr;
    zwlr_data_control_source_v1* source_ = nullptr;
    bool cancelled_ = false;
    std::vector<Transfer> transfers_;
};

} // namespace ui::keeper
