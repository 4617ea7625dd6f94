#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QMimeData;

namespace ui {

class WaylandClipboardReader;

// The system clipboard as the commands use it: opened and closed within one operation, plain text only. A paste waits
// at most 2 s for the program that holds the clipboard; one that does not answer counts as a clipboard that cannot be
// opened. Tests derive from it to make the clipboard refuse to open, as when another program holds it.
class Clipboard {
public:
    Clipboard();
    virtual ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Replaces the clipboard's content with plain text; false when the clipboard cannot be opened.
    bool SetText(const QString& text);

    // The clipboard's plain text, empty when it holds none; nullopt when the clipboard cannot be opened or its holder
    // does not answer.
    std::optional<QString> Text() const;

protected:
    // Whether the clipboard can be opened now.
    virtual bool CanOpen() const { return true; }

private:
    // Another program's text on Wayland.
    std::optional<QString> WaylandText() const;
    // Forgets the silent holder once the clipboard changes hands: the X server may give a new holder the same
    // window id. On Wayland, once the window has lost the keyboard to another program.
    void ForgetSilentHolderOnChange() const;

    // A holder that has not answered counts as not answering for a few seconds more, without another wait: paste
    // keys pressed while it was waited for would otherwise each wait in turn. On X11 the holder is its window. On
    // Wayland, where the compositor announces the clipboard anew each time one of the program's windows gets the
    // keyboard (the error box among them), it is the read it left unanswered, as long as the clipboard is offered
    // in the same formats and the holder neither answers late nor ends.
    mutable std::uint32_t silentHolder_ = 0;
    mutable std::unique_ptr<WaylandClipboardReader> silentRead_;
    mutable QStringList silentFormats_;
    mutable std::chrono::steady_clock::time_point silentUntil_;
    mutable std::unique_ptr<QObject> changeWatch_;
};

// A password's text as the clipboard gets it: plain text, marked as a secret for clipboard histories.
QMimeData* SecretTextData(const QString& text);

} // namespace ui
