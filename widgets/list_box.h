#pragma once

#include "widgets/line_painter.h"

#include <QListView>

#include <memory>
#include <string_view>
#include <vector>

namespace ui {

class LineListModel;

// A list of text lines in the order they are added, with extended selection, a fixed line height, and a sideways
// scroll width that only SetHorizontalExtent changes, however long the lines are. The lines are Windows-1251 bytes in
// a model of the list's own, so that millions of them cost little more than their text; lines of any length are
// cheap to show: only what can be seen of them is drawn.
class ListBox : public QListView {
    Q_OBJECT

public:
    static constexpr int LineHeight = 13;
    static constexpr int TextMargin = 2; // blank before a line's text

    explicit ListBox(QWidget* parent = nullptr);

    LineListModel& Lines() const { return *lines_; }
    int count() const;
    // Removes every line.
    void clear();

    // The height of a line: LineHeight, or as much more as the window was made larger.
    void SetLineHeight(int height);
    int LineHeightPixels() const { return lineHeight_; }

    // The width in pixels the list can scroll across; 0 (the start) means no sideways scrolling.
    void SetHorizontalExtent(int extent);
    int HorizontalExtent() const { return horizontalExtent_; }

    // Unselects the lines whose flag is set, keeping the others' selection and the focus line. One pass over the
    // list, however many lines change.
    void Deselect(const std::vector<bool>& rows);

    // A line's width as the list draws it, its margin included, to the nearest whole pixel.
    int LineWidth(std::string_view line) const;

    // Measures and draws the lines' text in the list's font.
    const LinePainter& Painter() const { return *painter_; }

signals:
    // The copy key (Ctrl+C) was pressed; the window decides what a copy of the list holds.
    void copyRequested();
    // A paste key (Ctrl+V, Shift+Insert) was pressed; the window pastes as its menu does.
    void pasteRequested();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    LineListModel* lines_;
    int horizontalExtent_ = 0;
    int lineHeight_ = LineHeight;
    std::unique_ptr<LinePainter> painter_;
};

// The sizing border of a window at 96 dpi, which the sideways scroll width keeps free beyond the widest line.
inline constexpr int SizingFrameWidth = 4;

// Sets the list's sideways scroll width to its widest line plus the sizing frame width (1 plus it when empty).
void FitListScroll(ListBox& list);

// The same after the lines flagged changed were added or lengthened, every other line as it was when the width was
// last fitted: only the changed lines are measured. The list's width must have been fitted to its lines before (or
// the list have stayed empty since it was made).
void FitListScroll(ListBox& list, const std::vector<bool>& changed);

// The same after lines were added from `first` on.
void FitListScroll(ListBox& list, int first);

} // namespace ui
