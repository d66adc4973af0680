#pragma once

#include "engine/preferences.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gravitix {

inline constexpr int placeCount = 10;

// Places 1 (best) to 10; index 0 is unused, as with the preference slots.
using HiNames = std::array<std::string, placeCount + 1>;
using HiScores = std::array<std::int32_t, placeCount + 1>;

// What the preferences file keeps between runs.
struct PrefsFile {
    Preferences savedPrefs;
    HiNames hiNames;
    HiScores hiScores{};
    friend bool operator==(const PrefsFile&, const PrefsFile&) = default;
};

// What a missing or damaged file stands for: the default preferences and an erased table.
PrefsFile defaultPrefsFile();

// The file's bytes to its content; nullopt when the file is damaged, and the caller
// then carries on with defaultPrefsFile() without telling the player.
std::optional<PrefsFile> readPreferencesFile(std::string_view bytes);

// The content as the file's 36 lines, each ending in CR LF. Names must hold no CR,
// which would end their line early; withoutLineBreaks() sees to that for typed names.
std::string preferencesFileBytes(const PrefsFile& content);

} // namespace gravitix
