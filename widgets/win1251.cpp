#include "widgets/win1251.h"

#include <array>

namespace ui {

namespace {

// Bytes 0x80 to 0xBF; 0xC0 to 0xFF are the Cyrillic letters U+0410 to U+044F in order. 0x98 has no character in
// the code page and keeps its control code, so that no byte is lost.
constexpr std::array<char16_t, 64> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr char16_t Unicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return UpperHalf[byte - 0x80];
}

// Byte for a UTF-16 unit, or 0 where the code page has none (NUL itself maps through the ASCII branch).
unsigned char Byte(char16_t unit) {
    if (unit < 0x80)
        return static_cast<unsigned char>(unit);
    if (unit >= 0x0410 && unit <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (unit - 0x0410));
    for (std::size_t i = 0; i < UpperHalf.size(); ++i)
        if (UpperHalf[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

constexpr char Unmapped = '?';

} // namespace

std::string ToWin1251(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // one character outside the code page, written in two units
            bytes += Unmapped;
            continue;
        }
        const unsigned char byte = Byte(unit);
        bytes += byte != 0 || unit == 0 ? static_cast<char>(byte) : Unmapped;
    }
    return bytes;
}

std::size_t Utf8ToWin1251(std::string_view utf8, char* out) {
    char* const begin = out;
    // A byte order mark at the start is no character of the text, as QString::fromUtf8 reads it.
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = in + utf8.size();
    const auto continuation = [&](std::ptrdiff_t at) { return at < end - in && (in[at] & 0xC0) == 0x80; };
    while (in < end) {
        const unsigned char lead = *in;
        if (lead < 0x80) {
            *out++ = static_cast<char>(lead);
            ++in;
            continue;
        }
        // A sequence's length and the smallest character it may write; 0xC0, 0xC1 and 0xF5 on lead nothing but
        // overlong or out-of-range characters.
        int length = 0;
        char32_t smallest = 0;
        char32_t character = 0;
        if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, smallest = 0x80, character = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, smallest = 0x800, character = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, smallest = 0x10000, character = lead & 0x07;
        }
        bool whole = length > 0;
        for (int at = 1; whole && at < length; ++at) {
            whole = continuation(at);
            if (whole)
                character = (character << 6) | (in[at] & 0x3F);
        }
        whole = whole && character >= smallest && character <= 0x10FFFF && !(character >= 0xD800 && character < 0xE000);
        if (!whole) {
            // As Qt reads it: the lead byte stands for one replacement character, and what follows is read anew.
            *out++ = Unmapped;
            ++in;
            continue;
        }
        in += length;
        const unsigned char byte = character < 0x10000 ? Byte(static_cast<char16_t>(character)) : 0;
        *out++ = byte != 0 ? static_cast<char>(byte) : Unmapped;
    }
    return static_cast<std::size_t>(out - begin);
}

char16_t Win1251Unicode(char byte) {
    return Unicode(static_cast<unsigned char>(byte));
}

QString FromWin1251(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes)
        *out++ = QChar(Unicode(static_cast<unsigned char>(c)));
    return text;
}

QString Win1251Visible(QStringView text) {
    return FromWin1251(ToWin1251(text));
}

} // namespace ui
