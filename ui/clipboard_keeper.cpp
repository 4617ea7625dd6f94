#include "ui/clipboard_keeper.h"

#include "ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace ui {

namespace {

constexpr int GiveUpMilliseconds = 3000;

QByteArray ReadAll(int file) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t part = ::read(file, buffer, sizeof buffer);
        if (part > 0)
            bytes.append(buffer, part);
        else if (part == 0 || errno != EINTR)
            return bytes;
    }
}

} // namespace

bool ClipboardKeeper::IsAskedFor(int argc, char* argv[]) {
    return argc >= 2 && std::strcmp(argv[1], Option) == 0;
}

int ClipboardKeeper::Run(int argc, char* argv[]) {
    // Only this program starts the keeper, with the text on a pipe; typed at a terminal, the option does nothing.
    if (::isatty(STDIN_FILENO))
        return 2;
    const QString text = QString::fromUtf8(ReadAll(STDIN_FILENO));
    // The program that started the keeper may have ended before the keeper says that it holds the clipboard.
    std::signal(SIGPIPE, SIG_IGN);
    QGuiApplication application(argc, argv);
    ClipboardKeeper keeper(text);
    keeper.Start();
    return QGuiApplication::exec();
}

ClipboardKeeper::ClipboardKeeper(const QString& text)
    : text_(text), clipboard_(QGuiApplication::clipboard()),
      wayland_(QGuiApplication::platformName() == QLatin1String("wayland")) {
    QObject::connect(clipboard_, &QClipboard::changed, &focusWindow_, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            ClipboardChanged();
    });
    QObject::connect(&focusWindow_, &QWindow::activeChanged, &focusWindow_, [this] { FocusChanged(); });
    giveUp_.setSingleShot(true);
    QObject::connect(&giveUp_, &QTimer::timeout, &focusWindow_, &QCoreApplication::quit);
}

void ClipboardKeeper::Start() {
    if (!wayland_) {
        Take();
        return;
    }
    giveUp_.start(GiveUpMilliseconds);
    focusWindow_.setFlags(Qt::FramelessWindowHint);
    focusWindow_.resize(1, 1);
    focusWindow_.show();
}

void ClipboardKeeper::FocusChanged() {
    if (phase_ != Phase::AwaitingFocus || !focusWindow_.isActive())
        return;
    if (ClipboardEmpty())
        Take();
    else
        phase_ = Phase::AwaitingEmptyClipboard;
}

void ClipboardKeeper::ClipboardChanged() {
    switch (phase_) {
    case Phase::AwaitingFocus:
    case Phase::Taking:
        break;
    case Phase::AwaitingEmptyClipboard:
        // The ended program's offer has gone, or another program's copy has come first.
        if (ClipboardEmpty())
            Take();
        else
            QCoreApplication::quit();
        break;
    case Phase::AwaitingConfirmation:
        // The compositor tells the program with the focus of every new clipboard, this one's own included.
        if (clipboard_->ownsClipboard())
            Hold();
        else
            QCoreApplication::quit();
        break;
    case Phase::Holding:
        if (!clipboard_->ownsClipboard())
            QCoreApplication::quit();
        break;
    }
}

void ClipboardKeeper::Take() {
    phase_ = Phase::Taking;
    clipboard_->setMimeData(SecretTextData(text_), QClipboard::Clipboard);
    if (!clipboard_->ownsClipboard())
        QCoreApplication::quit();
    else if (wayland_)
        phase_ = Phase::AwaitingConfirmation;
    else
        Hold();
}

void ClipboardKeeper::Hold() {
    phase_ = Phase::Holding;
    giveUp_.stop();
    focusWindow_.hide();
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, "\n", 1);
    ::close(STDOUT_FILENO);
}

bool ClipboardKeeper::ClipboardEmpty() const {
    const QMimeData* data = clipboard_->mimeData(QClipboard::Clipboard);
    return !data || data->formats().isEmpty();
}

} // namespace ui
