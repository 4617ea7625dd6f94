#include "clipboard/wayland_qt_offer.h"

#include <QLibraryInfo>
#include <QMimeData>
#include <QVersionNumber>
#include <QtWaylandClient/private/qwaylanddataoffer_p.h>

#include <cstring>
#include <typeinfo>

namespace ui {

namespace {

using QtWaylandClient::QWaylandAbstractDataOffer;
using QtWaylandClient::QWaylandDataOffer;
using QtWaylandClient::QWaylandMimeData;

// Qt's clipboard data of another program's offer keeps that offer in a private member, and Qt exports no function
// that gives it. The member is named here in an explicit instantiation, where the language checks no access: so the
// compiler checks its name and its type against Qt's own header.
using OfferMember = QWaylandAbstractDataOffer* QWaylandMimeData::*;
OfferMember MimeDataOffer();
template <OfferMember Member> struct OfferMemberOf {
    friend OfferMember MimeDataOffer() { return Member; }
};
template struct OfferMemberOf<&QWaylandMimeData::m_dataOffer>;

// The clipboard offer behind Qt's data, null when it is not the data of another program's clipboard offer. Qt exports
// no record of QWaylandMimeData's type, so the data is known for one by its type's name, and the cast to it is checked
// by that name alone: UndefinedBehaviorSanitizer's own check of the cast would need that record, which no program
// outside Qt's library can link.
__attribute__((no_sanitize("vptr"))) QWaylandDataOffer* OfferOf(const QMimeData* data) {
    if (!data || std::strcmp(typeid(*data).name(), "N15QtWaylandClient16QWaylandMimeDataE") != 0)
        return nullptr;
    QWaylandAbstractDataOffer* offer = static_cast<const QWaylandMimeData*>(data)->*MimeDataOffer();
    auto* clipboardOffer = dynamic_cast<QWaylandDataOffer*>(offer);
    return clipboardOffer && clipboardOffer->mimeData() == data ? clipboardOffer : nullptr;
}

} // namespace

bool QtWaylandOfferReachable() {
    // Qt's private classes are those of the Qt this was built with, and of no other version.
    return QLibraryInfo::version() == QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH);
}

bool ReceiveThroughQtWaylandOffer(const QMimeData* data, const QString& format, int file) {
    QWaylandDataOffer* offer = QtWaylandOfferReachable() ? OfferOf(data) : nullptr;
    if (!offer)
        return false;
    offer->startReceiving(format, file);
    return true;
}

} // namespace ui
