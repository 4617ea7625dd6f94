#pragma once

#include <array>
#include <cfloat>
#include <cstddef>

// Where long double is the 80-bit extended format (x86 with g++ or clang, unless told otherwise), its own arithmetic
// gives the score's roundings.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define KESTRILO_HAS_X87_SCORE 1

namespace engine {

// The strength score's steps in long double: each operation rounds to a 64-bit significand and each conversion to
// double rounds once more, which is how the score is defined.
struct X87ScoreArithmetic {
    using Value = double; // a stored value
    using Extended = long double;

    static Value FromDouble(double value) { return value; }
    static double ToDouble(Value value) { return value; }

    static double Base(std::size_t length) { return static_cast<double>(100.0L / (4.0L * length)); }

    // 2.2L and 3.7L are the extended format's nearest values, which is what the weights are.
    static double Weight(int kind, double base) {
        constexpr std::array<Extended, 5> KindWeights = {0.0L, 1.0L, 2.0L, 2.2L, 3.7L};
        return static_cast<double>(KindWeights[kind] * base);
    }

    static double Term(std::size_t position, double weight) {
        const Extended factor = static_cast<Extended>(position) / 20.0L + 1.5L;
        return static_cast<double>(factor * weight);
    }

    static double AddRepeated(double score, double term) { return static_cast<double>(term / 45.0L + score); }

    static double AddDifferent(double score, double term) {
        return static_cast<double>(static_cast<Extended>(score) + term);
    }

    static double AddSameKind(double score, double term) { return static_cast<double>(term / 20.0L + score); }

    static double Ratio(double score) { return static_cast<double>(score / 100.0L); }
};

} // namespace engine

#endif
