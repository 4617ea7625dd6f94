#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace engine {

// The low 32 bits of the processor's time-stamp counter on x86; elsewhere of the steady clock, which counts
// nanoseconds on the systems the program is built for. Inline: its reads are the generator's floor.
inline std::uint32_t ReadHighResolutionCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<std::uint32_t>(__rdtsc());
#else
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

} // namespace engine
