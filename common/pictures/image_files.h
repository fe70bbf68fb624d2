#pragma once
// Reading picture files: the input images of the maker and the project pictures of the viewer.
//
// A file is read whole into memory with plain reads (never mapped: a file shortened by another
// program while mapped would crash the reader), after checks that refuse what is not a regular
// file before anything could block on it (a named pipe, a device). JPEG data is decoded by our own
// strict decoder (jpeg_decoding.h), every other format by the toolkit's readers. Decoding is
// bounded by one allocation limit for the whole process, set once at start-up: a real photo always
// fits, while a file whose header claims absurd dimensions is refused before anything is allocated
// for it.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <atomic>

namespace kalmora::platform
{

// The most one decoded image may take, in MiB: a 100-megapixel photo at 32 bits per pixel needs
// about 400.
inline constexpr int kImageAllocationLimitMiB = 1024;
// The largest picture file read, in MiB; photos are a few tens of MiB.
inline constexpr int kPictureFileLimitMiB = 256;

// Sets the image allocation limit above for every reader of the process. Called by both programs'
// main() before anything is read.
void ConfigureImageReading();

// The first step of ReadImageFile: the whole file at `path` in `bytes`, once it passed every check
// made before decoding (a missing file, a folder, no regular file, no permission, an empty, huge or
// cut-short file). False with `error` set otherwise. Needs nothing of the toolkit's readers.
bool ReadPictureBytes(
    const QString &path, QByteArray *bytes, QString *error, const std::atomic<bool> *abandoned = nullptr);

// Whether `bytes` are JPEG data, which DecodePictureBytes decodes without the toolkit's readers
// (before the application object exists, too).
bool IsJpegData(const QByteArray &bytes);

// The second step: the picture of the file's `bytes` (read from `path`, named in the log), turned
// upright as its orientation tag says. A null image and `error` when it cannot be decoded.
QImage DecodePictureBytes(
    const QString &path, const QByteArray &bytes, QString *error, const std::atomic<bool> *abandoned = nullptr);

// The picture in the file at `path`, turned upright as its orientation tag says, in any format the
// image plugins read. On failure a null image and, in `error` (when given), a description for the
// user: a missing file, a folder, an empty file, an unknown format, damaged or oversized contents.
// `abandoned`, when given, is polled while the file is read and a JPEG decoded: once it is set the
// reading ends soon with a null image.
QImage ReadImageFile(const QString &path, QString *error, const std::atomic<bool> *abandoned = nullptr);

} // namespace kalmora::platform
