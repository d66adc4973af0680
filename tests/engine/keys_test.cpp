/*
 * Feeds raw key codes to the engine's onKeyDown and checks what follows in the squares of the
 * falling piece, the recorded hook calls and the game state. The tests build a small game, put a
 * known piece at a known spot through the test support, press a key and compare. Random draws are
 * scripted, so a test whose key makes a piece land or starts a game calls dealMono first.
 * Preferences, pause and animation phase are set through the probe before the key is sent, because
 * they decide whether the key acts. The hook log is compared in order, so it also shows what was
 * redrawn and when.
 */
#include "engine/engine.h"
#include "engine/keycodes.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gravitix {
namespace {

using testing::Game;
using testing::rowText;

// One row of the key table: several codes that must all have the same effect on the same starting
// piece.
struct KeyCase {
    const char* action;
    std::vector<int> codes;
    // The order counts, because it is compared with shownCells as a vector. A horizontal flip of
    // the T leaves the same four squares occupied, and only the order, (6,6) first instead of
    // (4,6), tells it from a key that did nothing.
    std::vector<Cell> cells;
};

// Kind 8 five rows down in the medium container: (4,6) (5,6) (6,6) (5,5),
// pivot (5,6), flip point (5,5.5).
const std::vector<KeyCase> keyTable = {
    {"left", {100, 52, 37, 74}, {{3, 6}, {4, 6}, {5, 6}, {4, 5}}},
    {"right", {102, 54, 39, 76}, {{5, 6}, {6, 6}, {7, 6}, {6, 5}}},
    {"zoom left", {103, 55, 36, 85}, {{1, 6}, {2, 6}, {3, 6}, {2, 5}}},
    {"zoom right", {105, 57, 33, 79}, {{8, 6}, {9, 6}, {10, 6}, {9, 5}}},
    {"down", {98, 50, 40, 77}, {{4, 7}, {5, 7}, {6, 7}, {5, 6}}},
    {"rotate CCW", {101, 53, 12, 75}, {{5, 7}, {5, 6}, {5, 5}, {4, 6}}},
    {"rotate CW", {104, 56, 38, 73}, {{5, 5}, {5, 6}, {5, 7}, {6, 6}}},
    {"flip horizontal", {109, 189, 80}, {{6, 6}, {5, 6}, {4, 6}, {5, 5}}},
    {"flip vertical", {107, 187, 186}, {{4, 5}, {5, 5}, {6, 5}, {5, 6}}},
    {"nothing", {0, 1, 3, 13, 27, 34, 35, 46, 65, 90, 97, 99, 106, 108, 110, 111, 188, 190, 255},
     {{4, 6}, {5, 6}, {6, 6}, {5, 5}}},
};

// The key lists below name their keys; the table above spells out the numbers, as
// an independent check of the names.
const std::vector<int> flipKeys = {vk::subtract, vk::minus, vk::letter('P'), vk::add, vk::equals, vk::semicolon};
// Turning and flipping keys together, for pieces that must ignore both. Shifts, zooms and drops
// are left out because special pieces still obey them.
const std::vector<int> turnAndFlipKeys = {vk::numpad(5), vk::digit(5), vk::clear, vk::letter('K'),
                                          vk::numpad(8), vk::digit(8), vk::up, vk::letter('I'),
                                          vk::subtract, vk::minus, vk::letter('P'), vk::add, vk::equals, vk::semicolon};

// Every code gets a fresh game, so each move starts from the same squares and an earlier key can't
// hide a wrong result. Zoom left, for example, takes columns 4 to 6 to columns 1 to 3, a shift of
// three, while a plain left takes them to 3 to 5.
TEST(Keys, EveryKeyOfTheTableDoesItsMove)
{
    for (const KeyCase& k : keyTable)
        for (const int code : k.codes) {
            // The cells alone would not say which of the many codes failed, so the trace names the
            // action and the key.
            SCOPED_TRACE(::testing::Message() << k.action << ", key " << code);
            Game g;
            g.place(8, 0, 0, 5);
            g.engine.onKeyDown(code);
            EXPECT_EQ(g.shownCells(), k.cells);
            // The string_view makes this a comparison of text; comparing the const char pointers
            // would compare addresses. An ignored key must also stay silent, since a hook call
            // could happen without moving a square.
            if (std::string_view(k.action) == "nothing") {
                EXPECT_TRUE(g.hooks.calls.empty());
            }
        }
}

// A hard drop must lock the piece in the same key press. The T falls from rows 5 and 6 to rows 19
// and 20, and the current piece being kind 1 afterwards proves that the scripted next piece has
// already come in.
TEST(Keys, DropKeysLockThePieceOnTheFloor)
{
    for (const int code : {vk::numpad(0), vk::digit(0), vk::insert, vk::space}) {
        SCOPED_TRACE(::testing::Message() << "key " << code);
        Game g;
        g.place(8, 0, 0, 5);
        // Locking brings in another piece, which takes random draws, so they have to be scripted
        // before the key is pressed.
        g.dealMono();
        g.engine.onKeyDown(code);
        EXPECT_EQ(rowText(g.container(), 19), "....8.....");
        EXPECT_EQ(rowText(g.container(), 20), "...888....");
        EXPECT_EQ(g.piece().kind, 1);
    }
}

// With gameRunning at 0 the first part sends the codes 0 to 255, apart from the five that may act,
// to one and the same game. Any effect would therefore add up and show in the checks after the
// loop. The second part shows that enter and cancel start a game.
TEST(Keys, WithoutAGameOnlyStatsSoundPreviewAndNewGameAct)
{
    Game g;
    g.probe.setGameRunning(0);
    g.place(8);
    const Preferences prefs = g.state().currentPrefs;
    for (int code = 0; code <= 255; ++code) {
        if (code == vk::letter('T') || code == vk::letter('S') || code == vk::letter('N') || code == vk::enter || code == vk::cancel)
            continue;
        g.engine.onKeyDown(code);
        // ASSERT stops at the first key that calls a hook. The log is not cleared in the loop, so
        // going on would blame every later key as well.
        ASSERT_TRUE(g.hooks.calls.empty()) << "key " << code;
    }
    EXPECT_EQ(g.state().currentPrefs, prefs);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 1}, {5, 1}, {6, 1}, {5, 0}}));
    EXPECT_EQ(g.state().gameRunning, 0);
    EXPECT_EQ(g.random.reseeds, 0);

    // A started game shows as gameRunning -1, the value for a running game, and as exactly one
    // reseed. No draws left over means the start used all that dealMono(3) scripted.
    for (const int code : {vk::enter, vk::cancel}) {
        SCOPED_TRACE(::testing::Message() << "key " << code);
        Game fresh;
        fresh.probe.setGameRunning(0);
        fresh.probe.setPreference(slot::initialBlocks, 0);
        fresh.dealMono(3);
        fresh.engine.onKeyDown(code);
        EXPECT_EQ(fresh.state().gameRunning, -1);
        EXPECT_EQ(fresh.random.reseeds, 1);
        EXPECT_EQ(fresh.random.remaining(), 0u);
    }
}

