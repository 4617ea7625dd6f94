#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct wl_display;
struct wl_registry;
struct wl_seat;

namespace ui::data_control {

// A connection of this program's own to the compositor of the session (WAYLAND_DISPLAY), with its first seat, the one
// whose clipboard the session's programs share, and the names of the data-control globals it offers. With a deadline,
// every wait for the compositor's answer ends there: a compositor that does not answer holds up no paste beyond it.
class DataControlConnection {
public:
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    explicit DataControlConnection(Deadline deadline = std::nullopt);
    ~DataControlConnection();
    DataControlConnection(const DataControlConnection&) = delete;
    DataControlConnection& operator=(const DataControlConnection&) = delete;

    // Whether the compositor answered, with a seat and data-control.
    bool OffersDataControl() const;

    // Sends the requests made so far and waits for the compositor to have answered them all, dispatching its events;
    // false when the connection fails or the deadline passes first.
    bool Roundtrip() const;

    wl_display* Display() const { return display_; }
    wl_registry* Registry() const { return registry_; }
    wl_seat* Seat() const { return seat_; }
    // The names of the compositor's data-control globals; 0 for one it does not offer.
    std::uint32_t ExtManager() const { return extManager_; }
    std::uint32_t WlrManager() const { return wlrManager_; }

private:
    Deadline deadline_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t extManager_ = 0;
    std::uint32_t wlrManager_ = 0;
    bool answered_ = false;
};

} // namespace ui::data_control
