#pragma once
// Every text the viewer shows, in one place.

#include <QDate>
#include <QString>

namespace kalmora::viewer::texts
{

inline QString ProgramName()
{
    return QStringLiteral("かるもら～表示");
}

inline QString MenuRoot()
{
    return QStringLiteral("mpop");
}
inline QString Favourites()
{
    return QStringLiteral("お気に入り");
}
inline QString NoProjects()
{
    return QStringLiteral("(なし)");
}
inline QString MonthShown()
{
    return QStringLiteral("表示月");
}
inline QString BackToThisMonth()
{
    return QStringLiteral("今月に戻る");
}
inline QString MonthPhotos()
{
    return QStringLiteral("月ごとの写真");
}
// The submenu of one month: the month and the project it shows ("4月（桜）"), or "（なし）".
inline QString MonthPhotoTitle(int month, const QString &project)
{
    return QStringLiteral("%1月（%2）").arg(month).arg(project.isEmpty() ? QStringLiteral("なし") : project);
}
inline QString UseForMonth(int month)
{
    return QStringLiteral("この写真を%1月に使う").arg(month);
}
inline QString ClearMonth(int month)
{
    return QStringLiteral("%1月の指定を外す").arg(month);
}
inline QString FixPosition()
{
    return QStringLiteral("位置固定");
}
inline QString AlwaysInFront()
{
    return QStringLiteral("常に手前に表示");
}
inline QString VersionInformation()
{
    return QStringLiteral("バージョン情報");
}
inline QString Exit()
{
    return QStringLiteral("終了");
}

// The picture of a project could not be read; `path` names the file, `reason` is the reader's
// description of what is wrong with it (left out when empty).
inline QString PictureUnreadable(const QString &path, const QString &reason)
{
    const QString text = QStringLiteral("カレンダーの画像を読み込めませんでした。\n%1").arg(path);
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// A project named on the command line that cannot be shown; nothing is changed.
inline QString NoSuchProject(const QString &name)
{
    return QStringLiteral("カレンダー「%1」はありません。\n何も変更していません。").arg(name);
}
inline QString NotAProjectName(const QString &name)
{
    return QStringLiteral("「%1」はカレンダーの名前として使えません。\n何も変更していません。").arg(name);
}

// The tooltip of a day: its date with the weekday ("2024年11月3日（日）"), then the holiday's name
// when it is one, then "今日" when it is today, one per line.
inline QString DayTooltip(QDate date, const QString &holidayName, bool today, const QString &weekday)
{
    QString text = QStringLiteral("%1年%2月%3日（%4）").arg(date.year()).arg(date.month()).arg(date.day()).arg(weekday);
    if (!holidayName.isEmpty())
        text += u'\n' + holidayName;
    if (today)
        text += QStringLiteral("\n今日");
    return text;
}

} // namespace kalmora::viewer::texts
