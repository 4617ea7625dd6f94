#include "widgets/contrast_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double NonTextContrast = 3.0; // WCAG's least contrast for the parts of a control one must see

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

// The first of the palette's colours for lines that stands out enough from both the window and the field's inside,
// the quieter ones first; the one that stands out most where none does.
QColor VisibleAgainst(const QPalette& palette, const QColor& outside, const QColor& inside) {
    QColor best;
    double bestContrast = 0;
    for (const QPalette::ColorRole role :
         {QPalette::Dark, QPalette::Mid, QPalette::Shadow, QPalette::Light, QPalette::WindowText, QPalette::Text}) {
        const QColor colour = palette.color(role);
        const double contrast =
            std::min(ContrastStyle::Contrast(colour, outside), ContrastStyle::Contrast(colour, inside));
        if (contrast >= NonTextContrast)
            return colour;
        if (contrast > bestContrast) {
            bestContrast = contrast;
            best = colour;
        }
    }
    return best;
}

QColor FrameColour(const QPalette& palette) {
    return VisibleAgainst(palette, palette.color(QPalette::Window), palette.color(QPalette::Base));
}

// The keyboard focus: the highlight, as Fusion shows it, where that stands out from the window and the field's
// inside; otherwise a colour of the palette that does.
QColor FocusColour(const QPalette& palette) {
    const QColor highlight = palette.color(QPalette::Highlight);
    if (ContrastStyle::Contrast(highlight, palette.color(QPalette::Window)) >= NonTextContrast &&
        ContrastStyle::Contrast(highlight, palette.color(QPalette::Base)) >= NonTextContrast)
        return highlight;
    return VisibleAgainst(palette, palette.color(QPalette::Window), palette.color(QPalette::Base));
}

// A one-pixel rectangle just inside the edge of the given area, crisp, with nothing filled.
void DrawEdge(QPainter* painter, const QRect& area, const QPen& pen) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->drawRect(area.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace

ContrastStyle::ContrastStyle(QStyle* base) : QProxyStyle(base) {}

double ContrastStyle::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
    case PE_FrameLineEdit:
    case PE_Frame: {
        // A field with the focus keeps a ring two pixels wide, the inner one over the field's inside.
        const bool fieldFocus = element == PE_FrameLineEdit && (option->state & State_HasFocus);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(fieldFocus ? FocusColour(option->palette) : FrameColour(option->palette));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        if (fieldFocus)
            painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox:
        DrawEdge(painter, option->rect, FrameColour(option->palette));
        return;
    case PE_IndicatorRadioButton: {
        // Fusion's circle, drawn again in the visible colour.
        const QPointF centre = QRectF(option->rect).center() + QPointF(0.5, 0.5);
        const double radius = (option->rect.width() + (option->rect.width() + 1) % 2) / 2.0 - 1;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(FrameColour(option->palette), 1.5));
        painter->drawEllipse(centre, radius - 0.25, radius - 0.25);
        painter->restore();
        return;
    }
    case PE_PanelButtonCommand:
        // Fusion marks a focused button by a blue outline that barely differs from its grey one; the button also
        // gets the dotted rectangle inside its edge that the design's platform draws, in the caption's colour.
        if (!qobject_cast<const QPushButton*>(widget) || !(option->state & State_HasFocus) ||
            !(option->state & State_KeyboardFocusChange))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->drawRect(option->rect.adjusted(3, 3, -4, -4));
        painter->restore();
        return;
    case PE_FrameFocusRect:
        // Shown, as Fusion shows it, once the keyboard has moved the focus; a rectangle where Fusion's is a tint.
        if (!(option->state & State_KeyboardFocusChange))
            return;
        DrawEdge(painter, option->rect,
                 VisibleAgainst(option->palette, option->palette.color(QPalette::Window),
                                option->palette.color(QPalette::Window)));
        return;
    default:
        return;
    }
}

void ContrastStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr || bar->minimum == bar->maximum)
        return;
    const QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    if (handle.isEmpty())
        return;
    // The edge lies between the groove, in the window's colour, and the handle's inside, in the button's.
    DrawEdge(painter, handle,
             VisibleAgainst(bar->palette, bar->palette.color(QPalette::Window), bar->palette.color(QPalette::Button)));
}

} // namespace ui
