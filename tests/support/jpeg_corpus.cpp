/*
 * Builds JPEG test files in memory with libjpeg, then makes damaged or hostile variants by editing
 * their bytes. Compress renders the synthetic photo from PhotoPixel row by row in the chosen
 * colour model. Segments walks the marker segments of the result, so the editing functions can
 * find the frame header, the scans and the first scan's coded data. Each public function returns a
 * new QByteArray and leaves its input unchanged. JpegCorpus puts the results together as named
 * samples, each marked as one a reader should show or refuse.
 */
#include "jpeg_corpus.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdio> // the JPEG library's header needs FILE
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace kalmora::testing
{

namespace
{

// The pixel of the test photo at (x, y): colour ramps, with a dark disc and a bright bar for edges.
void PhotoPixel(int x, int y, QSize size, unsigned char *rgb)
{
    // u and v are the pixel's place as fractions of the width and height, so the picture scales
    // with any size; the disc holds the points closer than 0.2 to (0.4, 0.45), as 0.2 squared is
    // 0.04.
    const double u = double(x) / size.width();
    const double v = double(y) / size.height();
    const double dx = u - 0.4;
    const double dy = v - 0.45;
    const bool disc = dx * dx + dy * dy < 0.04;
    const bool bar = u > 0.7 && u < 0.78;
    // The disc takes priority over the bar, and both over the ramps; at (0, 0), outside both, the
    // ramps give 40, 60, 200.
    rgb[0] = disc ? 30 : (bar ? 250 : (unsigned char)(40 + 200 * u));
    rgb[1] = disc ? 40 : (bar ? 250 : (unsigned char)(60 + 160 * v));
    rgb[2] = disc ? 60 : (bar ? 240 : (unsigned char)(200 - 150 * u * v));
}

// Filled by the library's memory destination: jpeg_mem_dest allocates the buffer and records its
// size as compression writes.
struct Output {
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

// Compresses with an optional scan script (progressive files).
QByteArray Compress(QSize size, JpegModel model, bool progressive, const std::vector<jpeg_scan_info> &script = {})
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The error manager has to be attached before jpeg_create_compress runs.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    Output out;
    jpeg_mem_dest(&info, &out.buffer, &out.size);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    const bool cmyk = model == JpegModel::Cmyk || model == JpegModel::Ycck;
    info.input_components = model == JpegModel::Greys ? 1 : (cmyk ? 4 : 3);
    info.in_color_space = model == JpegModel::Greys ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_RGB);
    // jpeg_set_defaults reads in_color_space and input_components, so both are set first; the YCCK
    // call afterwards changes only the colour space stored in the file, not the CMYK input.
    jpeg_set_defaults(&info);
    if (model == JpegModel::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, 90, TRUE);
    // A scan script takes priority over the progressive flag; scan_info points into the caller's
    // vector, which lives until this call returns.
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    } else if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    // One scanline holds input_components bytes per pixel; it is refilled and passed to the
    // library once per row.
    std::vector<unsigned char> row(std::size_t(size.width()) * info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < size.width(); ++x) {
            unsigned char rgb[3];
            PhotoPixel(x, y, size, rgb);
            unsigned char *at = row.data() + std::size_t(x) * info.input_components;
            if (model == JpegModel::Greys) {
                // Grey is weighted 3:6:1; the bar's 250, 250, 240 gives (750 + 1500 + 240) / 10 =
                // 249.
                at[0] = (unsigned char)((rgb[0] * 3 + rgb[1] * 6 + rgb[2]) / 10);
            } else if (cmyk) { // as Adobe writes it, inverted
                at[0] = rgb[0];
                at[1] = rgb[1];
                at[2] = rgb[2];
                // The fourth channel falls from 255 at x = 0 to 192 at x = 63, then starts again
                // every 64 columns.
                at[3] = (unsigned char)(255 - x % 64);
            } else {
                at[0] = rgb[0];
                at[1] = rgb[1];
                at[2] = rgb[2];
            }
        }
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied into the QByteArray, and then the library's buffer is released with
    // free.
    QByteArray result(reinterpret_cast<const char *>(out.buffer), qsizetype(out.size));
    std::free(out.buffer);
    return result;
}

// start is the segment's 0xFF marker byte.
struct Segment {
    qsizetype start;
    qsizetype end; // one past the segment and, for a scan, its entropy-coded data
    quint8 marker;
};

