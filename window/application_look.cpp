#include "window/application_look.h"

#include "widgets/caption_fit.h"
#include "widgets/contrast_style.h"
#include "widgets/window_scale.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProxyStyle>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int DesignPixels = 11;  // Tahoma at 8 point and 96 dpi: the size the controls were made for
constexpr int SmallestPixels = 7; // smaller text is hard to read; fitting stops here
// Desktops set fonts of 9 to 12 point by default, and the design's 8-point Tahoma stands for any of them; a larger
// font the user chose grows the window by its ratio to this.
constexpr double LargestDefaultPoints = 12;
constexpr double DesignDpi = 96; // the window was designed at 96 dpi
constexpr double PointsPerPixel = 72.0 / DesignDpi;

// Tahoma's family where it is installed: through fontconfig, else Wine's copy, which Wine keeps out of fontconfig's
// folders. Empty where there is none.
QString TahomaFamily() {
    static const QString family = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        if (QFontDatabase::hasFamily(tahoma))
            return tahoma;
        const QString wine =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/tahoma.ttf"));
        const int id = wine.isEmpty() ? -1 : QFontDatabase::addApplicationFont(wine);
        return id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();
    }();
    return family;
}

// The families the window may use, first choice first: Tahoma, which it was designed with; the system's sans font,
// which the user chose; then two that Debian ships and that set text narrower than most sans fonts.
QStringList CandidateFamilies() {
    QStringList families;
    if (!TahomaFamily().isEmpty())
        families.append(TahomaFamily());
    QFont systemSans = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    systemSans.setStyleHint(QFont::SansSerif);
    families.append(QFontInfo(systemSans).family());
    for (const QString& narrower : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")})
        if (QFontDatabase::hasFamily(narrower))
            families.append(narrower);
    families.removeDuplicates();
    return families;
}

QFont ProgramFont(const QString& family, int pixels) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    // Full hinting rounds every glyph up to whole pixels and widens the captions: hint only up and down.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // Set rather than inherited, so that a bold or slanted application font set later does not show through.
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setStretch(QFont::AnyStretch); // a condensed family stays condensed
    return font;
}

// How much larger than designed the user's font asks the window to be: 1 for the fonts desktops set by default.
double UserFontScale() {
    const QFont user = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const double points = user.pointSizeF() > 0 ? user.pointSizeF() : user.pixelSize() * PointsPerPixel;
    return std::max(1.0, points / LargestDefaultPoints);
}

// How much larger than at the design's 96 dpi the screen draws text where Qt does not scale the window by its
// density itself (QT_ENABLE_HIGHDPI_SCALING=0): its logical DPI, which the style sizes its indicators and the
// user's fonts by, against 96. Where Qt scales, it reports 96; a screen below 96 keeps the design's size.
double ScreenScale(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? std::max(1.0, screen->logicalDotsPerInch() / DesignDpi) : 1;
}

// The largest font, from the design's size scaled with the window down, and at each size the first family, at which
// every caption of the window fits; the smallest size of the first family where none does.
QFont FittingFont(QWidget& window, const QStringList& families) {
    const int largest = static_cast<int>(std::lround(DesignPixels * WindowScale::Of(window)));
    for (int pixels = largest; pixels >= SmallestPixels; --pixels) {
        for (const QString& family : families) {
            const QFont font = ProgramFont(family, pixels);
            window.setFont(font);
            if (CaptionOverrun(window) <= 0)
                return font;
        }
    }
    return ProgramFont(families.first(), SmallestPixels);
}

// Whether the style draws as Fusion, under any proxies (qt6ct wraps the style it is given in one of its own).
bool IsFusion(const QStyle& style) {
    const QStyle* drawing = &style;
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(drawing))
        drawing = proxy->baseStyle();
    return drawing->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

// The style of the window and of its controls; the application's where null. Menus, windows of their own, keep the
// application's.
void SetWindowStyle(QWidget& window, QStyle* style) {
    window.setStyle(style);
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->isWindow())
            control->setStyle(style);
}

} // namespace

void ApplyApplicationLook(QApplication& application) {
    // Qt's choice: QT_STYLE_OVERRIDE, else the platform theme's, else Fusion.
    const QString chosen = QApplication::style()->name();
    QStyle* base = QStyleFactory::create(chosen);
    if (base == nullptr)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    if (base != nullptr)
        application.setStyle(new ContrastStyle(base));
}

QFont DesignFont() {
    return ProgramFont(CandidateFamilies().first(), DesignPixels);
}

void FitWindowFont(QWidget& window) {
    // The user's font is in points, which the screen's density has already made larger: the two scales multiply.
    WindowScale::Apply(window, ScreenScale(window) * UserFontScale());
    const QStringList families = CandidateFamilies();
    QFont font = FittingFont(window, families);
    const auto* application = qobject_cast<const ContrastStyle*>(QApplication::style());
    if (application != nullptr && !IsFusion(*application->baseStyle())) {
        // A style the user chose is kept where the captions fit it at the size they fit Fusion, the design's style;
        // otherwise the window keeps Fusion, and its dialogs and menus the user's style.
        auto* own = new ContrastStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        own->setParent(&window);
        SetWindowStyle(window, own);
        const QFont designed = FittingFont(window, families);
        if (QFontInfo(designed).pixelSize() > QFontInfo(font).pixelSize()) {
            font = designed;
        } else {
            SetWindowStyle(window, nullptr);
            delete own;
            font = FittingFont(window, families);
        }
    }
    // The window's own font only: the application's stays the user's (the platform theme's), for the dialogs and
    // menus, which a platform theme does not replace once the program has set one of its own (qt6ct 0.10).
    window.setFont(font);
}

} // namespace ui
