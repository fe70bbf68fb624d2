/*
 * Builds picture files in memory for loader tests and writes them into a folder. The small good
 * samples are Qt-encoded images or a hand-written GIF, and each broken variant is derived from one
 * of them: cut short, given a wrong magic number, given a header with huge dimensions, filled with
 * noise after its magic bytes, left empty, or replaced by a folder of the same name. Photo-sized
 * 320 x 240 pictures come from QImageWriter, or are assembled byte by byte where Qt writes no such
 * variant. MakePictureCorpus runs everything, first the five small formats, then each PhotoFormats
 * entry with a copy cut to two thirds. It records name and path pairs in the good and bad lists.
 */
#include "bad_pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

namespace kalmora::testing
{

namespace
{

QImage Sample()
{
    QImage image(64, 48, QImage::Format_RGB32);
    // Red runs x * 4 up to 252 and green y * 5 up to 235, so no channel passes 255 and every pixel
    // differs from its neighbours.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    }
    return image;
}

QByteArray Encoded(const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An icon is at most 256 pixels wide and square in practice; the sample fits either way.
    Sample().save(&buffer, format);
    return bytes;
}

// A 2 × 2 GIF written by hand: Qt reads GIF but does not write it.
QByteArray Gif()
{
    static const unsigned char gif[]
        = { 'G', 'I', 'F', '8', '9', 'a', 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff,
              0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x34, 0x05, 0x00, 0x3b };
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

// Bitwise CRC-32 as PNG chunks use it: start with all ones, fold each byte in low bit first,
// invert at the end.
quint32 Crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// These three helpers overwrite bytes in place and never grow the array, so the offset plus the
// value's width must already lie inside it.
void PutLe32(QByteArray &bytes, qsizetype at, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + at);
}
void PutBe16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, bytes.data() + at);
}
void PutLe16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

// A photo-like picture: smooth gradients with some detail, 320 x 240.
QImage PhotoImage()
{
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / 320, (y * 255) / 240, ((x ^ y) * 7) & 255));
    }
    return image;
}

QByteArray EncodedPhoto(const char *format, int quality = -1, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of -1 leaves the writer's default; only the JPEG callers pass 90.
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    // Icons are capped at 256 pixels wide, so the icon photo is scaled to 256 x 192, keeping the
    // 4:3 shape.
    writer.write(format == QByteArray("ico") ? PhotoImage().scaled(256, 192) : PhotoImage());
    return bytes;
}

// A 256-colour GIF written by hand (Qt reads GIF but does not write it): every pixel one literal
// code of 9 bits, with a clear code often enough that the code width never grows.
QByteArray PhotoGif()
{
    const int width = 320;
    const int height = 240;
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    le16(width);
    le16(height);
    gif.append(char(0xF7)); // a global table of 256 colours
    gif.append('\0');
    gif.append('\0');
    for (int i = 0; i < 256; ++i) {
        gif.append(char(i));
        gif.append(char(255 - i));
        gif.append(char((i * 5) & 255));
    }
    gif.append(char(0x2C));
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    gif.append('\0');
    gif.append(char(8)); // code size: 8-bit literals, clear 256, end 257

    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Packs codes low bit first. At most 7 bits wait in bits before a 9-bit code is added, so 16
    // bits at most, which quint32 holds.
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            codes.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    // A minimum code size of 8 starts the table at 258 entries, and each code after a clear adds
    // one. Clearing after 250 codes keeps it at 508 at most, below the 512 at which the code width
    // would grow to 10 bits.
    int sinceClear = 0;
    put(256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 250) {
                put(256);
                sinceClear = 0;
            }
            // Palette index ((x / 2) + y) & 255: for example x = 10, y = 3 gives 8.
            put(((x / 2) + y) & 255);
            ++sinceClear;
        }
    }
    put(257);
    // Writes the last partial byte, with its unused high bits left zero.
    if (count > 0)
        codes.append(char(bits & 0xff));
    // Image data goes out in sub-blocks of at most 255 bytes, each behind its length byte. The
    // zero-length block after the loop ends the data, and 0x3B ends the file.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(char(0x3B));
    return gif;
}

