#include "clipboard/qt_clipboard_backend.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

QtClipboardBackend::QtClipboardBackend(Platform platform) : platform_(platform) {}

bool QtClipboardBackend::HoldsOwnText() const {
    return platform_ == Platform::Unshared || QGuiApplication::clipboard()->ownsClipboard();
}

std::optional<ClipboardHolder> QtClipboardBackend::Holder() const {
    // Qt tells no holder apart from another; its reads never fail, so none is ever taken for silent.
    return ClipboardHolder{};
}

std::optional<QByteArray> QtClipboardBackend::ReadOtherProgramsText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8();
}

void QtClipboardBackend::WatchHolder(std::function<void()>) {}

std::optional<ExitHandOver> QtClipboardBackend::HandOverAtExit() {
    if (platform_ == Platform::Unshared || !HoldsOwnText())
        return std::nullopt;
    return ExitHandOver{OwnText(), KeeperKind::Wayland};
}

} // namespace ui