// The file's segments from the start marker on; a scan includes its data.
std::vector<Segment> Segments(const QByteArray &jpeg)
{
    std::vector<Segment> found;
    // Starting at 2 skips the start-of-image marker, which has no length field. The walk ends at
    // the end-of-image marker, which is not listed. It also ends when fewer than four bytes remain
    // or the next byte is not 0xFF.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xD9)
            break;
        // The big-endian length counts its own two bytes but not the two marker bytes, so the
        // segment ends at at + 2 + length.
        qsizetype end = at + 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (marker == 0xDA) {
            // The coded data after a scan header runs up to an 0xFF that is neither stuffing (0xFF
            // 0x00) nor a restart marker (0xD0 to 0xD7); that 0xFF starts the next segment.
            while (end + 1 < jpeg.size()) {
                const quint8 next = quint8(jpeg[end + 1]);
                if (quint8(jpeg[end]) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                    break;
                ++end;
            }
        }
        found.push_back({ at, end, marker });
        at = end;
    }
    return found;
}

// Where the first scan's entropy-coded data begins and ends.
std::pair<qsizetype, qsizetype> FirstScanData(const QByteArray &jpeg)
{
    for (const Segment &s : Segments(jpeg)) {
        // The coded data begins after the two marker bytes and the scan header's length.
        if (s.marker == 0xDA)
            return { s.start + 2 + qFromBigEndian<quint16>(jpeg.constData() + s.start + 2), s.end };
    }
    // With no scan, the empty range 0, 0 makes the damaging loops below write nothing.
    return { 0, 0 };
}

} // namespace

QByteArray JpegPhoto(QSize size, JpegModel model, bool progressive)
{
    return Compress(size, model, progressive);
}

QByteArray WithExifOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08\x00\x01", 10);
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);
    tiff += char(0);
    // The entry's value is two bytes, zero and then orientation, so only orientations 0 to 255 can
    // be expressed.
    tiff += char(orientation);
    tiff += QByteArray(6, '\0'); // value padding, no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The length counts itself and the payload but not the marker: the block above is 26 bytes, so
    // the payload is 32 and the length 34, written high byte first.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    // The new segment goes straight after the start-of-image marker, ahead of every existing
    // segment.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

QByteArray JpegRepeatedScans(QSize size, int scans)
{
    // DC of all three components, then each component's high frequencies in one pass at full
    // precision: a repeat of such a pass is valid and decoded in full again.
    std::vector<jpeg_scan_info> script(4);
    // The fields follow jpeg_scan_info's order: component count, component indices, spectral start
    // and end, successive approximation high and low.
    script[0] = { 3, { 0, 1, 2, 0 }, 0, 0, 0, 0 };
    for (int c = 0; c < 3; ++c)
        script[std::size_t(c) + 1] = { 1, { c, 0, 0, 0 }, 1, 63, 0, 0 };
    const QByteArray jpeg = Compress(size, JpegModel::Colour, true, script);
    const std::vector<Segment> segments = Segments(jpeg);
    int seen = 0;
    for (const Segment &s : segments) {
        // The second start-of-scan is component 0's AC scan. Replacing it with scans - 3 copies
        // leaves 3 + (scans - 3) = scans scans; for 400 that is 397 copies.
        if (s.marker == 0xDA && ++seen == 2) { // the luminance's high frequencies
            const QByteArray scan = jpeg.mid(s.start, s.end - s.start);
            QByteArray repeated;
            repeated.reserve(scan.size() * (scans - 3));
            for (int i = 0; i < scans - 3; ++i)
                repeated += scan;
            return jpeg.left(s.start) + repeated + jpeg.mid(s.end);
        }
    }
    // Returned unchanged only when the file holds fewer than two scans.
    return jpeg;
}

QByteArray JpegClaimingSize(QSize claimed, bool progressive)
{
    QByteArray jpeg = Compress(QSize(16, 16), JpegModel::Colour, progressive);
    for (const Segment &s : Segments(jpeg)) {
        if (s.marker == 0xC0 || s.marker == 0xC2) {
            // In a frame header, height is at offset 5 and width at 7 from the marker, after
            // length and precision. The 16 x 16 pixels of coded data stay as they were.
            qToBigEndian<quint16>(quint16(claimed.height()), jpeg.data() + s.start + 5);
            qToBigEndian<quint16>(quint16(claimed.width()), jpeg.data() + s.start + 7);
            break;
        }
    }
    return jpeg;
}

