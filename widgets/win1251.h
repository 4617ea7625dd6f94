#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

// The window's controls hold Unicode, and the clipboard hands over UTF-8; the engine and the list's lines work on
// Windows-1251 bytes. These convert at those borders.
namespace ui {

// The Windows-1251 bytes of a text; a character the code page lacks becomes "?".
std::string ToWin1251(QStringView text);

// Writes the Windows-1251 bytes of UTF-8 text to `out`, which has room for one byte per UTF-8 byte; how many it wrote.
// The bytes are read as QString::fromUtf8 reads them, so that the result is ToWin1251 of what it gives: each byte of
// a malformed sequence becomes "?". No UTF-16 copy is made, so that a huge pasted text is held only twice.
std::size_t Utf8ToWin1251(std::string_view utf8, char* out);

// The character a Windows-1251 byte stands for.
char16_t Win1251Unicode(char byte);

// The text that Windows-1251 bytes stand for. Every byte maps to a character, so bytes survive a round trip.
QString FromWin1251(std::string_view bytes);

// The text as an 8-bit field would hold it: characters outside Windows-1251 replaced by "?".
QString Win1251Visible(QStringView text);

} // namespace ui
