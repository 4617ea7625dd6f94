#include "clipboard/qt_clipboard_backend.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

bool QtClipboardBackend::HoldsOwnText() const {
    return true;
}

std::optional<ClipboardHolder> QtClipboardBackend::Holder() const {
    // Qt tells no holder apart from another.
    return ClipboardHolder{};
}

std::optional<QByteArray> QtClipboardBackend::ReadOtherProgramsText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8();
}

void QtClipboardBackend::WatchHolder(std::function<void()>) {}

} // namespace ui
