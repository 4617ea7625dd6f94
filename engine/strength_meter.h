#pragma once

#include "engine/portable_score_arithmetic.h"
#include "engine/x87_score_arithmetic.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// The strength score of texts of one length, built a character at a time, so that the generator can score one
// candidate while it draws the next. Scores come out bit for bit as the 80-bit extended arithmetic gives them: every
// step rounded to a 64-bit significand, every stored value once more to double. `Arithmetic` does those steps.
template <class Arithmetic> class BasicStrengthMeter {
public:
    // Prepares for texts of `length` characters (at least 1).
    explicit BasicStrengthMeter(std::size_t length) : base_(Arithmetic::Base(length)) {
        // The weight depends only on the kind, so the five possible weights are formed once.
        for (int kind = 0; kind < 5; ++kind)
            weights_[kind] = Arithmetic::Weight(kind, base_);
    }

    static int Kind(char c) { return KindTable[static_cast<unsigned char>(c)]; }

    // The weight of a kind times base.
    static double Weight(int kind, double base) { return Arithmetic::Weight(kind, base); }

    // Begins a text with its first character, which has no position factor and no neighbour.
    void Start(char first) {
        previous_ = first;
        previousKind_ = Kind(first);
        position_ = 1;
        score_ = weights_[previousKind_];
    }

    // Adds the next character.
    void Add(char c) {
        const int kind = Kind(c);
        ++position_;
        const double t = Arithmetic::Term(position_, weights_[kind]);
        score_ = c == previous_ ? Arithmetic::AddRepeated(score_, t) : Arithmetic::AddDifferent(score_, t);
        if (kind == previousKind_)
            score_ = Arithmetic::AddSameKind(score_, t);
        previous_ = c;
        previousKind_ = kind;
    }

    // The score of the characters so far, as a number from 0 to 1.
    double Score() const {
        const double r = Arithmetic::Ratio(score_);
        return r > 1.0 ? 1.0 : r;
    }

    // The score of a whole non-empty text of the meter's length.
    double Measure(std::string_view text) {
        Start(text[0]);
        for (char c : text.substr(1))
            Add(c);
        return Score();
    }

private:
    static constexpr std::array<unsigned char, 256> KindTable = [] {
        std::array<unsigned char, 256> kinds{};
        const auto mark = [&kinds](int first, int last, unsigned char kind) {
            for (int b = first; b <= last; ++b)
                kinds[b] = kind;
        };
        mark('0', '9', 1);
        mark('a', 'z', 2);
        mark('A', 'Z', 3);
        mark('!', '/', 4);
        mark(':', '@', 4);
        mark('[', '_', 4);
        return kinds;
    }();

    double base_;
    std::array<double, 5> weights_{};
    double score_ = 0.0;
    std::size_t position_ = 0;
    char previous_ = 0;
    int previousKind_ = 0;
};

// The build's choice: the hardware's extended format where there is one, the integer form elsewhere or when the
// build asks for it.
#if defined(KESTRILO_HAS_X87_SCORE) && !defined(KESTRILO_PORTABLE_SCORE)
using StrengthMeter = BasicStrengthMeter<X87ScoreArithmetic>;
#else
using StrengthMeter = BasicStrengthMeter<PortableScoreArithmetic>;
#endif

} // namespace engine
