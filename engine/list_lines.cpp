#include "engine/list_lines.h"

#include "engine/strength.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::string_view ScoreSeparator = " - ";

// Whether what follows the separator at the given place is a whole percent as PercentText writes it, "0%" to "100%".
bool EndsInPercent(std::string_view line, std::size_t separator) {
    const std::string_view percent = line.substr(separator + ScoreSeparator.size());
    if (percent.size() < 2 || percent.size() > 4 || percent.back() != '%')
        return false;
    const std::string_view digits = percent.substr(0, percent.size() - 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos || (digits.size() > 1 && digits[0] == '0'))
        return false;
    return digits.size() < 3 || digits == "100";
}

// Whether the character at i is an LF that no CR precedes: another program's line end.
bool IsLoneLf(std::span<const char> text, std::size_t i) {
    return text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
}

} // namespace

std::string ScoredLine(std::string_view password) {
    std::string line;
    AppendScoredLine(line, password);
    return line;
}

void AppendScoredLine(std::string& text, std::string_view password) {
    text.append(password).append(ScoreSeparator).append(PercentText(PassStrength(password)));
}

bool IsScoredLine(std::string_view line) {
    return line.find(ScoreSeparator) != std::string_view::npos;
}

std::string_view LinePassword(std::string_view line) {
    // A password may itself hold " - ": in a line the program rated, the percent follows the last one.
    const std::size_t last = line.rfind(ScoreSeparator);
    if (last != std::string_view::npos && EndsInPercent(line, last))
        return line.substr(0, last);
    return line.substr(0, line.find(ScoreSeparator));
}

std::size_t PastedLinesInPlace(std::span<char> text, LineEnds ends, std::vector<std::size_t>& lineEnds,
                               std::size_t base) {
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t kept = 0;  // the lines so far, moved to the text's start
    std::size_t start = 0; // where the line being read starts
    const auto endLine = [&](std::size_t end) {
        if (kept != start)
            std::memmove(data + kept, data + start, end - start);
        kept += end - start;
        lineEnds.push_back(base + kept);
    };
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\r') {
            endLine(i);
            start = std::min(i + 2, size);
            i = start - 1;
        } else if (ends == LineEnds::OtherProgram && IsLoneLf(text, i)) {
            // The lines are moved only to places before the line end just passed, so the character before this one
            // is still as it came.
            endLine(i);
            start = i + 1;
        }
    }
    endLine(size);
    return kept;
}

std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace engine
