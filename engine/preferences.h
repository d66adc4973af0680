#pragma once

#include <array>
#include <cstdint>

namespace gravitix {

// The player's choices, slots 1 to 16 (index 0 is unused).
struct Preferences {
    std::array<std::int16_t, 17> values{};
    constexpr std::int16_t& operator[](int slot) { return values[slot]; }
    constexpr std::int16_t operator[](int slot) const { return values[slot]; }
    friend bool operator==(const Preferences&, const Preferences&) = default;
};

namespace slot {
inline constexpr int mono = 1;
inline constexpr int di = 2;
inline constexpr int tri = 3;
inline constexpr int tetra = 4;
inline constexpr int penta = 5;
inline constexpr int bomb = 6;
inline constexpr int weight = 7;
inline constexpr int waterBag = 8;
inline constexpr int specialsOften = 9;
inline constexpr int flipsAllowed = 10;
inline constexpr int showStats = 11;
inline constexpr int spare = 12;
inline constexpr int containerSize = 13;
inline constexpr int startSpeed = 14;
inline constexpr int initialBlocks = 15;
inline constexpr int showNext = 16;
} // namespace slot

inline constexpr int slotCount = 16;

// The values a slot can hold: the on/off slots 0 or 1, the three-way choices 0 to
// 2; the spare slot has no meaning and takes any 16-bit value.
constexpr int lowestValue(int s) { return s == slot::spare ? -32768 : 0; }
constexpr int highestValue(int s) { return s == slot::spare ? 32767 : (s <= slot::showStats ? 1 : 2); }

// Every slot 1, then no extra specials, no statistics, both previews.
constexpr Preferences defaultPreferences()
{
    Preferences prefs;
    for (int s = 1; s <= slotCount; ++s)
        prefs[s] = 1;
    prefs[slot::specialsOften] = 0;
    prefs[slot::showStats] = 0;
    prefs[slot::showNext] = 2;
    return prefs;
}

} // namespace gravitix
