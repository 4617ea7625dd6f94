#pragma once

#include <optional>

// What the command line asks of the program before it opens its window: --help and --version print their text to
// standard output and the program then ends with status 0, with or without a display. Every other argument is
// ignored. nullopt when the program is to start.
std::optional<int> AnswerCommandLine(int argc, const char* const argv[]);
