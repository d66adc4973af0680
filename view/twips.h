#pragma once

#include <QRect>

namespace gravitix {

// Windows are laid out in twips; 15 twips make one logical pixel. A position
// that falls between two pixels goes to the nearer one.
constexpr int pixels(int twips) { return (twips + 7) / 15; }

constexpr QRect twipRect(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

} // namespace gravitix