// An 8-bit bitmap with run-length coded rows (Qt reads them but writes only plain rows): runs of
// eight pixels, each row ended, the bitmap ended.
QByteArray PhotoRle8()
{
    const int width = 320;
    const int height = 240;
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        // 320 / 8 = 40 runs per row, each a count of 8 followed by a palette index.
        for (int x = 0; x < width; x += 8) {
            rows.append(char(8));
            rows.append(char((x / 8 + y) & 255));
        }
        rows.append('\0');
        rows.append('\0');
    }
    rows.append('\0');
    rows.append(char(1));
    // 14-byte file header, 40-byte info header and 256 palette entries of 4 bytes: the rows start
    // at byte 1078.
    const int offset = 14 + 40 + 256 * 4;
    QByteArray bmp(offset, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, qint32(offset + rows.size()));
    PutLe32(bmp, 10, offset);
    PutLe32(bmp, 14, 40);
    PutLe32(bmp, 18, width);
    // A positive height makes the rows run bottom up.
    PutLe32(bmp, 22, height);
    PutLe16(bmp, 26, 1);
    PutLe16(bmp, 28, 8);
    PutLe32(bmp, 30, 1); // run-length coded, 8 bits
    PutLe32(bmp, 34, qint32(rows.size()));
    PutLe32(bmp, 46, 256);
    for (int i = 0; i < 256; ++i) {
        // Palette entries are stored blue, green, red, with the fourth byte left zero.
        bmp[54 + 4 * i] = char(i);
        bmp[54 + 4 * i + 1] = char(255 - i);
        bmp[54 + 4 * i + 2] = char((i * 3) & 255);
    }
    return bmp + rows;
}

// A JPEG with a camera's metadata segment in front holding a whole thumbnail JPEG (its own end
// marker included).
QByteArray PhotoWithThumbnail()
{
    const QByteArray photo = EncodedPhoto("jpg", 90);
    QByteArray thumbnail;
    {
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        PhotoImage().scaled(80, 60).save(&buffer, "jpg");
    }
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own two length bytes, the six-byte identifier and the
    // thumbnail. A 2000-byte thumbnail gives 2008, which must fit in the 16 bits written next.
    const int length = 2 + 6 + int(thumbnail.size());
    segment.append(char((length >> 8) & 0xff));
    segment.append(char(length & 0xff));
    segment.append(QByteArray("Exif\0\0", 6));
    segment.append(thumbnail);
    // The segment goes right after the first two bytes of the photo (its start-of-image marker),
    // before every other segment.
    return photo.left(2) + segment + photo.mid(2);
}

// The same picture with a header that claims a size no machine can hold.
QByteArray Oversized(const QString &format, QByteArray bytes)
{
    if (format == QLatin1String("bmp")) {
        // Width at offset 18 and height at 22 in the info header.
        PutLe32(bytes, 18, 100000);
        PutLe32(bytes, 22, 100000);
    } else if (format == QLatin1String("png")) {
        // IHDR follows the signature: length, type, width, height, ..., with its checksum kept right
        // so that the reader gets as far as the size.
        qToBigEndian<quint32>(100000, bytes.data() + 16);
        qToBigEndian<quint32>(100000, bytes.data() + 20);
        // With the signature at 0 to 7 and the length at 8 to 11, the type sits at 12, the 13 data
        // bytes at 16 to 28 and the checksum at 29. The checksum covers the 17 bytes from 12.
        qToBigEndian<quint32>(Crc32(bytes.mid(12, 17)), bytes.data() + 29);
    } else if (format == QLatin1String("jpg")) {
        // 16 bits are all a JPEG frame header has.
        const qsizetype sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
        // Only a baseline frame marker is looked for; a file without one comes back unchanged.
        if (sof >= 0) {
            // After the marker (2 bytes), its length (2) and precision (1), height is at +5 and
            // width at +7.
            PutBe16(bytes, sof + 5, 65500);
            PutBe16(bytes, sof + 7, 65500);
        }
    } else if (format == QLatin1String("gif")) {
        // The logical screen width and height, just after the six-byte signature.
        PutLe16(bytes, 6, 65535);
        PutLe16(bytes, 8, 65535);
        // 6 signature bytes, 7 screen-descriptor bytes and 6 table bytes put the image descriptor
        // at 19. Past its separator byte and two 16-bit offsets, width is at +5 and height at +7.
        PutLe16(bytes, 19 + 5, 65535); // the image descriptor after the two-colour table
        PutLe16(bytes, 19 + 7, 65535);
    } else if (format == QLatin1String("ico")) {
        // An icon directory of one entry that holds an oversized PNG, as icons since 2007 may.
        const QByteArray png = Oversized(QStringLiteral("png"), Encoded("png"));
        // 6 header bytes plus one 16-byte directory entry. The entry's one-byte width and height
        // stay zero, and its data offset of 22 points right after the directory.
        QByteArray icon(22, '\0');
        PutLe16(icon, 2, 1); // type: icon
        PutLe16(icon, 4, 1); // one entry
        PutLe16(icon, 6 + 4, 1); // planes
        PutLe16(icon, 6 + 6, 32); // bits per pixel
        PutLe32(icon, 6 + 8, qint32(png.size()));
        PutLe32(icon, 6 + 12, 22);
        return icon + png;
    }
    return bytes;
}

