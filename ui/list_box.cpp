#include "ui/list_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListBox::LineHeight};
    }
};

} // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new FixedHeightDelegate(this));
    MeasureCharacters();
}

void ListBox::SetHorizontalExtent(int extent) {
    horizontalExtent_ = std::max(0, extent);
    updateGeometries();
}

int ListBox::LineWidth(const QString& line) const {
    // Summing the characters' advances measures a line in time linear in its length; a generated list is
    // measured line by line.
    int width = 0;
    for (const QChar c : line)
        width += c.unicode() < advances_.size() ? advances_[c.unicode()] : fontMetrics().horizontalAdvance(c);
    return width;
}

void ListBox::MeasureCharacters() {
    const QFontMetrics metrics = fontMetrics();
    for (std::size_t i = 0; i < advances_.size(); ++i)
        advances_[i] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(i)));
}

void ListBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        MeasureCharacters();
    QListWidget::changeEvent(event);
}

void ListBox::updateGeometries() {
    QListWidget::updateGeometries();
    // The view would size the sideways scroll range to its lines; the list's own extent replaces it.
    QScrollBar* bar = horizontalScrollBar();
    const int page = viewport()->width();
    bar->setPageStep(page);
    bar->setRange(0, std::max(0, horizontalExtent_ - page));
}

void FitListScroll(ListBox& list) {
    int widest = 1;
    for (int row = 0; row < list.count(); ++row)
        widest = std::max(widest, list.LineWidth(list.item(row)->text()));
    list.SetHorizontalExtent(widest + SizingFrameWidth);
}

} // namespace ui
