#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The window's controls hold Unicode; the engine and the clipboard's text work on Windows-1251 bytes.
// These convert at that border.
namespace ui {

// The Windows-1251 bytes of a text; a character the code page lacks becomes "?".
std::string ToWin1251(QStringView text);

// The text that Windows-1251 bytes stand for. Every byte maps to a character, so bytes survive a round trip.
QString FromWin1251(std::string_view bytes);

// The text as an 8-bit field would hold it: characters outside Windows-1251 replaced by "?".
QString Win1251Visible(QStringView text);

} // namespace ui
