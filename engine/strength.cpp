#include "engine/strength.h"

#include <array>
#include <cmath>
#include <limits>

namespace engine {

// Scores must come out bit for bit as the 80-bit extended arithmetic gives them: every step is rounded to a 64-bit
// significand, and every stored value once more to double. Elsewhere long double is a different format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Kestrilo needs long double to be the 80-bit extended format (64-bit significand), as on x86 with g++");

namespace {

using Extended = long double;

constexpr std::string_view ScoreSeparator = " - ";

constexpr std::array<unsigned char, 256> KindTable = [] {
    std::array<unsigned char, 256> kinds{};
    for (int b = 48; b <= 57; ++b)
        kinds[b] = 1;
    for (int b = 97; b <= 122; ++b)
        kinds[b] = 2;
    for (int b = 65; b <= 90; ++b)
        kinds[b] = 3;
    for (int b = 33; b <= 47; ++b)
        kinds[b] = 4;
    for (int b = 58; b <= 64; ++b)
        kinds[b] = 4;
    for (int b = 91; b <= 95; ++b)
        kinds[b] = 4;
    return kinds;
}();

// 2.2L and 3.7L are the extended format's nearest values, which is what the weights are.
constexpr std::array<Extended, 5> KindWeights = {0.0L, 1.0L, 2.0L, 2.2L, 3.7L};

inline int KindOf(char c) {
    return KindTable[static_cast<unsigned char>(c)];
}

inline double WeightOfKind(int kind, double base) {
    return static_cast<double>(KindWeights[kind] * base);
}

} // namespace

int CharKind(char c) {
    return KindOf(c);
}

double CharWeight(char c, double base) {
    return WeightOfKind(KindOf(c), base);
}

double PassStrength(std::string_view text) {
    if (text.empty())
        return 0.0;
    const Extended length = static_cast<Extended>(text.size());
    const double base = static_cast<double>(100.0L / (4.0L * length));

    // The weight depends only on the kind, so the five possible weights are formed once per text.
    std::array<double, 5> weights{};
    for (int kind = 0; kind < 5; ++kind)
        weights[kind] = WeightOfKind(kind, base);

    int previousKind = KindOf(text[0]);
    double score = weights[previousKind];
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int kind = KindOf(text[i]);
        const Extended position = static_cast<Extended>(i + 1);
        const Extended factor = position / 20.0L + 1.5L;
        const double t = static_cast<double>(factor * weights[kind]);
        if (text[i] == text[i - 1])
            score = static_cast<double>(t / 45.0L + score);
        else
            score = static_cast<double>(static_cast<Extended>(score) + t);
        if (kind == previousKind)
            score = static_cast<double>(t / 20.0L + score);
        previousKind = kind;
    }

    const double r = static_cast<double>(score / 100.0L);
    return r > 1.0 ? 1.0 : r;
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
