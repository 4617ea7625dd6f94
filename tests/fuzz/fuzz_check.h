#pragma once

#include <cstdio>
#include <cstdlib>

// A property that does not hold ends the run at once, as a crash, so that libFuzzer keeps the input and the test
// prints it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
