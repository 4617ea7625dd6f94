#pragma once

#include "clipboard/keeper_kind.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// How the program and the clipboard keeper it starts at its end speak to each other, all in one place. The program
// starts itself again as
//     kestrilo --keep-clipboard x11|wayland
// with a socket as the keeper's standard input and output, and sends the text (UTF-8) on it, after its length: 8
// bytes, least significant first. The text never appears on a command line or in the environment. The keeper writes
// the ready line once it holds the clipboard. A text shorter than its length (the program was killed while it sent
// it) is never put on the clipboard: a password cut short would pass for whole.
namespace ui::keeper {

// The option that starts the program as the keeper, as its first argument.
inline constexpr char Option[] = "--keep-clipboard";

// Which clipboard the keeper keeps, as its second argument.
using Kind = KeeperKind;
inline constexpr char X11Argument[] = "x11";
inline constexpr char WaylandArgument[] = "wayland";

// Bytes of the length that goes before the text.
inline constexpr int LengthBytes = 8;

// What the keeper writes once it holds the clipboard.
inline constexpr std::string_view ReadyLine = "\n";

// The keeper's argument for that kind.
const char* Argument(Kind kind);

// Whether the command line starts the keeper.
bool StartsKeeper(int argc, char* argv[]);

// The kind the keeper's command line asks for; nullopt when it names none.
std::optional<Kind> KindOf(int argc, char* argv[]);

// What goes before a text of that many bytes.
QByteArray LengthHeader(qsizetype length);

// Gives up to `capacity` bytes into `buffer`, as read(2) does: how many, 0 at the end, -1 when it fails.
using ReadSome = std::function<std::int64_t(char* buffer, std::int64_t capacity)>;

// The whole text that the length before it announces, read from a stream; nullopt when the stream ends or fails
// before the header or the text is whole. What follows the text is left unread.
std::optional<QByteArray> ReadAnnouncedText(const ReadSome& read);

// Writes the ready line to standard output and closes it, so that the program that waits for it reads no more.
void SayReady();

} // namespace ui::keeper