// Runs the same key sequence without a game and in a paused one. The exact hook list has no
// togglePause in it, which together with the unchanged paused value shows that these keys leave a
// pause alone.
TEST(Keys, StatsSoundAndPreviewWorkAlwaysAndDoNotResume)
{
    for (const std::int16_t running : {0, -1}) {
        SCOPED_TRACE(::testing::Message() << "gameRunning " << running);
        Game g;
        g.probe.setGameRunning(running);
        // Only the running game is paused, so the two rounds start with different paused values;
        // the value is read back and compared at the end.
        g.probe.setPaused(running != 0 ? 1 : 0);
        const std::int16_t paused = g.state().paused;
        g.probe.setPreference(slot::showStats, 0);
        g.probe.setPreference(slot::showNext, 2);

        g.engine.onKeyDown(vk::letter('T'));
        EXPECT_EQ(g.state().currentPrefs[slot::showStats], 1);
        g.engine.onKeyDown(vk::letter('T'));
        EXPECT_EQ(g.state().currentPrefs[slot::showStats], 0);
        g.engine.onKeyDown(vk::letter('S'));
        std::vector<std::int16_t> previews;
        // Starting from 2, four presses give 0, 1, 2, 0: the preview setting steps through three
        // values and wraps. The fourth press is there to show the second step after a wrap-around
        // cycle is complete.
        for (int i = 0; i < 4; ++i) {
            g.engine.onKeyDown(vk::letter('N'));
            previews.push_back(g.state().currentPrefs[slot::showNext]);
        }
        EXPECT_EQ(previews, (std::vector<std::int16_t>{0, 1, 2, 0}));
        EXPECT_EQ(g.hooks.calls,
                  (std::vector<std::string>{"panels", "panels", "sound", "panels", "panels", "panels", "panels"}));
        EXPECT_EQ(g.state().paused, paused);
    }
}

