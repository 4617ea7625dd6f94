#include "clipboard/x11_clipboard_backend.h"

#include "clipboard/x11_selection_requester.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace ui {

namespace {

// Reading 100 MB from xclip took 2.8 to 3.8 s on a busy machine, within the whole read's 10 s.
constexpr ReadLimits PasteLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(10000),
                                 qsizetype{128} << 20};

} // namespace

X11ClipboardBackend::X11ClipboardBackend(xcb_connection_t* connection) : connection_(connection) {}

bool X11ClipboardBackend::HoldsOwnText() const {
    return QGuiApplication::clipboard()->ownsClipboard();
}

std::optional<ClipboardHolder> X11ClipboardBackend::Holder() const {
    const xcb_window_t window = X11SelectionOwner(connection_, "CLIPBOARD");
    if (window == XCB_NONE)
        return std::nullopt;
    return ClipboardHolder{QByteArray::number(window)};
}

std::optional<QString> X11ClipboardBackend::ReadOtherProgramsText() {
    return X11SelectionRequester(connection_, PasteLimits).ReadClipboardText();
}

void X11ClipboardBackend::WatchHolder(std::function<void()> changed) {
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &watch_,
                     [changed = std::move(changed)](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard)
                             changed();
                     });
}

} // namespace ui
