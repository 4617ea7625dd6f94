#pragma once

#include "clipboard/clipboard_backend.h"

#include <QObject>

#include <xcb/xcb.h>

namespace ui {

// The X11 clipboard: another program's text is asked of its holder through X11SelectionRequester, within
// X11PasteLimits. The holder is its window, and Qt learns of every change of the clipboard's holder from the X server
// (XFixes), so a silent holder is forgotten as soon as it changes; the X server may give a new holder the same window
// id. At the program's end a clipboard manager, where one runs, is asked to save this program's text first.
class X11ClipboardBackend : public ClipboardBackend {
public:
    explicit X11ClipboardBackend(xcb_connection_t* connection);

    // As the X server has it: the clipboard is held by a window of this program's connection.
    bool HoldsOwnText() const override;
    std::optional<ClipboardHolder> Holder() const override;
    std::optional<QByteArray> ReadOtherProgramsText() override;
    void WatchHolder(std::function<void()> changed) override;
    std::optional<ExitHandOver> HandOverAtExit() override;

private:
    xcb_connection_t* connection_;
    QObject watch_;
};

} // namespace ui
