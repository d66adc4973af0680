#pragma once

#include "prefs/prefsfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gravitix {

// Every place back to the name " " and the score 0.
void eraseHighScores(HiNames& hiNames, HiScores& hiScores);

// Only a score above the tenth place earns the name prompt; an equal one does not.
bool entersHighScores(const HiScores& hiScores, std::int32_t score);

// Puts the entry in by walking the places from 10 up to 1 without stopping early, so a
// table that is not sorted stays unsorted and may even hold the entry twice. Returns
// the best place that now holds the entry, or nullopt when the score beat no place.
std::optional<int> insertHighScore(HiNames& hiNames, HiScores& hiScores, std::int32_t score,
                                   const std::string& name);

// The place insertHighScore would give the score, leaving the table as it is.
std::optional<int> placeFor(HiScores hiScores, std::int32_t score);

// A CR or LF in a stored name would shift every later line of the file.
std::string withoutLineBreaks(std::string_view typed);

} // namespace gravitix
