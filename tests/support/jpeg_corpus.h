#pragma once
// JPEG files made on the spot with the JPEG library, for the tests and benchmarks of photo
// decoding: good photos of every colour model and orientation, and hostile or damaged files of
// the kinds found in the wild (cut, overwritten, claiming sizes their data cannot hold, scans
// repeated to keep a decoder busy).

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

namespace kalmora::testing
{

enum class JpegModel { Colour, Greys, Cmyk, Ycck };

// A photo of smooth colours with a few edges, `size` pixels, quality 90.
QByteArray JpegPhoto(QSize size, JpegModel model = JpegModel::Colour, bool progressive = false);

// `jpeg` with an Exif segment in front whose orientation entry is `orientation`.
QByteArray WithExifOrientation(const QByteArray &jpeg, int orientation);

// A progressive photo of `size` whose first luminance scan of the high frequencies appears
// `scans - 3` times, so that the file holds `scans` scans: each a valid repeat that the decoder
// must work through.
QByteArray JpegRepeatedScans(QSize size, int scans);

// A small photo whose frame header claims `claimed` pixels (a few hundred bytes of data).
QByteArray JpegClaimingSize(QSize claimed, bool progressive);

// Damaged copies of a whole JPEG: cut in the middle with an end marker added; bytes of the first
// scan overwritten with noise; runs of ones where Huffman codes belong (no valid code).
QByteArray JpegCutWithEndMarker(const QByteArray &jpeg);
QByteArray JpegWithNoiseInScan(const QByteArray &jpeg);
QByteArray JpegWithBadHuffmanCodes(const QByteArray &jpeg);

struct JpegSample {
    QString name;
    QByteArray data;
    bool shown; // whether a reader must show it (otherwise refuse it)
};

// The corpus of files the tests open every way: the good ones (colour, greys, progressive,
// orientations 1 to 8, CMYK, YCCK) and the refused ones.
QList<JpegSample> JpegCorpus();

bool WriteFile(const QString &path, const QByteArray &data);

} // namespace kalmora::testing
