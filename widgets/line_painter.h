#pragma once

#include <QFont>
#include <QRawFont>

#include <array>
#include <string_view>
#include <vector>

class QPainter;
class QPointF;

namespace ui {

// Measures and draws single lines of Windows-1251 text in one font, both the same way: every character stands at the
// sum of the advances of those before it, with no kerning, so a line's measured width is exactly the width it is drawn
// with. Drawing visits only the characters up to the right edge of what is to be shown, so a very long line costs no
// more than a short one. A character the font cannot show (a control character, a tab, a line break) is drawn as the
// font's box for unprintable characters.
class LinePainter {
public:
    explicit LinePainter(const QFont& font);

    // The width of the line in pixels.
    double Width(std::string_view line) const;

    // Draws the characters of the line that reach into [left, right), the line starting at origin's x and standing
    // on the baseline at origin's y, in the painter's pen colour.
    void Draw(QPainter& painter, const QPointF& origin, std::string_view line, double left, double right) const;

private:
    struct Glyph {
        double advance = 0; // always above zero, so that every character moves the pen
        quint32 index = 0;  // in fonts_[font]
        int font = -1;      // -1: nothing to draw, only the advance
    };

    const Glyph& GlyphOf(char byte) const { return Glyphs()[static_cast<unsigned char>(byte)]; }
    const std::array<Glyph, 256>& Glyphs() const;
    Glyph Shape(char16_t c) const;

    QFont font_;
    // The code page's characters, shaped all at once when a line is first measured or drawn: the window changes its
    // font many times while it fits its captions, before any.
    mutable std::array<Glyph, 256> glyphs_{};
    mutable bool shaped_ = false;
    mutable std::vector<QRawFont> fonts_;
};

} // namespace ui
