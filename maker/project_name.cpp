#include "project_name.h"

#include "maker_texts.h"
#include "platform/dates.h"

namespace kalmora::maker
{

QString ProjectNameProblem(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return texts::kNameReserved;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || forbidden.contains(c)) {
            QString shown = QString(c);
            if (c.category() == QChar::Other_Control)
                shown = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            else if (c == u'\\')
                shown = texts::kBackslashName;
            return texts::kNameBadCharacter.arg(shown);
        }
    }
    // The settings file trims blanks around a value and strips one pair of quotes around it, so
    // such a name, stored as the viewer's last project, would come back as another name; a name
    // starting with a dot makes hidden files, which the project list leaves out.
    if (name.startsWith(QLatin1Char(' ')))
        return texts::kNameBadStart;
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return texts::kNameBadEnd;
    if (name.startsWith(QLatin1Char('.')))
        return texts::kNameHidden;
    if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
        return texts::kNameQuoted;
    return {};
}

QString DefaultProjectName(const QDateTime &now)
{
    return platform::FormatDate(now, QStringLiteral("yyyymmddhhmmss"));
}

} // namespace kalmora::maker
