#include "pictures/picture_completeness.h"

#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace kalmora::platform
{

namespace
{

// The data with little- and big-endian reads; callers check with `has` before they read.
class Bytes
{
public:
    explicit Bytes(QByteArrayView data)
        : m_data(data)
    {
    }
    qint64 size() const { return m_data.size(); }
    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && count <= size() - at; }
    quint8 u8(qint64 at) const { return quint8(m_data[at]); }
    quint16 le16(qint64 at) const { return qFromLittleEndian<quint16>(m_data.data() + at); }
    quint32 le32(qint64 at) const { return qFromLittleEndian<quint32>(m_data.data() + at); }
    qint32 les32(qint64 at) const { return qFromLittleEndian<qint32>(m_data.data() + at); }
    quint16 be16(qint64 at) const { return qFromBigEndian<quint16>(m_data.data() + at); }
    quint32 be32(qint64 at) const { return qFromBigEndian<quint32>(m_data.data() + at); }
    bool startsWith(QByteArrayView magic) const { return m_data.startsWith(magic); }
    // The next 0xFF byte from `at` on, or size() when there is none.
    qint64 nextFF(qint64 at) const
    {
        const void *found = std::memchr(m_data.data() + at, 0xFF, std::size_t(size() - at));
        return found ? static_cast<const char *>(found) - m_data.data() : size();
    }

private:
    QByteArrayView m_data;
};

// Run-length coded rows (compression 1 for 8 bits, 2 for 4 bits per pixel) must reach their
// end-of-bitmap code within the file.
bool RunLengthCutShort(const Bytes &b, qint64 at, bool fourBits)
{
    while (b.has(at, 2)) {
        const quint8 count = b.u8(at);
        const quint8 code = b.u8(at + 1);
        at += 2;
        if (count != 0 || code == 0)
            continue; // an encoded run, or the end of a line
        if (code == 1)
            return false; // end of bitmap
        if (code == 2) {
            at += 2; // a jump: two more bytes
            continue;
        }
        qint64 bytes = fourBits ? (code + 1) / 2 : code; // literal pixels, padded to a whole word
        at += bytes + (bytes & 1);
    }
    return true;
}

bool BitmapCutShort(const Bytes &b)
{
    if (!b.has(0, 18))
        return true;
    const qint64 pixelOffset = b.le32(10);
    const quint32 headerSize = b.le32(14);
    qint64 width = 0;
    qint64 height = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
    if (headerSize == 12) { // the old core header: 16-bit sizes
        if (!b.has(14, 12))
            return true;
        width = b.le16(18);
        height = b.le16(20);
        bitsPerPixel = b.le16(24);
    } else {
        if (!b.has(14, 20))
            return true;
        width = b.les32(18);
        height = qAbs(qint64(b.les32(22)));
        bitsPerPixel = b.le16(28);
        compression = b.le32(30);
    }
    if (pixelOffset > b.size())
        return true;
    if (compression == 1 || compression == 2)
        return RunLengthCutShort(b, pixelOffset, compression == 2);
    // Only plain rows (or rows with bit fields) have a size known from the header; the rest and
    // nonsense values are the reader's to refuse.
    if ((compression != 0 && compression != 3) || width <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32)
        return false;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4; // at most 2^36: no overflow
    const qint64 available = b.size() - pixelOffset;
    // height rows of rowBytes each; compared by division, as the product may pass 64 bits.
    return height > available / rowBytes;
}

// Skips the sub-blocks of a GIF (size byte, data, ..., a zero size); -1 when they run off the end.
qint64 SkipGifSubBlocks(const Bytes &b, qint64 at)
{
    while (b.has(at, 1)) {
        const quint8 size = b.u8(at);
        at += 1 + size;
        if (size == 0)
            return at;
    }
    return -1;
}

bool GifCutShort(const Bytes &b)
{
    if (!b.has(0, 13))
        return true;
    const quint8 flags = b.u8(10);
    qint64 at = 13;
    if (flags & 0x80)
        at += 3 * (qint64(1) << ((flags & 7) + 1));
    bool sawImage = false;
    while (true) {
        if (!b.has(at, 1))
            return !sawImage; // some writers leave out the trailer after complete images
        const quint8 introducer = b.u8(at);
        if (introducer == 0x3B)
            return false; // trailer
        if (introducer == 0x21) { // extension: label, sub-blocks
            at = SkipGifSubBlocks(b, at + 2);
        } else if (introducer == 0x2C) { // image: descriptor, local colours, code size, sub-blocks
            if (!b.has(at, 10))
                return true;
            const quint8 local = b.u8(at + 9);
            at += 10;
            if (local & 0x80)
                at += 3 * (qint64(1) << ((local & 7) + 1));
            at = SkipGifSubBlocks(b, at + 1);
            sawImage = at >= 0;
        } else {
            return false; // not a block: the reader judges the damage
        }
        if (at < 0)
            return true;
    }
}

bool PngCutShort(const Bytes &b)
{
    qint64 at = 8;
    while (b.has(at, 8)) {
        const qint64 length = b.be32(at);
        const quint32 type = b.be32(at + 4);
        if (!b.has(at, 12 + length))
            return true;
        if (type == 0x49454E44) // "IEND"
            return false;
        at += 12 + length;
    }
    return true;
}

bool IsStandaloneJpegMarker(quint8 marker)
{
    return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

// A JPEG must reach its end marker; markers before the first scan are walked by their lengths,
// so that an end marker inside an embedded thumbnail does not count.
bool JpegCutShort(const Bytes &b)
{
    qint64 at = 2;
    bool inScan = false;
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF) {
            if (!inScan)
                return false; // not a marker where one belongs: the reader judges the damage
            at = b.nextFF(at); // entropy-coded data
            continue;
        }
        const quint8 marker = b.u8(at + 1);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD9)
            return false; // end of image
        if (marker == 0x00 || IsStandaloneJpegMarker(marker)) {
            at += 2; // a stuffed data byte, a restart marker
            continue;
        }
        if (!b.has(at + 2, 2))
            return true;
        const qint64 length = b.be16(at + 2);
        if (!b.has(at + 2, length))
            return true;
        at += 2 + length;
        if (marker == 0xDA)
            inScan = true;
    }
    return true;
}

