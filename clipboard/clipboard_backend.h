#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ui {

// Who holds the clipboard, as a backend tells holders apart: opaque to everything else, which only compares it.
struct ClipboardHolder {
    QByteArray key;
    bool operator==(const ClipboardHolder&) const = default;
};

// The system clipboard on one platform: what the window's clipboard asks of it, whatever the platform does to answer.
// MakeClipboardBackend chooses the one that runs.
class ClipboardBackend {
public:
    ClipboardBackend() = default;
    virtual ~ClipboardBackend();
    ClipboardBackend(const ClipboardBackend&) = delete;
    ClipboardBackend& operator=(const ClipboardBackend&) = delete;

    // Whether the clipboard holds text this program put there, which is at hand without asking anyone.
    virtual bool HoldsOwnText() const = 0;

    // Who holds another program's text; nullopt when no program holds the clipboard.
    virtual std::optional<ClipboardHolder> Holder() const = 0;

    // Another program's text, asked of its holder within this platform's bounds; empty when it offers no text, nullopt
    // when the holder has not sent the whole text within them.
    virtual std::optional<QString> ReadOtherProgramsText() = 0;

    // Calls `changed` from now on whenever the clipboard may have changed hands, as far as the platform lets a program
    // see that.
    virtual void WatchHolder(std::function<void()> changed) = 0;

    // This program's own text; through Qt on every platform.
    virtual QString OwnText() const;

    // Puts the text on the clipboard, marked as a secret; through Qt on every platform.
    virtual void WriteSecretText(const QString& text);
};

} // namespace ui
