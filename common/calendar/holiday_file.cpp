#include "calendar/holiday_file.h"

#include "files/file_io.h"
#include "files/profile_text.h"

#include <QFile>
#include <QLoggingCategory>

#include <cstring>

namespace kalmora::calendar
{

namespace
{

Q_LOGGING_CATEGORY(lcHolidayFile, "kalmora.calendar.holidays")

// The bytes of a regular file of at most kMaxHolidayFileBytes; empty with `problem` set otherwise
// (and `problem` empty when there is no file). A FIFO or a device put in the file's place is
// turned down rather than waited on.
QByteArray ReadSmallRegularFile(const QString &path, QString *problem)
{
    using Outcome = platform::SmallFile::Outcome;
    const platform::SmallFile file = platform::ReadSmallRegularFile(path, kMaxHolidayFileBytes);
    switch (file.outcome) {
    case Outcome::Read:
        return file.bytes;
    case Outcome::Missing:
        break;
    case Outcome::CannotOpen:
        *problem = QStringLiteral("cannot be opened: %1").arg(QString::fromLocal8Bit(strerror(file.error)));
        break;
    case Outcome::NotRegular:
        *problem = QStringLiteral("is not a regular file");
        break;
    case Outcome::TooLarge:
        *problem = QStringLiteral("is larger than %1 bytes").arg(kMaxHolidayFileBytes);
        break;
    case Outcome::CannotRead:
        *problem = QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(strerror(file.error)));
        break;
    }
    return {};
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
