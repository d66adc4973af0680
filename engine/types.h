#pragma once

#include <cstdint>

namespace gravitix {

// Every number the game keeps is 16-bit; this is the one narrowing conversion.
constexpr std::int16_t i16(int value) { return static_cast<std::int16_t>(value); }

// The value held in one container cell.
using CellCode = std::int16_t;

inline constexpr CellCode emptyCode = 0;
inline constexpr CellCode waterCode = 30;
inline constexpr CellCode wallCode = 99;
// Handed to paintCell to show the row highlight; never stored.
inline constexpr CellCode highlightCode = -1;

// What the active piece is: 0 an ordinary piece, 1-3 a special block falling,
// 4-6 a special block acting. While it is not 0 every painted cell shows the
// special's tile.
namespace special {
inline constexpr std::int16_t none = 0;
inline constexpr std::int16_t bomb = 1;
inline constexpr std::int16_t weight = 2;
inline constexpr std::int16_t waterBag = 3;
inline constexpr std::int16_t bombBlast = 4;
inline constexpr std::int16_t weightAtBottom = 5;
inline constexpr std::int16_t waterPouring = 6;
} // namespace special

// Sound cue numbers; every number outside 1, 2, 3 and 5 is the row-removal cue.
namespace cue {
inline constexpr std::int16_t applause = 1;
inline constexpr std::int16_t drop = 2;
inline constexpr std::int16_t water = 3;
inline constexpr std::int16_t rowRemoval = 4;
inline constexpr std::int16_t bomb = 5;
} // namespace cue

// A position on the half-cell lattice, stored doubled so that it stays exact.
struct HalfPoint {
    std::int16_t x2 = 0;
    std::int16_t y2 = 0;
    friend bool operator==(const HalfPoint&, const HalfPoint&) = default;
};

struct Cell {
    std::int16_t column = 0;
    std::int16_t row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Division rounded to the nearest whole number, a half to the even neighbour.
constexpr int roundHalfEven(int numerator, int denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    int quotient = numerator / denominator;
    int remainder = numerator % denominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const int twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

} // namespace gravitix
