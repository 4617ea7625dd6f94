#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The straightforward generator, kept only so that the benchmarks can compare against it in the same run:
// a clock_gettime per reseed and the pool as a string that drawn characters are erased from.
std::string BaselineGenPassword(std::string_view alphabet, std::uint8_t length, std::uint8_t candidates);
