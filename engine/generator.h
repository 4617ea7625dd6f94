#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Where a reseed takes the generator's seed from: a free-running counter, of which the low 32 bits are used.
using CounterSource = std::uint32_t (*)();

// Replaces the counter the reseed reads (tests use a deterministic one) and returns the previous source.
// A null source puts the default high-resolution counter back.
CounterSource SetCounterSource(CounterSource source);

// The default counter: the processor's time-stamp counter where there is one, else a nanosecond clock.
std::uint32_t HighResolutionCounter();

// The strongest of `candidates` passwords (0 taken as 1) of `length` characters drawn from `alphabet`.
// Returns the empty text for an empty alphabet or a zero length.
std::string GenPassword(std::string_view alphabet, std::uint8_t length, std::uint8_t candidates);

} // namespace engine
