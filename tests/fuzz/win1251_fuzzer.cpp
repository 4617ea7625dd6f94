// The window's conversions between text and Windows-1251 bytes, against the C library's own table of the code page
// (iconv's CP1251), in which the one byte without a character, 0x98, stands for the control character U+0098.
// Any bytes become as many characters, each the code page's, and back the same bytes. Any text (the input read as
// UTF-16, unpaired surrogates included) becomes a byte for each character, a pair of surrogates being one: the code
// page's byte where it holds the character, "?" for the rest. Any bytes read as UTF-8 become what Qt's own reading of
// them becomes.
#include "fuzz_check.h"
#include "widgets/win1251.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <string>
#include <string_view>

namespace {

// The character of every byte, read through iconv.
std::array<char32_t, 256> CodePage() {
    std::array<char32_t, 256> characters{};
    iconv_t converter = iconv_open("UTF-32LE", "CP1251");
    FUZZ_CHECK(converter != reinterpret_cast<iconv_t>(-1));
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (byte == 0x98) {
            characters[byte] = 0x98;
            continue;
        }
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* inPointer = &in;
        auto* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        FUZZ_CHECK(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1));
        FUZZ_CHECK(outLeft == 0);
        characters[byte] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
    iconv_close(converter);
    return characters;
}

const std::array<char32_t, 256> Characters = CodePage();

const std::map<char32_t, char> Bytes = [] {
    std::map<char32_t, char> bytes;
    for (unsigned byte = 0; byte < 256; ++byte)
        bytes.emplace(Characters[byte], static_cast<char>(byte));
    return bytes;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(Bytes.size() == 256); // a character for each byte, each a different one

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = ui::FromWin1251(bytes);
    FUZZ_CHECK(static_cast<std::size_t>(text.size()) == size);
    for (std::size_t i = 0; i < size; ++i)
        FUZZ_CHECK(text[static_cast<qsizetype>(i)].unicode() == Characters[static_cast<unsigned char>(bytes[i])]);
    FUZZ_CHECK(ui::ToWin1251(text) == bytes);

    // The input as UTF-16 units, whatever they pair into.
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < size / 2; ++i)
        units[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8));
    std::string expected;
    for (qsizetype i = 0; i < units.size(); ++i) {
        char32_t character = units[i].unicode();
        if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(units[i], units[i + 1]);
            ++i;
        }
        const auto found = Bytes.find(character);
        expected += found == Bytes.end() ? '?' : found->second;
    }
    const std::string converted = ui::ToWin1251(units);
    FUZZ_CHECK(converted == expected);
    FUZZ_CHECK(converted.size() <= static_cast<std::size_t>(units.size()));
    FUZZ_CHECK(ui::Win1251Visible(units) == ui::FromWin1251(expected));

    // The input as UTF-8, converted without a UTF-16 copy: as Qt reads it, malformed sequences and all.
    std::string fromUtf8(size, '\0');
    fromUtf8.resize(ui::Utf8ToWin1251(bytes, fromUtf8.data()));
    FUZZ_CHECK(fromUtf8 == ui::ToWin1251(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size))));
    for (unsigned byte = 0; byte < 256; ++byte)
        FUZZ_CHECK(ui::Win1251Unicode(static_cast<char>(byte)) == Characters[byte]);
    return 0;
}
