#pragma once

#include "clipboard/clipboard_backend.h"

namespace ui {

// The clipboard as Qt reads it, where no bounded read of the platform's own is at hand: offscreen, where every text
// is this program's own, and on Wayland with a Qt whose offer of the clipboard cannot be reached, where Qt reads
// another program's text itself, without the bounds (it waits up to a second for every part, and never fails).
class QtClipboardBackend : public ClipboardBackend {
public:
    // Where it runs: where no other program holds the clipboard (offscreen), or on Wayland.
    enum class Platform { Unshared, Wayland };

    explicit QtClipboardBackend(Platform platform);

    bool HoldsOwnText() const override;
    std::optional<ClipboardHolder> Holder() const override;
    std::optional<QByteArray> ReadOtherProgramsText() override;
    void WatchHolder(std::function<void()> changed) override;
    // On Wayland the keeper holds this program's text after it ends.
    std::optional<ExitHandOver> HandOverAtExit() override;

private:
    Platform platform_;
};

} // namespace ui
