#pragma once

#include "engine/portable_score_arithmetic.h"
#include "engine/x87_score_arithmetic.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// The strength score of texts of one length, built a character at a time, so that the generator can score one
// candidate while it draws the next. Scores come out bit for bit as the 80-bit extended arithmetic gives them: every
// step rounded to a 64-bit significand, every stored value once more to double. `Arithmetic` does those steps.
template <class Arithmetic> class BasicStrengthMeter {
    using Value = typename Arithmetic::Value; // a stored value, in the form the arithmetic works with

public:
    // Prepares for texts of `length` characters (at least 1).
    explicit BasicStrengthMeter(std::size_t length) : length_(length), base_(Arithmetic::Base(length)) {
        // The weight depends only on the kind, so the five possible weights are formed once.
        for (int kind = 0; kind < 5; ++kind)
            weights_[kind] = Arithmetic::Weight(kind, base_);
    }

    // A meter for many texts of one length, such as the generator's candidates: the term of every position and
    // kind is formed once, here, instead of for every character of every text.
    static BasicStrengthMeter Tabled(std::size_t length) {
        BasicStrengthMeter meter(length);
        meter.terms_.resize((length + 1) * 5);
        for (std::size_t position = 2; position <= length; ++position)
            for (int kind = 0; kind < 5; ++kind)
                meter.terms_[position * 5 + kind] = Arithmetic::Term(position, meter.weights_[kind]);
        return meter;
    }

    std::size_t Length() const { return length_; }

    static int Kind(char c) { return KindTable[static_cast<unsigned char>(c)]; }

    // The weight of a kind times base.
    static double Weight(int kind, double base) {
        return Arithmetic::ToDouble(Arithmetic::Weight(kind, Arithmetic::FromDouble(base)));
    }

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
        const Value t = terms_.empty() ? Arithmetic::Term(position_, weights_[kind]) : terms_[position_ * 5 + kind];
        score_ = c == previous_ ? Arithmetic::AddRepeated(score_, t) : Arithmetic::AddDifferent(score_, t);
        if (kind == previousKind_)
            score_ = Arithmetic::AddSameKind(score_, t);
        previous_ = c;
        previousKind_ = kind;
    }

    // Whether the score so far has reached 1. No term is negative and every rounding keeps the order of numbers, so
    // the running total never falls, and from 100 on its hundredth rounds to 1 or more: the score of the whole text
    // is then 1, whatever follows.
    bool Full() const { return Arithmetic::ToDouble(score_) >= 100.0; }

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

    std::size_t length_;
    Value base_;
    std::array<Value, 5> weights_{};
    std::vector<Value> terms_; // for a tabled meter, the term of each position and kind at [position * 5 + kind]
    Value score_{};
    std::size_t position_ = 0;
    char previous_ = 0;
    int previousKind_ = 0;
};

// The build's choice: the hardware's extended format where there is one, the integer form elsewhere. Defining
// KESTRILO_PORTABLE_SCORE (-DCMAKE_CXX_FLAGS=-DKESTRILO_PORTABLE_SCORE) takes the integer form on x86 too, so that the
// whole program scores as it does on a processor without the extended format.
#if defined(KESTRILO_HAS_X87_SCORE) && !defined(KESTRILO_PORTABLE_SCORE)
using StrengthMeter = BasicStrengthMeter<X87ScoreArithmetic>;
#else
using StrengthMeter = BasicStrengthMeter<PortableScoreArithmetic>;
#endif

} // namespace engine
