#include "clipboard/qt_clipboard_backend.h"

#include "clipboard/clipboard_facts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

QtClipboardBackend::QtClipboardBackend() : shared_(RunsOnWayland()) {}

bool QtClipboardBackend::HoldsOwnText() const {
    return !shared_ || QGuiApplication::clipboard()->ownsClipboard();
}

std::optional<ClipboardHolder> QtClipboardBackend::Holder() const {
    // Qt tells no holder apart from another; its reads never fail, so none is ever taken for silent.
    return ClipboardHolder{};
}

std::optional<QString> QtClipboardBackend::ReadOtherProgramsText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void QtClipboardBackend::WatchHolder(std::function<void()>) {}

} // namespace ui
