#pragma once

#include <QListWidget>

#include <array>
#include <vector>

namespace ui {

// A list of text lines in the order they are added, with extended selection, a fixed line height, and a sideways
// scroll width that only SetHorizontalExtent changes, however long the lines are.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int LineHeight = 13;

    explicit ListBox(QWidget* parent = nullptr);

    // The width in pixels the list can scroll across; 0 (the start) means no sideways scrolling.
    void SetHorizontalExtent(int extent);
    int HorizontalExtent() const { return horizontalExtent_; }

    // Unselects the lines whose flag is set, keeping the others' selection and the focus line. One pass over the
    // list, however many lines change.
    void Deselect(const std::vector<bool>& rows);

    // A line's width in the list's font, as the sideways scroll width is measured.
    int LineWidth(const QString& line) const;

protected:
    void updateGeometries() override;
    void changeEvent(QEvent* event) override;

private:
    void MeasureCharacters();

    int horizontalExtent_ = 0;
    std::array<int, 0x500> advances_{}; // of the code points up to the Cyrillic block: all a password's characters
};

// The sizing border of a window at 96 dpi, which the sideways scroll width keeps free beyond the widest line.
inline constexpr int SizingFrameWidth = 4;

// Sets the list's sideways scroll width to its widest line plus the sizing frame width (1 plus it when empty).
void FitListScroll(ListBox& list);

} // namespace ui
