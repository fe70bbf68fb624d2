#pragma once
// Decoding JPEG data with the JPEG library, for every JPEG either program opens (the maker's
// photos by whatever way they come, the viewer's pictures).
//
// The decoding is strict and bounded, because a photo may come from anywhere:
//  - a file the library finds damaged (a premature end, a bad code, data where a marker belongs,
//    scans missing from a progressive file) is refused instead of shown with grey or garbage;
//  - a header claiming far more pixels than the file's data could describe is refused before
//    anything is allocated for it, and the library's own whole-image buffers are bounded too;
//  - a progressive file may hold at most kMaxJpegScans scans, so that a scan repeated thousands
//    of times cannot keep a decoder busy for minutes;
//  - the caller can abandon a decoding from another thread at any time.
// The orientation of the camera's metadata (Exif) is applied while decoding, without a second
// copy of the picture. Uses nothing of the toolkit's image readers: it may run before the
// application object exists.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

namespace kalmora::platform
{

// Real encoders write at most a few dozen scans; the limit leaves room for unusual ones.
inline constexpr int kMaxJpegScans = 500;

enum class JpegOutcome {
    Decoded,
    Damaged, // the library reported damage, or the data cannot hold the picture it claims
    TooLarge, // the picture or the library's buffers would pass the allocation limit
    TooManyScans,
    Unsupported, // a colour model the maker does not show (neither greys, colour nor CMYK)
    Abandoned,
};

struct JpegDecoding {
    JpegOutcome outcome = JpegOutcome::Damaged;
    QImage image; // 32-bit RGB, upright; only when Decoded
    QSize claimed; // the size the header claims, once it was read
    QString detail; // the library's own words about an error, if any
};

// Decodes `data`, a whole JPEG file. `abandoned`, when given, is polled as the decoding goes on.
JpegDecoding DecodeJpeg(QByteArrayView data, const std::atomic<bool> *abandoned = nullptr);

} // namespace kalmora::platform
