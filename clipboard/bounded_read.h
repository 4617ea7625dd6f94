#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <functional>

class QEventLoop;

namespace ui {

// Bounds of one read of another program's text: how long its holder may leave an answer or the next part unsent, how
// long the whole read may take, and how many bytes it may bring.
struct ReadLimits {
    std::chrono::milliseconds patience;
    std::chrono::milliseconds total;
    qsizetype bytes;
};

// A paste's bounds. On X11 the holder may leave each answer or part unsent for the patience, and the whole text must
// come within the whole time: reading 100 MB from xclip took 2.8 to 3.8 s on a busy machine. On Wayland the whole
// text, whether asked for through Qt's offer or through data-control, must come within the patience. Either way it may
// be no larger than the bytes.
inline constexpr std::chrono::milliseconds PastePatience{2000};
inline constexpr std::chrono::milliseconds WholePasteTime{10000};
inline constexpr qsizetype MaxPastedBytes = qsizetype{128} << 20;
inline constexpr ReadLimits X11PasteLimits{PastePatience, WholePasteTime, MaxPastedBytes};
inline constexpr ReadLimits WaylandPasteLimits{PastePatience, PastePatience, MaxPastedBytes};

// How the read of a holder's stream ended.
enum class StreamEnd {
    Whole,      // the holder closed its end having sent everything
    TooLarge,   // the text grew beyond the limit: the holder has answered, and is sent nothing more
    Unfinished, // the holder had not sent the whole text within the read's time
    Failed,     // the stream failed before its end
};

// One part of a holder's stream: the count of bytes put into the buffer, 0 at the stream's end, NothingYet while the
// holder has sent nothing more, or StreamFailed.
using ReadSome = std::function<qsizetype(char* buffer, qsizetype size)>;
inline constexpr qsizetype NothingYet = -1;
inline constexpr qsizetype StreamFailed = -2;

// One read of another program's text within its limits, whatever the platform. While it waits, the event loop runs
// without user input, so that the window repaints and answers the window manager or compositor; keys and clicks wait
// until the read is over, so that no command runs in the middle of this one.
class BoundedRead {
public:
    // The read's time starts now.
    explicit BoundedRead(ReadLimits limits);
    BoundedRead(const BoundedRead&) = delete;
    BoundedRead& operator=(const BoundedRead&) = delete;

    // Runs the event loop until `arrived` holds, the patience runs out or the read's time is over; whether it holds.
    bool Await(std::function<bool()> arrived);

    // Ends the wait once what it waits for has arrived; for whatever learns of the holder's answers.
    void Wake();

    // Reads the holder's stream, a descriptor that does not block, to its end within the limits, with `readSome`
    // (::read on it unless given). A holder that always has more ready keeps the read busy: its time is looked at
    // before every part, so that such a holder is given up as soon as the time is over.
    StreamEnd ReadStream(int fd, QByteArray& text, const ReadSome& readSome = nullptr);

    // Adds a part to the text; false, adding nothing, when the text would grow beyond the limit.
    bool Append(QByteArray& text, QByteArrayView part) const;

    // Whether a text of that many bytes is within the limit.
    bool Fits(qsizetype bytes) const { return bytes <= limits_.bytes; }

    // When the read's time is over: also the bound of whatever it waits on before the holder is asked.
    std::chrono::steady_clock::time_point Deadline() const { return deadline_; }

private:
    ReadLimits limits_;
    std::chrono::steady_clock::time_point deadline_;
    std::function<bool()> arrived_;
    QEventLoop* loop_ = nullptr;
};

} // namespace ui
