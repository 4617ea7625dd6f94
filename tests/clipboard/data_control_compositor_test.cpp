#include "fake_data_control_compositor.h"

#include "clipboard/clipboard_facts.h"
#include "clipboard/data_control/data_control_reader.h"
#include "clipboard/keeper/wayland_clipboard_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <ostream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using ui::data_control::DataControlReader;
using Compositor = FakeDataControlCompositor;

constexpr char Ext[] = "ext_data_control_manager_v1";
constexpr char Wlr[] = "zwlr_data_control_manager_v1";
constexpr char Utf8Text[] = "text/plain;charset=utf-8";
// A password a paste or the keeper must carry whole, beyond ASCII.
constexpr char Password[] = "Пароль-€-1";

// Reads the pipe's other end until the writer closes it; what came, or nothing once the wait is over.
std::string ReadToEnd(int pipe) {
    std::string bytes;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{pipe, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return "(no end within 5 s) " + bytes;
        char part[4096];
        const ssize_t count = ::read(pipe, part, sizeof part);
        if (count <= 0)
            return bytes;
        bytes.append(part, static_cast<std::size_t>(count));
    }
}

// A paste's request for another program's text through data-control, in the format Qt's list of the clipboard gave,
// which the clipboard may no longer have by the time of the read: the compositor is asked only for a format its
// current offer lists, through the standard protocol where it offers that.
struct ReadCase {
    const char* name;
    bool ext;
    bool wlr;
    std::vector<std::string> offered;
    const char* protocol; // the protocol the request must take
    bool asked;           // whether the holder is to be asked for the text
    friend void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }
};

class DataControlRead : public testing::TestWithParam<ReadCase> {};

TEST_P(DataControlRead, AsksOnlyForAListedFormat) {
    const ReadCase& row = GetParam();
    Compositor compositor({row.ext, row.wlr, row.offered, Password});
    ASSERT_TRUE(compositor.Running());
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const bool asked = DataControlReader::Receive(Utf8Text, ends[1], Clock::now() + std::chrono::seconds(5));
    ::close(ends[1]);
    const std::string text = asked ? ReadToEnd(ends[0]) : std::string();
    ::close(ends[0]);

    const Compositor::Record seen = compositor.Seen();
    ASSERT_FALSE(seen.devices.empty()) << "the reader made no data-control device";
    EXPECT_EQ(seen.devices, std::vector<std::string>{row.protocol}) << "the protocol the reader took";
    EXPECT_EQ(asked, row.asked) << "whether the reader asked for the text";
    const std::vector<Compositor::Receive> receives =
        row.asked ? std::vector<Compositor::Receive>{{row.protocol, Utf8Text}} : std::vector<Compositor::Receive>{};
    EXPECT_EQ(seen.receives, receives) << "what the holder was asked for";
    if (row.asked) {
        EXPECT_EQ(text, Password) << "what the holder sent";
    }
}

// What the compositor offers the clipboard in now, which Qt's own claim to the clipboard may not be: every format its
// offer lists, none where no program holds the clipboard.
TEST_P(DataControlRead, ListsTheOfferedFormats) {
    const ReadCase& row = GetParam();
    Compositor compositor({row.ext, row.wlr, row.offered, Password});
    ASSERT_TRUE(compositor.Running());
    std::optional<std::vector<std::string>> formats =
        DataControlReader::Formats(Clock::now() + std::chrono::seconds(5));

    const Compositor::Record seen = compositor.Seen();
    ASSERT_FALSE(seen.devices.empty()) << "the reader made no data-control device";
    EXPECT_EQ(seen.devices, std::vector<std::string>{row.protocol}) << "the protocol the reader took";
    ASSERT_TRUE(formats) << "the compositor's answer was not taken";
    std::vector<std::string> offered = row.offered;
    std::sort(offered.begin(), offered.end());
    std::sort(formats->begin(), formats->end());
    EXPECT_EQ(*formats, offered);
    EXPECT_TRUE(seen.receives.empty()) << "the holder was asked for its text";
}

const ReadCase ReadCases[] = {
    {"ExtOfferListsTheFormat", true, false, {"text/plain", Utf8Text}, Ext, true},
    {"ExtOfferListsOtherFormats", true, false, {"text/plain", "image/png"}, Ext, false},
    {"WlrOfferListsTheFormat", false, true, {Utf8Text}, Wlr, true},
    {"WlrOfferListsOtherFormats", false, true, {"UTF8_STRING", "text/html"}, Wlr, false},
    {"ExtTakenOverWlr", true, true, {Utf8Text}, Ext, true},
    {"NoClipboard", true, false, {}, Ext, false},
};
INSTANTIATE_TEST_SUITE_P(Offers, DataControlRead, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The keeper holds the clipboard through data-control, the standard protocol where the compositor offers it: it
// offers the text in every text format with the secret mark, sends each as a paste asks, and ends once another program
// takes the clipboard.
struct KeepCase {
    const char* name;
    bool ext;
    bool wlr;
    const char* protocol;
    friend void PrintTo(const KeepCase& row, std::ostream* out) { *out << row.name; }
};

class DataControlKeep : public testing::TestWithParam<KeepCase> {};

TEST_P(DataControlKeep, HoldsAndServesTheText) {
    const KeepCase& row = GetParam();
    Compositor compositor({row.ext, row.wlr, {}, {}});
    ASSERT_TRUE(compositor.Running());
    ui::keeper::WaylandClipboardKeeper keeper(Password);
    ASSERT_TRUE(keeper.Hold()) << "the keeper did not take the clipboard";
    Compositor::Record seen = compositor.Seen();
    ASSERT_EQ(seen.selections.size(), 1u) << "the selections the keeper set";
    EXPECT_EQ(seen.devices, std::vector<std::string>{row.protocol}) << "the protocol the keeper took";
    EXPECT_EQ(seen.selections[0].protocol, row.protocol);
    std::vector<std::string> formats;
    for (const ui::TextFormat& format : ui::TextFormats)
        formats.emplace_back(format.name);
    formats.emplace_back(ui::SecretMarkType);
    EXPECT_EQ(seen.selections[0].formats, formats) << "what the keeper offers";

    compositor.PasteAndTakeOver();
    // A keeper that serves without end is freed by hanging up on it, so that the test fails instead of waiting with it.
    std::future<void> served = std::async(std::launch::async, [&keeper] { keeper.Serve(); });
    const bool ended = served.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended)
        compositor.Hangup();
    served.get();
    EXPECT_TRUE(ended) << "the keeper still served 10 s after the clipboard was taken";

    seen = compositor.Seen();
    ASSERT_EQ(seen.selections.size(), 1u);
    ASSERT_TRUE(seen.selections[0].takenOver) << "not every format the keeper offers was sent";
    for (const ui::TextFormat& format : ui::TextFormats)
        EXPECT_EQ(seen.selections[0].sent[format.name], Password) << format.name;
    EXPECT_EQ(seen.selections[0].sent[ui::SecretMarkType], ui::SecretMarkValue);
}

const KeepCase KeepCases[] = {
    {"Ext", true, false, Ext},
    {"Wlr", false, true, Wlr},
    {"ExtTakenOverWlr", true, true, Ext},
};
INSTANTIATE_TEST_SUITE_P(Compositors, DataControlKeep, testing::ValuesIn(KeepCases),
                         [](const testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

} // namespace
