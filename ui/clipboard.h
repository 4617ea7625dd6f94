#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace ui {

// The system clipboard as the commands use it: opened and closed within one operation, plain text only.
// Tests derive from it to make the clipboard refuse to open, as when another program holds it.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's content with plain text; false when the clipboard cannot be opened.
    bool SetText(const QString& text);

    // The clipboard's plain text, empty when it holds none; nullopt when the clipboard cannot be opened.
    std::optional<QString> Text() const;

protected:
    // Whether the clipboard can be opened now.
    virtual bool CanOpen() const { return true; }
};

// Puts Windows-1251 text on the clipboard, in its Unicode form; false when the clipboard cannot be opened.
bool SetClipboardText(Clipboard& clipboard, std::string_view text);

} // namespace ui
