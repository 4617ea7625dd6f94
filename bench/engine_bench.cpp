#include "baseline_generator.h"
#include "ratio_reporter.h"

#include "engine/charsets.h"
#include "engine/generator.h"
#include "engine/high_resolution_counter.h"
#include "engine/strength.h"
#include "engine/strength_meter.h"

#include <cstdint>
#include <random>

namespace {

const std::string AllClasses = *engine::GenAlphabet(true, true, true, true);

// The largest list the window asks for: 9,999 passwords of 255 characters from all four classes.
constexpr int ListCount = 9999;

template <auto Generate> void BM_LargestList(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < ListCount; ++i)
            benchmark::DoNotOptimize(Generate(AllClasses, 255, 10));
}
BENCHMARK(BM_LargestList<engine::GenPassword>)
    ->Name("LargestList/engine")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LargestList<BaselineGenPassword>)
    ->Name("LargestList/baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same list with a counter that costs next to nothing: what is left is the generator's own work, the part
// that a processor may or may not overlap with the counter reads. Single-threaded, as the list above.
std::uint32_t ticks = 0;
std::uint32_t NearFreeCounter() {
    return ++ticks;
}

void BM_LargestListNearFreeCounter(benchmark::State& state) {
    const engine::CounterSource previous = engine::SetCounterSource(&NearFreeCounter);
    for (auto _ : state)
        for (int i = 0; i < ListCount; ++i)
            benchmark::DoNotOptimize(engine::GenPassword(AllClasses, 255, 10));
    engine::SetCounterSource(previous);
}
BENCHMARK(BM_LargestListNearFreeCounter)
    ->Name("LargestList/near-free counter")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Short passwords from the default alphabet seldom score 100%, so all their candidates are drawn and scored: the
// generator's work per candidate character where nothing is skipped, shown as characters per second. No goal.
void BM_ShortListNearFreeCounter(benchmark::State& state) {
    const std::string alphabet = *engine::GenAlphabet(true, true, false, false);
    const engine::CounterSource previous = engine::SetCounterSource(&NearFreeCounter);
    for (auto _ : state)
        for (int i = 0; i < ListCount; ++i)
            benchmark::DoNotOptimize(engine::GenPassword(alphabet, 12, 10));
    engine::SetCounterSource(previous);
    state.SetItemsProcessed(state.iterations() * ListCount * 12 * 10);
}
BENCHMARK(BM_ShortListNearFreeCounter)
    ->Name("ShortList/near-free counter")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The list as the window makes it, on every core.
void BM_LargestListAllCores(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::GenPasswords(AllClasses, 255, 10, ListCount));
}
BENCHMARK(BM_LargestListAllCores)->Name("LargestList/all cores")->Unit(benchmark::kMillisecond)->UseRealTime();

// The generator's floor for that list: only its counter reads, two per character of every candidate.
void BM_LargestListCounterReads(benchmark::State& state) {
    constexpr long Reads = 2L * ListCount * 10 * 255;
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (long i = 0; i < Reads; ++i)
            sum += engine::ReadHighResolutionCounter();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LargestListCounterReads)->Name("LargestList/counterReads")->Unit(benchmark::kMillisecond)->UseRealTime();

// An own alphabet of `size` entries, cycling through the printable characters.
std::string OwnAlphabet(std::size_t size) {
    std::string alphabet(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        alphabet[i] = static_cast<char>(33 + i % 94);
    return alphabet;
}

void BM_Password(benchmark::State& state) {
    const std::string alphabet =
        state.range(0) == 89 ? AllClasses : OwnAlphabet(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::GenPassword(alphabet, 255, 10));
}
BENCHMARK(BM_Password)->Name("Password/alphabet")->Arg(89)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A text of `length` characters drawn evenly from all four classes.
std::string RandomText(std::size_t length) {
    std::mt19937 random(1);
    std::string text(length, ' ');
    for (char& c : text)
        c = AllClasses[random() % AllClasses.size()];
    return text;
}

void BM_PassStrength(benchmark::State& state) {
    const std::string text = RandomText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::PassStrength(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassStrength)->Arg(255)->Arg(100000);

// The score with each arithmetic, side by side, whichever one PassStrength uses in this build.
template <class Arithmetic> void BM_ScoreArithmetic(benchmark::State& state) {
    const std::string text = RandomText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::BasicStrengthMeter<Arithmetic>(text.size()).Measure(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScoreArithmetic<engine::PortableScoreArithmetic>)->Name("PassStrength/portable")->Arg(255);
#ifdef KESTRILO_HAS_X87_SCORE
BENCHMARK(BM_ScoreArithmetic<engine::X87ScoreArithmetic>)->Name("PassStrength/x87")->Arg(255);
#endif

void BM_Counter(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::HighResolutionCounter());
}
BENCHMARK(BM_Counter);

} // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {
                             {"LargestList/engine", "LargestList/baseline", 0.5},
                             {"LargestList/engine", "LargestList/counterReads", 1.6},
                             {"LargestList/near-free counter", "LargestList/counterReads", 0.5},
                             {"LargestList/all cores", "LargestList/counterReads", 1.0},
                             {"Password/alphabet/1000000", "Password/alphabet/89", 3.0},
#ifdef KESTRILO_HAS_X87_SCORE
                             {"PassStrength/portable/255", "PassStrength/x87/255", 3.0},
#endif
                         });
}
