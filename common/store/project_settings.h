#pragma once
// The ten values of a calendar project, section "Settings" of cprj/<name>.cpj.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace kalmora::store
{

struct ProjectSettings {
    std::int32_t PKA = 0; // shape index 0..9
    std::int32_t PBG = 0; // background colour, 0x00BBGGRR
    std::int32_t CHE = 0; // weekday and title colour
    std::int32_t CDO = 0; // Saturday colour
    std::int32_t CNI = 0; // Sunday and holiday colour
    std::int32_t CBG = 0; // shadow colour
    std::int32_t CXX = 0; // calendar origin on the picture, twips
    std::int32_t CYY = 0;
    std::int32_t VXX = 0; // viewer window position on the screen, twips
    std::int32_t VYY = 0;

    bool operator==(const ProjectSettings &) const = default;
};

// One key of the project file and the value it holds.
struct ProjectField {
    const char *key;
    std::int32_t ProjectSettings::*member;
};

// The section every project value is in.
inline constexpr const char *kProjectSection = "Settings";

// The keys in the file's order, the order they are read and written in.
inline constexpr std::array<ProjectField, 10> kProjectFields = { {
    { "PKA", &ProjectSettings::PKA },
    { "PBG", &ProjectSettings::PBG },
    { "CHE", &ProjectSettings::CHE },
    { "CDO", &ProjectSettings::CDO },
    { "CNI", &ProjectSettings::CNI },
    { "CBG", &ProjectSettings::CBG },
    { "CXX", &ProjectSettings::CXX },
    { "CYY", &ProjectSettings::CYY },
    { "VXX", &ProjectSettings::VXX },
    { "VYY", &ProjectSettings::VYY },
} };

// The key names alone, in the same order.
inline constexpr std::array<const char *, kProjectFields.size()> kProjectKeys = [] {
    std::array<const char *, kProjectFields.size()> keys {};
    for (std::size_t i = 0; i < kProjectFields.size(); ++i)
        keys[i] = kProjectFields[i].key;
    return keys;
}();

// The key that holds `member`.
constexpr const char *ProjectKeyOf(std::int32_t ProjectSettings::*member)
{
    for (const ProjectField &field : kProjectFields) {
        if (field.member == member)
            return field.key;
    }
    return nullptr;
}

// Every key read with the leading-number rule, rounded half to even into 32 bits; an absent key or
// file, and a name that is not a project name (IsProjectName), read as 0.
ProjectSettings ReadProjectSettings(const QString &appDir, const QString &name);

// The names of the projects the viewer can open, sorted by code point: the regular, visible files
// of cprj/ whose name ends in ".cpj" in any letter case, without that ending, when the rest is a
// project name. An absent folder lists as empty.
QStringList ListProjectNames(const QString &appDir);

} // namespace kalmora::store
