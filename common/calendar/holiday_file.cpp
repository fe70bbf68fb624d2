#include "calendar/holiday_file.h"

#include "files/profile_text.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::calendar
{

namespace
{

Q_LOGGING_CATEGORY(lcHolidayFile, "kalmora.calendar.holidays")

// The bytes of a regular file of at most kMaxHolidayFileBytes; empty with `problem` set otherwise
// (and `problem` empty when there is no file). Opened without blocking, so that a FIFO or a device
// put in the file's place is turned down rather than waited on.
QByteArray ReadSmallRegularFile(const QString &path, QString *problem)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            *problem = QStringLiteral("cannot be opened: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return {};
    }
    QByteArray bytes;
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *problem = QStringLiteral("is not a regular file");
    } else if (status.st_size > kMaxHolidayFileBytes) {
        *problem = QStringLiteral("is larger than %1 bytes").arg(kMaxHolidayFileBytes);
    } else {
        // One byte more than allowed, in case the file grew since the status was taken.
        bytes.resize(kMaxHolidayFileBytes + 1);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got < 0)
                    *problem = QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(strerror(errno)));
                break;
            }
            filled += got;
        }
        bytes.truncate(filled);
        if (filled > kMaxHolidayFileBytes)
            *problem = QStringLiteral("is larger than %1 bytes").arg(kMaxHolidayFileBytes);
    }
    ::close(fd);
    if (!problem->isEmpty())
        return {};
    return bytes;
}

} // namespace

HolidayList ReadHolidayFile(const QString &path)
{
    QString problem;
    const QByteArray bytes = ReadSmallRegularFile(path, &problem);
    if (!problem.isEmpty()) {
        qCWarning(lcHolidayFile, "%s %s; the built-in holiday rules apply", qPrintable(path), qPrintable(problem));
        return {};
    }
    if (bytes.isEmpty())
        return {};
    HolidayList::SkippedLines skipped;
    HolidayList list = HolidayList::Parse(platform::DecodeLines(bytes), &skipped);
    // A damaged file can have thousands of bad lines: the first few tell what is wrong.
    for (const QString &reason : skipped.first)
        qCWarning(lcHolidayFile, "%s %s; the line is skipped", qPrintable(path), qPrintable(reason));
    if (skipped.count > skipped.first.size())
        qCWarning(lcHolidayFile, "%s: %lld more lines skipped", qPrintable(path),
            qlonglong(skipped.count - skipped.first.size()));
    return list;
}

} // namespace kalmora::calendar
