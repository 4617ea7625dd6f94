#pragma once

#include <cstdint>

namespace engine {

// The full 128-bit product of two 64-bit numbers, as its high and low halves.
struct WideProduct {
    std::uint64_t high;
    std::uint64_t low;

    friend constexpr bool operator==(const WideProduct&, const WideProduct&) = default;
};

// The product from 32-bit halves, for compilers without a 128-bit integer type.
constexpr WideProduct MultiplyWideByHalves(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t LowHalf = 0xFFFFFFFFu;
    const std::uint64_t aLow = a & LowHalf, aHigh = a >> 32;
    const std::uint64_t bLow = b & LowHalf, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column cannot overflow: (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & LowHalf) + lowHigh;
    return {highHigh + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & LowHalf)};
}

#if defined(__SIZEOF_INT128__) && !defined(KESTRILO_NO_INT128)
#define KESTRILO_HAS_INT128 1
__extension__ using Uint128 = unsigned __int128;
#endif

// The product with the compiler's 128-bit integers where it has them (one instruction on 64-bit processors).
constexpr WideProduct MultiplyWide(std::uint64_t a, std::uint64_t b) {
#ifdef KESTRILO_HAS_INT128
    const Uint128 product = static_cast<Uint128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return MultiplyWideByHalves(a, b);
#endif
}

} // namespace engine
