#include "clipboard/keeper/clipboard_hand_over.h"

#include "clipboard/clipboard.h"
#include "clipboard/keeper/keeper_protocol.h"
#include "clipboard/keeper/wayland_clipboard_keeper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace ui::keeper {

namespace {

// How long the program, at its end, waits for the keeper to say that it holds the clipboard, once the text is sent.
constexpr int HandOverMilliseconds = 3000;
// How long it waits to learn that the keeper has taken the clipboard from it.
constexpr std::chrono::milliseconds TakeOverNotice{1000};

// This program's file, by its name so that process lists show the keeper as this program; the running image itself
// when the file has been replaced or removed since the start.
std::string ProgramFile() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<size_t>(length) : 0);
    if (path.empty() || path.ends_with(" (deleted)") || ::access(path.c_str(), X_OK) != 0)
        return "/proc/self/exe";
    return path;
}

bool SendAll(int socket, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t part =
            ::send(socket, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (part < 0 && errno != EINTR)
            return false;
        sent += part > 0 ? part : 0;
    }
    return true;
}

// A test hook, for killing the program while its keeper reads: KESTRILO_TEST_HAND_OVER_STOP=N stops the program
// (SIGSTOP) once it has sent the length and the first N bytes of a text longer than N, whatever the machine's speed.
// It only pauses the hand-over: SIGCONT resumes it unchanged. Where N of this text's size is not set, nothing stops.
std::optional<qsizetype> TestStopAfter(qsizetype textSize) {
    const char* value = std::getenv("KESTRILO_TEST_HAND_OVER_STOP");
    if (!value)
        return std::nullopt;
    const std::string_view digits(value);
    qsizetype bytes = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bytes);
    if (error != std::errc() || end != digits.data() + digits.size() || bytes < 0 || bytes >= textSize)
        return std::nullopt;
    return bytes;
}

bool SendText(int socket, const QByteArray& text) {
    const std::optional<qsizetype> stop = TestStopAfter(text.size());
    if (!stop)
        return SendAll(socket, text);
    if (!SendAll(socket, text.first(*stop)))
        return false;
    ::raise(SIGSTOP);
    return SendAll(socket, text.sliced(*stop));
}

// Starts this program again as the keeper, in a session of its own so that closing the terminal it was started from
// does not end it, hands it the text as keeper_protocol.h has it, and waits until it holds the clipboard, so that the
// clipboard is never empty in between. Whether the keeper said that it holds the clipboard.
bool StartKeeper(const QByteArray& text, Kind kind) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return false;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, sockets[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, sockets[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1); // whatever this program was left open
    posix_spawn_file_actions_addchdir_np(&files, "/");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        sigaddset(&signalSet, signal);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);

    std::string name = "kestrilo";
    std::string option = Option;
    std::string argument = Argument(kind);
    char* arguments[] = {name.data(), option.data(), argument.data(), nullptr};
    pid_t keeper = 0;
    const int started = posix_spawn(&keeper, ProgramFile().c_str(), &files, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    ::close(sockets[1]);
    bool holds = false;
    if (started == 0 && SendAll(sockets[0], LengthHeader(text.size())) && SendText(sockets[0], text) &&
        ::shutdown(sockets[0], SHUT_WR) == 0) {
        pollfd ready = {sockets[0], POLLIN, 0};
        char line[ReadyLine.size()];
        holds = ::poll(&ready, 1, HandOverMilliseconds) > 0 &&
                ::recv(sockets[0], line, sizeof line, MSG_WAITALL) == static_cast<ssize_t>(sizeof line);
    }
    ::close(sockets[0]);
    return holds;
}

// Runs the event loop, without user input, until Qt has seen the keeper take the clipboard, so that it has nothing
// left to hand over: this is Qt's own view of the clipboard, which it learns from the platform after the fact.
void AwaitTakeOver() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const auto deadline = std::chrono::steady_clock::now() + TakeOverNotice;
    while (clipboard->ownsClipboard() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
}

} // namespace

void KeepClipboardAfterExit(Clipboard& clipboard) {
    const std::optional<ExitHandOver> handOver = clipboard.HandOverAtExit();
    // On Wayland only a compositor that offers data-control lets a keeper, without a window, take the clipboard.
    if (!handOver ||
        (handOver->keeper == KeeperKind::Wayland && !WaylandClipboardKeeper::CompositorOffersDataControl()))
        return;
    if (StartKeeper(handOver->text.toUtf8(), handOver->keeper) && handOver->awaitTakeOver)
        AwaitTakeOver();
}

} // namespace ui::keeper
