#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ui::data_control {
class DataControlConnection;
}

namespace ui::keeper {

// The clipboard keeper on Wayland, where a compositor that drops the clipboard of a program that has ended (sway and
// other wlroots compositors, KWin without Klipper) offers a data-control protocol: with it a program that has no
// window and no key press to show for it may hold the clipboard. The standard one (ext_data_control_manager_v1) where
// the compositor offers it, wlroots' own (zwlr_data_control_manager_v1), which it replaces, otherwise. Compositors
// without either (Weston, mutter) keep an ended program's clipboard themselves. It holds the text until another program
// takes the clipboard, and gives it to any program that pastes, marked as a secret for clipboard histories.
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

    // The clipboard as held through one data-control protocol, in wayland_clipboard_keeper.cpp.
    class Selection;
    template <typename Protocol> class SelectionThrough;

    // A paste of the format into the pipe: the text, the secret mark or nothing.
    void Send(const char* type, int pipe);
    // Writes what the pipe takes now; whether the transfer has ended.
    static bool Write(Transfer& transfer);

    std::string text_;
    std::unique_ptr<data_control::DataControlConnection> connection_;
    std::unique_ptr<Selection> selection_;
    bool cancelled_ = false;
    std::vector<Transfer> transfers_;
};

} // namespace ui::keeper
