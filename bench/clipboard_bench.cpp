#include "ratio_reporter.h"

#include "clipboard/clipboard.h"

#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

// Another program holding the clipboard with that many bytes of text: xclip, which sends a large text in parts
// (INCR), as other programs do.
class ForeignClipboard {
public:
    explicit ForeignClipboard(qsizetype bytes) {
        holder_.start(QStringLiteral("xclip"), {"-quiet", "-i", "-selection", "clipboard"});
        holder_.waitForStarted();
        holder_.write(QByteArray(bytes, 'k'));
        while (holder_.bytesToWrite() > 0 && holder_.waitForBytesWritten(5000)) {
        }
        holder_.closeWriteChannel();
        QThread::msleep(300); // until xclip has read it all and holds the clipboard
    }
    ~ForeignClipboard() {
        holder_.kill();
        holder_.waitForFinished();
    }

private:
    QProcess holder_;
};

// The window's paste of another program's text: each read is of a new holder's text.
void BM_BoundedRead(benchmark::State& state) {
    ui::Clipboard clipboard;
    for (auto _ : state) {
        state.PauseTiming();
        const ForeignClipboard holder(state.range(0));
        state.ResumeTiming();
        if (clipboard.Text().value_or(ui::ClipboardText{}).utf8.size() != state.range(0))
            state.SkipWithError("the text did not arrive whole");
    }
}
BENCHMARK(BM_BoundedRead)
    ->Name("ClipboardRead")
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

// Reads the X clipboard from another program; needs an X display (run under xvfb-run, say) and xclip.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "clipboard_bench reads the X clipboard: it needs an X display (xvfb-run) and xclip\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    // A text ten times as long, which comes in more parts: no more than linear.
    return RunWithRatios(argc, argv, {{"ClipboardRead/10000000", "ClipboardRead/1000000", 12.0}});
}
