#include "baseline_list.h"
#include "generated_text_backend.h"
#include "ratio_reporter.h"

#include "clipboard/clipboard.h"

#include "engine/charsets.h"
#include "engine/generator.h"
#include "widgets/labeled_edit.h"
#include "widgets/line_list_model.h"
#include "widgets/list_box.h"
#include "window/application_look.h"
#include "window/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int ListCount = 9999;
// A huge paste: five million passwords of twenty characters, 105,000,000 bytes.
constexpr int HugeLines = 5'000'000;
constexpr double HugeBytes = HugeLines * 21.0;
constexpr double MiB = 1 << 20;

// The window in the list mode with all four classes and the longest passwords, as for the largest list.
void PrepareLargestList(TMainForm& form) {
    form.PassList->click();
    form.UCase->setChecked(true);
    form.Symbols->setChecked(true);
    form.PassLength->setText(QStringLiteral("255"));
    form.PassCount->setText(QString::number(ListCount));
}

void BM_GenerateClick(benchmark::State& state) {
    TMainForm form;
    PrepareLargestList(form);
    form.show();
    for (auto _ : state) {
        form.GenBtnClick();
        QApplication::processEvents(); // the list lays itself out and paints
    }
    if (form.GnrtdList->count() != ListCount)
        state.SkipWithError("the list was not filled");
}
BENCHMARK(BM_GenerateClick)->Name("LargestList/window")->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's part of the click: the list on every core, as the window asks for it.
void BM_EngineAlone(benchmark::State& state) {
    const std::string alphabet = *engine::GenAlphabet(true, true, true, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::GenPasswords(alphabet, 255, 10, ListCount));
}
BENCHMARK(BM_EngineAlone)->Name("LargestList/engine")->Unit(benchmark::kMillisecond)->UseRealTime();

// Pastes that many unrated lines into the list in the own-password mode, each followed by `between`, selects every
// line and rates them with Check.
void PasteAndCheck(benchmark::State& state, const QString& between) {
    const auto lines = static_cast<int>(state.range(0));
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("Passw0rd%1!\r\n").arg(i) + between;
    QApplication::clipboard()->setText(text);

    TMainForm form;
    form.PassList->click();
    form.OwnPass->setChecked(true);
    form.show();
    for (auto _ : state) {
        state.PauseTiming();
        form.N5Click();
        QApplication::processEvents();
        state.ResumeTiming();
        form.N3Click();
        form.GnrtdList->selectAll();
        form.CheckBtnClick();
        QApplication::processEvents();
    }
    if (form.GnrtdList->count() <= lines)
        state.SkipWithError("the lines were not pasted");
}

void BM_PasteAndCheck(benchmark::State& state) {
    PasteAndCheck(state, {});
}
BENCHMARK(BM_PasteAndCheck)
    ->Name("PasteAndCheck/lines")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// An empty line after every password: Check leaves the empty lines selected, a selection of as many runs.
void BM_PasteAndCheckBetweenEmptyLines(benchmark::State& state) {
    PasteAndCheck(state, QStringLiteral("\r\n"));
}
BENCHMARK(BM_PasteAndCheckBetweenEmptyLines)
    ->Name("PasteAndCheck/lines between empty lines")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A line of the given length drawn from the alphabet of the largest list, with its score's tail.
std::string ListLine(int length, unsigned seed) {
    const std::string alphabet = *engine::GenAlphabet(true, true, true, true);
    std::string line(static_cast<std::size_t>(length), '\0');
    for (char& c : line) {
        seed = seed * 1103515245u + 12345u;
        c = alphabet[(seed >> 16) % alphabet.size()];
    }
    return line + " - 93%";
}

// Repaints the list holding the lines, scrolled fully right across the extent a generated 255-character list has:
// what a person sees when hovering, selecting or uncovering the window.
void ListRepaint(benchmark::State& state, const std::vector<std::string>& lines) {
    TMainForm form;
    form.PassList->click();
    form.show();
    form.GnrtdList->Lines().Append(lines);
    form.GnrtdList->SetHorizontalExtent(form.GnrtdList->LineWidth(ListLine(255, 1)) + ui::SizingFrameWidth);
    form.GnrtdList->selectAll();
    QApplication::processEvents();
    form.GnrtdList->horizontalScrollBar()->setValue(form.GnrtdList->horizontalScrollBar()->maximum());
    for (auto _ : state)
        form.GnrtdList->viewport()->repaint();
}

void BM_ListRepaintShortLines(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int i = 0; i < ListCount; ++i)
        lines.push_back(ListLine(255, static_cast<unsigned>(i)));
    ListRepaint(state, lines);
}
BENCHMARK(BM_ListRepaintShortLines)->Name("ListRepaint/255-character lines")->Unit(benchmark::kMicrosecond);

void BM_ListRepaintLongLine(benchmark::State& state) {
    ListRepaint(state, {ListLine(5'000'000, 7)});
}
BENCHMARK(BM_ListRepaintLongLine)->Name("ListRepaint/5000000-character line")->Unit(benchmark::kMicrosecond);

// The process's resident memory and its peak since the peak was last reset, in bytes, as the kernel counts them.
double StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ':'))
            return std::stod(line.substr(field.size() + 1)) * 1024;
    return -1;
}

// Makes the peak the memory resident now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

