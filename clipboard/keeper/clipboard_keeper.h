#pragma once

// The clipboard keeper: this program started again, without its window, to keep a copied text on the clipboard once
// the program has ended (keeper_protocol.h). It reads the text, then keeps it on X11 through X11ClipboardKeeper or on
// Wayland through WaylandClipboardKeeper, until another program takes the clipboard.
namespace ui::keeper {

// The keeper's whole life, for a command line that starts it (StartsKeeper); its exit status.
int RunClipboardKeeper(int argc, char* argv[]);

} // namespace ui::keeper
