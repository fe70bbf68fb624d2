/*
 * Describes each writer's plan: its keys in round order, the value it writes to each key in each
 * round, and the inverse that turns a found value back into its round. The writer helper follows
 * PlannedValue while the tests read the file and check every value with RoundOf, so the two
 * functions must stay inverse for each key index and each round from 0 up. WriterNamed and
 * WriterName convert between writers and the names the helper takes on its command line. Numeric
 * values carry the key index in their last digit, so a value found under another key of the same
 * writer is refused.
 */
#include "writer_plan.h"

#include "store/project_settings.h"

namespace kalmora::reliability
{

namespace
{

// One section name for the project keys and for the keys of ProjectViewer and IniViewer.
const QString kSettings = QStringLiteral("Settings");

// The list follows the order of store::kProjectKeys, and that order is the key index PlannedValue
// and RoundOf use.
QList<KeyRef> ProjectKeys()
{
    QList<KeyRef> keys;
    for (const char *key : store::kProjectKeys)
        keys.append({ kSettings, QString::fromLatin1(key) });
    return keys;
}

// The two keys ProjectViewer writes; where ProjectMaker's list holds them too, the maker writes
// only "0" there.
bool IsWindowPosition(const QString &key)
{
    return key == QLatin1String("VXX") || key == QLatin1String("VYY");
}

} // namespace

// Searches the writers by their names and gives nothing for an unknown name; a writer left out of
// this list cannot be named.
std::optional<Writer> WriterNamed(const QString &name)
{
    for (Writer w :
        { Writer::ProjectMaker, Writer::ProjectViewer, Writer::IniMaker, Writer::IniViewer, Writer::ProjectCycle }) {
        if (WriterName(w) == name)
            return w;
    }
    return std::nullopt;
}

QString WriterName(Writer writer)
{
    switch (writer) {
    case Writer::ProjectMaker:
        return QStringLiteral("project-maker");
    case Writer::ProjectViewer:
        return QStringLiteral("project-viewer");
    case Writer::IniMaker:
        return QStringLiteral("ini-maker");
    case Writer::IniViewer:
        return QStringLiteral("ini-viewer");
    case Writer::ProjectCycle:
        return QStringLiteral("project-cycle");
    }
    return {};
}

// Each list's order is the key index, so reordering a list changes every planned value after the
// moved key.
QList<KeyRef> KeysOf(Writer writer)
{
    switch (writer) {
    case Writer::ProjectMaker:
    case Writer::ProjectCycle:
        return ProjectKeys();
    case Writer::ProjectViewer:
        return { { kSettings, QStringLiteral("VXX") }, { kSettings, QStringLiteral("VYY") } };
    case Writer::IniMaker:
        return { { QStringLiteral("Location"), QStringLiteral("MLeft") },
            { QStringLiteral("Location"), QStringLiteral("MTop") },
            { QStringLiteral("Location"), QStringLiteral("MWidth") },
            { QStringLiteral("Location"), QStringLiteral("MHeight") },
            { QStringLiteral("Location"), QStringLiteral("SLeft") },
            { QStringLiteral("Location"), QStringLiteral("STop") }, { QStringLiteral("Dir"), QStringLiteral("IN") } };
    case Writer::IniViewer:
        return { { kSettings, QStringLiteral("LastName") }, { kSettings, QStringLiteral("FIX") },
            { kSettings, QStringLiteral("AlwaysTop") } };
    }
    return {};
}

QString PlannedValue(Writer writer, int keyIndex, int round)
{
    switch (writer) {
    case Writer::ProjectMaker:
        // A new project starts with its window at 0, 0, whoever moved it before.
        if (IsWindowPosition(KeysOf(writer)[keyIndex].key))
            return QStringLiteral("0");
        // Round 12, key 3 gives "123"; RoundOf reads last digit 3 as the key and 12 as the round,
        // which holds while key indices stay below 10.
        return QString::number(round * 10 + keyIndex);
    case Writer::ProjectViewer:
        // Round 5 gives "-305" for key 0 and "4550" for key 1; RoundOf gets 5 back from both.
        return QString::number(keyIndex == 0 ? -300 - round : 4545 + round);
    case Writer::IniMaker:
        // Index 6 is the last entry of IniMaker's list, the path key: the fixed prefix, the round,
        // then a slash.
        if (keyIndex == 6)
            return QStringLiteral("/home/写真/%1/").arg(round);
        // Round 3 gives "33" for key 3.
        return QString::number(round * 10 + keyIndex);
    case Writer::IniViewer:
        if (keyIndex == 0)
            return QStringLiteral("空豆商店%1").arg(round);
        // Round 4 gives TRUE for key 1 (5 is odd) and FALSE for key 2; the next round swaps them.
        return (round + keyIndex) % 2 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Writer::ProjectCycle:
        // One write per round: key number round % 10 gets the round's number.
        return QString::number(round);
    }
    return {};
}

// Refuses anything no round writes: text that is not a number, a negative number or a wrong last
// digit, such as "124" read under key 3.
std::optional<int> RoundOf(Writer writer, int keyIndex, const QString &value)
{
    bool ok = false;
    switch (writer) {
    case Writer::ProjectMaker: {
        if (IsWindowPosition(KeysOf(writer)[keyIndex].key))
            return value == QLatin1String("0") ? std::optional<int>(0) : std::nullopt;
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n % 10 != keyIndex)
            return std::nullopt;
        return n / 10;
    }
    case Writer::ProjectViewer: {
        const int n = value.toInt(&ok);
        // A failed parse leaves n at 0; the !ok test refuses it whichever key this is.
        const int round = keyIndex == 0 ? -300 - n : n - 4545;
        if (!ok || round < 0)
            return std::nullopt;
        return round;
    }
    case Writer::IniMaker: {
        if (keyIndex == 6) {
            const QString prefix = QStringLiteral("/home/写真/");
            if (!value.startsWith(prefix) || !value.endsWith(u'/'))
                return std::nullopt;
            // Strips the prefix and the trailing slash, leaving only the round's digits to parse.
            const int n = value.mid(prefix.size()).chopped(1).toInt(&ok);
            return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
        }
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n % 10 != keyIndex)
            return std::nullopt;
        return n / 10;
    }
    case Writer::IniViewer: {
        if (keyIndex == 0) {
            const QString prefix = QStringLiteral("空豆商店");
            // Parses before the prefix check; the startsWith test on the return line still refuses
            // another text of the same length.
            const int n = value.mid(prefix.size()).toInt(&ok);
            return value.startsWith(prefix) && ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
        }
        // Either word is written in every other round: the round cannot be told, only that it
        // is a written value.
        return value == QLatin1String("TRUE") || value == QLatin1String("FALSE") ? std::optional<int>(0) : std::nullopt;
    }
    case Writer::ProjectCycle: {
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n % 10 != keyIndex)
            return std::nullopt;
        // Returns the whole number, since in this plan the value is the round itself; round 27
        // writes "27" to key 7.
        return n;
    }
    }
    return std::nullopt;
}

} // namespace kalmora::reliability
