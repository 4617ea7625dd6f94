#include "clipboard/clipboard_facts.h"

#include <QMimeData>

#include <cstdint>
#include <random>

namespace ui {

QMimeData* SecretTextData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(SecretMarkType), QByteArray(SecretMarkValue));
    return data;
}

const QString& OwnCopyMarkType() {
    // Drawn once per process: each of the program's processes has a mark of its own.
    static const QString type = [] {
        std::random_device random;
        const std::uint64_t instance = std::uint64_t{random()} << 32 | random();
        return QStringLiteral("application/x-kestrilo-copy;instance=%1").arg(instance, 16, 16, QLatin1Char('0'));
    }();
    return type;
}

QByteArray DecodeText(const TextFormat& format, const QByteArray& bytes) {
    return format.encoding == TextEncoding::Latin1 ? QString::fromLatin1(bytes).toUtf8() : bytes;
}

} // namespace ui
