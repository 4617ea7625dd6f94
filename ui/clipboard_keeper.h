#pragma once

#include <QRasterWindow>
#include <QString>
#include <QTimer>

class QClipboard;

namespace ui {

// This program started again, without its window, to keep a copied text on the clipboard once the program has ended.
// It reads the text from standard input, puts it on the clipboard, and ends as soon as another program takes the
// clipboard. On X11 it writes a line to standard output once it holds the clipboard.
//
// A Wayland compositor takes the clipboard only from a program with the keyboard focus, and not while the offer of
// the program that ended is still there: the keeper shows a window of one pixel for the focus, waits until that offer
// has gone, takes the clipboard, and hides the window once the compositor has confirmed it. It gives up after 3 s, and
// when another program's copy comes first.
class ClipboardKeeper {
public:
    // The command-line option that starts the program as the keeper.
    static constexpr char Option[] = "--keep-clipboard";

    static bool IsAskedFor(int argc, char* argv[]);

    // The keeper's whole life; its exit status.
    static int Run(int argc, char* argv[]);

private:
    enum class Phase { AwaitingFocus, AwaitingEmptyClipboard, Taking, AwaitingConfirmation, Holding };

    explicit ClipboardKeeper(const QString& text);
    void Start();
    void FocusChanged();
    void ClipboardChanged();
    void Take();
    void Hold();
    bool ClipboardEmpty() const;

    QString text_;
    QClipboard* clipboard_;
    bool wayland_;
    Phase phase_ = Phase::AwaitingFocus;
    QRasterWindow focusWindow_;
    QTimer giveUp_;
};

} // namespace ui
