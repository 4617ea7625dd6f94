#pragma once

#include "engine/extended_float.h"

#include <array>
#include <cstddef>

namespace engine {

// The strength score's steps on any processor: the same roundings as long double gives them where it is the 80-bit
// extended format, done in integers. Stored values stay in the integer form from step to step; each holds exactly
// the double it stands for.
struct PortableScoreArithmetic {
    using Value = ExtendedFloat;

    static Value FromDouble(double value) { return ExtendedFloat::FromDouble(value); }
    static double ToDouble(Value value) { return value.ToDouble(); }

    // The weights 2.2 and 3.7 are the extended format's nearest values.
    static constexpr std::array<ExtendedFloat, 5> KindWeights = {
        ExtendedFloat{},
        ExtendedFloat::FromInteger(1),
        ExtendedFloat::FromInteger(2),
        ExtendedFloat::FromInteger(22).DividedBy<10>(),
        ExtendedFloat::FromInteger(37).DividedBy<10>(),
    };

    static Value Base(std::size_t length) {
        const ExtendedFloat divisor = ExtendedFloat::FromInteger(4) * ExtendedFloat::FromInteger(length);
        return (ExtendedFloat::FromInteger(100) / divisor).AsDouble();
    }

    static Value Weight(int kind, Value base) { return ExtendedFloat::ProductAsDouble(KindWeights[kind], base); }

    // i / 20 + 1.5, each step rounded.
    static constexpr ExtendedFloat PositionFactor(std::size_t position);

    static Value Term(std::size_t position, Value weight);

    static Value AddRepeated(Value score, Value term) {
        return ExtendedFloat::SumAsDouble(score, term.DividedBy<45>());
    }

    static Value AddDifferent(Value score, Value term) { return ExtendedFloat::SumAsDouble(score, term); }

    static Value AddSameKind(Value score, Value term) {
        return ExtendedFloat::SumAsDouble(score, term.DividedBy<20>());
    }

    static double Ratio(Value score) { return score.DividedBy<100>().ToDouble(); }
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

inline PortableScoreArithmetic::Value PortableScoreArithmetic::Term(std::size_t position, Value weight) {
    const ExtendedFloat factor =
        position < PortablePositionFactors.size() ? PortablePositionFactors[position] : PositionFactor(position);
    return ExtendedFloat::ProductAsDouble(factor, weight);
}

} // namespace engine
