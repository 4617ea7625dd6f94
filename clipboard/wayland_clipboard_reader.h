#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace ui {

// Bounds of one read of the Wayland clipboard: how long it may take in all, and how many bytes it may bring.
struct WaylandReadLimits {
    std::chrono::milliseconds total;
    qsizetype bytes;
};

// Reads the text of the Wayland clipboard, which another program holds, within a bounded time. Qt's own read waits
// up to a second for every part of the text, once per format it asks for, without end while the holder keeps
// sending, with the window frozen, and gives an empty text when the holder never answers. Here Qt's offer of the
// clipboard is asked to have the text sent into a pipe of this reader's, which is read with the event loop running
// without user input, so that the window repaints and answers the compositor meanwhile.
//
// Only Qt's offer will do: Weston, for one, takes a request only on the offer it made last for the holder's text,
// which is always Qt's, as a data device of this program's own is always given its offer before Qt's device. A second
// connection to the compositor is offered nothing, as it has no window with the keyboard. Qt 6.4 gives no access to its
// offer, and Debian ships no private headers of Qt's Wayland client, so the offer is reached through the layout of Qt's
// private classes, checked for this Qt version and at run time; with another Qt the reader is not available and the
// clipboard is read by Qt itself.
class WaylandClipboardReader {
public:
    // Whether the application runs on Wayland with a Qt whose offer this reader can reach.
    static bool Available();

    // The formats the clipboard is offered in, empty when it holds nothing.
    static QStringList OfferedFormats();

    explicit WaylandClipboardReader(WaylandReadLimits limits);
    ~WaylandClipboardReader();
    WaylandClipboardReader(const WaylandClipboardReader&) = delete;
    WaylandClipboardReader& operator=(const WaylandClipboardReader&) = delete;

    // The text of the clipboard; empty when it offers no text, nullopt when its holder has not sent the whole text
    // within the limits, or its offer cannot be reached.
    std::optional<QString> ReadClipboardText();

    // After a read that the holder left unanswered: whether it still has sent nothing more and still holds its end
    // of the pipe open, that is, has neither answered late nor ended.
    bool HolderSilent() const;

private:
    void Close();

    WaylandReadLimits limits_;
    int pipe_ = -1;
    // Watches the pipe of an unanswered read, closed as soon as the holder writes into it or ends.
    std::unique_ptr<QSocketNotifier> silence_;
};

} // namespace ui
