// The number fields' integer conversion on any text, against the rule read on its own: spaces, one optional sign,
// then decimal digits, or "$", "x" or "0x" (either case) and hexadecimal digits (either case), nothing after; a
// decimal value within 32 signed bits, a hexadecimal one within 32 bits, taken as two's complement (so negated, it
// wraps). StrToInt gives the same value, or ends the command with "'<text>' is not a valid integer value". The input
// is read as UTF-8, or, after a first byte 0xFF, as UTF-16.
#include "fuzz_check.h"
#include "widgets/command_error.h"
#include "widgets/str_to_int.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The digits' value, exactly, as long as it fits 64 bits; more than 16 significant digits of either kind lie
// beyond every limit anyway.
std::optional<std::uint64_t> DigitsValue(const std::u16string& digits, unsigned base) {
    const std::u16string alphabet = base == 10 ? u"0123456789" : u"0123456789abcdef";
    std::uint64_t value = 0;
    std::size_t significant = 0;
    for (char16_t c : digits) {
        const char16_t lower = c >= u'A' && c <= u'F' && base == 16 ? static_cast<char16_t>(c - u'A' + u'a') : c;
        const std::size_t digit = alphabet.find(lower);
        if (digit == std::u16string::npos)
            return std::nullopt;
        if (value == 0 && digit == 0)
            continue;
        if (++significant > 16)
            return UINT64_MAX;
        value = value * base + digit;
    }
    return value;
}

std::optional<int> Expected(const std::u16string& text) {
    std::size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    std::u16string rest = text.substr(i);
    bool negative = false;
    if (rest[0] == u'+' || rest[0] == u'-') {
        negative = rest[0] == u'-';
        rest.erase(0, 1);
    }
    unsigned base = 10;
    for (const std::u16string prefix : {u"$", u"x", u"X", u"0x", u"0X"})
        if (rest.starts_with(prefix)) {
            base = 16;
            rest.erase(0, prefix.size());
            break;
        }
    if (rest.empty())
        return std::nullopt;
    const std::optional<std::uint64_t> value = DigitsValue(rest, base);
    if (!value)
        return std::nullopt;
    if (base == 16) {
        if (*value > 0xFFFFFFFFu)
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(*value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
    if (*value > 0x80000000u || signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(signedValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString text;
    if (size > 0 && data[0] == 0xFF) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }

    const std::optional<int> expected = Expected(text.toStdU16String());
    const std::optional<int> value = ui::TryStrToInt(text);
    FUZZ_CHECK(value == expected);
    try {
        const int strict = ui::StrToInt(text);
        FUZZ_CHECK(expected && strict == *expected);
    } catch (const ui::CommandError& error) {
        FUZZ_CHECK(!expected);
        FUZZ_CHECK(error.Message() == QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
    }
    return 0;
}
