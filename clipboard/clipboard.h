#pragma once

#include "clipboard/clipboard_backend.h"
#include "clipboard/silent_holder_rule.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace ui {

// A text read from the clipboard, in UTF-8: this program's own comes as it put it there; another program's as that
// program wrote it, with its lines ended as programs on Linux end them, by LF alone. UTF-8 as the holder sent it, so
// that a huge paste is held once more only in the list's own form, not in UTF-16 besides.
struct ClipboardText {
    QByteArray utf8;
    bool fromOtherProgram = false;
    bool operator==(const ClipboardText&) const = default;
};

// The system clipboard as the commands use it, plain text only, through the backend of the platform. A paste waits
// for the program that holds the clipboard within the backend's bounds (bounded_read.h); one that does not answer
// within them counts as a clipboard that cannot be opened, and, by the SilentHolderRule, goes on counting so for its
// rest without another wait.
class Clipboard {
public:
    // The platform's backend, chosen by MakeClipboardBackend.
    Clipboard();
    // That backend, and the rule's clock.
    explicit Clipboard(std::unique_ptr<ClipboardBackend> backend,
                       SilentHolderRule::Clock now = std::chrono::steady_clock::now);
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Replaces the clipboard's content with plain text, marked as a secret; false when the clipboard does not take it.
    bool SetText(const QString& text);

    // The clipboard's plain text, empty when it holds none; nullopt when its holder does not answer.
    std::optional<ClipboardText> Text();

    // At the program's end: what a keeper is to hold of this program's text, where the platform does not keep it.
    std::optional<ExitHandOver> HandOverAtExit();

private:
    std::unique_ptr<ClipboardBackend> backend_;
    SilentHolderRule silentHolders_;
};

} // namespace ui
