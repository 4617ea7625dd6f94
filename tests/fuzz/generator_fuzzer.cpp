// The generator with its counter read from the input's bytes. The input is a length, a number of candidates, a byte of
// switches, the alphabet's size and the alphabet, and then the counter's readings, four bytes each, over and over.
// GenPassword's password has the exact length, only characters of the alphabet, never the alphabet's last entry
// (unless it also stands earlier, or is the only one), and is the strongest of the candidates that the plain drawing
// rules make of the same readings, the earliest among equals. Where the switches ask, GenPasswords makes a list on
// two threads, each reading the same counter values, and it must be the list one thread makes, in two parts.
#include "engine/generator.h"
#include "engine/strength.h"
#include "fuzz_check.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The counter: the readings in the input, from the first, for every thread anew when a new stream is set.
std::string_view stream;
std::atomic<unsigned> streamNumber{0};
thread_local unsigned threadStream = ~0u;
thread_local std::size_t threadCursor = 0;
std::vector<std::uint32_t>* recorded = nullptr; // the calling thread's readings, where they are wanted
std::mutex readersMutex;
std::set<std::thread::id> readers;

std::uint32_t StreamCounter() {
    if (threadStream != streamNumber.load()) {
        threadStream = streamNumber.load();
        threadCursor = 0;
        const std::lock_guard lock(readersMutex);
        readers.insert(std::this_thread::get_id());
    }
    std::uint32_t value = 0;
    if (!stream.empty())
        for (int byte = 0; byte < 4; ++byte)
            value |= std::uint32_t{static_cast<unsigned char>(stream[threadCursor++ % stream.size()])} << (8 * byte);
    if (recorded)
        recorded->push_back(value);
    return value;
}

void StartStream(std::string_view bytes) {
    stream = bytes;
    ++streamNumber;
    readers.clear();
}

// The drawing rules, plainly: a draw advances the seed by the linear congruence and scales it to the pool; the
// character is the pool's entry at the rounded root of two draws' product (at least the first), taken out of the
// pool; a pool of six entries or fewer is filled again before a draw.
std::uint64_t PlainDraw(std::uint32_t reading, std::uint64_t n) {
    const std::uint32_t seed = reading * 134775813u + 1u;
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(seed) * n) >> 32);
}

std::vector<std::string> PlainCandidates(std::string_view alphabet, std::size_t length, std::size_t rounds,
                                         const std::vector<std::uint32_t>& readings) {
    std::vector<std::string> candidates;
    std::string pool(alphabet);
    std::size_t next = 0;
    for (std::size_t round = 0; round < rounds; ++round) {
        std::string candidate;
        for (std::size_t i = 0; i < length; ++i) {
            if (pool.size() <= 6)
                pool = alphabet;
            const std::uint64_t d = PlainDraw(readings[next++], pool.size());
            const std::uint64_t e = PlainDraw(readings[next++], pool.size());
            const auto root = static_cast<std::size_t>(std::llround(std::sqrt(static_cast<long double>(d * e))));
            const std::size_t position = std::max<std::size_t>(root, 1) - 1;
            candidate += pool[position];
            pool.erase(position, 1);
        }
        candidates.push_back(candidate);
    }
    return candidates;
}

void CheckPassword(const std::string& password, std::string_view alphabet, std::size_t length) {
    FUZZ_CHECK(password.size() == length);
    FUZZ_CHECK(password.find_first_not_of(alphabet) == std::string::npos);
    const char last = alphabet.back();
    if (alphabet.size() > 1 && alphabet.find(last) == alphabet.size() - 1)
        FUZZ_CHECK(password.find(last) == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetCounterSource(&StreamCounter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto length = static_cast<std::uint8_t>(input[0]);
    // Up to 15 candidates (the window asks for 10), so that an input takes milliseconds.
    const auto candidates = static_cast<std::uint8_t>(input[1] % 16);
    const auto switches = static_cast<unsigned char>(input[2]);
    const std::size_t alphabetSize = std::min<std::size_t>(static_cast<unsigned char>(input[3]), size - 4);
    // Long alphabets (up to 65,280 entries) as the given one repeated 2^(switches & 7) times.
    std::string alphabet;
    for (int copy = 0; copy < 1 << (switches & 7); ++copy)
        alphabet.append(input.substr(4, alphabetSize));
    StartStream(input.substr(4 + alphabetSize));

    std::vector<std::uint32_t> readings;
    recorded = &readings;
    const std::string password = engine::GenPassword(alphabet, length, candidates);
    recorded = nullptr;
    if (alphabet.empty() || length == 0) {
        FUZZ_CHECK(password.empty());
        FUZZ_CHECK(readings.empty());
        return 0;
    }
    CheckPassword(password, alphabet, length);

    // Two readings for every character of every candidate, in order, also those of candidates left undrawn.
    const std::size_t rounds = candidates == 0 ? 1 : candidates;
    FUZZ_CHECK(readings.size() == 2 * rounds * length);
    const std::vector<std::string> plain = PlainCandidates(alphabet, length, rounds, readings);
    FUZZ_CHECK(std::find(plain.begin(), plain.end(), password) != plain.end());
    std::size_t strongest = 0;
    double best = engine::PassStrength(plain[0]);
    for (std::size_t i = 1; i < plain.size(); ++i)
        if (const double score = engine::PassStrength(plain[i]); score > best) {
            best = score;
            strongest = i;
        }
    FUZZ_CHECK(password == plain[strongest]);

    // For one input in eight, a list long enough to be shared out between two threads (some 200,000 candidate
    // characters: a second each).
    const std::size_t perPassword = rounds * length;
    if ((switches & 0xE0) != 0xE0 || perPassword < 1000)
        return 0;
    const int count = static_cast<int>(200'000 / perPassword + 1 + (switches >> 3 & 3));
    const int previous = engine::SetGenerationThreads(2);
    StartStream(stream);
    const std::vector<std::string> shared = engine::GenPasswords(alphabet, length, candidates, count);
    const std::size_t sharedReaders = readers.size();
    engine::SetGenerationThreads(1);
    StartStream(stream);
    const std::vector<std::string> alone = engine::GenPasswords(alphabet, length, candidates, count);
    engine::SetGenerationThreads(previous);

    FUZZ_CHECK(sharedReaders == 2);
    FUZZ_CHECK(shared.size() == static_cast<std::size_t>(count) && alone.size() == shared.size());
    FUZZ_CHECK(alone[0] == password);
    for (const std::string& each : alone)
        CheckPassword(each, alphabet, length);
    // The first thread's part is the start of the single thread's list; the second thread's part is that start too.
    bool split = false;
    for (std::size_t first = 1; first < shared.size() && !split; ++first)
        split = std::equal(shared.begin(), shared.begin() + static_cast<std::ptrdiff_t>(first), alone.begin()) &&
                std::equal(shared.begin() + static_cast<std::ptrdiff_t>(first), shared.end(), alone.begin());
    FUZZ_CHECK(split);
    return 0;
}
