#pragma once

#include "clipboard/silent_holder_rule.h"

#include <QString>

#include <memory>
#include <optional>

namespace ui {

class ClipboardBackend;

// The system clipboard as the commands use it: opened and closed within one operation, plain text only. A paste waits
// a bounded time for the program that holds the clipboard (on X11 2 s for each of its answers and 10 s in all, on
// Wayland 2 s in all); one that does not answer within them counts as a clipboard that cannot be opened, and, by the
// SilentHolderRule, goes on counting so for 5 s without another wait. Tests derive from it to make the
// clipboard refuse to open, as when another program holds it, or give it a backend of their own.
class Clipboard {
public:
    // The platform's backend, chosen by MakeClipboardBackend at the first use.
    Clipboard();
    // That backend, and the rule's clock.
    explicit Clipboard(std::unique_ptr<ClipboardBackend> backend,
                       SilentHolderRule::Clock now = std::chrono::steady_clock::now);
    virtual ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Replaces the clipboard's content with plain text, marked as a secret; false when the clipboard cannot be opened.
    bool SetText(const QString& text);

    // The clipboard's plain text, empty when it holds none; nullopt when the clipboard cannot be opened or its holder
    // does not answer. Another program's lone LF line ends come as CR LF, as the paste splits lines at CR.
    std::optional<QString> Text();

protected:
    // Whether the clipboard can be opened now.
    virtual bool CanOpen() const { return true; }

private:
    ClipboardBackend& Backend();

    std::unique_ptr<ClipboardBackend> backend_;
    SilentHolderRule silentHolders_;
};

} // namespace ui
