#include "pictures/picture_encoding.h"

#include <QBuffer>
#include <QImageWriter>

namespace kalmora::platform
{

QByteArray Bmp24Bytes(const QImage &picture, QString *problem)
{
    // Encoded in memory: the caller writes the bytes with the system's own calls, so that a
    // failing write tells why (a full disk, a quota) instead of the encoder's "unknown error".
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (picture.isNull() || !writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        *problem = picture.isNull() ? QStringLiteral("保存する画像がありません。")
                                    : QStringLiteral("画像を BMP 形式に変換できませんでした。");
        return {};
    }
    return bytes;
}

} // namespace kalmora::platform
