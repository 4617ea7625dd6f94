#pragma once

#include <QProxyStyle>

namespace ui {

// The program's style over the one it is given (the user's, else Fusion), with frames a user with low vision can see.
// The frames of fields, lists, check boxes and radio buttons are drawn in the first colour of the palette's for lines
// that stands at least 3 : 1 against the window and the field's inside (the one that stands out most, should none),
// where Fusion's pale grey gives about 2 : 1 and melts into a dark or high-contrast palette. The keyboard focus is
// drawn so against what it covers. A scroll bar's handle gets an edge as visible as a frame, where Fusion draws it
// pale on a pale groove.
class ContrastStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit ContrastStyle(QStyle* base);

    // WCAG's contrast ratio of two colours, from 1 to 21.
    static double Contrast(const QColor& a, const QColor& b);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace ui
