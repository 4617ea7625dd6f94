#pragma once

#include "clipboard/bounded_read.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QString>

#include <optional>

#include <xcb/xcb.h>

namespace ui {

// The atom of that name, made when the X server has none yet.
xcb_atom_t InternX11Atom(xcb_connection_t* connection, const char* name);

// The window that holds the named selection, XCB_NONE when no program does.
xcb_window_t X11SelectionOwner(xcb_connection_t* connection, const char* selection);

// Asks the holders of X selections for them, through the application's own X connection, within a bounded read:
// the clipboard's text for a paste, and the clipboard manager's saving of the clipboard at the program's end. Qt's
// own clipboard waits seconds for every answer, several times per paste, and gives an empty text when the holder
// never answers; here a holder that does not answer is told apart from one without text.
class X11SelectionRequester : public QAbstractNativeEventFilter {
public:
    // The application's X connection; null when the application does not run on X11.
    static xcb_connection_t* ApplicationConnection();

    X11SelectionRequester(xcb_connection_t* connection, ReadLimits limits);
    ~X11SelectionRequester() override;
    X11SelectionRequester(const X11SelectionRequester&) = delete;
    X11SelectionRequester& operator=(const X11SelectionRequester&) = delete;

    // The text of the clipboard in UTF-8, which another program holds; empty when it offers no text, nullopt when it
    // leaves one of its answers unsent for longer than the patience, or its text takes longer or is larger than the
    // limits.
    std::optional<QByteArray> ReadClipboardText();

    // Asks the clipboard manager to save the clipboard, which this program holds (SAVE_TARGETS); whether it answered
    // within the patience that it saved it. Owning CLIPBOARD_MANAGER alone proves nothing: some managers never answer.
    bool AskManagerToSave();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    enum class Answer { Given, Refused, Unanswered };

    // Asks the holder of the selection for it converted to target, within the read under way; the bytes it gives in
    // `bytes`.
    Answer Convert(xcb_atom_t selection, xcb_atom_t target, QByteArray& bytes);
    // The value of the property the holder answers on, deleted once read, and its type.
    QByteArray TakeProperty(xcb_atom_t& type);

    xcb_connection_t* connection_;
    ReadLimits limits_;
    xcb_window_t requestor_;
    xcb_atom_t property_;
    bool notified_ = false;
    xcb_atom_t notifiedProperty_ = XCB_NONE;
    int newValues_ = 0;
    // The read under way, which the holder's answers wake.
    BoundedRead* read_ = nullptr;
};

} // namespace ui
