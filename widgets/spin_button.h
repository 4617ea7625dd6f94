#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;

namespace ui {

// A spin button: an up half above a down half, each with a small arrow. A half fires when the left button is
// released over it; while the button is held on a half, it also fires 400 ms after the press and then every
// 100 ms for as long as the pointer stays over it. With the focus, the Up key and the space bar fire the up half
// and the Down key the down half. It is no tab stop, and a click gives it no focus: only the arrow keys bring the
// focus to it from its neighbours.
class SpinButton : public QWidget {
    Q_OBJECT

public:
    explicit SpinButton(QWidget* parent = nullptr);

    // Ends a running auto-repeat; the window calls it when a command fired by the button fails.
    void StopRepeat();
    // The auto-repeat's timer, armed for the first repeat by a press and for the next by each repeat: tests read its
    // interval and wait for it rather than time the button.
    const QTimer& RepeatTimer() const;

    // The field whose number the button steps, and its limits: what a screen reader hears as the button's value. The
    // button never writes the field itself; its halves' events do.
    void SetBuddy(QLineEdit* buddy, int minimum, int maximum);
    QLineEdit* Buddy() const;
    // The field's number, read as the commands read it ("$10" is 16, " 12" is 12); 0 where it does not convert.
    int Value() const;
    int Minimum() const;
    int Maximum() const;

    // Fire a half's event, as a click on it does.
    void ClickUp();
    void ClickDown();

    QSize sizeHint() const override;

signals:
    void upClicked();
    void downClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Half { None, Up, Down };

    static constexpr int FirstRepeatMs = 400;
    static constexpr int RepeatMs = 100;

    Half HalfAt(QPoint pos) const;
    QRect HalfRect(Half half) const;
    void Fire(Half half);
    void Repeat();
    void EndPress();
    void ReportValue();

    Half pressed_ = Half::None;
    bool pointerOverPressed_ = false;
    QTimer repeatTimer_;
    QPointer<QLineEdit> buddy_;
    int minimum_ = 0;
    int maximum_ = 0;
};

} // namespace ui
