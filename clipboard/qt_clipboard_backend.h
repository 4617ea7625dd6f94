#pragma once

#include "clipboard/clipboard_backend.h"

namespace ui {

// The clipboard as Qt holds it where no other program shares it (offscreen): every text on it is this program's own.
class QtClipboardBackend : public ClipboardBackend {
public:
    QtClipboardBackend() = default;

    bool HoldsOwnText() const override;
    std::optional<ClipboardHolder> Holder() const override;
    std::optional<QByteArray> ReadOtherProgramsText() override;
    void WatchHolder(std::function<void()> changed) override;
};

} // namespace ui
