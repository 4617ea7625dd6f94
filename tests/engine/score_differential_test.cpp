#include "engine/strength_meter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

#ifdef KESTRILO_HAS_X87_SCORE

using X87Meter = engine::BasicStrengthMeter<engine::X87ScoreArithmetic>;
using PortableMeter = engine::BasicStrengthMeter<engine::PortableScoreArithmetic>;

// The same steps in plain double arithmetic, each rounded once: what the score would be without the extended format.
struct DoubleScoreArithmetic {
    using Value = double;
    static double FromDouble(double value) { return value; }
    static double ToDouble(double value) { return value; }
    static double Base(std::size_t length) { return 100.0 / (4.0 * static_cast<double>(length)); }
    static double Weight(int kind, double base) {
        constexpr double KindWeights[] = {0.0, 1.0, 2.0, 2.2, 3.7};
        return KindWeights[kind] * base;
    }
    static double Term(std::size_t position, double weight) {
        return (static_cast<double>(position) / 20.0 + 1.5) * weight;
    }
    static double AddRepeated(double score, double term) { return term / 45.0 + score; }
    static double AddDifferent(double score, double term) { return score + term; }
    static double AddSameKind(double score, double term) { return term / 20.0 + score; }
    static double Ratio(double score) { return score / 100.0; }
};
using DoubleMeter = engine::BasicStrengthMeter<DoubleScoreArithmetic>;

// KESTRILO_DIFFERENTIAL_SCALE=n runs n times as many texts as the test command does.
int Scale() {
    const char* setting = std::getenv("KESTRILO_DIFFERENTIAL_SCALE");
    const int scale = setting ? std::atoi(setting) : 1;
    return scale > 0 ? scale : 1;
}

// Random texts of 1 to 1,000 characters. The length bound is first drawn from 1, 2, 4, ... 1,024 so that short
// texts, where the base and the early positions dominate, are as well covered as long ones. Every other text takes
// its bytes from all 256 values; the others from a handful of bytes, so that repeated characters and runs of one
// kind are common as well.
class TextSource {
public:
    explicit TextSource(unsigned seed) : random_(seed) {}

    const std::string& Next() {
        const std::size_t bound = std::min<std::size_t>(std::size_t{1} << (random_() % 11), 1000);
        text_.resize(1 + random_() % bound);
        const bool fewBytes = random_() % 2 == 0;
        std::string bytes(2 + random_() % 6, ' ');
        for (char& b : bytes)
            b = static_cast<char>(random_());
        for (char& c : text_)
            c = fewBytes ? bytes[random_() % bytes.size()] : static_cast<char>(random_());
        return text_;
    }

private:
    std::mt19937 random_;
    std::string text_;
};

template <class Meter> double Score(const std::string& text) {
    return Meter(text.size()).Measure(text);
}

std::string Hex(const std::string& text) {
    std::string hex;
    for (unsigned char c : text) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

// A million texts in eight parts, which CTest runs (and reports) one by one; KESTRILO_DIFFERENTIAL_SCALE=10 makes
// it ten million.
class RandomTextsTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomTextsTest, PortableArithmeticScoresLikeTheExtendedFormat) {
    TextSource texts(GetParam());
    const int count = 125000 * Scale();
    for (int i = 0; i < count; ++i) {
        const std::string& text = texts.Next();
        const double expected = Score<X87Meter>(text);
        const double actual = Score<PortableMeter>(text);
        ASSERT_EQ(actual, expected) << std::hexfloat << actual << " vs " << expected << " for the bytes " << Hex(text);
    }
}

INSTANTIATE_TEST_SUITE_P(ScoreDifferential, RandomTextsTest, ::testing::Range(1u, 9u));

TEST(ScoreDifferential, TextsOnARoundingEdgeScoreLikeTheExtendedFormat) {
    // Texts whose score in plain double arithmetic differs from the extended format's: there at least one rounding
    // falls differently, and the portable arithmetic must follow the extended format, step by step.
    TextSource texts(2024);
    const int wanted = 20000 * Scale();
    int found = 0;
    for (int tried = 0; tried < 50 * wanted && found < wanted; ++tried) {
        const std::string& text = texts.Next();
        if (Score<DoubleMeter>(text) == Score<X87Meter>(text))
            continue;
        ++found;
        X87Meter expected(text.size());
        PortableMeter actual(text.size());
        expected.Start(text[0]);
        actual.Start(text[0]);
        for (std::size_t i = 1; i < text.size(); ++i) {
            expected.Add(text[i]);
            actual.Add(text[i]);
            ASSERT_EQ(actual.Score(), expected.Score())
                << "after " << i + 1 << " characters of the bytes " << Hex(text);
        }
    }
    EXPECT_EQ(found, wanted) << "too few texts on a rounding edge among those tried";
}

#else

TEST(ScoreDifferential, NeedsTheExtendedFormat) {
    GTEST_SKIP() << "long double is not the 80-bit extended format in this build: nothing to compare against";
}

#endif

} // namespace
