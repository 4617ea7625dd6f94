#include "engine/list_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// A text in a heap block of exactly its size, with no terminating zero after it: the sanitizer build sees any read
// past its end.
struct ExactText {
    explicit ExactText(const std::string& text) : size(text.size()), bytes(std::make_unique<char[]>(text.size())) {
        std::copy(text.begin(), text.end(), bytes.get());
    }
    std::string_view View() const { return {bytes.get(), size}; }
    std::size_t size;
    std::unique_ptr<char[]> bytes;
};

TEST_P(CrLfLineEndsTest, TurnsLoneLfIntoCrLfAndLeavesTheRest) {
    const auto& c = GetParam();
    EXPECT_EQ(WithCrLfLineEnds(c.text), c.converted);
}

// The list reads another program's lone LF as the line end it stands for, as it reads that text's CR LF form.
TEST_P(CrLfLineEndsTest, ListTakesLoneLfAsALineEnd) {
    const auto& c = GetParam();
    EXPECT_EQ(Strings(PastedLines(ExactText(c.text).View(), LineEnds::OtherProgram)), c.lines);
    EXPECT_EQ(Strings(PastedLines(ExactText(c.converted).View(), LineEnds::OwnText)), c.lines);
}

const LineEndCase lineEndCases[] = {
    {"LfOnly", "ab\ncd\nef", "ab\r\ncd\r\nef", {"ab", "cd", "ef"}},
    {"FinalLf", "ab\ncd\n", "ab\r\ncd\r\n", {"ab", "cd", ""}},
    {"CrLfUnchanged", "ab\r\ncd\r\n", "ab\r\ncd\r\n", {"ab", "cd", ""}},
    {"LoneCrUnchangedAndDropsTheNextCharacter", "ab\rcd", "ab\rcd", {"ab", "d"}},
    {"CrAtTheEnd", "ab\r", "ab\r", {"ab", ""}},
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
