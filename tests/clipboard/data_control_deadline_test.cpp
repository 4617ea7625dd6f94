#include "clipboard/data_control/data_control_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using ui::data_control::DataControlReader;

// A compositor that takes connections and never answers, on a socket of the test's own folder, which the reader
// finds as any program finds its session's compositor (XDG_RUNTIME_DIR, WAYLAND_DISPLAY).
class SilentCompositor {
public:
    SilentCompositor() {
        char folder[] = "/tmp/kestrilo-silent-compositor-XXXXXX";
        folder_ = ::mkdtemp(folder) ? folder : "";
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder_ + "/wayland-silent";
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = !folder_.empty() && listener_ >= 0 &&
                     ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(listener_, 4) == 0;
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", "wayland-silent", 1);
    }
    ~SilentCompositor() {
        Hangup();
        if (listener_ >= 0)
            ::close(listener_);
        ::unlink((folder_ + "/wayland-silent").c_str());
        ::rmdir(folder_.c_str());
    }
    SilentCompositor(const SilentCompositor&) = delete;
    SilentCompositor& operator=(const SilentCompositor&) = delete;

    bool Listening() const { return listening_; }

    // Takes the connection that the reader makes, and holds it unanswered.
    bool Accept() {
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }

    // Closes the held connection: a reader that waits on it without end then sees it fail.
    void Hangup() {
        if (client_ >= 0)
            ::close(client_);
        client_ = -1;
    }

private:
    std::string folder_;
    int listener_ = -1;
    int client_ = -1;
    bool listening_ = false;
};

// Runs the call beside the silent compositor, and says how long it took, and what it gave. A call that waits beyond
// the test's patience is freed by hanging up on it, so that the test fails instead of waiting with it.
struct Outcome {
    bool result;
    Clock::duration took;
    bool freed;
};
Outcome AgainstSilentCompositor(SilentCompositor& compositor, const std::function<bool()>& call) {
    const Clock::time_point start = Clock::now();
    std::future<bool> result = std::async(std::launch::async, call);
    const bool accepted = compositor.Accept();
    EXPECT_TRUE(accepted) << "the reader did not connect";
    const bool freed = result.wait_for(std::chrono::seconds(3)) != std::future_status::ready;
    compositor.Hangup();
    const bool answer = result.get();
    return {answer, Clock::now() - start, freed};
}

// Every wait for the compositor ends at the caller's deadline: the connection's first round trip, that of the
// clipboard's formats, and those of the request for the holder's text.
TEST(DataControlDeadline, SilentCompositorGivenUpOnAtTheDeadline) {
    SilentCompositor compositor;
    ASSERT_TRUE(compositor.Listening());
    const struct {
        const char* what;
        std::function<bool(Clock::time_point)> call;
    } calls[] = {
        {"whether it offers data-control",
         [](Clock::time_point deadline) { return DataControlReader::CompositorOffersDataControl(deadline); }},
        {"the clipboard's formats",
         [](Clock::time_point deadline) { return DataControlReader::Formats(deadline).has_value(); }},
        {"the request for the holder's text",
         [](Clock::time_point deadline) {
             int ends[2];
             if (::pipe(ends) != 0)
                 return true;
             const bool asked = DataControlReader::Receive("text/plain;charset=utf-8", ends[1], deadline);
             ::close(ends[0]);
             ::close(ends[1]);
             return asked;
         }},
    };
    for (const auto& [what, call] : calls) {
        const Outcome outcome = AgainstSilentCompositor(
            compositor, [&call] { return call(Clock::now() + std::chrono::milliseconds(300)); });
        EXPECT_FALSE(outcome.freed) << what << ": still waiting after 3 s";
        EXPECT_FALSE(outcome.result) << what;
        EXPECT_GE(outcome.took, std::chrono::milliseconds(300)) << what << ": gave up before the deadline";
        EXPECT_LT(outcome.took, std::chrono::milliseconds(1500)) << what << ": gave up long after the deadline";
    }
}

} // namespace
