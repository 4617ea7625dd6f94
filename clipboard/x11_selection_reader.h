#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include <xcb/xcb.h>

class QEventLoop;

namespace ui {

// The atom of that name, made when the X server has none yet.
xcb_atom_t InternX11Atom(xcb_connection_t* connection, const char* name);

// The window that holds the named selection, XCB_NONE when no program does.
xcb_window_t X11SelectionOwner(xcb_connection_t* connection, const char* selection);

// Bounds of one read of the clipboard: how long the holder may leave an answer or the next part unsent, how long the
// whole read may take, and how many bytes it may bring.
struct X11ReadLimits {
    std::chrono::milliseconds patience;
    std::chrono::milliseconds total;
    qsizetype bytes;
};

// Reads the text of the X clipboard through the application's own X connection, waiting a bounded time for the
// program that holds it. Qt's own clipboard waits up to 5 s for every answer, several times per paste, and gives an
// empty text when the holder never answers; here a holder that does not answer is told apart from one without text.
// While it waits, the event loop runs without user input, so the window repaints and answers the window manager.
// The same bounded exchange asks the clipboard manager to save the clipboard at the program's end.
class X11SelectionReader : public QAbstractNativeEventFilter {
public:
    // The application's X connection; null when the application does not run on X11.
    static xcb_connection_t* ApplicationConnection();

    X11SelectionReader(xcb_connection_t* connection, X11ReadLimits limits);
    ~X11SelectionReader() override;
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    // The text of the clipboard, which another program holds; empty when it offers no text, nullopt when it leaves
    // one of its answers unsent for longer than the patience, or its text takes longer or is larger than the limits.
    std::optional<QString> ReadClipboardText();

    // Asks the clipboard manager to save the clipboard, which this program holds (SAVE_TARGETS); whether it answered
    // within the patience that it saved it. Owning CLIPBOARD_MANAGER alone proves nothing: some managers never answer.
    bool AskManagerToSave();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    enum class Answer { Given, Refused, Unanswered };

    // Asks the holder of the selection for it converted to target; the bytes it gives in `bytes`.
    Answer Convert(xcb_atom_t selection, xcb_atom_t target, QByteArray& bytes);
    // The value of the property the holder answers on, deleted once read, and its type.
    QByteArray TakeProperty(xcb_atom_t& type);
    // Runs the event loop, without user input, until `arrived` holds, the patience runs out or the read's time is
    // over; whether it holds.
    bool Await(std::function<bool()> arrived);

    xcb_connection_t* connection_;
    X11ReadLimits limits_;
    std::chrono::steady_clock::time_point deadline_;
    xcb_window_t requestor_;
    xcb_atom_t property_;
    bool notified_ = false;
    xcb_atom_t notifiedProperty_ = XCB_NONE;
    int newValues_ = 0;
    std::function<bool()> arrived_;
    QEventLoop* loop_ = nullptr;
};

} // namespace ui
