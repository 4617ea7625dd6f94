#pragma once

#include <QObject>
#include <QString>

class QClipboard;

namespace ui::keeper {

// The clipboard keeper on X11: holds the text on the clipboard through Qt, marked as a secret for clipboard
// histories, says that it is ready once it holds it, and ends as soon as another program takes the clipboard.
class X11ClipboardKeeper : public QObject {
public:
    // The keeper's life once it has read its text, as the program of that file; its exit status.
    static int Run(const QString& text, char* program);

private:
    explicit X11ClipboardKeeper(const QString& text);

    QClipboard* clipboard_;
};

} // namespace ui::keeper
