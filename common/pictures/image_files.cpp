#include "pictures/image_files.h"

#include "core/platform_log.h"
#include "files/platform_texts.h"
#include "files/system_errors.h"
#include "pictures/jpeg_decoding.h"
#include "pictures/picture_completeness.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::platform
{

void ConfigureImageReading()
{
    QImageReader::setAllocationLimit(kImageAllocationLimitMiB);
}

namespace
{

bool Refuse(const QString &path, const QString &description, QString *error)
{
    qCWarning(lcPlatform, "could not read the picture %s: %s", qPrintable(path), qPrintable(description));
    if (error)
        *error = description;
    return false;
}

bool Abandoned(const std::atomic<bool> *abandoned)
{
    return abandoned && abandoned->load(std::memory_order_relaxed);
}

// The file's kind and size, told apart as the user should read them; empty when it is a regular
// file that may be read.
QString StatusProblem(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return texts::kFileIsFolder;
    if (!S_ISREG(status.st_mode))
        return texts::kFileNotRegular;
    if (status.st_size == 0)
        return texts::kFileEmpty;
    if (status.st_size > qint64(kPictureFileLimitMiB) * 1024 * 1024)
        return texts::kFileTooLarge.arg(qint64(status.st_size) / (1024 * 1024)).arg(kPictureFileLimitMiB);
    return {};
}

QString JpegProblem(const JpegDecoding &decoding)
{
    switch (decoding.outcome) {
    case JpegOutcome::Decoded:
        return {};
    case JpegOutcome::TooLarge:
        return texts::kPictureTooLarge.arg(decoding.claimed.width()).arg(decoding.claimed.height());
    case JpegOutcome::TooManyScans:
        return texts::kPictureTooManyScans.arg(kMaxJpegScans);
    case JpegOutcome::Unsupported:
        return texts::kPictureColoursUnsupported;
    case JpegOutcome::Abandoned:
        return texts::kPictureAbandoned;
    case JpegOutcome::Damaged:
        break;
    }
    return decoding.detail.isEmpty() ? texts::kPictureDamaged : texts::kPictureDamagedBecause.arg(decoding.detail);
}

} // namespace

bool ReadPictureBytes(const QString &path, QByteArray *bytes, QString *error, const std::atomic<bool> *abandoned)
{
    const auto fail = [error, &path](const QString &description) { return Refuse(path, description, error); };
    const QByteArray name = QFile::encodeName(path);

    // The kind of file first: opening a named pipe would wait for a writer.
    struct stat status {
    };
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0)
        return fail(
            errno == ENOENT || errno == ENOTDIR || name.isEmpty() ? texts::kFileMissing : SystemErrorText(errno));
    if (const QString problem = StatusProblem(status); !problem.isEmpty())
        return fail(problem);
    // Not blocking either, should the name now be something else; and checked again once open.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(errno == ENOENT ? texts::kFileMissing : SystemErrorText(errno));
    if (::fstat(descriptor, &status) != 0) {
        const int number = errno;
        ::close(descriptor);
        return fail(SystemErrorText(number));
    }
    if (const QString problem = StatusProblem(status); !problem.isEmpty()) {
        ::close(descriptor);
        return fail(problem);
    }

    // Read up to the size seen; a file shortened meanwhile gives fewer bytes, which the checks
    // below judge, and one that grew is read as it was.
    QByteArray data(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    int readError = 0;
    constexpr qsizetype kChunk = 4 * 1024 * 1024;
    while (filled < data.size() && !Abandoned(abandoned)) {
        const ssize_t got
            = ::read(descriptor, data.data() + filled, std::size_t(std::min(kChunk, data.size() - filled)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readError = errno;
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(descriptor);
    if (Abandoned(abandoned))
        return fail(texts::kPictureAbandoned);
    if (readError != 0)
        return fail(SystemErrorText(readError));
    data.truncate(filled);
    if (data.isEmpty())
        return fail(texts::kFileEmpty);
    // The readers fill a missing end with grey or garbage; refuse such a file before decoding.
    if (IsPictureCutShort(data))
        return fail(texts::kPictureCutShort);
    *bytes = std::move(data);
    return true;
}

bool IsJpegData(const QByteArray &bytes)
{
    return PictureFormat(bytes) == "jpeg";
}

QImage DecodePictureBytes(
    const QString &path, const QByteArray &bytes, QString *error, const std::atomic<bool> *abandoned)
{
    if (IsJpegData(bytes)) {
        JpegDecoding decoding = DecodeJpeg(bytes, abandoned);
        if (decoding.outcome != JpegOutcome::Decoded)
            Refuse(path, JpegProblem(decoding), error);
        return std::move(decoding.image);
    }

    // What the file holds decides, not its name: a picture with the wrong extension still loads,
    // and a damaged one is not handed to the reader its name suggests. The usual formats are told
    // by their first bytes; for any other the reader asks each of its formats in turn, which loads
    // every image plugin there is.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = PictureFormat(bytes);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoTransform(true);
    // The size is known from the header alone: refuse what cannot be held before decoding starts.
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
        if (pixelBytes > qint64(kImageAllocationLimitMiB) * 1024 * 1024) {
            Refuse(path, texts::kPictureTooLarge.arg(size.width()).arg(size.height()), error);
            return QImage();
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        Refuse(path, texts::kPictureUnreadable.arg(reader.errorString()), error);
    return image;
}

QImage ReadImageFile(const QString &path, QString *error, const std::atomic<bool> *abandoned)
{
    QByteArray bytes;
    if (!ReadPictureBytes(path, &bytes, error, abandoned))
        return QImage();
    return DecodePictureBytes(path, bytes, error, abandoned);
}

} // namespace kalmora::platform
