#pragma once

#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_seat;

namespace ui::data_control {

// A connection of this program's own to the compositor of the session (WAYLAND_DISPLAY), with its first seat, the one
// whose clipboard the session's programs share, and the names of the data-control globals it offers.
class DataControlConnection {
public:
    DataControlConnection();
    ~DataControlConnection();
    DataControlConnection(const DataControlConnection&) = delete;
    DataControlConnection& operator=(const DataControlConnection&) = delete;

    // Whether the compositor answered, with a seat and data-control.
    bool OffersDataControl() const;

    wl_display* Display() const { return display_; }
    wl_registry* Registry() const { return registry_; }
    wl_seat* Seat() const { return seat_; }
    // The names of the compositor's data-control globals; 0 for one it does not offer.
    std::uint32_t ExtManager() const { return extManager_; }
    std::uint32_t WlrManager() const { return wlrManager_; }

private:
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t extManager_ = 0;
    std::uint32_t wlrManager_ = 0;
    bool answered_ = false;
};

} // namespace ui::data_control
