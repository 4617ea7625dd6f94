#include "clipboard/clipboard.h"

#include "clipboard/clipboard_backend.h"
#include "clipboard/clipboard_backend_factory.h"
#include "engine/list_lines.h"

#include <utility>

namespace ui {

namespace {

// Another program's text with its lone LF line ends as CR LF, as the paste splits lines at CR. A text without LF is
// left as it is: a field's paste of many megabytes, refused as too long, is not held up converting it.
QString FromOtherProgram(const QString& text) {
    if (!text.contains(u'\n'))
        return text;
    const std::string converted = engine::WithCrLfLineEnds(text.toStdString());
    return QString::fromStdString(converted);
}

} // namespace

Clipboard::Clipboard() = default;

Clipboard::Clipboard(std::unique_ptr<ClipboardBackend> backend, SilentHolderRule::Clock now)
    : backend_(std::move(backend)), silentHolders_(std::move(now)) {
    backend_->WatchHolder([this] { silentHolders_.Forget(); });
}

Clipboard::~Clipboard() = default;

ClipboardBackend& Clipboard::Backend() {
    if (!backend_) {
        backend_ = MakeClipboardBackend();
        backend_->WatchHolder([this] { silentHolders_.Forget(); });
    }
    return *backend_;
}

bool Clipboard::SetText(const QString& text) {
    if (!CanOpen())
        return false;
    Backend().WriteSecretText(text);
    return true;
}

std::optional<QString> Clipboard::Text() {
    if (!CanOpen())
        return std::nullopt;
    ClipboardBackend& backend = Backend();
    // Text this program put there is at hand; any other is asked of its holder, which may never answer.
    if (backend.HoldsOwnText())
        return backend.OwnText();
    const std::optional<ClipboardHolder> holder = backend.Holder();
    if (!holder)
        return QString();
    if (silentHolders_.Resting(*holder))
        return std::nullopt;
    const std::optional<QString> text = backend.ReadOtherProgramsText();
    if (!text) {
        silentHolders_.Unanswered(*holder);
        return std::nullopt;
    }
    return FromOtherProgram(*text);
}

} // namespace ui
