#include "engine/list_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace engine;

struct LineEndCase {
    const char* name;
    std::string text;               // as another program put it on the clipboard
    std::string converted;          // the same with CR LF line ends, as this program writes them
    std::vector<std::string> lines; // as the list takes it
    std::string field;              // as a field takes it
    friend void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }
};

class LineEndsTest : public ::testing::TestWithParam<LineEndCase> {};

// A text in a heap block of exactly its size, with no terminating zero after it: the sanitizer build sees any read
// past its end.
struct ExactText {
    explicit ExactText(const std::string& text) : size(text.size()), bytes(std::make_unique<char[]>(text.size())) {
        std::copy(text.begin(), text.end(), bytes.get());
    }
    std::span<char> Span() const { return {bytes.get(), size}; }
    std::size_t size;
    std::unique_ptr<char[]> bytes;
};

// The lines pasting the text adds, as the list keeps them: in place, after the lines it holds.
std::vector<std::string> PastedLines(const std::string& text, LineEnds ends) {
    const std::string before = "kept";
    ExactText buffer(before + text);
    std::vector<std::size_t> lineEnds{before.size()};
    const std::size_t kept = PastedLinesInPlace(buffer.Span().subspan(before.size()), ends, lineEnds, before.size());
    EXPECT_EQ(std::string_view(buffer.bytes.get(), before.size()), before);
    EXPECT_EQ(lineEnds.back(), before.size() + kept);
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < lineEnds.size(); ++i)
        lines.emplace_back(buffer.bytes.get() + lineEnds[i - 1], lineEnds[i] - lineEnds[i - 1]);
    return lines;
}

TEST_P(LineEndsTest, FieldTakesTheFirstLine) {
    const auto& c = GetParam();
    const std::string_view first = FirstLine(c.text);
    EXPECT_EQ(first, c.field);
    EXPECT_EQ(first.data(), c.text.data());
    EXPECT_EQ(FirstLine(c.converted), c.field);
}

// The list reads another program's lone LF as the line end it stands for, as it reads that text's CR LF form.
TEST_P(LineEndsTest, ListTakesLoneLfAsALineEnd) {
    const auto& c = GetParam();
    EXPECT_EQ(PastedLines(c.text, LineEnds::OtherProgram), c.lines);
    EXPECT_EQ(PastedLines(c.converted, LineEnds::OwnText), c.lines);
}

const LineEndCase lineEndCases[] = {
    {"LfOnly", "ab\ncd\nef", "ab\r\ncd\r\nef", {"ab", "cd", "ef"}, "ab"},
    {"FinalLf", "ab\ncd\n", "ab\r\ncd\r\n", {"ab", "cd", ""}, "ab"},
    {"CrLfUnchanged", "ab\r\ncd\r\n", "ab\r\ncd\r\n", {"ab", "cd", ""}, "ab"},
    {"LoneCrUnchangedAndDropsTheNextCharacter", "ab\rcd", "ab\rcd", {"ab", "d"}, "ab"},
    {"CrAtTheEnd", "ab\r", "ab\r", {"ab", ""}, "ab"},
    {"Mixed", "ab\ncd\r\nef\rgh\n", "ab\r\ncd\r\nef\rgh\r\n", {"ab", "cd", "ef", "h", ""}, "ab"},
    {"CrBeforeLfIsTheCrLfs", "ab\r\n\ncd", "ab\r\n\r\ncd", {"ab", "", "cd"}, "ab"},
    {"LeadingLf", "\nab", "\r\nab", {"", "ab"}, ""},
    {"LeadingCr", "\rab", "\rab", {"", "b"}, ""},
    {"LfsInARow", "ab\n\n", "ab\r\n\r\n", {"ab", "", ""}, "ab"},
    {"NoLineEnd", "abc", "abc", {"abc"}, "abc"},
    {"Empty", "", "", {""}, ""},
    {"EightBitCharacters", "\xcf\xe0\n\xf0\xee", "\xcf\xe0\r\n\xf0\xee", {"\xcf\xe0", "\xf0\xee"}, "\xcf\xe0"},
};

INSTANTIATE_TEST_SUITE_P(AnotherProgramsText, LineEndsTest, ::testing::ValuesIn(lineEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
