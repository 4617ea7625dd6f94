#pragma once

// A copied password stays on the clipboard after the program ends, until another program replaces it.
//
// On X11 the program that holds the clipboard serves it itself: when it ends, the clipboard empties. So at the end,
// while the clipboard still holds what this program put there, it is handed on: to the clipboard manager when one
// runs and answers, within a second, that it saved it, and otherwise to the clipboard keeper (clipboard_keeper.h). On
// Wayland the compositor keeps or drops it; where it drops it and lets a keeper take it (data-control), the keeper
// does.
namespace ui::keeper {

// Called once the window has closed and the event loop has ended. Starts the keeper when one is needed, hands it the
// text through a socket and waits (at most 3 s) until the keeper holds the clipboard. Leaves Qt nothing to hand over
// itself at its end, where it would wait 5 s for a manager that does not answer.
void KeepClipboardAfterExit();

} // namespace ui::keeper
