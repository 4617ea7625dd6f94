#include "engine/strength.h"

#include "engine/strength_meter.h"

#include <cmath>

namespace engine {

namespace {

using Extended = StrengthMeter::Extended;

constexpr std::string_view ScoreSeparator = " - ";

} // namespace

int CharKind(char c) {
    return StrengthMeter::Kind(c);
}

double CharWeight(char c, double base) {
    return StrengthMeter::Weight(StrengthMeter::Kind(c), base);
}

double PassStrength(std::string_view text) {
    if (text.empty())
        return 0.0;
    return StrengthMeter(text.size()).Measure(text);
}

std::string PercentText(double score) {
    // score * 100 is exact in the extended format; nearbyint rounds half to even in the default rounding mode.
    const Extended percent = std::nearbyint(static_cast<Extended>(score) * 100.0L);
    return std::to_string(static_cast<long long>(percent)) + '%';
}

std::string ScoredLine(std::string_view password) {
    std::string line;
    const std::string percent = PercentText(PassStrength(password));
    line.reserve(password.size() + ScoreSeparator.size() + percent.size());
    line.append(password).append(ScoreSeparator).append(percent);
    return line;
}

bool IsScoredLine(std::string_view line) {
    return line.find(ScoreSeparator) != std::string_view::npos;
}

std::string_view LinePassword(std::string_view line) {
    return line.substr(0, line.find(ScoreSeparator));
}

} // namespace engine
