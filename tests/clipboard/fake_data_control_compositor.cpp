/*
 * Runs a Wayland compositor on a thread of its own, over a private socket, so that clipboard code
 * can be tested against real data-control requests without a desktop. A program that makes a
 * data-control device gets the clipboard the setup describes, and what it asks for or sets goes
 * into a record. The test's thread queues commands and wakes the event loop through an eventfd,
 * since the Wayland objects belong to the loop's thread while it runs. A paste command reads each
 * format of the program's selection through a pipe and, after the last one, tells the program that
 * its selection is over.
 */
#include "fake_data_control_compositor.h"

#include "ext-data-control-v1-server-protocol.h"
#include "wlr-data-control-unstable-v1-server-protocol.h"

#include <wayland-server.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace {

// Each data-control protocol by the names of its generated server code, whose prefix is the protocol's.
#define FAKE_DATA_CONTROL(Name, prefix)                                                                                \
    struct Name {                                                                                                      \
        static constexpr const wl_interface* Manager = &prefix##_manager_v1_interface;                                 \
        static constexpr const wl_interface* Device = &prefix##_device_v1_interface;                                   \
        static constexpr const wl_interface* Source = &prefix##_source_v1_interface;                                   \
        static constexpr const wl_interface* Offer = &prefix##_offer_v1_interface;                                     \
        using ManagerRequests = struct prefix##_manager_v1_interface;                                                  \
        using DeviceRequests = struct prefix##_device_v1_interface;                                                    \
        using SourceRequests = struct prefix##_source_v1_interface;                                                    \
        using OfferRequests = struct prefix##_offer_v1_interface;                                                      \
        static constexpr auto SendDataOffer = prefix##_device_v1_send_data_offer;                                      \
        static constexpr auto SendSelection = prefix##_device_v1_send_selection;                                       \
        static constexpr auto SendOffer = prefix##_offer_v1_send_offer;                                                \
        static constexpr auto SendSend = prefix##_source_v1_send_send;                                                 \
        static constexpr auto SendCancelled = prefix##_source_v1_send_cancelled;                                       \
    }
// The macro writes "struct" before the request types because the generated code gives the
// wl_interface object and the struct of handlers the same name, as with
// ext_data_control_manager_v1_interface. Without the keyword the name would mean the object.
FAKE_DATA_CONTROL(ExtServer, ext_data_control);
FAKE_DATA_CONTROL(WlrServer, zwlr_data_control);
#undef FAKE_DATA_CONTROL

// Serves as the destroy or release handler in the request tables below. libwayland leaves it to
// the handler to destroy the resource; doing so also runs the destructor set with it, which is how
// a Source learns that it is gone.
void DestroyResource(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

enum class Command { Paste, Hangup, Stop };

} // namespace

// The record and the commands are shared with the test's thread; the rest is the compositor's thread's.
struct FakeDataControlCompositor::State {
    // A data source a program made: the formats it offers, and how to ask it for one.
    struct Source {
        std::vector<std::string> formats;
        wl_resource* resource = nullptr; // null once the program has destroyed it
        // The send and cancelled events of the protocol the source was made through, kept as plain
        // pointers so that Paste and TakeOver need not know which protocol that is.
        void (*send)(wl_resource*, const char*, int32_t) = nullptr;
        void (*cancelled)(wl_resource*) = nullptr;
    };
    // A paste from a source under way: the pipe it writes the format's text into.
    struct Transfer {
        State* state;
        // An index into record.selections, not a pointer, so that it still names the right entry
        // if another selection is appended while the pipe is being read.
        std::size_t selection;
        std::string format;
        int pipe;
        wl_event_source* watch = nullptr;
        std::string bytes;
    };

    // Filled before the thread starts and not changed afterwards, so the handlers read it without
    // the lock.
    Setup setup;
    std::string folder;
    wl_display* display = nullptr;
    int wake = -1;
    wl_event_source* wakeWatch = nullptr;
    bool running = false;
    // Lists, here and for the transfers, because libwayland holds the elements' addresses as user
    // data and adding to a list moves none of them. Sources stay listed after the program destroys
    // them, so selected does not dangle.
    std::list<Source> sources;
    Source* selected = nullptr; // the source of the last selection set
    std::list<Transfer> transfers;