QByteArray JpegCutWithEndMarker(const QByteArray &jpeg)
{
    // Keeps half the bytes, whatever segment the cut falls in, and then appends an end-of-image
    // marker.
    return jpeg.left(jpeg.size() / 2) + QByteArray("\xFF\xD9", 2);
}

QByteArray JpegWithNoiseInScan(const QByteArray &jpeg)
{
    QByteArray damaged = jpeg;
    const auto [begin, end] = FirstScanData(jpeg);
    quint32 seed = 12345;
    // Overwrites up to 200 bytes starting a third of the way into the first scan's data; with 3000
    // data bytes, that is begin + 1000 to begin + 1199.
    for (qsizetype at = begin + (end - begin) / 3; at < begin + (end - begin) / 3 + 200 && at < end; ++at) {
        // A fixed seed and a linear congruential step give the same noise on every run.
        seed = seed * 1103515245u + 12345u;
        const char noise = char((seed >> 16) & 0xFF);
        damaged[at] = noise == char(0xFF) ? char(0x7F) : noise; // no new markers
    }
    return damaged;
}

QByteArray JpegWithBadHuffmanCodes(const QByteArray &jpeg)
{
    QByteArray damaged = jpeg;
    const auto [begin, end] = FirstScanData(jpeg);
    // 0xFF 0x00 is a data byte of eight ones, and no code is sixteen ones: a run of them is no
    // valid code at all, and the blocks after it go out of step with the data.
    for (qsizetype at = begin + (end - begin) / 2, i = 0; i < 64 && at + 1 < end; ++i, at += 2) {
        // Writes up to 64 pairs (128 bytes) from the middle of the data, and stops before a pair
        // would pass end.
        damaged[at] = char(0xFF);
        damaged[at + 1] = char(0x00);
    }
    return damaged;
}

QList<JpegSample> JpegCorpus()
{
    QList<JpegSample> corpus;
    const QSize size(320, 240);
    // photo is shared by the cut, noise and Huffman samples, so all three damage the same baseline
    // colour file.
    const QByteArray photo = JpegPhoto(size);
    corpus.append({ QStringLiteral("colour"), photo, true });
    corpus.append({ QStringLiteral("greys"), JpegPhoto(size, JpegModel::Greys), true });
    corpus.append({ QStringLiteral("progressive"), JpegPhoto(size, JpegModel::Colour, true), true });
    corpus.append({ QStringLiteral("CMYK"), JpegPhoto(size, JpegModel::Cmyk), true });
    corpus.append({ QStringLiteral("YCCK"), JpegPhoto(size, JpegModel::Ycck), true });
    // Eight samples, one per orientation value, each a 300 x 200 photo.
    for (int orientation = 1; orientation <= 8; ++orientation)
        corpus.append({ QStringLiteral("orientation %1").arg(orientation),
            WithExifOrientation(JpegPhoto(QSize(300, 200)), orientation), true });
    corpus.append({ QStringLiteral("400 scans"), JpegRepeatedScans(size, 400), true });
    // Built the same way as the 400-scan sample, but with more repeats, and marked for refusal.
    corpus.append({ QStringLiteral("10000 scans"), JpegRepeatedScans(size, 10000), false });
    corpus.append(
        { QStringLiteral("claims 16384x16383, progressive"), JpegClaimingSize(QSize(16384, 16383), true), false });
    corpus.append({ QStringLiteral("claims 16000x16000"), JpegClaimingSize(QSize(16000, 16000), false), false });
    corpus.append({ QStringLiteral("cut at half, end marker added"), JpegCutWithEndMarker(photo), false });
    const QByteArray progressive = JpegPhoto(size, JpegModel::Colour, true);
    corpus.append(
        { QStringLiteral("progressive cut at half, end marker added"), JpegCutWithEndMarker(progressive), false });
    corpus.append({ QStringLiteral("noise in the scan"), JpegWithNoiseInScan(photo), false });
    corpus.append({ QStringLiteral("bad Huffman codes"), JpegWithBadHuffmanCodes(photo), false });
    return corpus;
}

bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // True only when the file opens, is truncated and takes every byte; a short write gives false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace kalmora::testing
