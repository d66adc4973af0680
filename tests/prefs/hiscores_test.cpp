/*
 * Checks how a score finds its place in the high-score table, what moves down to make room, how
 * the table is erased and how typed names are stored. The insertion cases run the prompt check,
 * the place lookup and the insertion on the same table, the insertion last because it alone
 * changes the table. The tables under test count places from 1, with slot 0 unused, while the case
 * arrays count from 0.
 */
#include "prefs/hiscores.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace gravitix {
namespace {

using Places = std::array<std::int32_t, placeCount>;
using Names = std::array<const char*, placeCount>;

// The prompt and the place are separate expectations because they can differ: in the last case the
// score 2 does not beat the tenth, 9, so no prompt is shown, yet it lands at place 2.
struct InsertCase {
    const char* what;
    Places scores;
    Names names;
    std::int32_t score;
    bool enters;             // the name prompt is shown
    // The highest place the walk reached with a beaten score; empty when it beat none.
    std::optional<int> place;
    Places wantScores;
    Names wantNames;
};

// The new entry's name is always "N".
const InsertCase insertCases[] = {
    {"an empty table and the score 0",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "},
     0, false, std::nullopt,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "}},
    {"an empty table and the score 1",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "},
     1, true, 1,
     {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"N", " ", " ", " ", " ", " ", " ", " ", " ", " "}},
    {"equal to the tenth",
     {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
     10, false, std::nullopt,
     {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
    {"one above the tenth",
     {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
     11, true, 10,
     {100, 90, 80, 70, 60, 50, 40, 30, 20, 11}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "N"}},
    {"equal to the third",
     {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
     80, true, 4,
     {100, 90, 80, 80, 70, 60, 50, 40, 30, 20}, {"A", "B", "C", "N", "D", "E", "F", "G", "H", "I"}},
    {"above the first",
     {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
     101, true, 1,
     {101, 100, 90, 80, 70, 60, 50, 40, 30, 20}, {"N", "A", "B", "C", "D", "E", "F", "G", "H", "I"}},
    // Places 10 to 3 carry the entry up to place 3; place 2 stops it; place 1 is beaten
    // again, so its old entry overwrites place 2 and the entry lands twice.
    {"an unsorted table",
     {5, 10, 0, 0, 0, 0, 0, 0, 0, 0}, {"A", "B", " ", " ", " ", " ", " ", " ", " ", " "},
     7, true, 1,
     {7, 5, 7, 0, 0, 0, 0, 0, 0, 0}, {"N", "A", "N", " ", " ", " ", " ", " ", " ", " "}},
    // The walk still visits places 9 to 1 when place 10 is not beaten.
    {"an unsorted table whose tenth is beaten last",
     {3, 1, 1, 1, 1, 1, 1, 1, 1, 9}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
     2, false, 2,
     {3, 2, 1, 1, 1, 1, 1, 1, 1, 1}, {"A", "N", "B", "C", "D", "E", "F", "G", "H", "I"}},
};

// Each beaten place hands its entry one place down and takes the new one. Only a strictly higher
// score beats a place: 80 beats 10 up to 70, stops at the third's 80 and stays at place 4, while
// the old tenth drops out.
TEST(HighScores, InsertionWalksEveryPlaceFromTheTenthUp)
{
    for (const InsertCase& c : insertCases) {
        SCOPED_TRACE(c.what);
        HiScores scores{};
        HiNames names;
        for (int p = 1; p <= placeCount; ++p) {
            scores[p] = c.scores[p - 1];
            names[p] = c.names[p - 1];
        }
        EXPECT_EQ(entersHighScores(scores, c.score), c.enters);
        EXPECT_EQ(placeFor(scores, c.score), c.place);
        EXPECT_EQ(insertHighScore(names, scores, c.score, "N"), c.place);
        for (int p = 1; p <= placeCount; ++p) {
            SCOPED_TRACE(::testing::Message() << "place " << p);
            EXPECT_EQ(scores[p], c.wantScores[p - 1]);
            EXPECT_EQ(names[p], c.wantNames[p - 1]);
        }
    }
}

TEST(HighScores, ErasingLeavesBlankNamesAndZeroScores)
{
    // The first value only fills slot 0. The scores are unsorted and one is negative, so erasing
    // is tested on more than a tidy table.
    HiScores scores{0, 500, -3, 7, 7, 7, 7, 7, 7, 7, 1};
    HiNames names{"", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    eraseHighScores(names, scores);
    for (int p = 1; p <= placeCount; ++p) {
        SCOPED_TRACE(::testing::Message() << "place " << p);
        EXPECT_EQ(scores[p], 0);
        // A blank name is stored as one space.
        EXPECT_EQ(names[p], " ");
    }
}

TEST(HighScores, TypedNamesLoseTheirLineBreaks)
{
    struct Case { std::string typed, stored; };
    // Carriage returns and line feeds go wherever they stand, and the text around them joins
    // without a space. Spaces at the ends stay, as do the two bytes of a UTF-8 letter.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Ann  ", "  Ann  "},
        {"A\r\nB", "AB"},
        {"\rA\nB\n", "AB"},
        {"\r\n\n\r", ""},
        {"Zo\xc3\xab\r", "Zo\xc3\xab"},
    };
    for (const Case& c : cases) {
        // PrintToString escapes the line breaks, so a failing case stays readable on one line.
        SCOPED_TRACE(::testing::PrintToString(c.typed));
        EXPECT_EQ(withoutLineBreaks(c.typed), c.stored);
    }
}

} // namespace
} // namespace gravitix
