#include "widgets/list_box.h"

#include "widgets/line_list_model.h"
#include "widgets/list_line_delegate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace ui {

ListBox::ListBox(QWidget* parent)
    : QListView(parent), lines_(new LineListModel(this)), painter_(std::make_unique<LinePainter>(font())) {
    setModel(lines_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every line has the same size, the delegate's: the view then asks for one size, not one per line.
    setUniformItemSizes(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new ListLineDelegate(this));
}

int ListBox::count() const {
    return lines_->Count();
}

void ListBox::clear() {
    lines_->Clear();
}

void ListBox::SetLineHeight(int height) {
    lineHeight_ = height;
    doItemsLayout();
}

void ListBox::SetHorizontalExtent(int extent) {
    horizontalExtent_ = std::max(0, extent);
    // The lines' size changed: the view lays them out again and sizes its scroll range to them.
    doItemsLayout();
}

int ListBox::LineWidth(std::string_view line) const {
    return static_cast<int>(std::lround(TextMargin + painter_->Width(line)));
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
    // Cleared first, then selected: replacing one selection by another directly makes Qt compare every range of
    // the old with every range of the new, which takes minutes when Check leaves tens of thousands of runs.
    selectionModel()->clearSelection();
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

void ListBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        painter_ = std::make_unique<LinePainter>(font());
    QListView::changeEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // The view's own copy would take the focus line's text, percent and all; and it has no paste.
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects: a right click opens the context menu over the lines already selected, so that
    // its commands act on them.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

namespace {

// The widest line the width was fitted to, 1 for an empty list.
int FittedWidest(const ListBox& list) {
    return std::max(1, list.HorizontalExtent() - SizingFrameWidth);
}

// The width of the lines from `first` on that are `measured`, or `widest` where none is wider.
template <class Measured> int Widest(const ListBox& list, int widest, int first, Measured measured) {
    const LineListModel& lines = list.Lines();
    for (int row = first; row < lines.Count(); ++row)
        if (measured(row))
            widest = std::max(widest, list.LineWidth(lines.Line(row)));
    return widest;
}

} // namespace

void FitListScroll(ListBox& list) {
    list.SetHorizontalExtent(Widest(list, 1, 0, [](int) { return true; }) + SizingFrameWidth);
}

void FitListScroll(ListBox& list, const std::vector<bool>& changed) {
    const auto measured = [&](int row) {
        return static_cast<std::size_t>(row) < changed.size() && changed[static_cast<std::size_t>(row)];
    };
    list.SetHorizontalExtent(Widest(list, FittedWidest(list), 0, measured) + SizingFrameWidth);
}

void FitListScroll(ListBox& list, int first) {
    list.SetHorizontalExtent(Widest(list, FittedWidest(list), first, [](int) { return true; }) + SizingFrameWidth);
}

} // namespace ui