    // Guards the record and the commands. It is not recursive, so release it before calling Paste
    // or TakeOver, which take it themselves.
    mutable std::mutex lock;
    Record record;
    std::deque<Command> commands;

    // The command is queued before the eventfd is written, so the loop finds it when it wakes.
    void Post(Command command) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            commands.push_back(command);
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }

    // Starts one transfer for each format and returns to the loop, which reads them as data comes.
    // With three formats, the first two to end leave the list non-empty, and the third brings the
    // takeover. Does nothing when no selection is set or its source has been destroyed.
    void Paste() {
        if (!selected || !selected->resource)
            return;
        std::size_t selection = 0;
        {
            const std::lock_guard<std::mutex> hold(lock);
            // Does not wrap below zero: a selected source means that set_selection has recorded at
            // least one entry, and the last entry is that source's.
            selection = record.selections.size() - 1;
        }
        for (const std::string& format : selected->formats) {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
                continue;
            // libwayland duplicates the descriptor for the event, so this end is closed at once.
            // Left open, it would keep the pipe from ever reporting its end, even after the
            // program closed its copy.
            selected->send(selected->resource, format.c_str(), ends[1]);
            ::close(ends[1]);
            Transfer& transfer = transfers.emplace_back(Transfer{this, selection, format, ends[0], nullptr, {}});
            transfer.watch = wl_event_loop_add_fd(wl_display_get_event_loop(display), ends[0], WL_EVENT_READABLE,
                                                  &State::Readable, &transfer);
        }
        // Nothing to wait for, as with a source that offers no formats: no Readable call would
        // come to end the paste.
        if (transfers.empty())
            TakeOver();
    }

    // Collects one format's text over as many calls as it takes. Of 5000 bytes already waiting,
    // the loop reads 4096 and then 904; the next read gives 0 if the program has closed its end,
    // or EAGAIN, which leaves the transfer for a later call.
    static int Readable(int pipe, std::uint32_t, void* data) {
        auto* transfer = static_cast<Transfer*>(data);
        char part[4096];
        ssize_t count;
        while ((count = ::read(pipe, part, sizeof part)) > 0)
            transfer->bytes.append(part, static_cast<std::size_t>(count));
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            return 0;
        // The holder has closed its end: the format's text is whole.
        State& state = *transfer->state;
        {
            const std::lock_guard<std::mutex> hold(state.lock);
            state.record.selections[transfer->selection].sent[transfer->format] = transfer->bytes;
        }
        wl_event_source_remove(transfer->watch);
        ::close(pipe);
        // Destroys the transfer itself, so its watch is removed before this, and only state, which
        // refers to the compositor's State, is used after it.
        state.transfers.remove_if([transfer](const Transfer& other) { return &other == transfer; });
        if (state.transfers.empty())
            state.TakeOver();
        return 0;
    }

    void TakeOver() {
        if (!selected || !selected->resource)
            return;
        // The event normally waits in libwayland's buffer until the loop flushes it, by which time
        // takenOver is set. A program that ends on the event thus leaves a finished record.
        selected->cancelled(selected->resource);
        const std::lock_guard<std::mutex> hold(lock);
        record.selections.back().takenOver = true;
    }

    static int Woken(int, std::uint32_t, void* data) {
        State& state = *static_cast<State*>(data);
        std::uint64_t count;
        // The eventfd is emptied before the commands are taken. In the other order, a command
        // posted between the two steps would lose its wake-up and wait for the next one.
        [[maybe_unused]] const ssize_t drained = ::read(state.wake, &count, sizeof count);
        std::deque<Command> commands;
        {
            const std::lock_guard<std::mutex> hold(state.lock);
            // Takes the whole queue, because wake-ups add up: two posts before the loop runs give
            // one call with a count of 2. The commands then run without the lock.
            commands.swap(state.commands);
        }
        for (const Command command : commands) {
            if (command == Command::Paste)
                state.Paste();
            else if (command == Command::Hangup)
                wl_display_destroy_clients(state.display);
            else
                wl_display_terminate(state.display);
        }
        return 0;
    }
};

