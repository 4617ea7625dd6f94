#include "engine/extended_float.h"
#include "engine/wide_multiply.h"
#include "engine/x87_score_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::ExtendedFloat;

constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

// The number significand * 2^exponent, built by exact operations: a significand with its top bit set converts as it
// is, and powers of two multiply exactly.
ExtendedFloat Make(std::uint64_t significand, int exponent) {
    ExtendedFloat power = ExtendedFloat::FromInteger(1);
    ExtendedFloat square =
        exponent >= 0 ? ExtendedFloat::FromInteger(2) : ExtendedFloat::FromInteger(1) / ExtendedFloat::FromInteger(2);
    for (int rest = exponent >= 0 ? exponent : -exponent; rest > 0; rest /= 2) {
        if (rest % 2 == 1)
            power = power * square;
        square = square * square;
    }
    return ExtendedFloat::FromInteger(significand) * power;
}

TEST(WideMultiply, HalvesGiveTheFullProduct) {
    const std::uint64_t max = ~std::uint64_t{0};
    EXPECT_EQ(engine::MultiplyWideByHalves(max, max), (engine::WideProduct{max - 1, 1}));
    EXPECT_EQ(engine::MultiplyWideByHalves(std::uint64_t{1} << 32, std::uint64_t{1} << 32),
              (engine::WideProduct{1, 0}));
    EXPECT_EQ(engine::MultiplyWideByHalves(0xFFFFFFFFu, 0xFFFFFFFFu), (engine::WideProduct{0, 0xFFFFFFFE00000001u}));
    EXPECT_EQ(engine::MultiplyWideByHalves(max, 2), (engine::WideProduct{1, max - 1}));
    EXPECT_EQ(engine::MultiplyWideByHalves(0x123456789ABCDEF0u, 0), (engine::WideProduct{0, 0}));
}

#ifdef KESTRILO_HAS_INT128
TEST(WideMultiply, HalvesAgreeWithTheCompilersWideIntegers) {
    std::mt19937_64 random(9);
    for (int i = 0; i < 1000000; ++i) {
        // Every fourth operand is one of the extremes where carries pile up.
        const std::uint64_t a = i % 4 == 0 ? ~std::uint64_t{0} - (random() & 0xFF) : random();
        const std::uint64_t b = i % 8 == 1 ? (random() | 0xFFFFFFFFu) : random();
        const engine::Uint128 product = static_cast<engine::Uint128>(a) * b;
        ASSERT_EQ(engine::MultiplyWideByHalves(a, b),
                  (engine::WideProduct{static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)}))
            << std::hex << a << " * " << b;
    }
}
#endif

TEST(ExtendedFloat, WeightsAreTheExtendedFormatsNearestValues) {
    // 2.2 and 3.7 in binary repeat 1100 forever; 64 bits end on a 1100 cut after its first 1, which rounds up.
    const ExtendedFloat twoPointTwo = ExtendedFloat::FromInteger(22).DividedBy<10>();
    EXPECT_EQ(twoPointTwo.Significand(), 0x8CCCCCCCCCCCCCCDu);
    EXPECT_EQ(twoPointTwo.Exponent(), -62);
    const ExtendedFloat threePointSeven = ExtendedFloat::FromInteger(37).DividedBy<10>();
    EXPECT_EQ(threePointSeven.Significand(), 0xECCCCCCCCCCCCCCDu);
    EXPECT_EQ(threePointSeven.Exponent(), -62);
    // The same by the general division.
    EXPECT_EQ(ExtendedFloat::FromInteger(22) / ExtendedFloat::FromInteger(10), twoPointTwo);
}

TEST(ExtendedFloat, DoublesConvertBothWays) {
    for (double value : {0.0, 1.0, 0.925, 0.1, 1e300, 0x1.fffffffffffffp-1, 0x1p-1022, 0x1.fffffffffffffp1023}) {
        EXPECT_EQ(ExtendedFloat::FromDouble(value).ToDouble(), value) << std::hexfloat << value;
    }
    EXPECT_EQ(ExtendedFloat::FromDouble(1.0), ExtendedFloat::FromInteger(1));
    EXPECT_EQ(ExtendedFloat::FromDouble(0.0), ExtendedFloat{});
    // Subnormal doubles come in exactly too (going back, results are expected in the normal range).
    EXPECT_EQ(ExtendedFloat::FromDouble(0x1.8p-1070).Significand(), std::uint64_t{3} << 62);
    EXPECT_EQ(ExtendedFloat::FromDouble(0x1.8p-1070).Exponent(), -1070 - 63);
}

