/*
 * Keeps a ten-place score table in two parallel arrays, whose entries must move together, and
 * strips line ends from typed names.
 */
#include "prefs/hiscores.h"

namespace gravitix {

void eraseHighScores(HiNames& hiNames, HiScores& hiScores)
{
    for (int p = 1; p <= placeCount; ++p) {
        hiNames[p] = " ";
        hiScores[p] = 0;
    }
}

bool entersHighScores(const HiScores& hiScores, std::int32_t score)
{
    return score > hiScores[placeCount];
}

std::optional<int> insertHighScore(HiNames& hiNames, HiScores& hiScores, std::int32_t score,
                                   const std::string& name)
{
    std::optional<int> place;
    for (int p = placeCount; p >= 1; --p) {
        if (score > hiScores[p]) {
            // The old entry moves down before it is overwritten; the one in place 10 drops out.
            // With 40, 30 and 20 in places 8 to 10, a score of 35 ends in place 9 and 30 in place
            // 10.
            if (p < placeCount) {
                hiScores[p + 1] = hiScores[p];
                hiNames[p + 1] = hiNames[p];
            }
            hiScores[p] = score;
            hiNames[p] = name;
            place = p;
        }
    }
    return place;
}

std::optional<int> placeFor(HiScores hiScores, std::int32_t score)
{
    HiNames names;
    return insertHighScore(names, hiScores, score, std::string());
}

std::string withoutLineBreaks(std::string_view typed)
{
    std::string name(typed);
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
    return name;
}

} // namespace gravitix