QByteArray Magic(const QString &format)
{
    // Leading bytes for the noise files. Any format not matched, which in the corpus loop is only
    // ico, gets the last value.
    if (format == QLatin1String("bmp"))
        return "BM";
    if (format == QLatin1String("png"))
        return "\x89PNG\r\n\x1a\n";
    if (format == QLatin1String("jpg"))
        return "\xff\xd8\xff\xe0";
    if (format == QLatin1String("gif"))
        return "GIF89a";
    return QByteArray("\0\0\1\0", 4);
}

} // namespace

QByteArray PhotoFile(const QString &format)
{
    if (format == QLatin1String("bmp-rle8"))
        return PhotoRle8();
    if (format == QLatin1String("gif"))
        return PhotoGif();
    if (format == QLatin1String("jpg-progressive"))
        return EncodedPhoto("jpg", 90, true);
    if (format == QLatin1String("jpg-thumbnail"))
        return PhotoWithThumbnail();
    // xbm and the plain formats land here; only jpg passes a quality of 90.
    return EncodedPhoto(format.toLatin1().constData(), format == QLatin1String("jpg") ? 90 : -1);
}

QStringList PhotoFormats()
{
    return { QStringLiteral("bmp"), QStringLiteral("bmp-rle8"), QStringLiteral("jpg"),
        QStringLiteral("jpg-progressive"), QStringLiteral("jpg-thumbnail"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("xbm") };
}

PictureCorpus MakePictureCorpus(const QString &folder)
{
    PictureCorpus corpus;
    const QDir dir(folder);
    const auto write
        = [&](QList<PictureFile> &list, const QString &name, const QString &file, const QByteArray &bytes) {
              const QString path = dir.filePath(file);
              QFile out(path);
              if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                  out.write(bytes);
              list.append({ name, path });
          };

    // A fixed seed makes the noise bytes the same on every run.
    QRandomGenerator random(20040331);
    for (const char *format : { "bmp", "gif", "jpg", "png", "ico" }) {
        const QString f = QString::fromLatin1(format);
        const QByteArray good = f == QLatin1String("gif") ? Gif() : Encoded(format);
        write(corpus.good, f + QStringLiteral(" good"), QStringLiteral("good.") + f, good);

        write(corpus.bad, f + QStringLiteral(" truncated to a third"), QStringLiteral("third.") + f,
            good.left(good.size() / 3));
        write(corpus.bad, f + QStringLiteral(" cut to 12 bytes"), QStringLiteral("twelve.") + f, good.left(12));
        QByteArray wrongMagic = good;
        // Overwrites the first four bytes, where each format's identifying bytes begin.
        for (int i = 0; i < 4; ++i)
            wrongMagic[i] = 'X';
        write(corpus.bad, f + QStringLiteral(" wrong magic"), QStringLiteral("magic.") + f, wrongMagic);
        write(corpus.bad, f + QStringLiteral(" absurd dimensions"), QStringLiteral("huge.") + f, Oversized(f, good));
        QByteArray noise = Magic(f);
        // Pads after the magic bytes with random bytes up to 4096 in total.
        while (noise.size() < 4096)
            noise.append(char(random.bounded(256)));
        write(corpus.bad, f + QStringLiteral(" noise behind its magic"), QStringLiteral("noise.") + f, noise);
        write(corpus.bad, f + QStringLiteral(" empty"), QStringLiteral("empty.") + f, QByteArray());
        // A directory, not a file, with a picture extension; it goes into the bad list without
        // passing through write.
        dir.mkpath(QStringLiteral("folder.") + f);
        corpus.bad.append(
            { f + QStringLiteral(" folder named like a picture"), dir.filePath(QStringLiteral("folder.") + f) });
    }
    for (const QString &format : PhotoFormats()) {
        const QByteArray photo = PhotoFile(format);
        // The file extension is the part before any dash: bmp-rle8 becomes photo-bmp-rle8.bmp.
        const QString extension = format.section(QLatin1Char('-'), 0, 0);
        write(corpus.good, format + QStringLiteral(" photo"), QStringLiteral("photo-%1.%2").arg(format, extension),
            photo);
        write(corpus.bad, format + QStringLiteral(" photo cut in its pixel data"),
            QStringLiteral("photo-cut-%1.%2").arg(format, extension), photo.left(photo.size() * 2 / 3));
    }
    // Listed but never written, so the path does not exist.
    corpus.bad.append({ QStringLiteral("missing file"), dir.filePath(QStringLiteral("missing.bmp")) });
    return corpus;
}

} // namespace kalmora::testing
