#include "clipboard/data_control/data_control_reader.h"

#include "clipboard/data_control/data_control_connection.h"
#include "clipboard/data_control/data_control_protocols.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace ui::data_control {

namespace {

// The clipboard as the compositor offers it through one data-control protocol: on binding a device, the compositor
// introduces the offer of the current clipboard with its formats, and names it the selection.
template <typename Protocol> class ClipboardOffer {
public:
    ClipboardOffer(const DataControlConnection& connection, std::uint32_t name) {
        static constexpr typename Protocol::DeviceListener deviceListener = {
            [](void* data, typename Protocol::Device*, typename Protocol::Offer* offer) {
                static constexpr typename Protocol::OfferListener offerListener = {
                    [](void* data, typename Protocol::Offer* offer, const char* type) {
                        static_cast<ClipboardOffer*>(data)->formats_[offer].insert(type);
                    },
                };
                auto* self = static_cast<ClipboardOffer*>(data);
                self->formats_[offer];
                Protocol::AddOfferListener(offer, &offerListener, self);
            },
            [](void* data, typename Protocol::Device*, typename Protocol::Offer* offer) {
                static_cast<ClipboardOffer*>(data)->selection_ = offer;
            },
            [](void*, typename Protocol::Device*) {},
            [](void*, typename Protocol::Device*, typename Protocol::Offer*) {},
        };
        manager_ = static_cast<typename Protocol::Manager*>(
            wl_registry_bind(connection.Registry(), name, Protocol::ManagerInterface, 1));
        device_ = Protocol::GetDevice(manager_, connection.Seat());
        Protocol::AddDeviceListener(device_, &deviceListener, this);
    }

    ~ClipboardOffer() {
        for (const auto& [offer, formats] : formats_)
            Protocol::DestroyOffer(offer);
        Protocol::DestroyDevice(device_);
        Protocol::DestroyManager(manager_);
    }

    ClipboardOffer(const ClipboardOffer&) = delete;
    ClipboardOffer& operator=(const ClipboardOffer&) = delete;

    // Once the compositor has answered: asks the clipboard's holder for the format; whether the clipboard has it.
    bool Receive(const char* format, int file) {
        const auto offered = formats_.find(selection_);
        if (!selection_ || offered == formats_.end() || !offered->second.contains(format))
            return false;
        Protocol::Receive(selection_, format, file);
        return true;
    }

    // Once the compositor has answered: the clipboard's formats.
    std::vector<std::string> Formats() const {
        const auto offered = formats_.find(selection_);
        if (!selection_ || offered == formats_.end())
            return {};
        return {offered->second.begin(), offered->second.end()};
    }

private:
    typename Protocol::Manager* manager_ = nullptr;
    typename Protocol::Device* device_ = nullptr;
    // Each offer the compositor introduced, with its formats; the clipboard's among them, once it has named it.
    std::map<typename Protocol::Offer*, std::set<std::string>> formats_;
    typename Protocol::Offer* selection_ = nullptr;
};

template <typename Protocol>
bool ReceiveThrough(const DataControlConnection& connection, std::uint32_t name, const char* format, int file) {
    ClipboardOffer<Protocol> clipboard(connection, name);
    // The first answer brings the offer; the second, that the compositor has passed the request on, before the
    // connection closes.
    return connection.Roundtrip() && clipboard.Receive(format, file) && connection.Roundtrip();
}

template <typename Protocol>
std::optional<std::vector<std::string>> FormatsThrough(const DataControlConnection& connection, std::uint32_t name) {
    ClipboardOffer<Protocol> clipboard(connection, name);
    if (!connection.Roundtrip())
        return std::nullopt;
    return clipboard.Formats();
}

} // namespace

bool DataControlReader::CompositorOffersDataControl(Deadline deadline) {
    return DataControlConnection(deadline).OffersDataControl();
}

std::optional<std::vector<std::string>> DataControlReader::Formats(Deadline deadline) {
    const DataControlConnection connection(deadline);
    if (!connection.OffersDataControl())
        return std::nullopt;
    if (connection.ExtManager())
        return FormatsThrough<ExtDataControl>(connection, connection.ExtManager());
    return FormatsThrough<WlrDataControl>(connection, connection.WlrManager());
}

bool DataControlReader::Receive(const char* format, int file, Deadline deadline) {
    const DataControlConnection connection(deadline);
    if (!connection.OffersDataControl())
        return false;
    if (connection.ExtManager())
        return ReceiveThrough<ExtDataControl>(connection, connection.ExtManager(), format, file);
    return ReceiveThrough<WlrDataControl>(connection, connection.WlrManager(), format, file);
}

} // namespace ui::data_control