namespace {

using State = FakeDataControlCompositor::State;

// The request handlers for either protocol. Each table is filled by position, so its entries must
// keep the order of the generated struct. The lambdas capture nothing, as C callbacks require, and
// reach their State or Source through the resource's user data.
template <typename Protocol> struct DataControlServer {
    static constexpr typename Protocol::OfferRequests offerRequests = {
        [](wl_client*, wl_resource* offer, const char* format, int32_t pipe) {
            State& state = *static_cast<State*>(wl_resource_get_user_data(offer));
            {
                const std::lock_guard<std::mutex> hold(state.lock);
                // Recorded before the text is sent, so a test that has read the pipe to its end
                // finds the request in the record.
                state.record.receives.push_back({Protocol::Manager->name, format});
            }
            const std::string& text = state.setup.text;
            for (std::size_t written = 0; written < text.size();) {
                const ssize_t part = ::write(pipe, text.data() + written, text.size() - written);
                if (part < 0 && errno == EINTR)
                    continue;
                if (part <= 0)
                    break;
                written += static_cast<std::size_t>(part);
            }
            ::close(pipe);
        },
        DestroyResource,
    };

    static constexpr typename Protocol::SourceRequests sourceRequests = {
        [](wl_client*, wl_resource* source, const char* format) {
            static_cast<State::Source*>(wl_resource_get_user_data(source))->formats.emplace_back(format);
        },
        DestroyResource,
    };

    static constexpr typename Protocol::DeviceRequests deviceRequests = {
        [](wl_client*, wl_resource* device, wl_resource* source) {
            State& state = *static_cast<State*>(wl_resource_get_user_data(device));
            // A null source clears the selection: nothing is recorded, and a later paste finds
            // nothing to read.
            state.selected = source ? static_cast<State::Source*>(wl_resource_get_user_data(source)) : nullptr;
            if (!state.selected)
                return;
            const std::lock_guard<std::mutex> hold(state.lock);
            // The formats are copied as they stand now, in the order the program offered them.
            state.record.selections.push_back({Protocol::Manager->name, state.selected->formats, {}, false});
        },
        DestroyResource,
        [](wl_client*, wl_resource*, wl_resource*) {},
    };

    static constexpr typename Protocol::ManagerRequests managerRequests = {
        [](wl_client* client, wl_resource* manager, std::uint32_t id) {
            State& state = *static_cast<State*>(wl_resource_get_user_data(manager));
            wl_resource* resource = wl_resource_create(client, Protocol::Source, wl_resource_get_version(manager), id);
            State::Source& source =
                state.sources.emplace_back(State::Source{{}, resource, Protocol::SendSend, Protocol::SendCancelled});
            // The destructor also runs when the client disconnects or is hung up on, so Paste and
            // TakeOver see null rather than a freed resource.
            wl_resource_set_implementation(resource, &sourceRequests, &source, [](wl_resource* gone) {
                static_cast<State::Source*>(wl_resource_get_user_data(gone))->resource = nullptr;
            });
        },
        [](wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
            State& state = *static_cast<State*>(wl_resource_get_user_data(manager));
            const int version = wl_resource_get_version(manager);
            wl_resource* device = wl_resource_create(client, Protocol::Device, version, id);
            wl_resource_set_implementation(device, &deviceRequests, &state, nullptr);
            {
                const std::lock_guard<std::mutex> hold(state.lock);
                state.record.devices.emplace_back(Protocol::Manager->name);
            }
            // As a compositor does on a new device: the current clipboard's offer, with its formats, then the
            // selection that names it.
            if (state.setup.formats.empty()) {
                Protocol::SendSelection(device, nullptr);
                return;
            }
            // An id of 0 makes libwayland allocate one on the server's side, as the offer is
            // created by the compositor and not at the program's request.
            wl_resource* offer = wl_resource_create(client, Protocol::Offer, version, 0);
            wl_resource_set_implementation(offer, &offerRequests, &state, nullptr);
            Protocol::SendDataOffer(device, offer);
            for (const std::string& format : state.setup.formats)
                Protocol::SendOffer(offer, format.c_str());
            Protocol::SendSelection(device, offer);
        },
        DestroyResource,
    };

    static void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        wl_resource* manager = wl_resource_create(client, Protocol::Manager, static_cast<int>(version), id);
        wl_resource_set_implementation(manager, &managerRequests, data, nullptr);
    }
};

