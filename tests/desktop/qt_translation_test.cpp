#include "app/qt_translation.h"
#include "clipboard/clipboard.h"
#include "window/field_clipboard_commands.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

// What Qt itself supplies speaks Russian once the program has loaded Qt's translation: an edit's own context menu,
// a dialog's buttons.
class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void qtTextsTurnRussian();
};

namespace {

QStringList EditMenuTexts() {
    QLineEdit edit(QStringLiteral("text"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0)); // without the shortcut
    return texts;
}

// The menu the window's edits show instead of Qt's, which words its items as Qt's does; nothing when no menu opened.
std::optional<QStringList> WindowEditMenuTexts() {
    QLineEdit edit(QStringLiteral("text"));
    ui::Clipboard clipboard;
    ui::FieldClipboardCommands editClipboard([&clipboard] { return &clipboard; });
    editClipboard.Watch(&edit);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    const std::unique_ptr<QMenu> menu(edit.findChild<QMenu*>());
    if (!menu)
        return std::nullopt;
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    return texts;
}

// The Cancel button's text; empty when the box made no Cancel button.
QString CancelText() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const QPushButton* cancel = buttons.button(QDialogButtonBox::Cancel);
    return cancel ? cancel->text() : QString();
}

} // namespace

void QtTranslationTest::qtTextsTurnRussian() {
    // Before: Qt's own English, so that the change below is the translation's doing.
    QVERIFY2(EditMenuTexts().contains(QStringLiteral("&Copy")), qPrintable(EditMenuTexts().join(u'|')));
    QCOMPARE(CancelText(), QStringLiteral("Cancel"));

    QVERIFY(ui::LoadQtTranslation(*qApp));

    const QStringList texts = EditMenuTexts();
    for (const QString& russian : {QStringLiteral("&Копировать"), QStringLiteral("В&ставить"),
                                   QStringLiteral("Выделить всё"), QStringLiteral("&Отменить действие")})
        QVERIFY2(texts.contains(russian), qPrintable(texts.join(u'|')));
    const std::optional<QStringList> windowTexts = WindowEditMenuTexts();
    QVERIFY2(windowTexts, "the window's edit menu opened");
    QCOMPARE(*windowTexts, texts);
    QCOMPARE(CancelText(), QStringLiteral("Отмена"));
}

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
