#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

namespace engine {

// Scores must come out bit for bit as the 80-bit extended arithmetic gives them: every step is rounded to a 64-bit
// significand, and every stored value once more to double. Elsewhere long double is a different format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Kestrilo needs long double to be the 80-bit extended format (64-bit significand), as on x86 with g++");

// The strength score of texts of one length, built a character at a time, so that the generator can score one
// candidate while it draws the next.
class StrengthMeter {
public:
    using Extended = long double;

    // Prepares for texts of `length` characters (at least 1).
    explicit StrengthMeter(std::size_t length) : base_(static_cast<double>(100.0L / (4.0L * length))) {
        // The weight depends only on the kind, so the five possible weights are formed once.
        for (int kind = 0; kind < 5; ++kind)
            weights_[kind] = Weight(kind, base_);
    }

    // The weight of a kind times base: 2.2L and 3.7L are the extended format's nearest values, which is what the
    // weights are.
    static double Weight(int kind, double base) {
        constexpr std::array<Extended, 5> KindWeights = {0.0L, 1.0L, 2.0L, 2.2L, 3.7L};
        return static_cast<double>(KindWeights[kind] * base);
    }

    static int Kind(char c) { return KindTable[static_cast<unsigned char>(c)]; }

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
        const Extended factor = static_cast<Extended>(position_) / 20.0L + 1.5L;
        const double t = static_cast<double>(factor * weights_[kind]);
        if (c == previous_)
            score_ = static_cast<double>(t / 45.0L + score_);
        else
            score_ = static_cast<double>(static_cast<Extended>(score_) + t);
        if (kind == previousKind_)
            score_ = static_cast<double>(t / 20.0L + score_);
        previous_ = c;
        previousKind_ = kind;
    }

    // The score of the characters so far, as a number from 0 to 1.
    double Score() const {
        const double r = static_cast<double>(score_ / 100.0L);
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

} // namespace engine
