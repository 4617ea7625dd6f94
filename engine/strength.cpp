#include "engine/strength.h"

#include "engine/strength_meter.h"

#include <bit>
#include <cstdint>

namespace engine {

int CharKind(char c) {
    return StrengthMeter::Kind(c);
}

double CharWeight(char c, double base) {
    return StrengthMeter::Weight(StrengthMeter::Kind(c), base);
}

double PassStrength(std::string_view text) {
    if (text.empty())
        return 0.0;
    // A long text mostly reaches the full score early on, and then the rest cannot change it.
    StrengthMeter meter(text.size());
    meter.Start(text[0]);
    for (std::size_t i = 1; i < text.size() && !meter.Full(); ++i)
        meter.Add(text[i]);
    return meter.Score();
}

std::string PercentText(double score) {
    // Scores outside 0..1 (and NaN) are held to the nearest end, so that every double gives a percent.
    if (!(score > 0.0))
        score = 0.0;
    else if (score > 1.0)
        score = 1.0;
    // The score is significand * 2^-fractionBits; the significand times 100 needs at most 60 bits, so the hundredfold
    // score is exact in integers and only its rounding to a whole number is left: to nearest, half to even.
    const auto bits = std::bit_cast<std::uint64_t>(score);
    constexpr std::uint64_t ImplicitBit = std::uint64_t{1} << 52;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t significand = (bits & (ImplicitBit - 1)) | (biased == 0 ? 0 : ImplicitBit);
    const int fractionBits = 1075 - (biased == 0 ? 1 : biased); // at least 52 for a score of 1 or less
    std::uint64_t percent = 0;
    if (fractionBits < 64) { // else the score is below 2^53 * 2^-64 = 2^-11 and rounds to 0%
        const std::uint64_t hundredfold = significand * 100;
        const std::uint64_t rest = hundredfold & ((std::uint64_t{1} << fractionBits) - 1);
        const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
        percent = hundredfold >> fractionBits;
        percent += rest > half || (rest == half && (percent & 1) != 0);
    }
    return std::to_string(percent) + '%';
}

} // namespace engine
