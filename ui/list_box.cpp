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

void ListBox::Deselect(const std::vector<bool>& rows) {
    if (std::find(rows.begin(), rows.end(), true) == rows.end())
        return;
    std::vector<bool> keep(rows.size());
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            keep[static_cast<std::size_t>(row)] = !rows[static_cast<std::size_t>(row)];
    // Deselecting line by line would split the selection once per line, each split costing a search through it;
    // the selection is rebuilt instead, as runs of lines.
    QItemSelection selection;
    for (std::size_t row = 0; row < keep.size();) {
        if (!keep[row]) {
            ++row;
            continue;
        }
        const std::size_t first = row;
        while (row < keep.size() && keep[row])
            ++row;
        selection.select(model()->index(static_cast<int>(first), 0), model()->index(static_cast<int>(row - 1), 0));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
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
