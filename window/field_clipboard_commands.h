#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QLineEdit;

namespace ui {

class Clipboard;
struct ClipboardText;

// The window's fields' own clipboard commands, through the window's Clipboard: the paste keys (Ctrl+V,
// Shift+Insert), the copy and cut keys, and the field's context menu, which offers what Qt's does. A program that
// holds the clipboard and does not answer holds the window up only within the paste's bounds (see Clipboard), as with
// the window menu's paste; such a clipboard pastes nothing, silently, as a field's paste does with a clipboard that
// cannot be opened. What a field copies is marked as a secret, as the window's copies are.
//
// A paste that would make an edit longer than MaxPastedLength is refused with a message, and the edit is left as it
// was; so is a middle-button paste of the X11 selection or a dropped text: Qt's line edit lays out its whole text, and
// the window's validator converts it all, on every change, so a field of millions of characters would keep the window
// from answering for seconds after each paste, key and command. Cutting the text short instead would change the
// password or the alphabet the user meant.
class FieldClipboardCommands : public QObject {
public:
    // The longest text an edit holds after a paste; laid out within a few tenths of a second on a busy machine.
    static constexpr qsizetype MaxPastedLength = 200'000;

    // clipboard gives the window's clipboard at the time of each command.
    explicit FieldClipboardCommands(std::function<Clipboard*()> clipboard, QObject* parent = nullptr);

    void Watch(QLineEdit* edit);

    // Shows the message of a refused paste; nothing is shown until it is set.
    void SetRefusalBox(std::function<void(const QString&)> show);

    // The text a paste puts into a field, which holds one line: the clipboard's text up to its first line end.
    static QString FieldText(const ClipboardText& pasted);
    // Pastes the text as the edit's own paste does, replacing its selection at the caret; false, changing nothing,
    // when the edit would grow beyond MaxPastedLength.
    static bool Insert(QLineEdit* edit, const QString& text);
    // What the window says when it refuses a paste that does not fit.
    static QString TooLongPasteText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paste(QLineEdit* edit);
    void Copy(QLineEdit* edit, bool cut);
    void ShowMenu(QLineEdit* edit, QPoint globalPos);

    // Pastes the text, or says that it does not fit.
    void Paste(QLineEdit* edit, const QString& text);
    // Says that a paste did not fit.
    void Refuse();

    std::function<Clipboard*()> clipboard_;
    std::function<void(const QString&)> showRefusal_;
};

} // namespace ui
