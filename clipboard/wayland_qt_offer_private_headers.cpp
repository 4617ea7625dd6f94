#include "clipboard/wayland_qt_offer.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMimeData>
#include <QVersionNumber>
#include <QtGui/private/qguiapplication_p.h>
#include <QtWaylandClient/private/qwaylanddatadevice_p.h>
#include <QtWaylandClient/private/qwaylanddataoffer_p.h>
#include <QtWaylandClient/private/qwaylanddisplay_p.h>
#include <QtWaylandClient/private/qwaylandinputdevice_p.h>
#include <QtWaylandClient/private/qwaylandintegration_p.h>

namespace ui {

namespace {

// The offer that Qt's own Wayland clipboard takes its data from: that of the data device of the current seat, null
// while the program itself holds the clipboard or nobody does.
QtWaylandClient::QWaylandDataOffer* SelectionOffer() {
    auto* integration =
        dynamic_cast<QtWaylandClient::QWaylandIntegration*>(QGuiApplicationPrivate::platformIntegration());
    QtWaylandClient::QWaylandDisplay* display = integration ? integration->display() : nullptr;
    QtWaylandClient::QWaylandInputDevice* seat = display ? display->currentInputDevice() : nullptr;
    QtWaylandClient::QWaylandDataDevice* device = seat ? seat->dataDevice() : nullptr;
    return device ? device->selectionOffer() : nullptr;
}

} // namespace

bool QtWaylandOfferReachable() {
    // Qt's private classes are those of the Qt this was built with, and of no other version.
    return QLibraryInfo::version() == QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH);
}

bool ReceiveThroughQtWaylandOffer(const QMimeData* data, const QString& format, int file) {
    QtWaylandClient::QWaylandDataOffer* offer = data && QtWaylandOfferReachable() ? SelectionOffer() : nullptr;
    // Only the offer whose data this is, not one that came since.
    if (!offer || offer->mimeData() != data)
        return false;
    offer->startReceiving(format, file);
    return true;
}

} // namespace ui
