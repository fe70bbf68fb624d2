#include "platform/image_files.h"

#include "platform/picture_completeness.h"
#include "platform/platform_log.h"
#include "platform/platform_texts.h"
#include "platform/system_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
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

// Everything ReadImageFile checks before decoding, and the reader set up for the file. False (with
// `error` set) when the file is refused.
bool PrepareReader(const QString &path, QImageReader &reader, QString *error)
{
    const auto fail = [error, &path](const QString &description) { return Refuse(path, description, error); };

    // The reader's own texts say little about these cases ("Unknown error" for a folder).
    const QFileInfo info(path);
    if (!info.exists())
        return fail(texts::kFileMissing);
    if (info.isDir())
        return fail(texts::kFileIsFolder);
    // A file the user may not read: the reader would call it missing. (Without blocking: the
    // name may be a pipe.)
    if (const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
        ::close(fd);
    else
        return fail(SystemErrorText(errno));
    if (info.size() == 0)
        return fail(texts::kFileEmpty);

    // The readers fill a missing end with grey or garbage; refuse such a file before decoding.
    QByteArray format;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const uchar *mapped = file.map(0, info.size());
            const QByteArrayView data(reinterpret_cast<const char *>(mapped), mapped ? info.size() : 0);
            if (IsPictureCutShort(data))
                return fail(texts::kPictureCutShort);
            format = PictureFormat(data);
        }
    }

    // What the file holds decides, not its name: a picture with the wrong extension still loads,
    // and a damaged one is not handed to the reader its name suggests. The usual formats are told
    // by their first bytes above; for any other the reader asks each of its formats in turn, which
    // loads every image plugin there is.
    reader.setFileName(path);
    reader.setFormat(format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoTransform(true);
    // The size is known from the header alone: refuse what cannot be held before decoding starts.
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 bytes = qint64(size.width()) * size.height() * 4;
        if (bytes > qint64(kImageAllocationLimitMiB) * 1024 * 1024)
            return fail(texts::kPictureTooLarge.arg(size.width()).arg(size.height()));
    }
    return true;
}

} // namespace

QImage ReadImageFile(const QString &path, QString *error)
{
    QImageReader reader;
    if (!PrepareReader(path, reader, error))
        return QImage();
    QImage image = reader.read();
    if (image.isNull())
        Refuse(path, texts::kPictureUnreadable.arg(reader.errorString()), error);
    return image;
}

bool IsImageFileReadableUpright(const QString &path)
{
    QImageReader reader;
    return PrepareReader(path, reader, nullptr) && reader.transformation() == QImageIOHandler::TransformationNone;
}

} // namespace kalmora::platform
