#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The list's text format: the lines Generate and Check write, the password a line holds, and the lines a pasted text
// becomes, with the line ends of another program's text as the paste takes them.
namespace engine {

// "<password> - <percent>%", the form a rated password takes in the list.
std::string ScoredLine(std::string_view password);

// Appends ScoredLine(password) to the text, for a list of millions of lines written into one buffer; the password
// lies outside the text.
void AppendScoredLine(std::string& text, std::string_view password);

// A list line counts as rated when it holds " - " anywhere.
bool IsScoredLine(std::string_view line);

// The password of a list line. In a line that ends in " - " and a whole percent, as Generate and Check write it, that
// is the text before this last " - "; in any other line the text before the first " - ", or the whole line.
std::string_view LinePassword(std::string_view line);

// Whose line ends a pasted text has. This program ends lines with CR LF; programs on Linux end them with LF alone.
enum class LineEnds {
    OwnText,      // a CR ends a line; an LF is a character like any other
    OtherProgram, // a CR ends a line, and so does each LF that no CR precedes, as if it were CR LF
};

// Turns a pasted text, in place, into the lines that pasting it into the list adds, one after another without their
// line ends: the text up to each CR is a line, and the character after the CR (the LF of a CR LF) is dropped,
// whatever it is; in another program's text a lone LF ends a line too. The rest after the last line end is the last
// line, even when empty. Appends where each line ends, counted from the text's start plus `base`, to `lineEnds`, and
// returns the lines' length together, which the text keeps of its start. In place, so that a huge paste needs no
// second copy of itself.
std::size_t PastedLinesInPlace(std::span<char> text, LineEnds ends, std::vector<std::size_t>& lineEnds,
                               std::size_t base = 0);

// What a field, which holds one line, takes of a pasted text: the text up to its first CR or LF, as an edit control
// pastes. A part of the text itself.
std::string_view FirstLine(std::string_view text);

} // namespace engine