// The resuming key is not swallowed: 37 still shifts and 104 still turns the piece. Keys 65 and 13
// have no move of their own here, yet they resume too. Key 13 must not start a new game while one
// is running, which the zero reseeds confirm.
TEST(Keys, AnyOtherKeyResumesAPausedGameAndStillActs)
{
    struct Case { int code; std::vector<Cell> cells; };
    const Case cases[] = {
        {37, {{3, 6}, {4, 6}, {5, 6}, {4, 5}}},
        {65, {{4, 6}, {5, 6}, {6, 6}, {5, 5}}},
        {13, {{4, 6}, {5, 6}, {6, 6}, {5, 5}}},
        {104, {{5, 5}, {5, 6}, {5, 7}, {6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.code);
        Game g;
        g.place(8, 0, 0, 5);
        g.probe.setPaused(1);
        g.engine.onKeyDown(c.code);
        EXPECT_EQ(g.state().paused, 0);
        ASSERT_FALSE(g.hooks.calls.empty());
        // The pause has to end before the key acts, so togglePause comes ahead of any paint or
        // clear.
        EXPECT_EQ(g.hooks.calls[0], "togglePause");
        EXPECT_EQ(g.shownCells(), c.cells);
        EXPECT_EQ(g.random.reseeds, 0);
    }
}

// The key is sent twice. The first press finds the game paused and may only end the pause; the
// second finds it running and must do nothing at all. The phase and the squares stay as they were,
// so a key can't disturb a blast, a sinking weight or a row removal under way.
TEST(Keys, KeysDuringAnAnimationOnlyEndAPause)
{
    for (const AnimPhase phase : {AnimPhase::bombBlast, AnimPhase::weightSinking, AnimPhase::weightAtBottom, AnimPhase::rowRemovalPause}) {
        for (const int code : {vk::left, vk::down, vk::space, vk::numpad(8)}) {
            SCOPED_TRACE(::testing::Message() << "animPhase " << static_cast<int>(phase) << " key " << code);
            Game g;
            g.place(8, 0, 0, 5);
            g.probe.setAnimPhase(phase);
            g.probe.setPaused(1);
            g.engine.onKeyDown(code);
            EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"togglePause"});
            EXPECT_EQ(g.state().paused, 0);
            EXPECT_EQ(g.state().animPhase, phase);
            // Without this the togglePause of the first press would still be in the log and the
            // check for silence would fail.
            g.hooks.clearLog();
            g.engine.onKeyDown(code);
            EXPECT_TRUE(g.hooks.calls.empty());
            EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 6}, {5, 6}, {6, 6}, {5, 5}}));
        }
    }
}

// The first loop shows that no turn or flip key moves or redraws a weight. The second part then
// moves one weight by shift, zoom, soft drop and hard drop in turn, each step starting where the
// last one ended.
TEST(Keys, SpecialBlocksIgnoreTurnsAndFlipsButMove)
{
    for (const int code : turnAndFlipKeys) {
        Game g;
        g.place(3, 2); // A weight of three: (4,1) (5,1) (6,1)
        g.engine.onKeyDown(code);
        EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 1}, {5, 1}, {6, 1}})) << "key " << code;
        EXPECT_TRUE(g.hooks.calls.empty()) << "key " << code;
    }
    Game g;
    g.place(3, 2);
    g.engine.onKeyDown(vk::left);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{3, 1}, {4, 1}, {5, 1}}));
    g.engine.onKeyDown(vk::letter('O'));
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{8, 1}, {9, 1}, {10, 1}}));
    g.engine.onKeyDown(vk::down);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{8, 2}, {9, 2}, {10, 2}}));
    g.engine.onKeyDown(vk::space);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{8, 20}, {9, 20}, {10, 20}}));
    // At the bottom a weight does not lock at once like an ordinary piece; it goes into its
    // sinking phase. The hard drop flag must be back at 0 by then.
    EXPECT_EQ(g.state().animPhase, AnimPhase::weightSinking);
    EXPECT_EQ(g.state().hardDropping, 0);
}

