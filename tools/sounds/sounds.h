#pragma once

#include "tools/sounds/synth.h"

#include <string>

namespace gravitix::sounds {

// The row-removal chimes' numbers: one for every fall delay the game uses.
inline constexpr int firstChime = 0;
inline constexpr int lastChime = 40;

// A crowd clapping: it swells, holds and fades out in under three seconds.
Samples makeApplause();
// A heavy weight landing: a low thud.
Samples makeDrop();
// A splash with a few bubbles after it.
Samples makeWater();
// A bang with a low rumble that dies away.
Samples makeBomb();
// A short bright chime for removed rows; number is the fall delay, and a lower delay
// (a faster game) rings a semitone higher per step.
Samples makeChime(int number);
double chimeFrequency(int number);
// "SND" and number as two digits.
std::string chimeName(int number);

} // namespace gravitix::sounds
