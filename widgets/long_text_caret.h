#pragma once

#include <QMetaObject>
#include <QObject>

class QWidget;

namespace ui {

// Qt's line edit lays out and draws its whole text each time its caret blinks, so a field holding a million
// characters would keep the program busy for as long as it has the keyboard focus. While the focused edit holds a
// text at least SteadyFrom characters long, the caret stays lit instead of blinking; it blinks again as soon as the
// text is shorter or the focus moves on.
class LongTextCaret : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype SteadyFrom = 10'000;

    explicit LongTextCaret(QObject* parent = nullptr);
    ~LongTextCaret() override;

private:
    void FollowFocus(QWidget* now);
    void Update();

    int blinkingFlashTime_;
    QMetaObject::Connection focusedTextChanged_;
};

} // namespace ui
