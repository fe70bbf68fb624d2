/*
 * Wraps the section-and-key ini functions for IniKey entries, substituting the key's fallback when
 * the stored value is empty.
 */
#include "store/ini_keys.h"

#include "store/app_files.h"

namespace kalmora::store
{

QString ReadIni(const QString &appDir, const IniKey &key)
{
    const QString value = ReadIni(appDir, QLatin1String(key.section), QLatin1String(key.key));
    return value.isEmpty() ? QString::fromUtf8(key.fallback) : value;
}

bool WriteIni(const QString &appDir, const IniKey &key, const QString &value)
{
    return WriteIni(appDir, QLatin1String(key.section), QLatin1String(key.key), value);
}

bool ReadIniOption(const QString &appDir, const IniKey &key)
{
    // An absent key reads as its fallback, so Fix and AlwaysTop read "FALSE"; a lower-case "true"
    // is off too.
    return ReadIni(appDir, key) == QLatin1String(ini::kTrue);
}

bool WriteIniOption(const QString &appDir, const IniKey &key, bool on)
{
    return WriteIni(appDir, key, QLatin1String(on ? ini::kTrue : ini::kFalse));
}

} // namespace kalmora::store
