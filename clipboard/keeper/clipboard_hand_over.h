#pragma once

// A copied password stays on the clipboard after the program ends, until another program replaces it.
//
// On X11 the program that holds the clipboard serves it itself: when it ends, the clipboard empties. So at the end,
// while the clipboard still holds what this program put there, it is handed on: to the clipboard manager when one
// runs and answers that it saved it, and otherwise to the clipboard keeper (clipboard_keeper.h). On
// Wayland the compositor keeps or drops it; where it drops it and lets a keeper take it (data-control), the keeper
// does.
namespace ui {
class Clipboard;
} // namespace ui

namespace ui::keeper {

// Called once the window has closed and the event loop has ended, with the clipboard the window used, whose backend
// knows the platform. Where a clipboard manager does not keep the text, starts the keeper, hands it the text through a
// socket and waits until the keeper holds the clipboard: the manager's answer (X11ClipboardBackend), the send, up to
// HandOverMilliseconds for the keeper's ready line, and where a manager runs up to TakeOverNotice for Qt to see the
// keeper take the clipboard, so that Qt has nothing left to hand over itself at its end, where it would wait for a
// manager that does not answer.
void KeepClipboardAfterExit(Clipboard& clipboard);

} // namespace ui::keeper
