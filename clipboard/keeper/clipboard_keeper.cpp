#include "clipboard/keeper/clipboard_keeper.h"

#include "clipboard/keeper/keeper_protocol.h"
#include "clipboard/keeper/wayland_clipboard_keeper.h"
#include "clipboard/keeper/x11_clipboard_keeper.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ui::keeper {

int RunClipboardKeeper(int argc, char* argv[]) {
    // Only this program starts the keeper, with the text on a socket; given anything else, the option does nothing
    // but say what it is for.
    struct stat input = {};
    const std::optional<Kind> kind = KindOf(argc, argv);
    if (!kind || ::fstat(STDIN_FILENO, &input) != 0 || !S_ISSOCK(input.st_mode)) {
        std::fprintf(stderr,
                     "%s: %s is Kestrilo's own: it keeps a copied text on the clipboard after the window "
                     "closes, and only the program itself starts it.\n",
                     argv[0], Option);
        return 2;
    }
    const std::optional<QByteArray> text = ReadAnnouncedText([](char* buffer, std::int64_t capacity) {
        for (;;) {
            const ssize_t part = ::read(STDIN_FILENO, buffer, static_cast<size_t>(capacity));
            if (part >= 0 || errno != EINTR)
                return static_cast<std::int64_t>(part);
        }
    });
    if (!text)
        return 1;
    // The program that started the keeper may have ended before the keeper says that it holds the clipboard, and
    // programs that paste may close their end of the pipe before reading it all.
    std::signal(SIGPIPE, SIG_IGN);
    if (*kind == Kind::Wayland)
        return WaylandClipboardKeeper::Run(text->toStdString());
    return X11ClipboardKeeper::Run(QString::fromUtf8(*text), argv[0]);
}

} // namespace ui::keeper
