#include "widgets/spin_button.h"

#include "widgets/spin_button_accessible.h"
#include "widgets/str_to_int.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>

namespace ui {

namespace {

// A triangle of four rows, 1, 3, 5 and 7 pixels wide, centred in a 9 x 6 cell with a clear row above and below, in
// the button text's colour (black in the default palette), so that it shows on any theme.
void DrawArrow(QPainter& painter, QPoint cellTopLeft, bool up, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int row = 0; row < 4; ++row) {
        const int width = 2 * row + 1;
        const int y = up ? 1 + row : 4 - row;
        painter.drawRect(cellTopLeft.x() + (9 - width) / 2, cellTopLeft.y() + y, width, 1);
    }
}

} // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(&SpinButtonAccessible::Create);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    repeatTimer_.setSingleShot(true);
    connect(&repeatTimer_, &QTimer::timeout, this, &SpinButton::Repeat);
}

QSize SpinButton::sizeHint() const {
    return {15, 20};
}

void SpinButton::StopRepeat() {
    repeatTimer_.stop();
}

const QTimer& SpinButton::RepeatTimer() const {
    return repeatTimer_;
}

void SpinButton::SetBuddy(QLineEdit* buddy, int minimum, int maximum) {
    if (buddy_)
        disconnect(buddy_, nullptr, this, nullptr);
    buddy_ = buddy;
    minimum_ = minimum;
    maximum_ = maximum;
    if (buddy_)
        connect(buddy_, &QLineEdit::textChanged, this, &SpinButton::ReportValue);
}

QLineEdit* SpinButton::Buddy() const {
    return buddy_;
}

int SpinButton::Minimum() const {
    return minimum_;
}

int SpinButton::Maximum() const {
    return maximum_;
}

void SpinButton::ClickUp() {
    Fire(Half::Up);
}

void SpinButton::ClickDown() {
    Fire(Half::Down);
}

int SpinButton::Value() const {
    return buddy_ ? TryStrToInt(buddy_->text()).value_or(0) : 0;
}

// A screen reader speaks the new length when the button has the focus, as it does for a spin box.
void SpinButton::ReportValue() {
    QAccessibleValueChangeEvent event(this, Value());
    QAccessible::updateAccessibility(&event);
}

SpinButton::Half SpinButton::HalfAt(QPoint pos) const {
    if (!rect().contains(pos))
        return Half::None;
    return pos.y() < height() / 2 ? Half::Up : Half::Down;
}

QRect SpinButton::HalfRect(Half half) const {
    const int upHeight = height() / 2;
    return half == Half::Up ? QRect(0, 0, width(), upHeight) : QRect(0, upHeight, width(), height() - upHeight);
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Half half : {Half::Up, Half::Down}) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = HalfRect(half);
        option.state |= (pressed_ == half && pointerOverPressed_) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        const QRect r = option.rect;
        DrawArrow(painter, QPoint(r.x() + (r.width() - 9) / 2, r.y() + (r.height() - 6) / 2), half == Half::Up,
                  palette().color(QPalette::ButtonText));
    }
    // The arrow keys can bring the focus here. It shows as a dotted rectangle in the arrows' colour across both
    // halves, which stands out from the button's face in any palette where the arrows do.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = HalfAt(event->position().toPoint());
    pointerOverPressed_ = pressed_ != Half::None;
    if (pressed_ != Half::None)
        repeatTimer_.start(FirstRepeatMs);
    update();
}

void SpinButton::mouseMoveEvent(QMouseEvent* event) {
    const bool over = pressed_ != Half::None && HalfAt(event->position().toPoint()) == pressed_;
    if (over != pointerOverPressed_) {
        pointerOverPressed_ = over;
        update();
    }
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ == Half::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Half half = pressed_;
    EndPress();
    if (HalfAt(event->position().toPoint()) == half)
        Fire(half);
}

void SpinButton::EndPress() {
    pressed_ = Half::None;
    pointerOverPressed_ = false;
    repeatTimer_.stop();
    update();
}

bool SpinButton::event(QEvent* event) {
    // A dialog opened by a command takes the mouse, and the release never comes here: the press ends with it.
    if (event->type() == QEvent::WindowBlocked)
        EndPress();
    return QWidget::event(event);
}

void SpinButton::Repeat() {
    if (pressed_ == Half::None || QApplication::activeModalWidget() != nullptr) {
        EndPress();
        return;
    }
    // The next repeat is armed before firing, so that a failing command can stop it.
    repeatTimer_.start(RepeatMs);
    if (pointerOverPressed_)
        Fire(pressed_);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Space:
        Fire(Half::Up);
        break;
    case Qt::Key_Down:
        Fire(Half::Down);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SpinButton::Fire(Half half) {
    if (half == Half::Up)
        emit upClicked();
    else if (half == Half::Down)
        emit downClicked();
}

} // namespace ui
