#include "engine/list_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

struct LineEndCase {
    const char* name;
    std::string text;               // as another program put it on the clipboard
    std::string converted;          // as a field takes it
    std::vector<std::string> lines; // as the list takes it
    friend void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }
};

class CrLfLineEndsTest : public ::testing::TestWithParam<LineEndCase> {};

std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

TEST_P(CrLfLineEndsTest, TurnsLoneLfIntoCrLfAndLeavesTheRest) {
    const auto& c = GetParam();
    EXPECT_EQ(WithCrLfLineEnds(c.text), c.converted);
}

// The list reads another program's lone LF as the line end it stands for, as it reads that text's CR LF form.
TEST_P(CrLfLineEndsTest, ListTakesLoneLfAsALineEnd) {
    const auto& c = GetParam();
    EXPECT_EQ(Strings(PastedLines(c.text, LineEnds::OtherProgram)), c.lines);
    EXPECT_EQ(Strings(PastedLines(c.converted, LineEnds::OwnText)), c.lines);
}

const LineEndCase lineEndCases[] = {
    {"LfOnly", "ab\ncd\nef", "ab\r\ncd\r\nef", {"ab", "cd", "ef"}},
    {"FinalLf", "ab\ncd\n", "ab\r\ncd\r\n", {"ab", "cd", ""}},
    {"CrLfUnchanged", "ab\r\ncd\r\n", "ab\r\ncd\r\n", {"ab", "cd", ""}},
    {"LoneCrUnchangedAndDropsTheNextCharacter", "ab\rcd", "ab\rcd", {"ab", "d"}},
    {"Mixed", "ab\ncd\r\nef\rgh\n", "ab\r\ncd\r\nef\rgh\r\n", {"ab", "cd", "ef", "h", ""}},
    {"CrBeforeLfIsTheCrLfs", "ab\r\n\ncd", "ab\r\n\r\ncd", {"ab", "", "cd"}},
    {"LeadingLf", "\nab", "\r\nab", {"", "ab"}},
    {"LfsInARow", "ab\n\n", "ab\r\n\r\n", {"ab", "", ""}},
    {"NoLineEnd", "abc", "abc", {"abc"}},
    {"Empty", "", "", {""}},
    {"EightBitCharacters", "\xcf\xe0\n\xf0\xee", "\xcf\xe0\r\n\xf0\xee", {"\xcf\xe0", "\xf0\xee"}},
};

INSTANTIATE_TEST_SUITE_P(AnotherProgramsText, CrLfLineEndsTest, ::testing::ValuesIn(lineEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
