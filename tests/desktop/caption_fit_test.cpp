#include "window/application_look.h"
#include "window/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The window as the program starts it, under the fonts the machine has (CTest runs this under several fontconfig
// configurations of its own): every caption is drawn inside the room its control's style gives the text, and no two
// controls overlap that do not in the design, in both modes. Each case names the font the window must take in
// CAPTION_FIT_FONT ("family/pixels"), a case with a platform theme the font the theme gives the application in
// CAPTION_FIT_THEME_FONT ("family/points"), and a case whose font makes the window grow its size in
// CAPTION_FIT_SIZE ("widthxheight", the design's size otherwise, which the build also gives there), and the style it
// must draw in, under any proxy styles, in CAPTION_FIT_STYLE (fusion unless given).
class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowTakesTheExpectedFont();
    void themeFontReachesOnlyTheApplication();
    void applicationKeepsTheUsersFont();
    void everyCaptionIsDrawnWhole_data();
    void everyCaptionIsDrawnWhole();
    void windowHasTheExpectedSize();
    void windowTakesTheExpectedStyle();
    void noControlsOverlapThatTheDesignKeepsApart_data();
    void noControlsOverlapThatTheDesignKeepsApart();

private:
    std::unique_ptr<TMainForm> window_;
};

namespace {

struct ExpectedFont {
    QString family;
    int size = 0;
};

ExpectedFont Expected(const char* variable) {
    const QStringList parts = qEnvironmentVariable(variable).split(QLatin1Char('/'));
    if (parts.size() != 2)
        return {};
    return {parts[0], parts[1].toInt()};
}

// Where the style draws a control's caption: the room it gives the text and how it aligns the text there.
struct Caption {
    QString text;
    QRect room;
    Qt::Alignment alignment;
};

Caption CaptionOf(const QWidget* control) {
    QStyle* style = control->style();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (qobject_cast<const QPushButton*>(button))
            return {button->text(), style->subElementRect(QStyle::SE_PushButtonContents, &option, button),
                    Qt::AlignCenter};
        const auto contents =
            qobject_cast<const QCheckBox*>(button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        return {button->text(), style->subElementRect(contents, &option, button), Qt::AlignLeft | Qt::AlignVCenter};
    }
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return {label->text(), label->contentsRect(), label->alignment()};
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // The style sizes the title's place to the text; what the box shows of it is what lies inside the box.
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return {group->title(), title & group->rect(), Qt::AlignLeft | Qt::AlignVCenter};
    }
    return {};
}

} // namespace

void CaptionFitTest::initTestCase() {
    // As the program starts: the look, the window, its font fitted; then the event loop runs, and a platform theme
    // applies its settings.
    ui::ApplyApplicationLook(*qApp);
    window_ = std::make_unique<TMainForm>();
    ui::FitWindowFont(*window_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTest::qWait(50);
}

void CaptionFitTest::windowTakesTheExpectedFont() {
    const ExpectedFont expected = Expected("CAPTION_FIT_FONT");
    QVERIFY2(!expected.family.isEmpty(), "CAPTION_FIT_FONT names no font");
    const QFontInfo font(window_->GenBtn->font());
    QCOMPARE(font.family(), expected.family);
    QCOMPARE(font.pixelSize(), expected.size);
}

void CaptionFitTest::themeFontReachesOnlyTheApplication() {
    const ExpectedFont theme = Expected("CAPTION_FIT_THEME_FONT");
    if (theme.family.isEmpty())
        QSKIP("no platform theme in this case");
    // The theme did act: the application's font is the theme's.
    QCOMPARE(QApplication::font().family(), theme.family);
    QCOMPARE(QApplication::font().pointSize(), theme.size);
    QVERIFY(QFontInfo(window_->font()).family() != theme.family);
}

void CaptionFitTest::applicationKeepsTheUsersFont() {
    // The dialogs and menus take the application's font: the one the platform (or its theme) gives, not the window's.
    const QFont user = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QVERIFY(!user.family().isEmpty());
    QCOMPARE(QApplication::font().family(), user.family());
    QCOMPARE(QApplication::font().pointSizeF(), user.pointSizeF());
}

void CaptionFitTest::everyCaptionIsDrawnWhole_data() {
    QTest::addColumn<QWidget*>("control");
    QStringList captions;
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        const QString text = CaptionOf(control).text;
        if (text.isEmpty())
            continue;
        captions.append(text);
        QTest::newRow(qPrintable(control->objectName().isEmpty() ? text : control->objectName())) << control;
    }
    // The search found the window's captions, the group box title and the count field's label among them.
    for (const QString& text : {QStringLiteral("Пароль из:"), QStringLiteral("Сколько паролей?"),
                                QStringLiteral("Буквы/символы для будущего пароля:"), QStringLiteral("Генерировать")})
        QVERIFY2(captions.contains(text), qPrintable(text));
}

