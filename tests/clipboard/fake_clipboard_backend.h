#pragma once

#include "clipboard/bounded_read.h"
#include "clipboard/clipboard_backend.h"

#include <QByteArray>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// Another program holding the clipboard, as the fake backend plays it.
struct FakeHolder {
    QByteArray id;
    bool silent = false;
    QByteArray part = QByteArray();
    // How many parts make the text; 0 for a holder that sends parts without end.
    int parts = 1;
    std::chrono::milliseconds pause{0};
    // The size it announces before its parts, as an X11 holder of a large text does; 0 for none.
    qsizetype announced = 0;
};

// A clipboard backend of the tests' own, for the rules of the window's clipboard without a display. Another program's
// text comes from a holder that answers at once, or never (silent), or in parts with a pause before each (slow), or
// with more bytes than the limits take (huge), or announces its size first, and is read through the same BoundedRead
// as the platforms' backends, within limits of the test's choosing.
class FakeClipboardBackend : public ui::ClipboardBackend {
public:
    explicit FakeClipboardBackend(ui::ReadLimits limits) : limits_(limits) {}

    // Another program takes the clipboard, or none holds it; the platform may or may not tell (ChangeHands).
    void Take(std::optional<FakeHolder> holder) { holder_ = std::move(holder); }
    // The platform tells that the clipboard may have changed hands.
    void ChangeHands() {
        if (changed_)
            changed_();
    }

    // How often a holder was asked for its text, and how many parts its last answer brought.
    int reads = 0;
    int partsSent = 0;
    bool holdsOwnText = false;
    QString written;

    bool HoldsOwnText() const override { return holdsOwnText; }
    QString OwnText() const override { return written; }
    bool WriteSecretText(const QString& text) override {
        written = text;
        return true;
    }
    void WatchHolder(std::function<void()> changed) override { changed_ = std::move(changed); }

    std::optional<ui::ClipboardHolder> Holder() const override {
        if (!holder_)
            return std::nullopt;
        return ui::ClipboardHolder{holder_->id};
    }

    std::optional<QByteArray> ReadOtherProgramsText() override {
        ++reads;
        partsSent = 0;
        ui::BoundedRead read(limits_);
        if (holder_->silent) {
            read.Await([] { return false; });
            return std::nullopt;
        }
        if (holder_->announced > 0 && !read.Fits(holder_->announced))
            return std::nullopt;
        QByteArray text;
        bool cut = false;
        QTimer sender;
        sender.setInterval(holder_->pause);
        QObject::connect(&sender, &QTimer::timeout, [&] {
            if (cut || (holder_->parts > 0 && partsSent == holder_->parts))
                return;
            cut = !read.Append(text, holder_->part);
            ++partsSent;
            read.Wake();
        });
        sender.start();
        for (int seen = 0; holder_->parts == 0 || seen < holder_->parts; seen = partsSent) {
            if (!read.Await([&] { return cut || partsSent > seen; }) || cut)
                return std::nullopt;
        }
        return text;
    }

private:
    ui::ReadLimits limits_;
    std::optional<FakeHolder> holder_;
    std::function<void()> changed_;
};
