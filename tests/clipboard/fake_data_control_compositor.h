#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// A compositor of the tests' own, on libwayland-server, that offers a seat and the data-control protocols a case
// chooses, on a socket of the test's own folder, which a program finds as it finds its session's compositor
// (XDG_RUNTIME_DIR, WAYLAND_DISPLAY). It runs on a thread of its own and records what its clients asked of it. Each
// protocol is named by its manager's interface (ext_data_control_manager_v1, zwlr_data_control_manager_v1).
class FakeDataControlCompositor {
public:
    struct Setup {
        bool ext = false;
        bool wlr = false;
        // The clipboard another program holds: its formats, each answered with the text; none, no clipboard.
        std::vector<std::string> formats;
        std::string text;
    };
    // A program's request for the clipboard's text in a format, through a protocol.
    struct Receive {
        std::string protocol;
        std::string format;
        bool operator==(const Receive&) const = default;
        friend void PrintTo(const Receive& receive, std::ostream* out) {
            *out << receive.format << " through " << receive.protocol;
        }
    };
    // The clipboard as a program took it, and what it sent when pasted from.
    struct Selection {
        std::string protocol;
        std::vector<std::string> formats;
        std::map<std::string, std::string> sent;
        bool takenOver = false;
    };
    struct Record {
        std::vector<std::string> devices; // the protocol of each data-control device a program made
        std::vector<Receive> receives;
        std::vector<Selection> selections;
    };

    explicit FakeDataControlCompositor(Setup setup);
    ~FakeDataControlCompositor();
    FakeDataControlCompositor(const FakeDataControlCompositor&) = delete;
    FakeDataControlCompositor& operator=(const FakeDataControlCompositor&) = delete;

    // Whether it listens on its socket and runs.
    bool Running() const;

    // As another program that pastes and then takes the clipboard: asks the last selection set for each of its
    // formats, and once every one has been sent, tells its holder that the clipboard is another's.
    void PasteAndTakeOver();

    // Closes every program's connection: one that waits on it then sees it end.
    void Hangup();

    Record Seen() const;

    // What the compositor's thread works on, in the source.
    struct State;

private:
    std::unique_ptr<State> state_;
    std::thread thread_;
};
