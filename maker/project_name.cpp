#include "project_name.h"

#include "core/dates.h"
#include "maker_texts.h"

namespace kalmora::maker
{

namespace
{
// The longest file name the usual Linux file systems hold, in bytes (NAME_MAX).
constexpr int kMaxFileNameBytes = 255;
// Both final names add this to the name: ".cpj" and ".bmp".
constexpr int kExtensionBytes = 4;

// Characters that do not show as themselves: control characters, line and paragraph separators
// (U+2028, U+2029) and format characters (U+200B..U+200F, U+2060.., U+FEFF, the tags). A menu
// breaks a line at a separator, and a name made partly invisible cannot be told from another.
bool IsInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}
} // namespace

QString ProjectNameProblem(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return texts::kNameReserved;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        // A lone surrogate is no character at all and has no UTF-8 form either.
        const bool invisible = IsInvisible(c) || QChar::isSurrogate(c);
        if (invisible || (c < 0x10000 && forbidden.contains(QChar(char16_t(c))))) {
            QString shown = QString::fromUcs4(&c, 1);
            if (invisible)
                shown = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            else if (c == U'\\')
                shown = texts::kBackslashName;
            return texts::kNameBadCharacter.arg(shown);
        }
    }
    // The name is the stem of both final file names; each must fit the file system's limit.
    const qsizetype bytes = name.toUtf8().size();
    if (bytes + kExtensionBytes > kMaxFileNameBytes)
        return texts::kNameTooLong.arg(bytes).arg(kMaxFileNameBytes - kExtensionBytes);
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
