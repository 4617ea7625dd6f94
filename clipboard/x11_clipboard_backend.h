#pragma once

#include "clipboard/clipboard_backend.h"

#include <QObject>

#include <xcb/xcb.h>

namespace ui {

// The X11 clipboard: another program's text is asked of its holder through X11SelectionRequester, within 2 s for
// each of its answers or parts, 10 s in all and 128 MiB. The holder is its window, and Qt learns of every change of
// the clipboard's holder from the X server (XFixes), so a silent holder is forgotten as soon as it changes; the X
// server may give a new holder the same window id.
class X11ClipboardBackend : public ClipboardBackend {
public:
    explicit X11ClipboardBackend(xcb_connection_t* connection);

    bool HoldsOwnText() const override;
    std::optional<ClipboardHolder> Holder() const override;
    std::optional<QString> ReadOtherProgramsText() override;
    void WatchHolder(std::function<void()> changed) override;

private:
    xcb_connection_t* connection_;
    QObject watch_;
};

} // namespace ui
