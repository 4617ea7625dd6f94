#include "clipboard/keeper/wayland_clipboard_keeper.h"

#include "clipboard/clipboard_facts.h"
#include "clipboard/keeper/keeper_protocol.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace ui::keeper {

namespace {

bool IsTextType(const char* type) {
    for (const TextFormat& format : TextFormats)
        if (std::strcmp(type, format.name) == 0)
            return true;
    return false;
}

// The two data-control protocols have the same requests and events under different names: each is described to
// SelectionThrough by the names of its generated code, whose prefix is the protocol's.
#define KESTRILO_DATA_CONTROL(Name, prefix)                                                                            \
    struct Name {                                                                                                      \
        using Manager = prefix##_manager_v1;                                                                           \
        using Device = prefix##_device_v1;                                                                             \
        using Source = prefix##_source_v1;                                                                             \
        using Offer = prefix##_offer_v1;                                                                               \
        using DeviceListener = prefix##_device_v1_listener;                                                            \
        using SourceListener = prefix##_source_v1_listener;                                                            \
        static constexpr const wl_interface* ManagerInterface = &prefix##_manager_v1_interface;                        \
        static constexpr auto GetDevice = prefix##_manager_v1_get_data_device;                                         \
        static constexpr auto CreateSource = prefix##_manager_v1_create_data_source;                                   \
        static constexpr auto DestroyManager = prefix##_manager_v1_destroy;                                            \
        static constexpr auto AddDeviceListener = prefix##_device_v1_add_listener;                                     \
        static constexpr auto SetSelection = prefix##_device_v1_set_selection;                                         \
        static constexpr auto DestroyDevice = prefix##_device_v1_destroy;                                              \
        static constexpr auto AddSourceListener = prefix##_source_v1_add_listener;                                     \
        static constexpr auto OfferType = prefix##_source_v1_offer;                                                    \
        static constexpr auto DestroySource = prefix##_source_v1_destroy;                                              \
        static constexpr auto DestroyOffer = prefix##_offer_v1_destroy;                                                \
    }
KESTRILO_DATA_CONTROL(ExtDataControl, ext_data_control);
KESTRILO_DATA_CONTROL(WlrDataControl, zwlr_data_control);
#undef KESTRILO_DATA_CONTROL

} // namespace

class WaylandClipboardKeeper::Selection {
public:
    virtual ~Selection() = default;
};

// Takes the clipboard through the protocol's manager, with the text in each text format and the secret mark; the
// keeper learns of each paste and of the end of its hold through the source and the device.
template <typename Protocol> class WaylandClipboardKeeper::SelectionThrough final : public Selection {
public:
    explicit SelectionThrough(WaylandClipboardKeeper& keeper, std::uint32_t name) {
        static constexpr typename Protocol::SourceListener sourceListener = {
            [](void* data, typename Protocol::Source*, const char* type, int32_t pipe) {
                static_cast<WaylandClipboardKeeper*>(data)->Send(type, pipe);
            },
            [](void* data, typename Protocol::Source*) {
                static_cast<WaylandClipboardKeeper*>(data)->cancelled_ = true;
            },
        };
        // The offers of the clipboard, this keeper's own among them, are never read.
        static constexpr typename Protocol::DeviceListener deviceListener = {
            [](void*, typename Protocol::Device*, typename Protocol::Offer*) {},
            [](void*, typename Protocol::Device*, typename Protocol::Offer* offer) {
                if (offer)
                    Protocol::DestroyOffer(offer);
            },
            [](void* data, typename Protocol::Device*) {
                static_cast<WaylandClipboardKeeper*>(data)->cancelled_ = true;
            },
            [](void*, typename Protocol::Device*, typename Protocol::Offer* offer) {
                if (offer)
                    Protocol::DestroyOffer(offer);
            },
        };
        manager_ = static_cast<typename Protocol::Manager*>(
            wl_registry_bind(keeper.registry_, name, Protocol::ManagerInterface, 1));
        device_ = Protocol::GetDevice(manager_, keeper.seat_);
        Protocol::AddDeviceListener(device_, &deviceListener, &keeper);
        source_ = Protocol::CreateSource(manager_);
        Protocol::AddSourceListener(source_, &sourceListener, &keeper);
        // Each text format gets the text in UTF-8, as from wl-copy.
        for (const TextFormat& format : TextFormats)
            Protocol::OfferType(source_, format.name);
        Protocol::OfferType(source_, SecretMarkType);
        Protocol::SetSelection(device_, source_);
    }

    ~SelectionThrough() override {
        Protocol::DestroySource(source_);
        Protocol::DestroyDevice(device_);
        Protocol::DestroyManager(manager_);
    }

    SelectionThrough(const SelectionThrough&) = delete;
    SelectionThrough& operator=(const SelectionThrough&) = delete;

private:
    typename Protocol::Manager* manager_ = nullptr;
    typename Protocol::Device* device_ = nullptr;
    typename Protocol::Source* source_ = nullptr;
};

