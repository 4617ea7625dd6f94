#pragma once

#include "engine/extended_float.h"

#include <array>
#include <cstddef>

namespace engine {

// The strength score's steps on any processor: the same roundings as long double gives them where it is the 80-bit
// extended format, done in integers.
struct PortableScoreArithmetic {
    // The weights 2.2 and 3.7 are the extended format's nearest values.
    static constexpr std::array<ExtendedFloat, 5> KindWeights = {
        ExtendedFloat{},
        ExtendedFloat::FromInteger(1),
        ExtendedFloat::FromInteger(2),
        ExtendedFloat::FromInteger(22).DividedBy<10>(),
        ExtendedFloat::FromInteger(37).DividedBy<10>(),
    };

    static double Base(std::size_t length) {
        const ExtendedFloat divisor = ExtendedFloat::FromInteger(4) * ExtendedFloat::FromInteger(length);
        return (ExtendedFloat::FromInteger(100) / divisor).ToDouble();
    }

    static double Weight(int kind, double base) {
        return (KindWeights[kind] * ExtendedFloat::FromDouble(base)).ToDouble();
    }

    // i / 20 + 1.5, each step rounded.
    static constexpr ExtendedFloat PositionFactor(std::size_t position);

    static double Term(std::size_t position, double weight);

    static double AddRepeated(double score, double term) {
        return (ExtendedFloat::FromDouble(term).DividedBy<45>() + ExtendedFloat::FromDouble(score)).ToDouble();
    }

    static double AddDifferent(double score, double term) {
        return (ExtendedFloat::FromDouble(score) + ExtendedFloat::FromDouble(term)).ToDouble();
    }

    static double AddSameKind(double score, double term) {
        return (ExtendedFloat::FromDouble(term).DividedBy<20>() + ExtendedFloat::FromDouble(score)).ToDouble();
    }

    static double Ratio(double score) { return ExtendedFloat::FromDouble(score).DividedBy<100>().ToDouble(); }
};

constexpr ExtendedFloat PortableScoreArithmetic::PositionFactor(std::size_t position) {
    return ExtendedFloat::FromInteger(position).DividedBy<20>() + ExtendedFloat::FromDouble(1.5);
}

// The factors of the positions in passwords up to the longest the window makes, formed once by the compiler.
inline constexpr auto PortablePositionFactors = [] {
    std::array<ExtendedFloat, 256> factors{};
    for (std::size_t position = 0; position < factors.size(); ++position)
        factors[position] = PortableScoreArithmetic::PositionFactor(position);
    return factors;
}();

inline double PortableScoreArithmetic::Term(std::size_t position, double weight) {
    const ExtendedFloat factor =
        position < PortablePositionFactors.size() ? PortablePositionFactors[position] : PositionFactor(position);
    return (factor * ExtendedFloat::FromDouble(weight)).ToDouble();
}

} // namespace engine
