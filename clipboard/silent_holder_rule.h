#pragma once

#include "clipboard/clipboard_backend.h"

#include <chrono>
#include <functional>
#include <optional>

namespace ui {

// A holder that has not answered counts as not answering for its rest more, without another wait: paste keys pressed
// while it was waited for would otherwise each wait in turn. It is forgotten as soon as the clipboard may have changed
// hands: the program copies, or the backend says so (on Wayland, where no program can see who holds the clipboard, when
// the holder answers late or ends, or the window loses the keyboard to another program). A holder the backend tells
// apart from it is asked at once; one it cannot tell apart (on Wayland, another program offering the same formats) is
// refused until the rest is over.
class SilentHolderRule {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::seconds Rest{5};

    // `now` tells the time; the steady clock unless a test gives its own.
    explicit SilentHolderRule(Clock now = std::chrono::steady_clock::now);

    // Whether that holder left a read unanswered less than the rest ago, and has not been forgotten since.
    bool Resting(const ClipboardHolder& holder) const;

    // The holder left a read unanswered just now.
    void Unanswered(const ClipboardHolder& holder);

    // The clipboard may have changed hands.
    void Forget();

private:
    Clock now_;
    std::optional<ClipboardHolder> silent_;
    std::chrono::steady_clock::time_point until_;
};

} // namespace ui
