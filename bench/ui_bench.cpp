#include "ratio_reporter.h"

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
#include <QRadioButton>
#include <QScrollBar>

namespace {

constexpr int ListCount = 9999;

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
        });
}
