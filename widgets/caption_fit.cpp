#include "widgets/caption_fit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <limits>
#include <optional>

namespace ui {

namespace {

// The rectangle in which the control's style draws its caption, the caption, and how the style aligns it there;
// nothing for other controls.
struct CaptionPlace {
    QRect room;
    QString text;
    Qt::Alignment alignment;
};

QRect ButtonTextRoom(const QAbstractButton& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(element, &option, &button);
}

std::optional<CaptionPlace> PlaceOf(const QWidget& control) {
    if (const auto* box = qobject_cast<const QCheckBox*>(&control))
        return CaptionPlace{ButtonTextRoom(*box, QStyle::SE_CheckBoxContents), box->text(),
                            Qt::AlignLeft | Qt::AlignVCenter};
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return CaptionPlace{ButtonTextRoom(*radio, QStyle::SE_RadioButtonContents), radio->text(),
                            Qt::AlignLeft | Qt::AlignVCenter};
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return CaptionPlace{ButtonTextRoom(*button, QStyle::SE_PushButtonContents), button->text(), Qt::AlignCenter};
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return CaptionPlace{label->contentsRect(), label->text(), label->alignment()};
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return CaptionPlace{label & group->rect(), group->title(),
                            (group->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter};
    }
    return std::nullopt;
}

} // namespace

int CaptionOverrun(const QWidget& window) {
    int overrun = std::numeric_limits<int>::min();
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const std::optional<CaptionPlace> place = PlaceOf(*control);
        if (!place || place->text.isEmpty())
            continue;
        // Where the style lays the text out, not the font's nominal height: a hinted font's line can stand taller
        // than its rounded ascent and descent, and a line centred in a room just that tall pokes out above it.
        const QRect drawn = control->style()->itemTextRect(control->fontMetrics(), place->room, place->alignment,
                                                           control->isEnabled(), place->text);
        for (const QRect& bound : {place->room, control->rect()})
            overrun = std::max({overrun, bound.left() - drawn.left(), drawn.right() - bound.right(),
                                bound.top() - drawn.top(), drawn.bottom() - bound.bottom()});
    }
    return overrun;
}

} // namespace ui
