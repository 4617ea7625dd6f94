#pragma once

class QApplication;
class QFont;
class QWidget;

namespace ui {

// The look every window of the program shares: the style the user chose (QT_STYLE_OVERRIDE or the platform
// theme's), else Fusion, drawn with frames and focus marks that stand out under any palette. The application's font
// stays the user's.
void ApplyApplicationLook(QApplication& application);

// The font the window was designed with, Tahoma at 8 point (11 pixels) where it is installed, else the system's sans
// font at that size: the window's own from its making, so that the application's font stays the user's.
QFont DesignFont();

// Gives the window its font as a font of its own, which a font that a platform theme sets for the application later
// does not replace: Tahoma at 11 pixels where it is installed and its captions fit; otherwise the family and the
// largest size, among the fallbacks installed, at which every caption of the window fits the room its control
// gives it. The dialogs and menus keep the user's font, the application's. Where the user chose a font larger than
// desktops set by default, the whole window is first scaled by the ratio, its font's size with it; and where Qt does
// not scale the window by the screen's density, by the screen's logical DPI against the design's 96 too. A style the
// user chose is kept for the window only where its captions fit it as large as they fit Fusion; otherwise the window
// takes Fusion, as designed, silently.
void FitWindowFont(QWidget& window);

} // namespace ui
