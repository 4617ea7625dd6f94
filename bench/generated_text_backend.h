#pragma once

#include "clipboard/clipboard_backend.h"

#include <QByteArray>

// Another program holding the clipboard with a list of passwords, one a line, ended by LF: made anew on every read,
// as a paste reads it from its holder, so that it counts in the paste's memory and time.
class GeneratedTextBackend : public ui::ClipboardBackend {
public:
    explicit GeneratedTextBackend(int lines) : lines_(lines) {}

    // The holder's text: twenty characters a line, 21 bytes with its LF; fewer than ten million lines.
    static QByteArray Text(int lines);

    bool HoldsOwnText() const override { return false; }
    std::optional<ui::ClipboardHolder> Holder() const override { return ui::ClipboardHolder{"generated"}; }
    std::optional<QByteArray> ReadOtherProgramsText() override { return Text(lines_); }
    void WatchHolder(std::function<void()>) override {}

private:
    int lines_;
};
