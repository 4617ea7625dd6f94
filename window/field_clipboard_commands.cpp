#include "window/field_clipboard_commands.h"

#include "clipboard/clipboard.h"
#include "engine/list_lines.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <optional>
#include <string_view>
#include <utility>

namespace ui {

namespace {

// An item of an edit's context menu as Qt words it, with Qt's own (translated) text and its shortcut's.
QAction* AddItem(QMenu* menu, const char* text, QKeySequence::StandardKey key, const char* icon, bool enabled) {
    QString caption = QLineEdit::tr(text);
    if (key != QKeySequence::UnknownKey)
        caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(caption);
    if (const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon)); !themed.isNull())
        action->setIcon(themed);
    action->setEnabled(enabled);
    return action;
}

bool CanCopy(const QLineEdit* edit) {
    return edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
}

// Whether pasting text into the edit, in place of its selection, leaves it within MaxPastedLength.
bool Fits(const QLineEdit* edit, const QString& text) {
    return text.size() <= FieldClipboardCommands::MaxPastedLength - (edit->text().size() - edit->selectedText().size());
}

// A number as the window's messages write it, its digits in groups of three.
QString GroupedDigits(qsizetype number) {
    QString digits = QString::number(number);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u' ');
    return digits;
}

} // namespace

FieldClipboardCommands::FieldClipboardCommands(std::function<Clipboard*()> clipboard, QObject* parent)
    : QObject(parent), clipboard_(std::move(clipboard)) {}

void FieldClipboardCommands::SetRefusalBox(std::function<void(const QString&)> show) {
    showRefusal_ = std::move(show);
}

QString FieldClipboardCommands::FieldText(const ClipboardText& pasted) {
    // Found in the UTF-8 bytes, where CR and LF stand for themselves alone: a paste of many megabytes is not converted.
    const std::string_view line = engine::FirstLine(std::string_view(pasted.utf8.constData(), pasted.utf8.size()));
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

QString FieldClipboardCommands::TooLongPasteText() {
    return QStringLiteral("Текст в буфере обмена слишком длинный: в поле помещается не больше %1 знаков. "
                          "Поле оставлено как было.")
        .arg(GroupedDigits(MaxPastedLength));
}

void FieldClipboardCommands::Refuse() {
    if (showRefusal_)
        showRefusal_(TooLongPasteText());
}

// As the edit's own paste: the text replaces the selection at the caret, and an empty text only removes the selection.
bool FieldClipboardCommands::Insert(QLineEdit* edit, const QString& text) {
    if (!Fits(edit, text))
        return false;
    if (!text.isEmpty() || edit->hasSelectedText())
        edit->insert(text);
    return true;
}

void FieldClipboardCommands::Paste(QLineEdit* edit, const QString& text) {
    if (!Insert(edit, text))
        Refuse();
}

void FieldClipboardCommands::Watch(QLineEdit* edit) {
    edit->installEventFilter(this);
}

bool FieldClipboardCommands::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) && !edit->isReadOnly())
            Paste(edit);
        else if (key->matches(QKeySequence::Copy))
            Copy(edit, false);
        else if (key->matches(QKeySequence::Cut) && !edit->isReadOnly())
            Copy(edit, true);
        else
            return false;
        return true;
    }
    // The pastes Qt's edit makes itself, of the X11 selection with the middle button and of a dropped text, keep to
    // the same length.
    if (event->type() == QEvent::MouseButtonRelease && !edit->isReadOnly()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection() ||
            !edit->rect().contains(mouse->position().toPoint()) || Fits(edit, clipboard->text(QClipboard::Selection)))
            return false;
        Refuse();
        return true;
    }
    if (event->type() == QEvent::Drop && !edit->isReadOnly()) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText() || drop->mimeData()->text().size() <= MaxPastedLength - edit->text().size())
            return false;
        drop->ignore();
        // After the drag has ended: a modal box in the middle of it would hold up the program it comes from.
        QTimer::singleShot(0, this, &FieldClipboardCommands::Refuse);
        return true;
    }
    if (event->type() == QEvent::ContextMenu && edit->contextMenuPolicy() == Qt::DefaultContextMenu) {
        ShowMenu(edit, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

void FieldClipboardCommands::Paste(QLineEdit* edit) {
    if (const std::optional<ClipboardText> text = clipboard_()->Text())
        Paste(edit, FieldText(*text));
}

void FieldClipboardCommands::Copy(QLineEdit* edit, bool cut) {
    if (!CanCopy(edit) || !clipboard_()->SetText(edit->selectedText()))
        return;
    if (cut)
        edit->del();
}

void FieldClipboardCommands::ShowMenu(QLineEdit* edit, QPoint globalPos) {
    auto* menu = new QMenu(edit);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !edit->isReadOnly();
    if (editable) {
        connect(AddItem(menu, "&Undo", QKeySequence::Undo, "edit-undo", edit->isUndoAvailable()), &QAction::triggered,
                edit, &QLineEdit::undo);
        connect(AddItem(menu, "&Redo", QKeySequence::Redo, "edit-redo", edit->isRedoAvailable()), &QAction::triggered,
                edit, &QLineEdit::redo);
        menu->addSeparator();
        connect(AddItem(menu, "Cu&t", QKeySequence::Cut, "edit-cut", CanCopy(edit)), &QAction::triggered, edit,
                [this, edit] { Copy(edit, true); });
    }
    connect(AddItem(menu, "&Copy", QKeySequence::Copy, "edit-copy", CanCopy(edit)), &QAction::triggered, edit,
            [this, edit] { Copy(edit, false); });
    if (editable) {
        // Offered when the clipboard has text, as Qt's menu does; the text read now is the one pasted.
        const std::optional<ClipboardText> pasted = clipboard_()->Text();
        const QString text = pasted ? FieldText(*pasted) : QString();
        connect(AddItem(menu, "&Paste", QKeySequence::Paste, "edit-paste", !text.isEmpty()), &QAction::triggered, edit,
                [this, edit, text] { Paste(edit, text); });
        connect(AddItem(menu, "Delete", QKeySequence::UnknownKey, "edit-delete", edit->hasSelectedText()),
                &QAction::triggered, edit, &QLineEdit::del);
    }
    menu->addSeparator();
    connect(AddItem(menu, "Select All", QKeySequence::SelectAll, "edit-select-all",
                    !edit->text().isEmpty() && edit->selectionLength() != edit->text().size()),
            &QAction::triggered, edit, &QLineEdit::selectAll);
    menu->popup(globalPos);
}

} // namespace ui