// The pause is there to show that a disabled flip key still counts as a key: it resumes the game
// and then does nothing more. The last part shows that turning does not depend on the preference.
TEST(Keys, FlipKeysDoNothingWhenFlipsAreNotAllowed)
{
    for (const int code : flipKeys) {
        Game g;
        g.probe.setPreference(slot::flipsAllowed, 0);
        g.place(8, 0, 0, 5);
        g.probe.setPaused(1);
        g.engine.onKeyDown(code);
        EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"togglePause"}) << "key " << code;
        EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 6}, {5, 6}, {6, 6}, {5, 5}})) << "key " << code;
    }
    Game g;
    g.probe.setPreference(slot::flipsAllowed, 0);
    g.place(8, 0, 0, 5);
    g.engine.onKeyDown(vk::numpad(8));
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{5, 5}, {5, 6}, {5, 7}, {6, 6}}));
}

// The piece is cleared at its old place and painted at its final one, with no rows drawn in
// between. The calls after that are the fixed sequence of a landing, ending with the new piece
// painted at (5,1).
TEST(Keys, HardDropDrawsOnlyWhereThePieceLands)
{
    struct Case { const char* name; int dr; std::vector<std::string> drawn; };
    const Case cases[] = {
        {"from the top", 0,
         {"clear 4 1", "clear 5 1", "clear 6 1", "clear 5 0", "paint 4 20 8", "paint 5 20 8", "paint 6 20 8",
          "paint 5 19 8"}},
        {"already resting", 19,
         {"clear 4 20", "clear 5 20", "clear 6 20", "clear 5 19", "paint 4 20 8", "paint 5 20 8", "paint 6 20 8",
          "paint 5 19 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.place(8, 0, 0, c.dr);
        g.dealMono();
        g.engine.onKeyDown(vk::space);
        std::vector<std::string> want = c.drawn;
        for (const char* call : {"score", "timer 680", "stats 1", "preview", "paint 5 1 1"})
            want.push_back(call);
        EXPECT_EQ(g.hooks.calls, want);
        EXPECT_EQ(g.state().hardDropping, 0);
        EXPECT_EQ(g.state().score, 4); // Four squares, multiplier 2.
    }
}

// Twin games from the same position, one driven by the down key and one by the timer, must agree
// in hook calls, squares and bottom row. Zero rows down tests a plain step, nineteen rows down the
// step that locks.
TEST(Keys, SoftDropIsOneTick)
{
    for (const int dr : {0, 19}) {
        SCOPED_TRACE(::testing::Message() << "rows down " << dr);
        Game byKey;
        Game byTimer;
        for (Game* g : {&byKey, &byTimer}) {
            g->place(8, 0, 0, dr);
            g->dealMono();
        }
        byKey.engine.onKeyDown(vk::down);
        byTimer.engine.tick();
        EXPECT_EQ(byKey.hooks.calls, byTimer.hooks.calls);
        EXPECT_EQ(byKey.shownCells(), byTimer.shownCells());
        EXPECT_EQ(rowText(byKey.container(), 20), rowText(byTimer.container(), 20));
        if (dr == 0) {
            // After the step the T covers (4,2) (5,2) (6,2) (5,1). Square (5,1) was covered before
            // as well, so it is neither painted nor cleared, which leaves three paints and three
            // clears.
            EXPECT_EQ(byKey.hooks.calls, (std::vector<std::string>{"paint 4 2 8", "clear 4 1", "paint 5 2 8",
                                                                   "paint 6 2 8", "clear 6 1", "clear 5 0"}));
        } else {
            EXPECT_EQ(rowText(byKey.container(), 20), "...888....");
        }
    }
}

} // namespace
} // namespace gravitix
