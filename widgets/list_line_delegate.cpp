#include "widgets/list_line_delegate.h"

#include "widgets/line_list_model.h"
#include "widgets/line_painter.h"
#include "widgets/list_box.h"

#include <QApplication>
#include <QPainter>

namespace ui {

ListLineDelegate::ListLineDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

QSize ListLineDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {list_->HorizontalExtent(), list_->LineHeightPixels()};
}

void ListLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The option is used as the view made it, without the text: fetching the text into it would convert and scan
    // the whole line, however little of it shows. The painter reads the line's bytes where the list keeps them.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->save();
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(list_->font());
    const int baseline = option.rect.top() + (list_->LineHeightPixels() - metrics.height()) / 2 + metrics.ascent();
    list_->Painter().Draw(*painter, QPointF(option.rect.left() + ListBox::TextMargin, baseline),
                          list_->Lines().Line(index.row()), 0, list_->viewport()->width());
    painter->restore();

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace ui