bool IconCutShort(const Bytes &b)
{
    if (!b.has(0, 6))
        return true;
    const qint64 count = b.le16(4);
    if (!b.has(6, 16 * count))
        return true;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * i;
        if (!b.has(b.le32(entry + 12), b.le32(entry + 8)))
            return true;
    }
    return false;
}

// The number after "<name>_<what> " in an X bitmap's #define lines; -1 when it is not there.
qint64 XbmDefine(QByteArrayView data, QByteArrayView what)
{
    const qsizetype at = data.indexOf(what);
    if (at < 0)
        return -1;
    qint64 value = 0;
    qsizetype i = at + what.size();
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t'))
        ++i;
    const qsizetype digits = i;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9' && value < (qint64(1) << 40))
        value = value * 10 + (data[i++] - '0');
    return i > digits ? value : -1;
}

// An X bitmap (C source: two #defines and an array of hexadecimal bytes) must hold one byte per
// eight pixels of every row.
bool XbmCutShort(QByteArrayView data)
{
    const qint64 width = XbmDefine(data, "_width");
    const qint64 height = XbmDefine(data, "_height");
    const qsizetype open = data.indexOf('{');
    if (width <= 0 || height <= 0 || open < 0)
        return false; // not a bitmap the reader takes
    const qint64 needed = (width + 7) / 8 * height;
    qint64 found = 0;
    for (qsizetype at = data.indexOf("0x", open); at >= 0 && found < needed; at = data.indexOf("0x", at + 2))
        ++found;
    return found < needed;
}

} // namespace

QByteArray PictureFormat(QByteArrayView data)
{
    if (data.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (data.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (data.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return QByteArrayLiteral("ico");
    if (data.startsWith(QByteArrayView("\0\0\2\0", 4)))
        return QByteArrayLiteral("cur");
    if (data.startsWith("#define"))
        return QByteArrayLiteral("xbm");
    return {};
}

bool IsPictureCutShort(QByteArrayView data)
{
    const Bytes b(data);
    const QByteArray format = PictureFormat(data);
    if (format == "bmp")
        return BitmapCutShort(b);
    if (format == "jpeg")
        return JpegCutShort(b);
    if (format == "png")
        return PngCutShort(b);
    if (format == "gif")
        return GifCutShort(b);
    if (format == "ico" || format == "cur")
        return IconCutShort(b);
    if (format == "xbm")
        return XbmCutShort(data);
    return false;
}

} // namespace kalmora::platform
