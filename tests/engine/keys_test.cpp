#include "engine/engine.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gravitix {
namespace {

using testing::Game;
using testing::rowText;

struct KeyCase {
    const char* action;
    std::vector<int> codes;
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

const std::vector<int> turnAndFlipKeys = {101, 53, 12, 75, 104, 56, 38, 73, 109, 189, 80, 107, 187, 186};
const std::vector<int> flipKeys = {109, 189, 80, 107, 187, 186};

TEST(Keys, EveryKeyOfTheTableDoesItsMove)
{
    for (const KeyCase& k : keyTable)
        for (const int code : k.codes) {
            SCOPED_TRACE(::testing::Message() << k.action << ", key " << code);
            Game g;
            g.place(8, 0, 0, 5);
            g.engine.onKeyDown(code);
            EXPECT_EQ(g.shownCells(), k.cells);
            if (std::string_view(k.action) == "nothing") {
                EXPECT_TRUE(g.hooks.calls.empty());
            }
        }
}

TEST(Keys, DropKeysLockThePieceOnTheFloor)
{
    for (const int code : {96, 48, 45, 32}) {
        SCOPED_TRACE(::testing::Message() << "key " << code);
        Game g;
        g.place(8, 0, 0, 5);
        g.dealMono();
        g.engine.onKeyDown(code);
        EXPECT_EQ(rowText(g.container(), 19), "....8.....");
        EXPECT_EQ(rowText(g.container(), 20), "...888....");
        EXPECT_EQ(g.piece().kind, 1);
    }
}

TEST(Keys, WithoutAGameOnlyStatsSoundPreviewAndNewGameAct)
{
    Game g;
    g.engine.gameRunning = 0;
    g.place(8);
    const Preferences prefs = g.engine.currentPrefs;
    for (int code = 0; code <= 255; ++code) {
        if (code == 84 || code == 83 || code == 78 || code == 13 || code == 3)
            continue;
        g.engine.onKeyDown(code);
        ASSERT_TRUE(g.hooks.calls.empty()) << "key " << code;
    }
    EXPECT_EQ(g.engine.currentPrefs, prefs);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 1}, {5, 1}, {6, 1}, {5, 0}}));
    EXPECT_EQ(g.engine.gameRunning, 0);
    EXPECT_EQ(g.random.reseeds, 0);

    for (const int code : {13, 3}) {
        SCOPED_TRACE(::testing::Message() << "key " << code);
        Game fresh;
        fresh.engine.gameRunning = 0;
        fresh.engine.currentPrefs[slot::initialBlocks] = 0;
        fresh.dealMono(3);
        fresh.engine.onKeyDown(code);
        EXPECT_EQ(fresh.engine.gameRunning, -1);
        EXPECT_EQ(fresh.random.reseeds, 1);
        EXPECT_EQ(fresh.random.remaining(), 0u);
    }
}

TEST(Keys, StatsSoundAndPreviewWorkAlwaysAndDoNotResume)
{
    for (const std::int16_t running : {0, -1}) {
        SCOPED_TRACE(::testing::Message() << "gameRunning " << running);
        Game g;
        g.engine.gameRunning = running;
        g.engine.paused = running != 0 ? 1 : 0;
        const std::int16_t paused = g.engine.paused;
        g.engine.currentPrefs[slot::showStats] = 0;
        g.engine.currentPrefs[slot::showNext] = 2;

        g.engine.onKeyDown(84);
        EXPECT_EQ(g.engine.currentPrefs[slot::showStats], 1);
        g.engine.onKeyDown(84);
        EXPECT_EQ(g.engine.currentPrefs[slot::showStats], 0);
        g.engine.onKeyDown(83);
        std::vector<std::int16_t> previews;
        for (int i = 0; i < 4; ++i) {
            g.engine.onKeyDown(78);
            previews.push_back(g.engine.currentPrefs[slot::showNext]);
        }
        EXPECT_EQ(previews, (std::vector<std::int16_t>{0, 1, 2, 0}));
        EXPECT_EQ(g.hooks.calls,
                  (std::vector<std::string>{"panels", "panels", "sound", "panels", "panels", "panels", "panels"}));
        EXPECT_EQ(g.engine.paused, paused);
    }
}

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
        g.engine.paused = 1;
        g.engine.onKeyDown(c.code);
        EXPECT_EQ(g.engine.paused, 0);
        ASSERT_FALSE(g.hooks.calls.empty());
        EXPECT_EQ(g.hooks.calls[0], "togglePause");
        EXPECT_EQ(g.shownCells(), c.cells);
        EXPECT_EQ(g.random.reseeds, 0);
    }
}

