#pragma once
// The keys of KALMORA.ini, one table per program: each key has exactly one writing program, so the
// two never overwrite each other's values.

#include <QString>
#include <array>

namespace kalmora::store
{

struct IniKey {
    const char *section;
    const char *key;
    const char *fallback; // what an absent or empty value reads as (UTF-8)
};

namespace ini
{
// The viewer's keys.
inline constexpr IniKey LastName { "Settings", "LastName", "空豆商店" }; // the project shown last
inline constexpr IniKey Fix { "Settings", "FIX", "FALSE" }; // "TRUE" or "FALSE"
inline constexpr IniKey AlwaysTop { "Settings", "AlwaysTop", "FALSE" }; // "TRUE" or "FALSE"

// The maker's keys: window places in twips (empty: the caller's default place), the image folder.
inline constexpr IniKey MakerLeft { "Location", "MLeft", "" };
inline constexpr IniKey MakerTop { "Location", "MTop", "" };
inline constexpr IniKey MakerWidth { "Location", "MWidth", "" };
inline constexpr IniKey MakerHeight { "Location", "MHeight", "" };
inline constexpr IniKey SettingsLeft { "Location", "SLeft", "" };
inline constexpr IniKey SettingsTop { "Location", "STop", "" };
inline constexpr IniKey ImageFolder { "Dir", "IN", "" };

inline constexpr std::array<IniKey, 3> kViewerKeys = { LastName, Fix, AlwaysTop };
inline constexpr std::array<IniKey, 7> kMakerKeys
    = { MakerLeft, MakerTop, MakerWidth, MakerHeight, SettingsLeft, SettingsTop, ImageFolder };

// The on/off words of the option keys; only the exact "TRUE" reads as on.
inline constexpr const char *kTrue = "TRUE";
inline constexpr const char *kFalse = "FALSE";
} // namespace ini

// The value of `key` in KALMORA.ini, trimmed; its fallback when absent, empty or unreadable.
QString ReadIni(const QString &appDir, const IniKey &key);
// Returns false when the value could not be written (the programs carry on regardless).
bool WriteIni(const QString &appDir, const IniKey &key, const QString &value);
// An on/off option: on only for the exact text "TRUE".
bool ReadIniOption(const QString &appDir, const IniKey &key);
bool WriteIniOption(const QString &appDir, const IniKey &key, bool on);

} // namespace kalmora::store