struct RoundingCase {
    const char* name;
    std::uint64_t significand; // of a number in [2^63, 2^64)
    double expected;
    friend void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }
};

class ToDoubleTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(ToDoubleTest, RoundsTheLowElevenBitsToNearestTiesToEven) {
    const auto& c = GetParam();
    EXPECT_EQ(ExtendedFloat::FromInteger(c.significand).ToDouble(), c.expected) << std::hexfloat << c.expected;
}

INSTANTIATE_TEST_SUITE_P(ExtendedFloat, ToDoubleTest,
                         ::testing::ValuesIn(std::vector<RoundingCase>{
                             {"BelowHalf", TopBit | 0x3FF, 0x1p63},
                             {"TieToEvenStays", TopBit | 0x400, 0x1p63},
                             {"AboveHalf", TopBit | 0x401, 0x1.0000000000001p63},
                             {"TieToEvenGoesUp", TopBit | 0xC00, 0x1.0000000000002p63},
                             {"CarryIntoTheExponent", ~std::uint64_t{0}, 0x1p64},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExtendedFloat, SumsRoundTwiceLikeTheExtendedFormat) {
    // 1 + 2^-53 + 2^-93: to 64 bits it is 1 + 2^-53, a tie between two doubles that goes to the even 1; rounded
    // once, straight to double, it would be 1 + 2^-52.
    const ExtendedFloat sum = ExtendedFloat::FromInteger(1) + ExtendedFloat::FromDouble(0x1.0000000001p-53);
    EXPECT_EQ(sum.ToDouble(), 1.0);
    // A tie at the 64th bit goes to the even significand, up or down.
    EXPECT_EQ(ExtendedFloat::FromInteger(1) + ExtendedFloat::FromDouble(0x1p-64), ExtendedFloat::FromInteger(1));
    EXPECT_EQ(Make(TopBit | 1, -63) + ExtendedFloat::FromDouble(0x1p-64), Make(TopBit | 2, -63));
    // A carry out of the top bit.
    EXPECT_EQ(Make(~std::uint64_t{0}, 0) + ExtendedFloat::FromInteger(1), Make(TopBit, 1));
    // Zero on either side.
    EXPECT_EQ(ExtendedFloat{} + ExtendedFloat::FromInteger(5), ExtendedFloat::FromInteger(5));
    EXPECT_EQ(ExtendedFloat::FromInteger(5) + ExtendedFloat{}, ExtendedFloat::FromInteger(5));
    EXPECT_EQ(ExtendedFloat{} + ExtendedFloat{}, ExtendedFloat{});
}

// Operands that put ties and near-ties on the rounding bits: significands with runs of ones or zeros at either end,
// exponents close together and far apart.
class OperandSource {
public:
    explicit OperandSource(unsigned seed) : random_(seed) {}

    ExtendedFloat Next(int minExponent, int maxExponent) {
        std::uint64_t significand = random_();
        switch (random_() % 6) {
        case 0: // only a few bits at the top and a few at the bottom
            significand &= ~(~std::uint64_t{0} >> (random_() % 20) << (random_() % 20));
            break;
        case 1: // a long run of ones in the middle
            significand |= (~std::uint64_t{0} >> (random_() % 64)) << (random_() % 16);
            break;
        case 2: { // one set bit with zeros below it down to a few low bits: a near-tie when aligned just so
            const unsigned bit = 8 + random_() % 55;
            significand = (significand << (bit + 1)) | (std::uint64_t{1} << bit) | (random_() & 0xFF);
            break;
        }
        case 3: { // the eleven bits that a double drops at or next to half of its last place
            constexpr std::uint64_t NearHalf[] = {0x3FF, 0x400, 0x401, 0x7FF, 0x000};
            significand = (significand & ~std::uint64_t{0x7FF}) | NearHalf[random_() % 5];
            break;
        }
        default:
            break;
        }
        const auto exponent = static_cast<int>(minExponent + static_cast<int>(random_() % (maxExponent - minExponent)));
        return random_() % 64 == 0 ? ExtendedFloat{} : Make(significand | TopBit, exponent);
    }

private:
    std::mt19937_64 random_;
};

TEST(ExtendedFloat, StoringASumOrProductInOneGoRoundsLikeTwoSteps) {
    // Everywhere, also without the extended format to compare with: the one-step forms that the score uses against
    // the plain operations.
    OperandSource operands(5);
    for (int i = 0; i < 1000000; ++i) {
        const ExtendedFloat a = operands.Next(-70, 70), b = operands.Next(-70, 70);
        ASSERT_EQ(ExtendedFloat::SumAsDouble(a, b), (a + b).AsDouble()) << i;
        ASSERT_EQ(ExtendedFloat::ProductAsDouble(a, b), (a * b).AsDouble()) << i;
    }
}

#ifdef KESTRILO_HAS_X87_SCORE

// The extended format's own arithmetic is the reference wherever long double is that format.
long double ToLongDouble(ExtendedFloat value) {
    return std::ldexp(static_cast<long double>(value.Significand()), value.Exponent());
}

using Operation = std::function<void(OperandSource&)>;

struct OperationCase {
    const char* name;
    Operation check;
    friend void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }
};

class AgainstLongDoubleTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(AgainstLongDoubleTest, GivesTheHardwaresBits) {
    OperandSource operands(42);
    for (int i = 0; i < 500000; ++i) {
        GetParam().check(operands);
        if (HasFatalFailure())
            return;
    }
}

template <std::uint32_t Divisor> OperationCase DivisionBy(const char* name) {
    return {name, [](OperandSource& operands) {
                const ExtendedFloat a = operands.Next(-100, 100);
                ASSERT_EQ(ToLongDouble(a.DividedBy<Divisor>()), ToLongDouble(a) / Divisor)
                    << std::hexfloat << ToLongDouble(a);
            }};
}

INSTANTIATE_TEST_SUITE_P(ExtendedFloat, AgainstLongDoubleTest,
                         ::testing::ValuesIn(std::vector<OperationCase>{
                             {"Sum",
                              [](OperandSource& operands) {
                                  // Exponents 140 apart at most, so that some operands vanish entirely below the
                                  // other's rounding bit.
                                  const ExtendedFloat a = operands.Next(-70, 70), b = operands.Next(-70, 70);
                                  ASSERT_EQ(ToLongDouble(a + b), ToLongDouble(a) + ToLongDouble(b))
                                      << std::hexfloat << ToLongDouble(a) << " + " << ToLongDouble(b);
                              }},
                             {"Product",
                              [](OperandSource& operands) {
                                  const ExtendedFloat a = operands.Next(-100, 100), b = operands.Next(-100, 100);
                                  ASSERT_EQ(ToLongDouble(a * b), ToLongDouble(a) * ToLongDouble(b))
                                      << std::hexfloat << ToLongDouble(a) << " * " << ToLongDouble(b);
                              }},
                             {"Quotient",
                              [](OperandSource& operands) {
                                  const ExtendedFloat a = operands.Next(-100, 100), b = operands.Next(-100, 100);
                                  if (b == ExtendedFloat{})
                                      return;
                                  ASSERT_EQ(ToLongDouble(a / b), ToLongDouble(a) / ToLongDouble(b))
                                      << std::hexfloat << ToLongDouble(a) << " / " << ToLongDouble(b);
                              }},
                             {"SumStoredAsDouble",
                              [](OperandSource& operands) {
                                  const ExtendedFloat a = operands.Next(-70, 70), b = operands.Next(-70, 70);
                                  ASSERT_EQ(ExtendedFloat::SumAsDouble(a, b).ToDouble(),
                                            static_cast<double>(ToLongDouble(a) + ToLongDouble(b)))
                                      << std::hexfloat << ToLongDouble(a) << " + " << ToLongDouble(b);
                              }},
                             {"ProductStoredAsDouble",
                              [](OperandSource& operands) {
                                  const ExtendedFloat a = operands.Next(-100, 100), b = operands.Next(-100, 100);
                                  ASSERT_EQ(ExtendedFloat::ProductAsDouble(a, b).ToDouble(),
                                            static_cast<double>(ToLongDouble(a) * ToLongDouble(b)))
                                      << std::hexfloat << ToLongDouble(a) << " * " << ToLongDouble(b);
                              }},
                             {"ToDouble",
                              [](OperandSource& operands) {
                                  const ExtendedFloat a = operands.Next(-900, 900);
                                  ASSERT_EQ(a.ToDouble(), static_cast<double>(ToLongDouble(a)))
                                      << std::hexfloat << ToLongDouble(a);
                              }},
                             DivisionBy<10>("QuotientByTen"),
                             DivisionBy<20>("QuotientByTwenty"),
                             DivisionBy<45>("QuotientByFortyFive"),
                             DivisionBy<100>("QuotientByAHundred"),
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