// The window in the own-password list mode, pasting from a holder of the huge list.
struct HugePasteForm {
    ui::Clipboard clipboard{std::make_unique<GeneratedTextBackend>(HugeLines)};
    TMainForm form;
    HugePasteForm() {
        form.SetClipboard(&clipboard);
        form.PassList->click();
        form.OwnPass->setChecked(true);
        form.show();
        QApplication::processEvents();
    }
};

// The memory of a huge paste above what the process held before it, at its peak and after Очистить; run first, so
// that no freed memory of another benchmark hides part of it.
void BM_HugePasteMemory(benchmark::State& state) {
    HugePasteForm window;
    for (auto _ : state) {
        const double start = StatusBytes("VmRSS");
        if (!ResetPeak() || start < 0) {
            state.SkipWithError("the process's memory cannot be read");
            return;
        }
        window.form.N3Click();
        QApplication::processEvents();
        const double peak = StatusBytes("VmHWM");
        if (window.form.GnrtdList->count() != HugeLines + 1) {
            state.SkipWithError("the lines were not pasted");
            return;
        }
        window.form.N5Click();
        QApplication::processEvents();
        state.counters["peak above start"] = peak - start;
        state.counters["after clear"] = StatusBytes("VmRSS") - start;
    }
    state.counters["text"] = HugeBytes;
    state.counters["64 MiB"] = 64 * MiB;
}
BENCHMARK(BM_HugePasteMemory)->Name("HugePaste/memory")->Iterations(1)->Unit(benchmark::kMillisecond);

// The same paste into the list as it was before, for comparison: an item and a QString a line.
void BM_HugePasteMemoryBefore(benchmark::State& state) {
    QListWidget list;
    MakeBaselineList(list);
    list.show();
    for (auto _ : state) {
        const double start = StatusBytes("VmRSS");
        ResetPeak();
        BaselinePaste(list, QString::fromUtf8(GeneratedTextBackend::Text(HugeLines)), engine::LineEnds::OtherProgram);
        QApplication::processEvents();
        const double peak = StatusBytes("VmHWM");
        list.clear();
        QApplication::processEvents();
        state.counters["peak above start"] = peak - start;
        state.counters["after clear"] = StatusBytes("VmRSS") - start;
    }
    state.counters["text"] = HugeBytes;
}
BENCHMARK(BM_HugePasteMemoryBefore)->Name("HugePaste/memory before")->Iterations(1)->Unit(benchmark::kMillisecond);

// The window's paste of the huge list from another program, the holder's sending included; and Check of it.
void BM_HugePaste(benchmark::State& state) {
    HugePasteForm window;
    for (auto _ : state) {
        window.form.N3Click();
        QApplication::processEvents();
        state.PauseTiming();
        if (window.form.GnrtdList->count() != HugeLines + 1)
            state.SkipWithError("the lines were not pasted");
        window.form.N5Click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HugePaste)->Name("HugePaste/list")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HugePasteBefore(benchmark::State& state) {
    QListWidget list;
    MakeBaselineList(list);
    list.show();
    for (auto _ : state) {
        BaselinePaste(list, QString::fromUtf8(GeneratedTextBackend::Text(HugeLines)), engine::LineEnds::OtherProgram);
        QApplication::processEvents();
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HugePasteBefore)
    ->Name("HugePaste/list before")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HugeCheck(benchmark::State& state) {
    HugePasteForm window;
    for (auto _ : state) {
        state.PauseTiming();
        window.form.N5Click();
        window.form.N3Click();
        window.form.N1Click();
        QApplication::processEvents();
        state.ResumeTiming();
        window.form.CheckBtnClick();
        QApplication::processEvents();
    }
    if (!window.form.GnrtdList->Lines().Line(0).ends_with("%"))
        state.SkipWithError("the lines were not rated");
}
BENCHMARK(BM_HugeCheck)->Name("HugeCheck/list")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HugeCheckBefore(benchmark::State& state) {
    QListWidget list;
    MakeBaselineList(list);
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        BaselinePaste(list, QString::fromUtf8(GeneratedTextBackend::Text(HugeLines)), engine::LineEnds::OtherProgram);
        list.selectAll();
        QApplication::processEvents();
        state.ResumeTiming();
        BaselineCheck(list);
        QApplication::processEvents();
    }
    if (!list.item(0)->text().endsWith(QLatin1Char('%')))
        state.SkipWithError("the lines were not rated");
}
BENCHMARK(BM_HugeCheckBefore)
    ->Name("HugeCheck/list before")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::ApplyApplicationLook(application);
    return RunWithRatios(
        argc, argv,
        {
            {"LargestList/window", "LargestList/engine", 1.3},
            {"PasteAndCheck/lines/100000", "PasteAndCheck/lines/10000", 12.0},
            {"PasteAndCheck/lines between empty lines/100000", "PasteAndCheck/lines between empty lines/10000", 12.0},
            {"ListRepaint/5000000-character line", "ListRepaint/255-character lines", 2.0},
            {"HugePaste/memory:peak above start", "HugePaste/memory:text", 3.0},
            {"HugePaste/memory:after clear", "HugePaste/memory:64 MiB", 1.0},
            {"HugePaste/list", "HugePaste/list before", 0.5},
            {"HugeCheck/list", "HugeCheck/list before", 0.9},
        });
}
