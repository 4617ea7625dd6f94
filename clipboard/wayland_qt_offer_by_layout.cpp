#include "clipboard/wayland_qt_offer.h"

#include <QLibraryInfo>
#include <QMimeData>
#include <QVersionNumber>

#include <cstring>
#include <typeinfo>

namespace ui {

// Qt 6.4's QtWaylandClient::QWaylandAbstractDataOffer, as its private header declares it: the interface through
// which Qt's clipboard data asks its offer to have a format sent into a pipe. Outside the anonymous namespace, so
// that the compiler does not take it for a class that nothing derives from and call its pure functions directly.
class QtDataOffer {
public:
    virtual void startReceiving(const QString& mimeType, int fd) = 0;
    virtual QMimeData* mimeData() = 0;
    virtual ~QtDataOffer() = default;
};

namespace {

// The offer behind Qt's clipboard data, null when it is not the data of another program's offer. Qt 6.4's
// QtWaylandClient::QWaylandMimeData keeps its offer right after its QMimeData base (QInternalMimeData adds no
// members); what is found there is taken only if it is Qt's offer and that offer's data is this.
QtDataOffer* OfferOf(const QMimeData* data) {
    if (!data || std::strcmp(typeid(*data).name(), "N15QtWaylandClient16QWaylandMimeDataE") != 0)
        return nullptr;
    QtDataOffer* offer = nullptr;
    std::memcpy(&offer, reinterpret_cast<const char*>(data) + sizeof(QMimeData), sizeof offer);
    if (!offer || std::strcmp(typeid(*offer).name(), "N15QtWaylandClient17QWaylandDataOfferE") != 0)
        return nullptr;
    return offer->mimeData() == data ? offer : nullptr;
}

} // namespace

bool QtWaylandOfferReachable() {
    // The layout of Qt's private classes above is that of Qt 6.4.
    const QVersionNumber qt = QLibraryInfo::version();
    return qt.majorVersion() == 6 && qt.minorVersion() == 4;
}

bool ReceiveThroughQtWaylandOffer(const QMimeData* data, const QString& format, int file) {
    QtDataOffer* offer = QtWaylandOfferReachable() ? OfferOf(data) : nullptr;
    if (!offer)
        return false;
    offer->startReceiving(format, file);
    return true;
}

} // namespace ui
