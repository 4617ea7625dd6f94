#pragma once

#include <QString>

#include <optional>

namespace ui {

// Reads an integer the way the number fields are read: leading spaces, then one optional sign, then decimal digits
// or "$", "x" or "0x" (either case) and hexadecimal digits (either case), and nothing after. A decimal value must
// fit 32 signed bits; a hexadecimal one 32 bits, read as two's complement. nullopt when the text does not convert.
std::optional<int> TryStrToInt(const QString& text);

// As TryStrToInt, but a text that does not convert ends the command with "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

} // namespace ui
