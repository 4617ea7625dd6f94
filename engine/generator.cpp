#include "engine/generator.h"

#include "engine/char_pool.h"
#include "engine/high_resolution_counter.h"
#include "engine/strength_meter.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// The strongest candidate so far.
struct maximus {
    std::string text;
    double score = 0.0;
};

// A pool of this many entries or fewer is refilled before the next draw.
constexpr std::size_t RefillLimit = 6;

CounterSource counterSource = &HighResolutionCounter;

// The process-wide seed; every draw reseeds it first, so it carries nothing from one draw to the next.
std::uint32_t seed = 0;

// A number in 0 .. n - 1: the high 32 bits of the advanced seed times n, for an n of any width.
inline std::uint64_t Draw(std::uint64_t n) {
    seed = seed * 134775813u + 1u;
    const std::uint64_t low = (std::uint64_t{seed} * (n & 0xFFFFFFFFu)) >> 32;
    return std::uint64_t{seed} * (n >> 32) + low;
}

// The square root of an integer, rounded to the nearest integer. A root never lies halfway, since
// (s + 1/2)^2 = s^2 + s + 1/4 is no integer, so rounding up is right exactly when x > s^2 + s.
constexpr std::uint64_t RoundedSqrtOf(std::uint64_t x, std::uint64_t s) {
    return x - s * s > s ? s + 1 : s;
}

// Products of draws from pools of up to 128 entries, the usual case, look their root up.
constexpr std::size_t SmallProducts = 128 * 128;
constexpr auto SmallRoots = [] {
    std::array<std::uint8_t, SmallProducts> roots{};
    std::uint64_t s = 0;
    for (std::uint64_t x = 0; x < SmallProducts; ++x) {
        while ((s + 1) * (s + 1) <= x)
            ++s;
        roots[x] = static_cast<std::uint8_t>(RoundedSqrtOf(x, s));
    }
    return roots;
}();

inline std::uint64_t RoundedSqrt(std::uint64_t x) {
    if (x < SmallProducts)
        return SmallRoots[x];
    auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
    // Below 2^52 the double holds x exactly and its correctly rounded root truncates to the integer root.
    if (x >= (std::uint64_t{1} << 52)) {
        while (s * s > x)
            --s;
        while ((s + 1) * (s + 1) <= x)
            ++s;
    }
    return RoundedSqrtOf(x, s);
}

// Draws `rounds` candidates of `length` characters, reading the counter through `readCounter`.
template <class Counter>
std::string Generate(std::string_view alphabet, std::uint8_t length, int rounds, Counter readCounter) {
    // The pool's memory is kept from call to call: for a long alphabet, a fresh allocation for every password of a
    // list would cost more than drawing the password. It is moved into a local for the draws so that the compiler
    // can keep its fields in registers.
    thread_local CharPool sparePool;
    CharPool pool = std::move(sparePool);
    pool.Reset(alphabet.size());

    // Each character reseeds before each of its two draws. The two counter readings of the next character are
    // taken while this one is placed: its place in the pool, and so the next character, waits on the readings,
    // while the readings wait on nothing. Only their moment changes, and a reading's value is nothing but that
    // moment. Exactly two readings are taken per character, in order.
    std::size_t charactersLeft = static_cast<std::size_t>(rounds) * length;
    std::uint32_t nextFirst = readCounter();
    std::uint32_t nextSecond = readCounter();
    const auto drawCharacter = [&] {
        const std::uint32_t first = nextFirst, second = nextSecond;
        if (--charactersLeft > 0) {
            nextFirst = readCounter();
            nextSecond = readCounter();
        }
        if (pool.Size() <= RefillLimit)
            pool.Refill();
        const std::uint64_t n = pool.Size();
        seed = first;
        const std::uint64_t d = Draw(n);
        seed = second;
        const std::uint64_t e = Draw(n);
        const std::uint64_t p = RoundedSqrt(d * e);
        return alphabet[pool.Take(p == 0 ? 1 : p)];
    };

    // Each candidate is scored while the next one is drawn: the score is one long chain of dependent steps and the
    // draws wait on the counter, so interleaved the two mostly overlap. Candidates are still judged in order. The
    // meter, with its table of terms, is kept for the next call, which mostly asks for the same length; like the
    // pool, it is moved into a local for the work.
    thread_local StrengthMeter spareMeter = StrengthMeter::Tabled(1);
    StrengthMeter meter = std::move(spareMeter);
    if (meter.Length() != length)
        meter = StrengthMeter::Tabled(length);
    std::array<std::array<char, 255>, 2> buffers{};
    maximus best;
    // The first candidate becomes the best; a later one only when strictly stronger, so the earliest of equals wins.
    const auto judge = [&](const std::array<char, 255>& candidate, double score, bool first) {
        if (first || score > best.score) {
            best.text.assign(candidate.data(), length);
            best.score = score;
        }
    };

    for (int round = 0; round < rounds; ++round) {
        auto& drawing = buffers[round % 2];
        const auto& previous = buffers[(round + 1) % 2];
        const bool scoring = round > 0;
        if (scoring)
            meter.Start(previous[0]);
        for (std::size_t i = 0; i < length; ++i) {
            drawing[i] = drawCharacter();
            if (scoring && i + 1 < length)
                meter.Add(previous[i + 1]);
        }
        if (scoring)
            judge(previous, meter.Score(), round == 1);
    }
    const auto& last = buffers[(rounds - 1) % 2];
    judge(last, meter.Measure(std::string_view(last.data(), length)), rounds == 1);
    sparePool = std::move(pool);
    spareMeter = std::move(meter);
    return std::move(best.text);
}

} // namespace

std::uint32_t HighResolutionCounter() {
    return ReadHighResolutionCounter();
}

CounterSource SetCounterSource(CounterSource source) {
    const CounterSource previous = counterSource;
    counterSource = source ? source : &HighResolutionCounter;
    return previous;
}

std::string GenPassword(std::string_view alphabet, std::uint8_t length, std::uint8_t candidates) {
    // From an empty alphabet no character could ever be drawn.
    if (alphabet.empty() || length == 0)
        return {};
    const int rounds = candidates == 0 ? 1 : candidates;
    // The default counter is read inline.
    if (counterSource == &HighResolutionCounter)
        return Generate(alphabet, length, rounds, [] { return ReadHighResolutionCounter(); });
    return Generate(alphabet, length, rounds, counterSource);
}

} // namespace engine
