#pragma once
// Pictures as the bytes of the files the programs write.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kalmora::platform
{

// `picture` as a 24-bit BMP file. Empty, with `problem` set (in Japanese), when there is no
// picture or it cannot be encoded.
QByteArray Bmp24Bytes(const QImage &picture, QString *problem);

} // namespace kalmora::platform
