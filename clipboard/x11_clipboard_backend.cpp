#include "clipboard/x11_clipboard_backend.h"

#include "clipboard/bounded_read.h"
#include "clipboard/x11_selection_requester.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace ui {

namespace {

// How long the program, at its end, waits for the clipboard manager to say that it saved the clipboard.
constexpr ReadLimits ManagerLimits{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000), 0};

} // namespace

X11ClipboardBackend::X11ClipboardBackend(xcb_connection_t* connection) : connection_(connection) {}

bool X11ClipboardBackend::HoldsOwnText() const {
    const xcb_window_t owner = X11SelectionOwner(connection_, "CLIPBOARD");
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return owner != XCB_NONE && (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

std::optional<ClipboardHolder> X11ClipboardBackend::Holder() const {
    const xcb_window_t window = X11SelectionOwner(connection_, "CLIPBOARD");
    if (window == XCB_NONE)
        return std::nullopt;
    return ClipboardHolder{QByteArray::number(window)};
}

std::optional<QByteArray> X11ClipboardBackend::ReadOtherProgramsText() {
    return X11SelectionRequester(connection_, X11PasteLimits).ReadClipboardText();
}

void X11ClipboardBackend::WatchHolder(std::function<void()> changed) {
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &watch_,
                     [changed = std::move(changed)](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard)
                             changed();
                     });
}

// A clipboard manager, where one runs, keeps the text once it says that it saved it; where it does not say so within
// its time, or none runs, the keeper keeps it.
std::optional<ExitHandOver> X11ClipboardBackend::HandOverAtExit() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The primary selection ends with the program, as it always does; left to Qt, a manager would be asked to save it.
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    if (!HoldsOwnText())
        return std::nullopt;
    const bool managed = X11SelectionOwner(connection_, "CLIPBOARD_MANAGER") != XCB_NONE;
    if (managed && X11SelectionRequester(connection_, ManagerLimits).AskManagerToSave())
        return std::nullopt;
    return ExitHandOver{OwnText(), KeeperKind::X11, managed};
}

} // namespace ui