void CaptionFitTest::everyCaptionIsDrawnWhole() {
    QFETCH(QWidget*, control);
    const Caption caption = CaptionOf(control);
    const QFontMetrics metrics = control->fontMetrics();
    const QRect drawn = control->style()->itemTextRect(metrics, caption.room, caption.alignment, true, caption.text);
    QVERIFY2(caption.room.contains(drawn) && control->rect().contains(drawn),
             qPrintable(QStringLiteral("\"%1\" in %2 %3 px is drawn at %4,%5 %6x%7 in room %8,%9 %10x%11")
                            .arg(caption.text, QFontInfo(control->font()).family())
                            .arg(QFontInfo(control->font()).pixelSize())
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(caption.room.x())
                            .arg(caption.room.y())
                            .arg(caption.room.width())
                            .arg(caption.room.height())));
}

void CaptionFitTest::windowHasTheExpectedSize() {
    const QString expected = qEnvironmentVariable("CAPTION_FIT_SIZE");
    QVERIFY2(!expected.isEmpty(), "the build gives the window's expected size");
    QCOMPARE(QStringLiteral("%1x%2").arg(window_->width()).arg(window_->height()), expected);
}

void CaptionFitTest::windowTakesTheExpectedStyle() {
    const QString expected = qEnvironmentVariable("CAPTION_FIT_STYLE", QStringLiteral("fusion"));
    for (const QWidget* control :
         {static_cast<const QWidget*>(window_.get()), static_cast<const QWidget*>(window_->GenBtn),
          static_cast<const QWidget*>(window_->Digits)}) {
        const QStyle* drawing = control->style();
        while (const auto* proxy = qobject_cast<const QProxyStyle*>(drawing))
            drawing = proxy->baseStyle();
        QCOMPARE(drawing->name().toLower(), expected.toLower());
    }
}

namespace {

// The window's controls, each with its place in the window, as a person would see them: the shown ones.
std::vector<std::pair<QWidget*, QRect>> ShownPlaces(QWidget& window) {
    std::vector<std::pair<QWidget*, QRect>> places;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->isWindow() && control->isVisibleTo(&window) && control->width() > 0 &&
            control->parentWidget() != nullptr &&
            (control->parentWidget() == &window || qobject_cast<QGroupBox*>(control->parentWidget()) != nullptr))
            places.emplace_back(control, QRect(control->mapTo(&window, QPoint(0, 0)), control->size()));
    return places;
}

} // namespace

void CaptionFitTest::noControlsOverlapThatTheDesignKeepsApart_data() {
    QTest::addColumn<bool>("listMode");
    QTest::newRow("single mode") << false;
    QTest::newRow("list mode") << true;
}

void CaptionFitTest::noControlsOverlapThatTheDesignKeepsApart() {
    QFETCH(bool, listMode);
    // The design: the window as described, without the font fitted or the window scaled.
    TMainForm design;
    (listMode ? design.PassList : design.OnePass)->click();
    (listMode ? window_->PassList : window_->OnePass)->click();
    const auto designPlaces = ShownPlaces(design);
    const auto places = ShownPlaces(*window_);
    QCOMPARE(places.size(), designPlaces.size());
    QVERIFY(places.size() >= 20); // the search found the controls
    std::map<QString, QRect> designed;
    for (const auto& [control, place] : designPlaces)
        designed[control->objectName().isEmpty() ? control->accessibleName() : control->objectName()] = place;
    const auto key = [](const QWidget* control) {
        return control->objectName().isEmpty() ? control->accessibleName() : control->objectName();
    };
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const auto& [a, placeA] = places[i];
            const auto& [b, placeB] = places[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            QVERIFY2(designed.count(key(a)) && designed.count(key(b)), qPrintable(key(a) + QLatin1Char(' ') + key(b)));
            if (designed[key(a)].intersects(designed[key(b)]))
                continue; // as designed: the output place, shared
            QVERIFY2(!placeA.intersects(placeB),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 overlaps %6 at %7,%8 %9x%10")
                                    .arg(key(a))
                                    .arg(placeA.x())
                                    .arg(placeA.y())
                                    .arg(placeA.width())
                                    .arg(placeA.height())
                                    .arg(key(b))
                                    .arg(placeB.x())
                                    .arg(placeB.y())
                                    .arg(placeB.width())
                                    .arg(placeB.height())));
        }
    window_->OnePass->click();
}

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
