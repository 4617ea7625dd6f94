#pragma once

#include "clipboard/clipboard_backend.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace ui {

// The Wayland clipboard, read through Qt's own offer of it (wayland_qt_offer.h) or through the compositor's
// data-control: either is asked to have another program's text sent into a pipe of this backend's, which is read
// within WaylandPasteLimits. Qt's own read, which the program leaves the paste to where neither is there, waits
// up to a second for every part of the text, once per format it asks for, without end while the holder keeps sending,
// with the window frozen, and gives an empty text when the holder never answers.
//
// No program can see who holds the clipboard on Wayland, and the compositor announces it anew each time one of the
// program's windows gets the keyboard (the error box among them), so the holder is told apart by the formats it offers,
// and counts as changed once it answers a read it left unanswered, or ends, or the program loses the keyboard to
// another program, which may take the clipboard too. A program that takes the clipboard meanwhile from a silent holder
// that stays, with text in the same formats, is refused until the rest is over.
class WaylandClipboardBackend : public ClipboardBackend {
public:
    // How another program's text is asked for.
    enum class Request {
        QtOffer,     // through Qt's own offer, on every compositor; through data-control where Qt's data is of none
        DataControl, // through data-control, on a connection of the program's own
    };

    explicit WaylandClipboardBackend(Request request);
    ~WaylandClipboardBackend() override;

    bool HoldsOwnText() const override;
    std::optional<ClipboardHolder> Holder() const override;
    std::optional<QByteArray> ReadOtherProgramsText() override;
    void WatchHolder(std::function<void()> changed) override;
    // Weston and mutter keep an ended program's clipboard themselves; other compositors drop it, and the keeper holds
    // it where they offer data-control.
    std::optional<ExitHandOver> HandOverAtExit() override;

private:
    // Closes the pipe of a read, and stops watching it.
    void Close();
    // After a read that the holder left unanswered: closes the pipe on it as soon as it writes into it or ends, so
    // that it is not held up writing, and takes that for a change of hands.
    void WatchSilence();

    Request request_;
    int pipe_ = -1;
    std::unique_ptr<QSocketNotifier> silence_;
    std::function<void()> changed_;
    QObject watch_;
};

} // namespace ui
