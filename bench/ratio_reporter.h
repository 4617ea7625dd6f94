#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Prints the usual console table, remembers each run's real time per iteration and its counters and, at the end, the
// ratios between pairs of them that the goals are stated in: a run's time by its name, a counter as
// "<name>:<counter>".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string numerator;
        std::string denominator;
        double goal; // the ratio must not exceed this
    };

    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints every ratio against its goal; false when one is missed or could not be measured.
    bool PrintRatios() const;

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> values_; // seconds, and counters' values
    std::set<std::string> medians_;        // the benchmarks whose median has come
};

// Runs the registered benchmarks with `ratios` reported at the end; the process's exit code.
int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios);
