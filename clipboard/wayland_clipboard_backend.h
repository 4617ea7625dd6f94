#pragma once

#include "clipboard/clipboard_backend.h"
#include "clipboard/clipboard_facts.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QSocketNotifier;

namespace ui {

// The Wayland clipboard, read through Qt's own offer of it (wayland_qt_offer.h) or through the compositor's
// data-control: either is asked to have another program's text sent into a pipe of this backend's, which is read
// within WaylandPasteLimits. Where neither is within reach, Qt reads the text itself: it waits up to a second for
// every part of it, without end while the holder keeps sending, with the window frozen, and gives up on a holder that
// leaves a part unsent for that second with an empty text, which it keeps as the offer's. Such a read is taken for
// unanswered, and so is every later one of the same offer, as is a text beyond the paste's size.
//
// No program can see who holds the clipboard on Wayland, and the compositor announces it anew each time one of the
// program's windows gets the keyboard (the error box among them), so the holder is told apart by the formats it offers,
// and counts as changed once it answers a read it left unanswered, or ends, or the program loses the keyboard to
// another program, which may take the clipboard too, or the program copies. Qt tells the keyboard's loss only once it
// has lasted a round trip to the compositor: a program that takes it for less (wl-copy on mutter) may go unseen. A
// program that takes the clipboard meanwhile from a silent holder that stays, with text in the same formats, is refused
// until the rest is over.
//
// Qt takes the program's copy for the clipboard's from the moment it asks the compositor to take it, until the
// compositor tells it that another program has the clipboard; a compositor that refuses the copy (sway, for one, when
// another program took the clipboard after the input the copy was made on) tells it nothing. So where the compositor's
// offer can be seen (data-control), the program's own copy is told by its mark among the offer's formats
// (OwnCopyMarkType), and a copy the compositor did not take is neither pasted as the clipboard's text nor handed over
// at the end.
class WaylandClipboardBackend : public ClipboardBackend {
public:
    // How another program's text is asked for.
    enum class Request {
        QtOffer,     // through Qt's own offer, on every compositor; through data-control where Qt's data is of none
        DataControl, // through data-control, on a connection of the program's own
        QtRead,      // by Qt itself, within Qt's own wait for each part; a text beyond the paste's size is refused
    };

    explicit WaylandClipboardBackend(Request request);
    ~WaylandClipboardBackend() override;

    bool HoldsOwnText() const override;
    // The copy carries this process's mark besides the secret one.
    bool WriteSecretText(const QString& text) override;
    std::optional<ClipboardHolder> Holder() const override;
    std::optional<QByteArray> ReadOtherProgramsText() override;
    void WatchHolder(std::function<void()> changed) override;
    // This program's copy, for a Wayland keeper, wherever the compositor took it. The hand-over starts the keeper only
    // where the compositor offers data-control (sway, KWin), as those drop an ended program's clipboard; Weston and
    // mutter, which offer none, keep it themselves.
    std::optional<ExitHandOver> HandOverAtExit() override;

private:
    // The formats the compositor offers the clipboard in now, seen on a connection of the program's own through
    // data-control; nullopt where the program cannot see them.
    std::optional<QStringList> CompositorFormats() const;
    // The formats of another program's clipboard: Qt's list of its offer, or where Qt still takes a copy of this
    // program's for the clipboard's that the compositor has not taken, the compositor's list; empty when this program
    // holds the clipboard or no program does.
    QStringList OtherProgramsFormats() const;
    // Closes the pipe of a read, and stops watching it.
    void Close();
    // After a read that the holder left unanswered: closes the pipe on it as soon as it writes into it or ends, so
    // that it is not held up writing, and takes that for a change of hands.
    void WatchSilence();
    // Qt's own read of the offer in that format.
    std::optional<QByteArray> ReadThroughQt(const QMimeData& offer, const TextFormat& format);

    Request request_;
    int pipe_ = -1;
    std::unique_ptr<QSocketNotifier> silence_;
    std::function<void()> changed_;
    // Whether Qt gave up on reading the offer it holds now; until the compositor offers the clipboard anew.
    bool qtGaveUp_ = false;
    QObject watch_;
};

} // namespace ui
