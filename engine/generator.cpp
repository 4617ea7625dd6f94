#include "engine/generator.h"

#include "engine/char_pool.h"
#include "engine/high_resolution_counter.h"
#include "engine/strength_meter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <system_error>
#include <thread>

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

// A number in 0 .. n - 1: the high 32 bits of the advanced seed times n, for an n of any width.
inline std::uint64_t Draw(std::uint32_t& seed, std::uint64_t n) {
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
    // can keep its fields in registers. Each thread has its own.
    thread_local CharPool sparePool;
    CharPool pool = std::move(sparePool);
    pool.Reset(alphabet.size());

    // The seed is this call's own: every draw reseeds it first, so nothing passes through it from one draw, one
    // password or one thread to another.
    std::uint32_t seed = 0;

    // Each character reseeds before each of its two draws. The two counter readings of the next character are
    // taken while this one is placed: its place in the pool, and so the next character, waits on the readings,
    // while the readings wait on nothing. Only their moment changes, and a reading's value is nothing but that
    // moment. Exactly two readings are taken per character of every candidate, in order.
    std::size_t readingsLeft = 2 * static_cast<std::size_t>(rounds) * length;
    std::uint32_t nextFirst = readCounter();
    std::uint32_t nextSecond = readCounter();
    readingsLeft -= 2;
    const auto drawCharacter = [&] {
        const std::uint32_t first = nextFirst, second = nextSecond;
        if (readingsLeft > 0) {
            nextFirst = readCounter();
            nextSecond = readCounter();
            readingsLeft -= 2;
        }
        if (pool.Size() <= RefillLimit)
            pool.Refill();
        const std::uint64_t n = pool.Size();
        seed = first;
        const std::uint64_t d = Draw(seed, n);
        seed = second;
        const std::uint64_t e = Draw(seed, n);
        const std::uint64_t p = RoundedSqrt(d * e);
        return alphabet[pool.Take(p == 0 ? 1 : p)];
    };

    // Each candidate is scored as it is drawn: the score is one long chain of dependent steps and the draws another,
    // so the two mostly overlap. The meter, with its table of terms, is kept for the next call, which mostly asks for
    // the same length; like the pool, it is moved into a local for the work.
    thread_local StrengthMeter spareMeter = StrengthMeter::Tabled(1);
    StrengthMeter meter = std::move(spareMeter);
    if (meter.Length() != length)
        meter = StrengthMeter::Tabled(length);
    std::array<char, 255> candidate{};
    maximus best;
    for (int round = 0; round < rounds; ++round) {
        candidate[0] = drawCharacter();
        meter.Start(candidate[0]);
        // Once the score is full, the characters that follow cannot change it.
        bool full = meter.Full();
        for (std::size_t i = 1; i < length; ++i) {
            candidate[i] = drawCharacter();
            if (!full) {
                meter.Add(candidate[i]);
                full = meter.Full();
            }
        }
        // The first candidate becomes the best; a later one only when strictly stronger, so the earliest of equals
        // wins.
        const double score = meter.Score();
        if (round == 0 || score > best.score) {
            best.text.assign(candidate.data(), length);
            best.score = score;
        }
        // No score exceeds 1, so once the best has it the candidates left cannot win: nothing of them would reach
        // the result but their counter readings, which are still taken, two per character, in order. Long
        // passwords nearly always reach 1 with the first candidate.
        if (best.score >= 1.0)
            break;
    }
    for (; readingsLeft > 0; --readingsLeft)
        readCounter();
    sparePool = std::move(pool);
    spareMeter = std::move(meter);
    return std::move(best.text);
}

// GenPassword with the given counter; the default one is read inline.
std::string GeneratePassword(CounterSource source, std::string_view alphabet, std::uint8_t length,
                             std::uint8_t candidates) {
    // From an empty alphabet no character could ever be drawn.
    if (alphabet.empty() || length == 0)
        return {};
    const int rounds = candidates == 0 ? 1 : candidates;
    if (source == &HighResolutionCounter)
        return Generate(alphabet, length, rounds, [] { return ReadHighResolutionCounter(); });
    return Generate(alphabet, length, rounds, source);
}

// A thread costs tens of microseconds to start; below this many candidate characters for each (some milliseconds of
// work), a list is better made on fewer threads. The threads also take a list in chunks of about this size.
constexpr std::size_t CharactersPerThread = 100'000;

int generationThreads = 0;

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
    return GeneratePassword(counterSource, alphabet, length, candidates);
}

int SetGenerationThreads(int threads) {
    const int previous = generationThreads;
    generationThreads = threads > 0 ? threads : 0;
    return previous;
}

std::vector<std::string> GenPasswords(std::string_view alphabet, std::uint8_t length, std::uint8_t candidates,
                                      int count) {
    std::vector<std::string> passwords;
    if (count <= 0)
        return passwords;
    const CounterSource source = counterSource;
    const auto generate = [=](std::vector<std::string>& into, std::size_t passwordCount) {
        for (std::size_t i = 0; i < passwordCount; ++i)
            into.push_back(GeneratePassword(source, alphabet, length, candidates));
    };

    const auto passwordCount = static_cast<std::size_t>(count);
    const std::size_t characters = passwordCount * length * (candidates == 0 ? 1u : candidates);
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min({generationThreads > 0 ? static_cast<std::size_t>(generationThreads) : processors, passwordCount,
                  std::max<std::size_t>(1, characters / CharactersPerThread)});
    if (threads == 1) {
        passwords.reserve(passwordCount);
        generate(passwords, passwordCount);
        return passwords;
    }

    // The list is made in chunks of about CharactersPerThread candidate characters. Each thread starts with a chunk
    // of its own and then takes the next chunk that no thread has taken yet, so that a thread the system runs less
    // often makes fewer. Each keeps its passwords in the order it made them, and the list is the threads' parts in
    // turn; the calling thread makes the last part itself. An error in any part stops the others from taking more
    // and is passed on once every thread has ended.
    const std::size_t chunk = std::max<std::size_t>(1, CharactersPerThread / (characters / passwordCount));
    std::atomic<std::size_t> nextChunk{threads};
    std::vector<std::vector<std::string>> parts(threads);
    std::vector<std::exception_ptr> errors(threads);
    const auto makePart = [&](std::size_t part) {
        try {
            for (std::size_t taken = part; taken * chunk < passwordCount; taken = nextChunk.fetch_add(1))
                generate(parts[part], std::min(chunk, passwordCount - taken * chunk));
        } catch (...) {
            nextChunk = passwordCount;
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (std::size_t part = 0; part + 1 < threads; ++part) {
        try {
            workers.emplace_back(makePart, part);
        } catch (const std::system_error&) {
            makePart(part); // no thread to be had: the part is made here instead
        }
    }
    makePart(threads - 1);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);

    passwords = std::move(parts[0]);
    passwords.reserve(passwordCount);
    for (std::size_t part = 1; part < threads; ++part)
        std::move(parts[part].begin(), parts[part].end(), std::back_inserter(passwords));
    return passwords;
}

} // namespace engine
