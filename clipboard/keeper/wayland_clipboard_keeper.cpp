#include "clipboard/keeper/wayland_clipboard_keeper.h"

#include "clipboard/clipboard_facts.h"
#include "clipboard/keeper/keeper_protocol.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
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

} // namespace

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
    if (source_)
        zwlr_data_control_source_v1_destroy(source_);
    if (device_)
        zwlr_data_control_device_v1_destroy(device_);
    if (manager_)
        zwlr_data_control_manager_v1_destroy(manager_);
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
            if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) {
                self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            } else if (!self->manager_ && std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
                self->manager_ = static_cast<zwlr_data_control_manager_v1*>(
                    wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
            }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    display_ = wl_display_connect(nullptr);
    if (!display_)
        return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    return wl_display_roundtrip(display_) >= 0 && seat_ && manager_;
}

bool WaylandClipboardKeeper::Hold() {
    static constexpr zwlr_data_control_source_v1_listener sourceListener = {
        [](void* data, zwlr_data_control_source_v1*, const char* type, int32_t pipe) {
            auto* self = static_cast<WaylandClipboardKeeper*>(data);
            Transfer transfer{pipe, std::strcmp(type, SecretMarkType) == 0 ? SecretMarkValue : "", 0};
            if (IsTextType(type))
                transfer.bytes = self->text_;
            // The keeper serves every paste at once; a program that stops reading holds up none of the others.
            ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) | O_NONBLOCK);
            if (Write(transfer))
                ::close(pipe);
            else
                self->transfers_.push_back(std::move(transfer));
        },
        [](void* data, zwlr_data_control_source_v1*) { static_cast<WaylandClipboardKeeper*>(data)->cancelled_ = true; },
    };
    // The offers of the clipboard, this keeper's own among them, are never read.
    static constexpr zwlr_data_control_device_v1_listener deviceListener = {
        [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {},
        [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
            if (offer)
                zwlr_data_control_offer_v1_destroy(offer);
        },
        [](void* data, zwlr_data_control_device_v1*) { static_cast<WaylandClipboardKeeper*>(data)->cancelled_ = true; },
        [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
            if (offer)
                zwlr_data_control_offer_v1_destroy(offer);
        },
    };
    if (!Connect())
        return false;
    device_ = zwlr_data_control_manager_v1_get_data_device(manager_, seat_);
    zwlr_data_control_device_v1_add_listener(device_, &deviceListener, this);
    source_ = zwlr_data_control_manager_v1_create_data_source(manager_);
    zwlr_data_control_source_v1_add_listener(source_, &sourceListener, this);
    // Each text format gets the text in UTF-8, as from wl-copy.
    for (const TextFormat& format : TextFormats)
        zwlr_data_control_source_v1_offer(source_, format.name);
    zwlr_data_control_source_v1_offer(source_, SecretMarkType);
    zwlr_data_control_device_v1_set_selection(device_, source_);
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
