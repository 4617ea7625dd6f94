#include "clipboard/wayland_clipboard_backend.h"

#include "clipboard/bounded_read.h"
#include "clipboard/clipboard_facts.h"
#include "clipboard/data_control/data_control_reader.h"
#include "clipboard/wayland_qt_offer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Another program's offer of the clipboard; null when this program holds it or it holds nothing.
const QMimeData* OtherProgramsOffer() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->ownsClipboard() ? nullptr : clipboard->mimeData(QClipboard::Clipboard);
}

// How long Qt's own read waits for each part of a text before it gives up, in Qt 6. It gives up with an
// empty text, and an empty text it read ends at once, when the holder closes its end: an empty text that took this
// long is one Qt gave up on.
constexpr std::chrono::milliseconds QtReadPatience{1000};

} // namespace

WaylandClipboardBackend::WaylandClipboardBackend(Request request) : request_(request) {
    // Qt makes new data for each offer of the clipboard, and keeps what it read of it there.
    if (request_ == Request::QtRead)
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch_,
                         [this] { qtGaveUp_ = false; });
}

WaylandClipboardBackend::~WaylandClipboardBackend() {
    Close();
}

void WaylandClipboardBackend::Close() {
    silence_.reset();
    if (pipe_ >= 0)
        ::close(pipe_);
    pipe_ = -1;
}

std::optional<QStringList> WaylandClipboardBackend::CompositorFormats() const {
    // Where the factory found no data-control, the compositor offers none.
    if (request_ == Request::QtRead)
        return std::nullopt;
    const std::optional<std::vector<std::string>> formats =
        data_control::DataControlReader::Formats(std::chrono::steady_clock::now() + PastePatience);
    if (!formats)
        return std::nullopt;
    QStringList list;
    for (const std::string& format : *formats)
        list.append(QString::fromStdString(format));
    return list;
}

QStringList WaylandClipboardBackend::OtherProgramsFormats() const {
    if (const QMimeData* offer = OtherProgramsOffer())
        // Qt lists the formats of an offer as the compositor announced them, without asking the holder.
        return offer->formats();
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return {};
    const std::optional<QStringList> formats = CompositorFormats();
    return formats && !formats->contains(OwnCopyMarkType()) ? *formats : QStringList();
}

bool WaylandClipboardBackend::HoldsOwnText() const {
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return false;
    const std::optional<QStringList> formats = CompositorFormats();
    return !formats || formats->contains(OwnCopyMarkType());
}

bool WaylandClipboardBackend::WriteSecretText(const QString& text) {
    QMimeData* data = SecretTextData(text);
    data->setData(OwnCopyMarkType(), QByteArray());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

std::optional<ClipboardHolder> WaylandClipboardBackend::Holder() const {
    const QStringList formats = OtherProgramsFormats();
    if (formats.isEmpty())
        return std::nullopt;
    return ClipboardHolder{formats.join(u'\n').toUtf8()};
}

std::optional<ExitHandOver> WaylandClipboardBackend::HandOverAtExit() {
    if (!HoldsOwnText())
        return std::nullopt;
    return ExitHandOver{OwnText(), KeeperKind::Wayland};
}

void WaylandClipboardBackend::WatchHolder(std::function<void()> changed) {
    changed_ = std::move(changed);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &watch_, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            return;
        // The pipe of an unanswered read, never that of a read under way.
        if (silence_)
            Close();
        if (changed_)
            changed_();
    });
}

void WaylandClipboardBackend::WatchSilence() {
    silence_ = std::make_unique<QSocketNotifier>(pipe_, QSocketNotifier::Read);
    QObject::connect(silence_.get(), &QSocketNotifier::activated, silence_.get(), [this] {
        silence_->setEnabled(false);
        ::close(pipe_);
        pipe_ = -1;
        if (changed_)
            changed_();
    });
}

std::optional<QByteArray> WaylandClipboardBackend::ReadOtherProgramsText() {
    Close();
    const QMimeData* offer = OtherProgramsOffer();
    const QStringList formats = OtherProgramsFormats();
    const TextFormat* chosen = nullptr;
    for (const TextFormat& format : TextFormats) {
        if (format.encoding != TextEncoding::OfferedOnly && formats.contains(QLatin1String(format.name))) {
            chosen = &format;
            break;
        }
    }
    if (!chosen)
        return QByteArray();
    if (request_ == Request::QtRead)
        return offer ? ReadThroughQt(*offer, *chosen) : QByteArray();
    // The paste's time starts before the compositor is asked.
    BoundedRead read(WaylandPasteLimits);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    // Qt's data may come from no offer of the kind its private headers reach (Qt's newest sources can read the
    // clipboard through data-control themselves): the request then goes through data-control on the program's own
    // connection, where the compositor offers it.
    const bool asked = (request_ == Request::QtOffer &&
                        ReceiveThroughQtWaylandOffer(offer, QString::fromLatin1(chosen->name), ends[1])) ||
                       data_control::DataControlReader::Receive(chosen->name, ends[1], read.Deadline());
    if (!asked) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    ::close(ends[1]);
    pipe_ = ends[0];
    // Only this end waits without blocking; the holder writes into its end as it likes.
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);

    QByteArray bytes;
    const StreamEnd end = read.ReadStream(pipe_, bytes);
    if (end == StreamEnd::Whole) {
        Close();
        return DecodeText(*chosen, bytes);
    }
    // A holder cut short for its size, or whose stream failed, has answered, and rests as a silent one does: it is
    // sent nothing more.
    if (end == StreamEnd::TooLarge || end == StreamEnd::Failed) {
        Close();
        return std::nullopt;
    }
    WatchSilence();
    return std::nullopt;
}

std::optional<QByteArray> WaylandClipboardBackend::ReadThroughQt(const QMimeData& offer, const TextFormat& format) {
    if (qtGaveUp_)
        return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    const QByteArray bytes = offer.data(QString::fromLatin1(format.name));
    qtGaveUp_ = bytes.isEmpty() && std::chrono::steady_clock::now() - start >= QtReadPatience;
    // Qt took the whole text, whatever its size; none beyond the paste's is pasted.
    if (qtGaveUp_ || bytes.size() > WaylandPasteLimits.bytes)
        return std::nullopt;
    return DecodeText(format, bytes);
}

} // namespace ui
