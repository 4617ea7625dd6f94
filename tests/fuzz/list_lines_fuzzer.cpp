// The list's text format on any bytes. A scored line of any text gives that text back as its password; the password
// of any line is the text before its first " - ", or before the last one where a whole percent follows it; a paste
// splits at every CR and drops the character after it, and in another program's text at every LF that no CR precedes,
// as it splits that text with CR LF line ends; a field takes the text up to its first CR or LF.
#include "engine/list_lines.h"
#include "engine/strength.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Separator = " - ";

// "0%" to "100%", as the list writes a percent.
bool IsPercent(std::string_view text) {
    for (int percent = 0; percent <= 100; ++percent)
        if (text == std::to_string(percent) + "%")
            return true;
    return false;
}

std::string_view ExpectedPassword(std::string_view line) {
    const std::size_t last = line.rfind(Separator);
    if (last != std::string_view::npos && IsPercent(line.substr(last + Separator.size())))
        return line.substr(0, last);
    const std::size_t first = line.find(Separator);
    return first == std::string_view::npos ? line : line.substr(0, first);
}

// The paste read a character at a time: a CR ends the line and swallows what follows it; in another program's text an
// LF right after any character but a CR ends the line too.
std::vector<std::string> ExpectedLines(std::string_view text, engine::LineEnds ends) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.emplace_back();
            ++i;
        } else if (ends == engine::LineEnds::OtherProgram && text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// The lines pasting the text adds, split in place in a copy of it.
std::vector<std::string> PastedLines(std::string_view text, engine::LineEnds ends) {
    std::vector<char> copy(text.begin(), text.end());
    std::vector<std::size_t> lineEnds;
    const std::size_t kept = engine::PastedLinesInPlace(copy, ends, lineEnds);
    FUZZ_CHECK(!lineEnds.empty() && lineEnds.back() == kept && kept <= text.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (const std::size_t end : lineEnds) {
        FUZZ_CHECK(end >= start);
        lines.emplace_back(copy.data() + start, end - start);
        start = end;
    }
    return lines;
}

// The text with each LF that no CR precedes turned into CR LF, as this program ends lines.
std::string WithCrLf(std::string_view text) {
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string line = engine::ScoredLine(text);
    FUZZ_CHECK(line == std::string(text) + " - " + engine::PercentText(engine::PassStrength(text)));
    FUZZ_CHECK(engine::IsScoredLine(line));
    FUZZ_CHECK(engine::LinePassword(line) == text);
    std::string appended = "kept";
    engine::AppendScoredLine(appended, text);
    FUZZ_CHECK(appended == "kept" + line);

    FUZZ_CHECK(engine::IsScoredLine(text) == (text.find(Separator) != std::string_view::npos));
    const std::string_view password = engine::LinePassword(text);
    FUZZ_CHECK(password == ExpectedPassword(text));
    FUZZ_CHECK(password.data() == text.data()); // a part of the line itself, from its start

    for (const engine::LineEnds ends : {engine::LineEnds::OwnText, engine::LineEnds::OtherProgram})
        FUZZ_CHECK(PastedLines(text, ends) == ExpectedLines(text, ends));

    const std::string converted = WithCrLf(text);
    // The list takes another program's text as it takes that text with CR LF line ends.
    FUZZ_CHECK(PastedLines(converted, engine::LineEnds::OwnText) == PastedLines(text, engine::LineEnds::OtherProgram));

    // A field's line: the start of the text itself, without a line end, and all of it or followed by one.
    const std::string_view first = engine::FirstLine(text);
    FUZZ_CHECK(first.data() == text.data() && first.size() <= text.size());
    FUZZ_CHECK(first.find_first_of("\r\n") == std::string_view::npos);
    FUZZ_CHECK(first.size() == text.size() || text[first.size()] == '\r' || text[first.size()] == '\n');
    FUZZ_CHECK(engine::FirstLine(converted) == first);
    return 0;
}