TEST(Keys, KeysDuringAnAnimationOnlyEndAPause)
{
    for (const std::int16_t phase : {1, 2, 3, 4}) {
        for (const int code : {37, 40, 32, 104}) {
            SCOPED_TRACE(::testing::Message() << "animPhase " << phase << " key " << code);
            Game g;
            g.place(8, 0, 0, 5);
            g.engine.animPhase = phase;
            g.engine.paused = 1;
            g.engine.onKeyDown(code);
            EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"togglePause"});
            EXPECT_EQ(g.engine.paused, 0);
            EXPECT_EQ(g.engine.animPhase, phase);
            g.hooks.clearLog();
            g.engine.onKeyDown(code);
            EXPECT_TRUE(g.hooks.calls.empty());
            EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 6}, {5, 6}, {6, 6}, {5, 5}}));
        }
    }
}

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
    g.engine.onKeyDown(37);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{3, 1}, {4, 1}, {5, 1}}));
    g.engine.onKeyDown(79);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{8, 1}, {9, 1}, {10, 1}}));
    g.engine.onKeyDown(40);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{8, 2}, {9, 2}, {10, 2}}));
    g.engine.onKeyDown(32);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{8, 20}, {9, 20}, {10, 20}}));
    EXPECT_EQ(g.engine.animPhase, 2);
    EXPECT_EQ(g.engine.hardDropping, 0);
}

TEST(Keys, FlipKeysDoNothingWhenFlipsAreNotAllowed)
{
    for (const int code : flipKeys) {
        Game g;
        g.engine.currentPrefs[slot::flipsAllowed] = 0;
        g.place(8, 0, 0, 5);
        g.engine.paused = 1;
        g.engine.onKeyDown(code);
        EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"togglePause"}) << "key " << code;
        EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{4, 6}, {5, 6}, {6, 6}, {5, 5}})) << "key " << code;
    }
    Game g;
    g.engine.currentPrefs[slot::flipsAllowed] = 0;
    g.place(8, 0, 0, 5);
    g.engine.onKeyDown(104);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{5, 5}, {5, 6}, {5, 7}, {6, 6}}));
}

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
        g.engine.onKeyDown(32);
        std::vector<std::string> want = c.drawn;
        for (const char* call : {"score", "timer 680", "stats 1", "preview", "paint 5 1 1"})
            want.push_back(call);
        EXPECT_EQ(g.hooks.calls, want);
        EXPECT_EQ(g.engine.hardDropping, 0);
        EXPECT_EQ(g.engine.score, 4); // Four squares, multiplier 2.
    }
}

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
        byKey.engine.onKeyDown(40);
        byTimer.engine.tick();
        EXPECT_EQ(byKey.hooks.calls, byTimer.hooks.calls);
        EXPECT_EQ(byKey.shownCells(), byTimer.shownCells());
        EXPECT_EQ(rowText(byKey.container(), 20), rowText(byTimer.container(), 20));
        if (dr == 0) {
            EXPECT_EQ(byKey.hooks.calls, (std::vector<std::string>{"paint 4 2 8", "clear 4 1", "paint 5 2 8",
                                                                   "paint 6 2 8", "clear 6 1", "clear 5 0"}));
        } else {
            EXPECT_EQ(rowText(byKey.container(), 20), "...888....");
        }
    }
}

} // namespace
} // namespace gravitix
