#include "clipboard/clipboard.h"

#include "clipboard/wayland_clipboard_reader.h"
#include "clipboard/x11_selection_reader.h"
#include "engine/list_lines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

namespace {

// A paste gives up, and takes the clipboard for unreadable, when its holder leaves an answer or the next part of a
// large text unsent for 2 s, when the whole text has not come within 10 s, or when it grows beyond 128 MiB. A paste of
// 100 MB takes about a second and a half.
constexpr X11ReadLimits PasteLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(10000),
                                    qsizetype{128} << 20};
// On Wayland the whole text comes within 2 s, or the paste gives up.
constexpr WaylandReadLimits WaylandPasteLimits{std::chrono::milliseconds(2000), qsizetype{128} << 20};
constexpr std::chrono::seconds SilentHolderRest{5};

// Another program's text with its lone LF line ends as CR LF, as the paste splits lines at CR.
QString FromOtherProgram(const QString& text) {
    const std::string converted = engine::WithCrLfLineEnds(text.toStdString());
    return QString::fromStdString(converted);
}

} // namespace

QMimeData* SecretTextData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    // Clipboard histories leave out what carries this hint.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return data;
}

Clipboard::Clipboard() = default;

Clipboard::~Clipboard() = default;

bool Clipboard::SetText(const QString& text) {
    if (!CanOpen())
        return false;
    QGuiApplication::clipboard()->setMimeData(SecretTextData(text), QClipboard::Clipboard);
    return true;
}

std::optional<QString> Clipboard::Text() const {
    if (!CanOpen())
        return std::nullopt;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Text this program put there is at hand; any other is asked of its holder, which may never answer.
    if (!clipboard->ownsClipboard() && WaylandClipboardReader::Available())
        return WaylandText();
    xcb_connection_t* connection = X11SelectionReader::ApplicationConnection();
    if (!connection || clipboard->ownsClipboard()) {
        // Offscreen every text is this program's own. On Wayland with a Qt whose offer the reader cannot reach, Qt
        // reads another program's text itself.
        const bool other = !clipboard->ownsClipboard() && QGuiApplication::platformName().startsWith("wayland");
        const QString text = clipboard->text(QClipboard::Clipboard);
        return other ? FromOtherProgram(text) : text;
    }
    const xcb_window_t holder = X11SelectionOwner(connection, "CLIPBOARD");
    if (holder == XCB_NONE)
        return QString();
    if (holder == silentHolder_ && std::chrono::steady_clock::now() < silentUntil_)
        return std::nullopt;
    std::optional<QString> text = X11SelectionReader(connection, PasteLimits).ReadClipboardText();
    if (!text) {
        silentHolder_ = holder;
        silentUntil_ = std::chrono::steady_clock::now() + SilentHolderRest;
        ForgetSilentHolderOnChange();
    }
    return text ? std::optional(FromOtherProgram(*text)) : text;
}

std::optional<QString> Clipboard::WaylandText() const {
    const QStringList offer = WaylandClipboardReader::OfferedFormats();
    if (silentRead_ &&
        (offer != silentFormats_ || std::chrono::steady_clock::now() >= silentUntil_ || !silentRead_->HolderSilent()))
        silentRead_.reset();
    if (silentRead_)
        return std::nullopt;
    auto reader = std::make_unique<WaylandClipboardReader>(WaylandPasteLimits);
    std::optional<QString> text = reader->ReadClipboardText();
    if (!text) {
        silentRead_ = std::move(reader);
        silentFormats_ = offer;
        silentUntil_ = std::chrono::steady_clock::now() + SilentHolderRest;
        ForgetSilentHolderOnChange();
    }
    return text ? std::optional(FromOtherProgram(*text)) : text;
}

void Clipboard::ForgetSilentHolderOnChange() const {
    if (changeWatch_)
        return;
    // Qt learns of every change of the clipboard's holder from the X server (XFixes), whatever window ids they have.
    changeWatch_ = std::make_unique<QObject>();
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, changeWatch_.get(),
                     [this](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard)
                             silentHolder_ = 0;
                     });
    // On Wayland a program that takes the keyboard from this one may take the clipboard too. One that takes the
    // clipboard meanwhile from a silent holder that stays, with text in the same formats, is refused until the rest
    // is over: Wayland lets no program see who holds the clipboard.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, changeWatch_.get(),
                     [this](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive)
                             silentRead_.reset();
                     });
}

} // namespace ui
