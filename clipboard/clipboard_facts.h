#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

// What every part of the clipboard shares: the names text goes by, and the mark of a secret.
namespace ui {

// How the bytes of a text format are read.
enum class TextEncoding {
    Utf8,
    Latin1,
    // Offered only: the holder answers it in a type of its own choosing, so it is never asked for.
    OfferedOnly,
};

struct TextFormat {
    const char* name;
    TextEncoding encoding;
};

// The names a text is asked for and offered under, in the order asked: Unicode first, under the names programs use,
// then Latin-1. The Wayland keeper offers them all, each with the text in UTF-8, as wl-copy does.
inline constexpr TextFormat TextFormats[] = {
    {"UTF8_STRING", TextEncoding::Utf8}, {"text/plain;charset=utf-8", TextEncoding::Utf8},
    {"text/plain", TextEncoding::Utf8},  {"STRING", TextEncoding::Latin1},
    {"TEXT", TextEncoding::OfferedOnly},
};

// Clipboard histories leave out a copy offered under this type with this value.
inline constexpr char SecretMarkType[] = "x-kde-passwordManagerHint";
inline constexpr char SecretMarkValue[] = "secret";

// A password's text as the clipboard gets it: plain text, marked as a secret.
QMimeData* SecretTextData(const QString& text);

// A format that only this process's copies are offered in, so that they are told apart among the compositor's offers:
// Qt takes a copy for the clipboard's as soon as it asks for it, also one that the compositor refuses.
const QString& OwnCopyMarkType();

// The format's bytes as UTF-8 text: UTF-8 bytes as they are, shared rather than copied.
QByteArray DecodeText(const TextFormat& format, const QByteArray& bytes);

} // namespace ui
