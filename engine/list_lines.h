#pragma once

#include <string>
#include <string_view>
#include <vector>

// The list's text format: the lines Generate and Check write, the password a line holds, and the lines a pasted text
// becomes, with the line ends of another program's text as the paste takes them.
namespace engine {

// "<password> - <percent>%", the form a rated password takes in the list.
std::string ScoredLine(std::string_view password);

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

// The lines that pasting text into the list adds: the text up to each CR is a line, and the character after the CR
// (the LF of a CR LF) is dropped, whatever it is; in another program's text a lone LF ends a line too. The rest after
// the last line end is the last line, even when empty.
std::vector<std::string_view> PastedLines(std::string_view text, LineEnds ends);

// Another program's text with each LF that no CR precedes turned into CR LF, as a field takes it.
std::string WithCrLfLineEnds(std::string_view text);

} // namespace engine
