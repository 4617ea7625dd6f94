#include "engine/list_lines.h"

#include "engine/strength.h"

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
bool IsLoneLf(std::string_view text, std::size_t i) {
    return text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
}

} // namespace

std::string ScoredLine(std::string_view password) {
    std::string line;
    const std::string percent = PercentText(PassStrength(password));
    line.reserve(password.size() + ScoreSeparator.size() + percent.size());
    line.append(password).append(ScoreSeparator).append(percent);
    return line;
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

std::vector<std::string_view> PastedLines(std::string_view text, LineEnds ends) {
    const std::string_view lineEnds = ends == LineEnds::OtherProgram ? std::string_view("\r\n") : "\r";
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find_first_of(lineEnds); end != std::string_view::npos;
         end = text.find_first_of(lineEnds, end + 1)) {
        if (text[end] == '\r') {
            lines.push_back(text.substr(start, end - start));
            start = end + 2 <= text.size() ? end + 2 : text.size();
            end = start - 1;
        } else if (IsLoneLf(text, end)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string WithCrLfLineEnds(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLoneLf(text, i))
            converted.push_back('\r');
        converted.push_back(text[i]);
    }
    return converted;
}

} // namespace engine
