/*
 * Checks the texts spoken for a game: the names of the pieces, the sentences for a change between
 * two moments, and the description of what is falling. The change cases compare a before and an
 * after GameMoment, mostly built by altering one shared running game, so each case shows just the
 * fields that matter to it.
 */
#include "screen/spoken.h"

#include "engine/types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace gravitix {
namespace {

TEST(Spoken, EveryKindHasItsOwnNameOfItsSizeClass)
{
    // Indexed by the number of cells, so a kind of four cells must start with "Tetra". The empty
    // entry only fills index 0.
    const char* classes[] = {"", "Mono", "Di", "Tri", "Tetra", "Penta"};
    std::set<std::string> seen;
    for (PieceKind kind = 1; kind <= kindCount; ++kind) {
        SCOPED_TRACE(kind);
        const std::string name = kindName(kind);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(name.rfind(classes[cellCount(kind)], 0), 0u) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
    }
    // Numbers just outside 1 to kindCount give an empty name.
    EXPECT_EQ(kindName(0), "");
    EXPECT_EQ(kindName(kindCount + 1), "");
    // Hand-checked against the catalogue: the square, the plus and a T of each size.
    EXPECT_EQ(kindName(11), "Tetra O");
    EXPECT_EQ(kindName(29), "Penta X");
    EXPECT_EQ(kindName(8), "Tetra T");
    EXPECT_EQ(kindName(24), "Penta T");
}

TEST(Spoken, EachChangeOfTheGameIsOneSentenceInTheOrderItHappened)
{
    // A game running at speed 2 with Tetra T (kind 8) falling, 5 pieces in.
    const GameMoment playing{5, 8, special::none, 0, 120, 38, true, false};
    // Works on a copy, so no case disturbs the shared moment or the cases after it.
    auto with = [&playing](auto change) {
        GameMoment m = playing;
        change(m);
        return m;
    };
    struct Case {
        const char* what;
        GameMoment before, after;
        std::optional<int> place;
        std::string want;
    };
    // A changed dealt count is what brings the piece sentence: the blast changes the score alone
    // and stays silent. The spoken speed is 40 less speedDelay, so 38 is speed 2 and 37 is speed
    // 3. An unchanged score is left out after a landing but is still told at game over, where the
    // sixth piece is not announced.
    const Case cases[] = {
        {"nothing", playing, playing, {}, ""},
        {"a bomb's blast before the next piece", playing, with([](GameMoment& m) { m.score = 110; }), {}, ""},
        {"a new game", GameMoment{}, with([](GameMoment& m) { m.dealt = 1; m.score = 0; m.speedDelay = 40; m.kind = 2; }), {},
         "New game, speed 0. Piece 1: Di falling."},
        {"a new game over a running one", playing, with([](GameMoment& m) { m.dealt = 1; m.score = 0; m.kind = 1; }), {},
         "New game, speed 2. Piece 1: Mono falling."},
        {"a landing without rows", playing, with([](GameMoment& m) { m.dealt = 6; m.score = 124; m.kind = 29; }), {},
         "Score 124. Piece 6: Penta X falling."},
        {"a landing that scores nothing", playing, with([](GameMoment& m) { m.dealt = 6; m.kind = 1; }), {}, "Piece 6: Mono falling."},
        {"two rows and a speed step", playing,
         with([](GameMoment& m) { m.dealt = 6; m.rowsRemoved = 2; m.score = 180; m.speedDelay = 37; m.kind = 5; }), {},
         "2 rows removed. Score 180. Faster: speed 3. Piece 6: Tetra I falling."},
        {"one row, a bomb next", playing,
         with([](GameMoment& m) { m.dealt = 6; m.rowsRemoved = 1; m.score = 150; m.special = special::bomb; }), {},
         "1 row removed. Score 150. Piece 6: Bomb falling."},
        {"pause", playing, with([](GameMoment& m) { m.paused = true; }), {}, "Paused."},
        {"resume", with([](GameMoment& m) { m.paused = true; }), playing, {}, "Resumed."},
        {"game over in the table", playing, with([](GameMoment& m) { m.running = false; m.dealt = 6; }), 3,
         "Game over, score 120. Place 3 in the table."},
        {"game over outside it", playing, with([](GameMoment& m) { m.running = false; m.dealt = 6; }), {},
         "Game over, score 120. Not in the table."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spokenChange(c.before, c.after, c.place), c.want);
    }
}

TEST(Spoken, TheBoardTellsTheFallingPieceAndAnActingSpecialByItsBlock)
{
    EXPECT_EQ(fallingText(GameMoment{}), "No game");
    EXPECT_EQ(fallingText(GameMoment{1, 8, special::none, 0, 0, 40, true, false}), "Tetra T falling");
    // The special outranks the kind: kind 1 alone would be announced as Mono.
    EXPECT_EQ(fallingText(GameMoment{1, 1, special::waterBag, 0, 0, 40, true, false}), "Water bag falling");
}

} // namespace
} // namespace gravitix