// The seat exists because a data-control device is requested for one. It announces no
// capabilities, so the pointer, keyboard and touch requests are left empty.
constexpr struct wl_seat_interface seatRequests = {
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource*, std::uint32_t) {},
    DestroyResource,
};

void BindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &seatRequests, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
}

constexpr char SocketName[] = "wayland-fake-data-control";

} // namespace

// Any early return leaves running false and no thread started; the destructor copes with whatever
// was made by then. The environment is set before the socket is added, since libwayland reads the
// folder from it, and before the thread starts, since setenv is not safe beside other threads'
// reads of it.
FakeDataControlCompositor::FakeDataControlCompositor(Setup setup) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.setup = std::move(setup);
    char folder[] = "/tmp/kestrilo-fake-compositor-XXXXXX";
    if (!::mkdtemp(folder))
        return;
    state.folder = folder;
    // libwayland-server places its socket in XDG_RUNTIME_DIR, where the program's libwayland-client looks for it.
    ::setenv("XDG_RUNTIME_DIR", folder, 1);
    ::setenv("WAYLAND_DISPLAY", SocketName, 1);
    state.display = wl_display_create();
    state.wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!state.display || state.wake < 0 || wl_display_add_socket(state.display, SocketName) != 0)
        return;
    wl_global_create(state.display, &wl_seat_interface, 1, nullptr, BindSeat);
    if (state.setup.ext)
        wl_global_create(state.display, ExtServer::Manager, 1, &state, DataControlServer<ExtServer>::Bind);
    if (state.setup.wlr)
        wl_global_create(state.display, WlrServer::Manager, 2, &state, DataControlServer<WlrServer>::Bind);
    state.wakeWatch = wl_event_loop_add_fd(wl_display_get_event_loop(state.display), state.wake, WL_EVENT_READABLE,
                                           &State::Woken, &state);
    state.running = true;
    thread_ = std::thread([&state] { wl_display_run(state.display); });
}

// The thread is joined first, so the rest runs with no one else using the state. Event sources go
// before the display, which owns their loop, and clients before the display, which does not
// destroy them itself. Their resources' destructors still write to state.sources, which outlives
// this body.
FakeDataControlCompositor::~FakeDataControlCompositor() {
    State& state = *state_;
    if (thread_.joinable()) {
        state.Post(Command::Stop);
        thread_.join();
    }
    for (const State::Transfer& transfer : state.transfers) {
        wl_event_source_remove(transfer.watch);
        ::close(transfer.pipe);
    }
    if (state.wakeWatch)
        wl_event_source_remove(state.wakeWatch);
    if (state.display) {
        wl_display_destroy_clients(state.display);
        wl_display_destroy(state.display);
    }
    if (state.wake >= 0)
        ::close(state.wake);
    if (!state.folder.empty()) {
        ::unlink((state.folder + "/" + SocketName).c_str());
        ::unlink((state.folder + "/" + SocketName + ".lock").c_str());
        ::rmdir(state.folder.c_str());
    }
}

bool FakeDataControlCompositor::Running() const {
    return state_->running;
}

// Returns at once. The paste needs a selection already set by the program, and its end shows as
// takenOver in the record.
void FakeDataControlCompositor::PasteAndTakeOver() {
    state_->Post(Command::Paste);
}

// Drops the clients but leaves the loop running, so the record can still be read and the
// destructor's stop is still handled.
void FakeDataControlCompositor::Hangup() {
    state_->Post(Command::Hangup);
}

// Gives a copy taken under the lock, which stays as it was while the compositor goes on; call
// again for later events.
FakeDataControlCompositor::Record FakeDataControlCompositor::Seen() const {
    const std::lock_guard<std::mutex> hold(state_->lock);
    return state_->record;
}
