#pragma once

#include <QObject>

class QWidget;

namespace ui {

// How much larger than designed the window is drawn, for a large font the user chose or a screen denser than 96 dpi
// that Qt does not scale for: the window grows as a form designed at 96 dpi grows under large system fonts or a
// higher DPI, its controls' places and sizes and its font together. The
// factor is kept by the window, for the commands that move and resize controls by design pixels.
class WindowScale : public QObject {
    Q_OBJECT

public:
    // Scales every control of the window, and its fixed size, by the factor, and remembers it. Edges are scaled, so
    // that controls that touch still touch and controls apart stay apart.
    static void Apply(QWidget& window, double factor);

    // The factor the window was scaled by; 1 when it was not.
    static double Of(const QWidget& window);

    // A length of the design in the window's pixels: the distance between two scaled edges, from the design's
    // edge at `from` to the one at `from + length`.
    static int Pixels(const QWidget& window, int length, int from = 0);

private:
    explicit WindowScale(QWidget* window, double factor);

    double factor_;
};

} // namespace ui
