// The keeper's reading of what the program sends it: an 8-byte length, least significant first, then the text. The
// input is a byte that gives the number of the reader's controls (its low four bits), the controls, and the stream.
// The reader gives the stream in parts of the sizes the controls give in turn, as a socket may; a control of 0xFF
// makes it fail there (-1) and 0xFE claim more than it was asked for, and either ends the stream at that point, as
// does its end. Whatever the stream, the keeper takes the text only when the whole of it came, and then exactly the
// announced bytes, reading nothing beyond them.
#include "clipboard/keeper/keeper_protocol.h"
#include "fuzz_check.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t controlCount = std::min<std::size_t>(data[0] & 0x0F, size - 1);
    const std::string_view controls = input.substr(1, controlCount);
    const std::string_view stream = input.substr(1 + controlCount);

    std::size_t position = 0; // how far the keeper has read
    std::size_t call = 0;
    std::size_t end = stream.size(); // where a failing control ends the stream
    bool ended = false;
    const ui::keeper::ReadSome read = [&](char* buffer, std::int64_t capacity) -> std::int64_t {
        FUZZ_CHECK(capacity > 0);
        const unsigned control = controls.empty() ? 0u : static_cast<unsigned char>(controls[call++ % controls.size()]);
        if (ended || position == end) {
            ended = true;
            return control == 0xFF ? -1 : control == 0xFE ? capacity + 1 : 0;
        }
        if (control == 0xFF || control == 0xFE) {
            end = position;
            ended = true;
            return control == 0xFF ? -1 : capacity + 1;
        }
        const std::size_t part =
            std::min<std::size_t>({static_cast<std::size_t>(capacity),
                                   controls.empty() ? std::size_t{4096} : std::size_t{control} + 1, end - position});
        std::memcpy(buffer, stream.data() + position, part);
        position += part;
        return static_cast<std::int64_t>(part);
    };
    const std::optional<QByteArray> text = ui::keeper::ReadAnnouncedText(read);

    // What the stream announced and what of it came before its end.
    std::uint64_t announced = 0;
    if (stream.size() >= 8)
        for (int i = 7; i >= 0; --i)
            announced = announced << 8 | static_cast<unsigned char>(stream[static_cast<std::size_t>(i)]);
    const bool whole = end >= 8 && announced <= end - 8;
    FUZZ_CHECK(text.has_value() == whole);
    if (whole) {
        FUZZ_CHECK(std::string_view(text->constData(), static_cast<std::size_t>(text->size())) ==
                   stream.substr(8, announced));
        FUZZ_CHECK(position == 8 + announced); // nothing beyond the text was read
    }
    return 0;
}
