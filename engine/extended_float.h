#pragma once

#include "engine/wide_multiply.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace engine {

// A number of the 80-bit extended format (a 64-bit significand), worked with in integers, so that arithmetic which
// must round the way that format does gives the same bits where long double is something else. Every operation
// rounds its exact result to 64 significant bits, to nearest with ties to even. It covers what the strength score
// needs: non-negative finite numbers, and ToDouble expects its result to lie in double's normal range.
class ExtendedFloat {
public:
    constexpr ExtendedFloat() = default; // zero

    static constexpr ExtendedFloat FromInteger(std::uint64_t n) {
        if (n == 0)
            return {};
        const int shift = std::countl_zero(n);
        return {n << shift, -shift};
    }

    // Exact: every double is a number of the extended format.
    static constexpr ExtendedFloat FromDouble(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & FractionMask;
        if (biased == 0) { // zero or subnormal
            const ExtendedFloat scaled = FromInteger(fraction);
            return scaled.significand_ == 0 ? scaled : ExtendedFloat{scaled.significand_, scaled.exponent_ - 1074};
        }
        return {(fraction | ImplicitBit) << 11, biased - 1086};
    }

    // Rounded to 53 significant bits, to nearest with ties to even.
    constexpr double ToDouble() const {
        if (significand_ == 0)
            return 0.0;
        std::uint64_t mantissa = significand_ >> 11;
        const std::uint64_t rest = significand_ & 0x7FF;
        mantissa += rest > 0x400 || (rest == 0x400 && (mantissa & 1));
        // The implicit bit adds one to the exponent field; a mantissa carried up to 2^53 adds two, as it should.
        const auto biased = static_cast<std::uint64_t>(exponent_ + 1086);
        return std::bit_cast<double>(((biased - 1) << 52) + mantissa);
    }

    friend constexpr ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b) {
        if (a.exponent_ < b.exponent_)
            std::swap(a, b);
        // b's significand aligned to a's: the part that overlaps a's bits, the next 64 bits, and whether anything
        // below those is set.
        const int gap = a.exponent_ - b.exponent_;
        std::uint64_t aligned = 0, low = 0;
        bool sticky = false;
        if (gap < 64) {
            aligned = b.significand_ >> gap;
            low = gap == 0 ? 0 : b.significand_ << (64 - gap);
        } else if (gap < 128) {
            low = b.significand_ >> (gap - 64);
            sticky = gap > 64 && (b.significand_ << (128 - gap)) != 0;
        } else {
            sticky = b.significand_ != 0;
        }
        std::uint64_t high = a.significand_ + aligned;
        int exponent = a.exponent_;
        if (high < aligned) { // carried out of the 64 bits
            sticky = sticky || (low & 1);
            low = (low >> 1) | (high << 63);
            high = (high >> 1) | TopBit;
            ++exponent;
        }
        return Rounded(high, low, sticky, exponent);
    }

    friend constexpr ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b) {
        if (a.significand_ == 0 || b.significand_ == 0)
            return {};
        auto [high, low] = MultiplyWide(a.significand_, b.significand_);
        int exponent = a.exponent_ + b.exponent_ + 64;
        if ((high & TopBit) == 0) { // two significands of [2^63, 2^64) make at least 2^126
            high = (high << 1) | (low >> 63);
            low <<= 1;
            --exponent;
        }
        return Rounded(high, low, false, exponent);
    }

    // a / b for a non-zero b, by long division a bit at a time: general, and fast enough for a few divisions per
    // text. Small constant divisors have DividedBy.
    friend constexpr ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b) {
        if (a.significand_ == 0)
            return {};
        const std::uint64_t divisor = b.significand_;
        std::uint64_t remainder = a.significand_;
        bool remainderTop = false; // the remainder's 65th bit
        int exponent = a.exponent_ - b.exponent_ - 63;
        if (remainder < divisor) { // the quotient's leading bit comes one place later
            remainderTop = true;
            remainder <<= 1;
            --exponent;
        }
        std::uint64_t quotient = 0;
        for (int bit = 0; bit < 64; ++bit) {
            const bool fits = remainderTop || remainder >= divisor;
            quotient = (quotient << 1) | static_cast<std::uint64_t>(fits);
            if (fits)
                remainder -= divisor;
            remainderTop = (remainder & TopBit) != 0;
            remainder <<= 1;
        }
        // Now twice the remainder is left; it decides the rounding against the divisor.
        const bool up = remainderTop || remainder > divisor || (remainder == divisor && (quotient & 1) != 0);
        return ExtendedFloat{quotient, exponent}.PlusOneUnit(up);
    }

    // This number divided by a constant that fits 32 bits, by long division in 32-bit digits, which the compiler
    // turns into multiplications.
    template <std::uint32_t Divisor> constexpr ExtendedFloat DividedBy() const {
        static_assert(Divisor > 1);
        if (significand_ == 0)
            return {};
        constexpr std::uint64_t Digit = 0xFFFFFFFFu;
        // The significand times 2^64, divided digit by digit: four 32-bit quotient digits and a remainder.
        std::uint64_t dividend = significand_ >> 32;
        const std::uint64_t q3 = dividend / Divisor;
        dividend = ((dividend % Divisor) << 32) | (significand_ & Digit);
        const std::uint64_t q2 = dividend / Divisor;
        dividend = (dividend % Divisor) << 32;
        const std::uint64_t q1 = dividend / Divisor;
        dividend = (dividend % Divisor) << 32;
        const std::uint64_t q0 = dividend / Divisor;
        const bool sticky = dividend % Divisor != 0;
        std::uint64_t high = (q3 << 32) | q2;
        std::uint64_t low = (q1 << 32) | q0;
        const int shift = std::countl_zero(high); // 1 to 32: high is at least 2^63 / Divisor
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
        return Rounded(high, low, sticky, exponent_ - shift);
    }

    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr int Exponent() const { return exponent_; } // the value is Significand() * 2^Exponent()

    friend constexpr bool operator==(const ExtendedFloat&, const ExtendedFloat&) = default;

private:
    static constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t ImplicitBit = std::uint64_t{1} << 52;
    static constexpr std::uint64_t FractionMask = ImplicitBit - 1;
    // Zero's exponent lies below every other number's, so that in a sum zero is always the operand aligned away.
    static constexpr int ZeroExponent = -(1 << 24);

    constexpr ExtendedFloat(std::uint64_t significand, int exponent) : significand_(significand), exponent_(exponent) {}

    // high (top bit set) followed by the 64 bits of low, and sticky set when anything below those is non-zero,
    // rounded to the 64 bits of high.
    static constexpr ExtendedFloat Rounded(std::uint64_t high, std::uint64_t low, bool sticky, int exponent) {
        constexpr std::uint64_t Half = TopBit;
        const bool up = low > Half || (low == Half && (sticky || (high & 1) != 0));
        return ExtendedFloat{high, exponent}.PlusOneUnit(up);
    }

    // Adds one unit in the last place of the significand when `up`. Without jumps: whether a rounding goes up cannot
    // be predicted.
    constexpr ExtendedFloat PlusOneUnit(bool up) const {
        const bool carried = up && significand_ == ~std::uint64_t{0};
        return {carried ? TopBit : significand_ + up, exponent_ + carried};
    }

    std::uint64_t significand_ = 0; // top bit set, except for zero
    int exponent_ = ZeroExponent;
};

} // namespace engine
