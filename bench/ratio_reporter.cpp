#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

RatioReporter::RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

namespace {

// The name a ratio refers to: the benchmark and its arguments, without the run's options.
std::string RatioName(const benchmark::BenchmarkName& name) {
    return name.args.empty() ? name.function_name : name.function_name + '/' + name.args;
}

// The processor as /proc/cpuinfo names it: its model line, with the family and model numbers, which a virtual
// machine's model line may leave out. The first processor's block, up to its empty line, is enough.
std::string ProcessorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string name = "unknown", family, model;
    for (std::string line; std::getline(cpuinfo, line) && !line.empty();) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
        const std::string value = line.substr(std::min(line.size(), colon + 2));
        if (key == "model name")
            name = value;
        else if (key == "cpu family")
            family = value;
        else if (key == "model")
            model = value;
    }
    if (!family.empty())
        name += " (family " + family + ", model " + model + ")";
    return name;
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // With --benchmark_repetitions the ratios take each benchmark's median, which a busy machine disturbs less
    // than any single run.
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const std::string name = RatioName(run.run_name);
        if ((run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_.contains(name)) || median) {
            values_[name] = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [counter, value] : run.counters)
                values_[name + ':' + counter] = value.value;
        }
        if (median)
            medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::PrintRatios() const {
    bool met = true;
    std::printf("\n%-70s %8s %6s\n", "ratio", "measured", "goal");
    for (const Ratio& ratio : ratios_) {
        const auto top = values_.find(ratio.numerator);
        const auto bottom = values_.find(ratio.denominator);
        if (top == values_.end() || bottom == values_.end()) {
            std::printf("%-70s %8s %6.2f  not measured\n", (ratio.numerator + " / " + ratio.denominator).c_str(), "-",
                        ratio.goal);
            met = false;
            continue;
        }
        const double value = top->second / bottom->second;
        const bool ok = value <= ratio.goal;
        met = met && ok;
        std::printf("%-70s %8.3f %6.2f  %s\n", (ratio.numerator + " / " + ratio.denominator).c_str(), value, ratio.goal,
                    ok ? "met" : "MISSED");
    }
    return met;
}

int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    // The ratios hold for the machine they are measured on.
    std::printf("Processor: %s\n", ProcessorName().c_str());
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.PrintRatios() ? 0 : 1;
}
