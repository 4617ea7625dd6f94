#include "clipboard/clipboard_facts.h"

#include <QMimeData>

namespace ui {

QMimeData* SecretTextData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(SecretMarkType), QByteArray(SecretMarkValue));
    return data;
}

QByteArray DecodeText(const TextFormat& format, const QByteArray& bytes) {
    return format.encoding == TextEncoding::Latin1 ? QString::fromLatin1(bytes).toUtf8() : bytes;
}

} // namespace ui