bool WaylandClipboardKeeper::CompositorOffersDataControl() {
    WaylandClipboardKeeper probe{std::string()};
    return probe.Connect();
}

int WaylandClipboardKeeper::Run(const std::string& text) {
    WaylandClipboardKeeper keeper(text);
    if (!keeper.Hold())
        return 1;
    SayReady();
    keeper.Serve();
    return 0;
}

WaylandClipboardKeeper::WaylandClipboardKeeper(std::string text) : text_(std::move(text)) {}

WaylandClipboardKeeper::~WaylandClipboardKeeper() {
    for (const Transfer& transfer : transfers_)
        ::close(transfer.pipe);
    selection_.reset();
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

bool WaylandClipboardKeeper::Connect() {
    static constexpr wl_registry_listener registryListener = {
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* self = static_cast<WaylandClipboardKeeper*>(data);
            // The first seat: the one whose clipboard the session's programs share.
            if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
                self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            else if (std::strcmp(interface, ExtDataControl::ManagerInterface->name) == 0)
                self->extManager_ = name;
            else if (std::strcmp(interface, WlrDataControl::ManagerInterface->name) == 0)
                self->wlrManager_ = name;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    display_ = wl_display_connect(nullptr);
    if (!display_)
        return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    return wl_display_roundtrip(display_) >= 0 && seat_ && (extManager_ || wlrManager_);
}

void WaylandClipboardKeeper::Send(const char* type, int pipe) {
    Transfer transfer{pipe, std::strcmp(type, SecretMarkType) == 0 ? SecretMarkValue : "", 0};
    if (IsTextType(type))
        transfer.bytes = text_;
    // The keeper serves every paste at once; a program that stops reading holds up none of the others.
    ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) | O_NONBLOCK);
    if (Write(transfer))
        ::close(pipe);
    else
        transfers_.push_back(std::move(transfer));
}

bool WaylandClipboardKeeper::Hold() {
    if (!Connect())
        return false;
    if (extManager_)
        selection_ = std::make_unique<SelectionThrough<ExtDataControl>>(*this, extManager_);
    else
        selection_ = std::make_unique<SelectionThrough<WlrDataControl>>(*this, wlrManager_);
    return wl_display_roundtrip(display_) >= 0 && !cancelled_;
}

void WaylandClipboardKeeper::Serve() {
    while (!cancelled_) {
        while (wl_display_prepare_read(display_) != 0)
            if (wl_display_dispatch_pending(display_) < 0)
                return;
        if (cancelled_) {
            wl_display_cancel_read(display_);
            return;
        }
        wl_display_flush(display_);
        std::vector<pollfd> ready{{wl_display_get_fd(display_), POLLIN, 0}};
        for (const Transfer& transfer : transfers_)
            ready.push_back({transfer.pipe, POLLOUT, 0});
        if (::poll(ready.data(), ready.size(), -1) < 0) {
            wl_display_cancel_read(display_);
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready[0].revents & POLLIN) {
            if (wl_display_read_events(display_) < 0)
                return;
        } else {
            wl_display_cancel_read(display_);
            if (ready[0].revents & (POLLERR | POLLHUP))
                return; // the compositor has ended
        }
        for (std::size_t i = ready.size() - 1; i > 0; --i) {
            if (ready[i].revents != 0 && Write(transfers_[i - 1])) {
                ::close(transfers_[i - 1].pipe);
                transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            }
        }
        if (wl_display_dispatch_pending(display_) < 0)
            return;
    }
}

bool WaylandClipboardKeeper::Write(Transfer& transfer) {
    while (transfer.written < transfer.bytes.size()) {
        const ssize_t part =
            ::write(transfer.pipe, transfer.bytes.data() + transfer.written, transfer.bytes.size() - transfer.written);
        if (part > 0)
            transfer.written += static_cast<std::size_t>(part);
        else if (part < 0 && errno == EAGAIN)
            return false;
        else if (part == 0 || errno != EINTR)
            return true; // the program that pasted has closed its end
    }
    return true;
}

} // namespace ui::keeper
