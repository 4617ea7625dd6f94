#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view LowerChars = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view UpperChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view SpecialChars = "!@#$%^&*()/?.,><;:}{][\\+=-_";
inline constexpr std::string_view DigitChars = "1234567890";
// The generator favours early entries, so its digits come in their own order.
inline constexpr std::string_view GenDigitChars = "9283746501";

// The text shown in the alphabet field for the four class switches.
std::string DictText(bool digits, bool lower, bool upper, bool special);

// The alphabet the Generate command hands to the generator; nullopt when every switch is off.
std::optional<std::string> GenAlphabet(bool digits, bool lower, bool upper, bool special);

} // namespace engine
