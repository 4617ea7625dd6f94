// The strength score of any bytes: the 80-bit extended format and the portable integer arithmetic give the same
// double, bit for bit (where the build has the extended format); the score lies in 0..1; its percent text is "0%" to
// "100%", the hundredfold score rounded half to even. The first eight bytes, read as a double, also go to PercentText
// as they are.
#include "engine/strength.h"
#include "engine/strength_meter.h"
#include "fuzz_check.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using PortableMeter = engine::BasicStrengthMeter<engine::PortableScoreArithmetic>;
#ifdef KESTRILO_HAS_X87_SCORE
using X87Meter = engine::BasicStrengthMeter<engine::X87ScoreArithmetic>;
#endif

// The percent of a score read independently: a double times 100 is exact in the extended format (53 + 7 bits), and
// nearbyint rounds it half to even.
std::string ExpectedPercent(double score) {
    if (std::isnan(score) || score <= 0.0)
        return "0%";
    if (score >= 1.0)
        return "100%";
    const long double hundredfold = static_cast<long double>(score) * 100.0L;
    return std::to_string(static_cast<int>(std::nearbyint(hundredfold))) + "%";
}

void CheckPercent(double score) {
    const std::string percent = engine::PercentText(score);
    FUZZ_CHECK(percent == ExpectedPercent(score));
    // "0%" to "100%", digits without a leading zero.
    FUZZ_CHECK(percent.size() >= 2 && percent.size() <= 4 && percent.back() == '%');
    FUZZ_CHECK(percent.size() == 2 || percent[0] != '0');
    const int value = std::stoi(percent);
    FUZZ_CHECK(value >= 0 && value <= 100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double score = engine::PassStrength(text);
    FUZZ_CHECK(score >= 0.0 && score <= 1.0);
    CheckPercent(score);
    if (text.empty()) {
        FUZZ_CHECK(score == 0.0);
        return 0;
    }

    // The generator's meter, with its table of terms, scores the same; so does a meter through the portable
    // arithmetic, which processors without the extended format use.
    const double portable = PortableMeter::Tabled(size).Measure(text);
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(engine::StrengthMeter::Tabled(size).Measure(text)) ==
               std::bit_cast<std::uint64_t>(score));
#ifdef KESTRILO_HAS_X87_SCORE
    // Every character through both arithmetics, without the early end PassStrength takes once the score is full; the
    // score so far agrees after each one, so that every step's rounding is compared, not only the last.
    X87Meter extendedMeter(size);
    PortableMeter portableMeter(size);
    extendedMeter.Start(text[0]);
    portableMeter.Start(text[0]);
    for (std::size_t i = 1;; ++i) {
        FUZZ_CHECK(std::bit_cast<std::uint64_t>(portableMeter.Score()) ==
                   std::bit_cast<std::uint64_t>(extendedMeter.Score()));
        if (i == size)
            break;
        extendedMeter.Add(text[i]);
        portableMeter.Add(text[i]);
    }
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(score) == std::bit_cast<std::uint64_t>(extendedMeter.Score()));
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(portable) == std::bit_cast<std::uint64_t>(score));
#else
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(portable) == std::bit_cast<std::uint64_t>(score));
#endif

    if (size >= sizeof(double)) {
        double any;
        std::memcpy(&any, data, sizeof any);
        CheckPercent(any);
    }
    return 0;
}
