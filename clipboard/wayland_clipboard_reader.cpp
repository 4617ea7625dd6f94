#include "clipboard/wayland_clipboard_reader.h"

#include <QByteArray>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <QVersionNumber>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <typeinfo>
#include <unistd.h>

namespace ui {

// Qt 6.4's QtWaylandClient::QWaylandAbstractDataOffer, as its private header declares it: the interface through
// which Qt's clipboard data asks its offer to have a format sent into a pipe. Outside the anonymous namespace, so
// that the compiler does not take it for a class that nothing derives from and call its pure functions directly.
class QtDataOffer {
public:
    virtual void startReceiving(const QString& mimeType, int fd) = 0;
    virtual QMimeData* mimeData() = 0;
    virtual ~QtDataOffer() = default;
};

namespace {

// The formats a holder may offer text in, in the order asked for: Unicode first, under the names programs use.
struct TextFormat {
    const char* name;
    bool utf8;
};
constexpr TextFormat TextFormats[] = {
    {"text/plain;charset=utf-8", true}, {"UTF8_STRING", true}, {"text/plain", true}, {"STRING", false}};

// The offer behind Qt's clipboard data, null when it is not the data of another program's offer. Qt 6.4's
// QtWaylandClient::QWaylandMimeData keeps its offer right after its QMimeData base (QInternalMimeData adds no
// members); what is found there is taken only if it is Qt's offer and that offer's data is this.
QtDataOffer* OfferOf(const QMimeData* data) {
    if (!data || std::strcmp(typeid(*data).name(), "N15QtWaylandClient16QWaylandMimeDataE") != 0)
        return nullptr;
    QtDataOffer* offer = nullptr;
    std::memcpy(&offer, reinterpret_cast<const char*>(data) + sizeof(QMimeData), sizeof offer);
    if (!offer || std::strcmp(typeid(*offer).name(), "N15QtWaylandClient17QWaylandDataOfferE") != 0)
        return nullptr;
    return offer->mimeData() == data ? offer : nullptr;
}

} // namespace

bool WaylandClipboardReader::Available() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    // The layout of Qt's private classes above is that of Qt 6.4.
    const QVersionNumber qt = QLibraryInfo::version();
    return qt.majorVersion() == 6 && qt.minorVersion() == 4;
}

QStringList WaylandClipboardReader::OfferedFormats() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->ownsClipboard() ? nullptr : clipboard->mimeData(QClipboard::Clipboard);
    // Qt lists the formats of an offer as the compositor announced them, without asking the holder.
    return data ? data->formats() : QStringList();
}

WaylandClipboardReader::WaylandClipboardReader(WaylandReadLimits limits) : limits_(limits) {}

WaylandClipboardReader::~WaylandClipboardReader() {
    Close();
}

void WaylandClipboardReader::Close() {
    silence_.reset();
    if (pipe_ >= 0)
        ::close(pipe_);
    pipe_ = -1;
}

bool WaylandClipboardReader::HolderSilent() const {
    return pipe_ >= 0;
}

std::optional<QString> WaylandClipboardReader::ReadClipboardText() {
    Close();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QStringList formats = data ? data->formats() : QStringList();
    const TextFormat* chosen = nullptr;
    for (const TextFormat& format : TextFormats) {
        if (formats.contains(QLatin1String(format.name))) {
            chosen = &format;
            break;
        }
    }
    if (!chosen)
        return QString();
    QtDataOffer* offer = OfferOf(data);
    int ends[2];
    if (!offer || ::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    pipe_ = ends[0];
    // Only this end waits without blocking; the holder writes into its end as it likes.
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
    offer->startReceiving(QString::fromLatin1(chosen->name), ends[1]);
    ::close(ends[1]);

    QByteArray bytes;
    bool whole = false;
    QEventLoop loop;
    {
        QSocketNotifier readable(pipe_, QSocketNotifier::Read);
        QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
            char part[65536];
            for (;;) {
                const ssize_t count = ::read(pipe_, part, sizeof part);
                if (count > 0 && count <= limits_.bytes - bytes.size()) {
                    bytes.append(part, count);
                    continue;
                }
                if (count < 0 && errno == EINTR)
                    continue;
                if (count < 0 && errno == EAGAIN)
                    return;
                // The holder closes its end once it has sent everything; anything else ends the read unfinished.
                whole = count == 0;
                loop.quit();
                return;
            }
        });
        QTimer timeout;
        timeout.setSingleShot(true);
        timeout.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        timeout.start(limits_.total);
        // Keys and clicks wait until the read is over, so that no command runs in the middle of this one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (whole) {
        Close();
        return chosen->utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }
    // A holder that stirs later has the pipe closed on it at once, so that it is not held up writing into it.
    silence_ = std::make_unique<QSocketNotifier>(pipe_, QSocketNotifier::Read);
    QObject::connect(silence_.get(), &QSocketNotifier::activated, silence_.get(), [this] {
        silence_->setEnabled(false);
        ::close(pipe_);
        pipe_ = -1;
    });
    return std::nullopt;
}

} // namespace ui
