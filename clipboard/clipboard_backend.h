#pragma once

#include "clipboard/keeper_kind.h"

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

// This program's text on the clipboard when the program ends, for a keeper process of that kind to hold where the
// platform does not keep it itself.
struct ExitHandOver {
    QString text;
    KeeperKind keeper;
    // Whether to wait, once the keeper holds it, until Qt has seen it taken: a Qt that still holds the clipboard at its
    // end asks the clipboard manager to save it, and waits seconds for a manager that never answers.
    bool awaitTakeOver = false;
};

// The system clipboard on one platform: what the window's clipboard asks of it, whatever the platform does to answer.
// MakeClipboardBackend chooses the one that runs, once; every question about the platform is answered here.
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

    // Another program's text, as it sent it, in UTF-8, asked of its holder within this platform's bounds; empty when
    // it offers no text, nullopt when the holder has not sent the whole text within them.
    virtual std::optional<QByteArray> ReadOtherProgramsText() = 0;

    // Calls `changed` from now on whenever the clipboard may have changed hands, as far as the platform lets a program
    // see that. The Clipboard that owns the backend calls it once, when it is made.
    virtual void WatchHolder(std::function<void()> changed) = 0;

    // This program's own text; through Qt on every platform.
    virtual QString OwnText() const;

    // Puts the text on the clipboard through Qt, marked as a secret; whether the clipboard took it.
    virtual bool WriteSecretText(const QString& text);

    // Called once, at the program's end: lets the platform keep this program's text itself where it can (a clipboard
    // manager), and otherwise says which keeper is to hold it; nullopt when nothing is to be handed over.
    virtual std::optional<ExitHandOver> HandOverAtExit();
};

} // namespace ui
