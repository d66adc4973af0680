/*
 * Drives whole game cycles with scripted random draws: dealing, starting a game, locking, row
 * removal, speed and game over. Each test prepares a Game, queues the exact draws the engine will
 * take, then calls the engine or its probe and compares state and recorded hook calls. A piece
 * that fills rows needs two ticks, one to lock it and start a pause and one to end the pause and
 * bring the next piece. Draws are used strictly in order, so they must be queued before the call
 * that takes them, and an added or dropped draw shifts all later results.
 */
#include "engine/engine.h"
#include "engine/keycodes.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace gravitix {
namespace {

using testing::Game;
using testing::rowText;
using testing::setRow;
using testing::setRows;

using SlotValues = std::vector<std::pair<int, std::int16_t>>;

// Slots 1 to 5 switch the sizes from Mono to Penta, 6 to 8 the bomb, weight and water bag, and 9
// makes specials more frequent. Slots 13 to 15 are read by newGame. Tests that change sizes call
// deriveThresholds afterwards, because dealing works from the thresholds.
void setSlots(EngineProbe& probe, const SlotValues& values)
{
    for (const auto& [s, value] : values)
        probe.setPreference(s, value);
}

// The thresholds are running sums of weights 1, 1, 2 and 10 for mono, di, tri and penta, divided
// by the total of the enabled sizes; tetra, with weight 7, takes what remains above the last. With
// mono and tetra the total is 8, so all four values are 1/8. With no size enabled they are all 0.
TEST(Cycle, ThresholdsFollowTheEnabledSizes)
{
    struct Case { const char* name; SlotValues sizes; std::array<float, 4> want; };
    const Case cases[] = {
        {"all", {}, {1.0f / 21.0f, 2.0f / 21.0f, 4.0f / 21.0f, 14.0f / 21.0f}},
        {"none", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"penta only", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"mono only", {{2, 0}, {3, 0}, {4, 0}, {5, 0}}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"mono and tetra", {{2, 0}, {3, 0}, {5, 0}}, {0.125f, 0.125f, 0.125f, 0.125f}},
        // 1/3 + 2/3 rounds to exactly 1 in single precision.
        {"di and tri", {{1, 0}, {4, 0}, {5, 0}}, {0.0f, 1.0f / 3.0f, 1.0f, 1.0f}},
        // Each sum is rounded on its own: 1/13 + 2/13 is not the nearest float to 3/13.
        {"mono, tri and penta", {{2, 0}, {4, 0}}, {1.0f / 13.0f, 1.0f / 13.0f, 0.230769247f, 1.0f}},
        {"mono, tetra and penta", {{2, 0}, {3, 0}}, {1.0f / 18.0f, 1.0f / 18.0f, 1.0f / 18.0f, 0.611111164f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        setSlots(g.probe, c.sizes);
        g.hooks.clearLog();
        g.probe.deriveThresholds();
        // Thresholds are numbered from 1, so want[0] belongs to index 1. The comparison is exact,
        // which makes the order of the float operations part of the result.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g.state().sizeThresholds[i + 1], c.want[i]) << "T" << i + 1;
        EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"panels"});
    }
}

// One deal: the preferences in force, the draws in the order they are taken, and the piece that
// must end up second in the queue.
struct DealCase {
    const char* name;
    SlotValues prefs;
    std::vector<float> draws;
    QueuedPiece want;
};

// The first draw decides on a special, below 0.1 or, with slot 9 set, below 0.2. A special then
// takes one draw for its type, and a weight one more for its length. An ordinary piece takes a
// draw for its size, where a value equal to a threshold still belongs to it, and one for the kind
// if the class has several: 0.5 in penta gives 12 + 9 = 21. A disabled special starts over from
// the first draw; a disabled weight does so before drawing its length.
TEST(Cycle, DealNextDrawsSpecialsThenSizeClassesAndUsesExactlyItsDraws)
{
    const SlotValues noSizes = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    const DealCase cases[] = {
        {"mono", {}, {0.5f, 0.0f}, {1, 0}},
        {"mono at its threshold", {}, {0.5f, 1.0f / 21.0f}, {1, 0}},
        {"di", {}, {0.5f, 0.05f}, {2, 0}},
        {"tri, first kind", {}, {0.5f, 0.1f, 0.0f}, {3, 0}},
        {"tri, second kind", {}, {0.5f, 0.19f, 0.99f}, {4, 0}},
        {"penta, first kind", {}, {0.5f, 0.5f, 0.0f}, {12, 0}},
        {"penta, middle", {}, {0.5f, 0.3f, 0.5f}, {21, 0}},
        {"penta at its threshold, last kind", {}, {0.5f, 14.0f / 21.0f, 0.99f}, {29, 0}},
        {"tetra, first kind", {}, {0.5f, 0.7f, 0.0f}, {5, 0}},
        {"tetra, last kind", {}, {0.5f, 0.99f, 0.99f}, {11, 0}},
        {"bomb", {}, {0.05f, 0.0f}, {1, 1}},
        {"weight of one", {}, {0.05f, 0.34f, 0.0f}, {1, 2}},
        {"weight of three", {}, {0.05f, 0.5f, 0.99f}, {3, 2}},
        {"water bag", {}, {0.0f, 0.9f}, {1, 3}},
        {"0.1 is no special", {}, {0.1f, 0.0f}, {1, 0}},
        {"just below 0.1 is a special", {}, {0.0999999f, 0.0f}, {1, 1}},
        {"often: 0.15 is a special", {{9, 1}}, {0.15f, 0.0f}, {1, 1}},
        {"often: 0.2 is no special", {{9, 1}}, {0.2f, 0.0f}, {1, 0}},
        {"disabled bomb draws everything again", {{6, 0}}, {0.05f, 0.0f, 0.5f, 0.05f}, {2, 0}},
        {"disabled bomb, then water", {{6, 0}}, {0.05f, 0.0f, 0.05f, 0.9f}, {1, 3}},
        {"all specials disabled",
         {{6, 0}, {7, 0}, {8, 0}, {9, 1}},
         {0.15f, 0.0f, 0.15f, 0.5f, 0.15f, 0.9f, 0.5f, 0.7f, 0.0f},
         {5, 0}},
        {"no sizes: tetra", noSizes, {0.5f, 0.3f, 0.5f}, {8, 0}},
        {"no sizes: a draw of 0 is a mono", noSizes, {0.5f, 0.0f}, {1, 0}},
    };
    for (const DealCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        setSlots(g.probe, c.prefs);
        g.probe.deriveThresholds();
        // Two recognisable pieces show the queue moving up: the first becomes the current piece,
        // the second becomes first, and only the new second one is drawn.
        g.probe.setNextQueue({{7, 0}, {9, 2}});
        for (float d : c.draws)
            g.random.add({d});
        g.probe.dealNext();
        EXPECT_EQ(g.piece().kind, 7);
        EXPECT_EQ(g.piece().special, 0);
        EXPECT_EQ(g.state().nextQueue.first, (QueuedPiece{9, 2}));
        EXPECT_EQ(g.state().nextQueue.second.kind, c.want.kind);
        EXPECT_EQ(g.state().nextQueue.second.special, c.want.special);
        // Draws left over would mean that the deal took another path to the same piece.
        EXPECT_EQ(g.random.remaining(), 0u);
    }
}

// Slow, small container, Some initial blocks: rows 14 to 18, drawn column by column.
TEST(Cycle, NewGameLaysInitialBlocksAndDealsAFreshQueue)
{
    // Starts with another size and speed than the preferences ask for, so newGame has to replace
    // both: width 8 instead of 10 and speedDelay 40 instead of 20.
    Game g(1, 20);
    setSlots(g.probe, {{13, 0}, {14, 0}, {15, 1}});
    // Leftovers of an earlier game.
    g.probe.setNextQueue({{29, 0}, {12, 0}});
    g.probe.setScore(55);
    g.probe.setPieceStats(3);
    g.probe.setPaused(1);
    g.probe.setAnimPhase(AnimPhase::weightAtBottom);
    g.piece().special = 2;
    setRow(g.container(), 5, "1111111111");

    // Each cell takes a draw, and a filled one a second draw for its code, 1 to 12. Here 0.6 fills
    // a cell and 0.5 does not; 0.25 gives code 1 + 3 = 4 and 0.99 gives 12. A row that comes out
    // full takes one more draw for the column to empty, 0.5 * 8 + 1 = 5. A row that comes out
    // empty takes two, for a column and a code.
    auto& r = g.random;
    for (int j = 0; j < 8; ++j) // Row 14 full, then column 5 emptied.
        r.add({0.9f, 0.0f});
    r.add({0.5f});
    for (int j = 0; j < 8; ++j) // Row 15 empty, then code 12 in column 1.
        r.add({0.1f});
    r.add({0.0f, 0.99f});
    r.add({0.6f, 0.25f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}); // Row 16: code 4 in column 1.
    for (int j = 0; j < 7; ++j) // Row 17: code 7 in columns 1 to 7.
        r.add({0.9f, 0.5f});
    r.add({0.2f});
    for (int j = 0; j < 7; ++j) // Row 18: code 1 in column 8.
        r.add({0.3f});
    r.add({0.9f, 0.0f});
    // Three deals, because the queue left by the earlier game must be replaced whole: one piece
    // for play and two waiting.
    r.add({0.5f, 0.0f, 0.5f, 0.05f, 0.5f, 0.1f, 0.0f}); // Mono, Di, Tri.

    g.engine.newGame();

    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.reseeds, 1);
    const GameState& e = g.state();
    const Container& c = e.container;
    ASSERT_EQ(c.containerWidth, 8);
    for (int row = 0; row <= 13; ++row) {
        EXPECT_EQ(rowText(c, row), "........") << "row " << row;
        EXPECT_EQ(c.fillOf(row), 0) << "row " << row;
    }
    // Row text writes codes above 9 as letters from a, so c is 12. The second value is the count
    // that must agree with the cells.
    const std::pair<const char*, int> rows[] = {
        {"1111.111", 7}, {"c.......", 1}, {"4.......", 1}, {"7777777.", 7}, {".......1", 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rowText(c, 14 + i), rows[i].first) << "row " << 14 + i;
        EXPECT_EQ(c.fillOf(14 + i), rows[i].second) << "row " << 14 + i;
    }

    EXPECT_EQ(e.piece.kind, 1);
    EXPECT_EQ(e.piece.special, 0);
    EXPECT_EQ(e.nextQueue.first, (QueuedPiece{2, 0}));
    EXPECT_EQ(e.nextQueue.second, (QueuedPiece{3, 0}));
    EXPECT_EQ(e.gameRunning, -1);
    EXPECT_EQ(e.paused, 0);
    EXPECT_EQ(e.animPhase, AnimPhase::fall);
    EXPECT_EQ(e.score, 0);
    EXPECT_EQ(e.speedDelay, 40);
    EXPECT_EQ(e.scoreMultiplier, 2);
    // Index 0 counts all pieces, 1 to 29 the ordinary kinds and 30 to 32 the specials. Only the
    // piece in play is counted, not the two in the queue.
    std::array<std::int16_t, 33> stats{};
    stats[0] = 1;
    stats[1] = 1;
    EXPECT_EQ(e.pieceStats, stats);

    // The order that matters to the player: the Pause item and status reset, every
    // count drawn, the old board wiped before the frame, the frame before the initial
    // blocks, and the timer running before the first piece is placed and drawn.
    const testing::RecordingHooks& h = g.hooks;
    for (const char* call : {"pauseChecked 0", "status ", "pauseEnabled 1"})
        EXPECT_GE(h.indexOf(call), 0) << call;
    for (int i = 1; i <= 32; ++i)
        EXPECT_GE(h.indexOf("stats " + std::to_string(i)), 0) << "count " << i;
    const int frame = h.indexOf("frame");
    ASSERT_GE(frame, 0);
    for (int row = 0; row <= 18; ++row)
        for (int column = 1; column <= 8; ++column) {
            // Looks at the first matching call, so the wipe by the reset is found and not the
            // later clear of cell 5 14.
            const int clear = h.indexOf("clear " + std::to_string(column) + ' ' + std::to_string(row));
            EXPECT_TRUE(clear >= 0 && clear < frame) << "cell " << column << ' ' << row;
        }
    // Row 14 is drawn full before column 5 is taken out again, so the clear comes after all eight
    // paints. The hole is part of the expected drawing.
    std::vector<std::string> blocks;
    for (int column = 1; column <= 8; ++column)
        blocks.push_back("paint " + std::to_string(column) + " 14 1");
    blocks.push_back("clear 5 14");
    blocks.push_back("paint 1 15 12");
    blocks.push_back("paint 1 16 4");
    for (int column = 1; column <= 7; ++column)
        blocks.push_back("paint " + std::to_string(column) + " 17 7");
    blocks.push_back("paint 8 18 1");
    const auto afterFrame = h.calls.begin() + frame + 1;
    ASSERT_GE(h.calls.end() - afterFrame, static_cast<std::ptrdiff_t>(blocks.size()));
    EXPECT_EQ(std::vector<std::string>(afterFrame, afterFrame + static_cast<std::ptrdiff_t>(blocks.size())), blocks);
    const int timerOn = h.indexOf("timerOn");
    EXPECT_GT(timerOn, frame);
    // The interval is set directly before the timer starts; 680 is 40 * 17.
    EXPECT_EQ(h.calls[static_cast<std::size_t>(timerOn - 1)], "timer 680");
    EXPECT_LT(timerOn, h.indexOf("score"));
    EXPECT_LT(h.indexOf("preview"), h.indexOf("paint 5 1 1"));
    EXPECT_EQ(h.calls.back(), "paint 5 1 1");
}

// The amount multiplies a base of 5 rows for size 0, 6 for size 1 and 7 for size 2. Both extremes
// are forced: a row drawn full must lose one block and a row drawn empty must gain one, so that no
// row starts complete or without a count.
TEST(Cycle, InitialBlockRowsPerSizeAndAmountAreNeitherFullNorEmpty)
{
    struct Case { std::int16_t size, amount; int rows; };
    const Case cases[] = {{0, 0, 0}, {0, 1, 5}, {1, 1, 6}, {2, 1, 7}, {0, 2, 10}, {1, 2, 12}, {2, 2, 14}};
    for (const Case& c : cases) {
        for (const bool allDrawnFull : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "size " << c.size << " amount " << c.amount
                                              << (allDrawnFull ? " full draws" : " empty draws"));
            Game g;
            setSlots(g.probe, {{13, c.size}, {15, c.amount}});
            const int w = 8 + 2 * c.size;
            const int h = 18 + 2 * c.size;
            for (int row = 0; row < c.rows; ++row) {
                // A full row takes two draws for each cell and then 0.0, which empties column 1.
                // An empty row takes one for each cell, then 0.99 for the last column and 0.0 for
                // code 1.
                for (int j = 0; j < w; ++j)
                    g.random.add(allDrawnFull ? std::initializer_list<float>{0.9f, 0.0f}
                                              : std::initializer_list<float>{0.0f});
                g.random.add(allDrawnFull ? std::initializer_list<float>{0.0f}
                                          : std::initializer_list<float>{0.99f, 0.0f});
            }
            // Queued after the block draws, since newGame lays the blocks before it deals its
            // three pieces.
            g.dealMono(3);
            g.engine.newGame();
            EXPECT_EQ(g.random.remaining(), 0u);
            const std::string full = "." + std::string(w - 1, '1');
            const std::string single = std::string(w - 1, '.') + "1";
            for (int row = 0; row <= h; ++row) {
                // The blocks fill the lowest rows: size 0 with 5 rows covers 14 to 18.
                const bool laid = row > h - c.rows;
                EXPECT_EQ(rowText(g.state().container, row),
                          laid ? (allDrawnFull ? full : single) : std::string(w, '.')) << "row " << row;
                EXPECT_EQ(g.state().container.fillOf(row), laid ? (allDrawnFull ? w - 1 : 1) : 0) << "row " << row;
            }
        }
    }
}

// speedDelay is 40 less one for each 11 pieces counted, and stays at 0 from piece 440 on. Piece 10
// still has 40, piece 11 has 39 and piece 22 has 38. The first step comes after ten pieces because
// the count already includes the piece being spawned.
TEST(Cycle, SpeedStepsEveryEleventhPiece)
{
    Game g;
    setSlots(g.probe, {{13, 0}, {14, 0}, {15, 0}});
    g.dealMono(3);
    g.engine.newGame();
    struct Seen { int speedDelay, multiplier, interval; };
    // The dummy at index 0 lets seen[n] stand for piece n; newGame has already spawned piece 1.
    std::vector<Seen> seen = {{0, 0, 0}, {g.state().speedDelay, g.state().scoreMultiplier, g.hooks.interval}};
    for (int n = 2; n <= 500; ++n) {
        g.dealMono();
        // Spawning without locking keeps the field empty, so 500 pieces can follow each other
        // without ending the game.
        g.probe.spawnPiece();
        ASSERT_EQ(g.state().gameRunning, -1);
        seen.push_back({g.state().speedDelay, g.state().scoreMultiplier, g.hooks.interval});
    }
    EXPECT_EQ(g.state().pieceStats[0], 500);

    struct Span { int first, last, speedDelay, multiplier, interval; };
    // The interval is speedDelay * 17, so 39 gives 663. At speedDelay 0 that product would be 0,
    // and 10 is used instead.
    const Span spans[] = {
        {1, 10, 40, 2, 680},   {11, 21, 39, 2, 663}, {22, 32, 38, 2, 646}, {33, 43, 37, 3, 629},
        {88, 98, 32, 4, 544},  {385, 395, 5, 9, 85}, {429, 439, 1, 10, 17}, {440, 500, 0, 10, 10},
    };
    for (const Span& s : spans)
        for (int n = s.first; n <= s.last; ++n) {
            SCOPED_TRACE(::testing::Message() << "piece " << n);
            EXPECT_EQ(seen[n].speedDelay, s.speedDelay);
            EXPECT_EQ(seen[n].multiplier, s.multiplier);
            EXPECT_EQ(seen[n].interval, s.interval);
        }
}

// A special counts by its type and not by its shape: a weight of kind 3 raises index 31 and leaves
// index 3 alone. The total at index 0 rises either way, but only the changed counter is redrawn.
TEST(Cycle, SpawnCountsSpecialsUnderTheirOwnCounters)
{
    struct Case { QueuedPiece next; int index; int cells; };
    const Case cases[] = {{{1, 1}, 30, 1}, {{3, 2}, 31, 3}, {{1, 3}, 32, 1}, {{17, 0}, 17, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.index);
        Game g;
        // Replaces just the front of the queue, which is the piece that spawnPiece puts into play.
        g.probe.setNextQueue({c.next, g.state().nextQueue.second});
        g.dealMono();
        g.probe.spawnPiece();
        EXPECT_EQ(g.state().pieceStats[c.index], 1);
        EXPECT_EQ(g.state().pieceStats[0], 1);
        EXPECT_EQ(g.hooks.callsStartingWith("stats"), std::vector<std::string>{"stats " + std::to_string(c.index)});
        EXPECT_EQ(g.piece().special, c.next.special);
        EXPECT_EQ(g.piece().cellCount, c.cells);
    }
}

// A cue that no special block plays.
bool isRowRemovalCue(const std::string& call)
{
    if (!call.starts_with("cue "))
        return false;
    // Skips the four characters of the prefix to reach the number. The tests accept any number but
    // the four excluded below, so they do not depend on which row cue is chosen.
    const int cue = std::stoi(call.substr(4));
    return cue != 1 && cue != 2 && cue != 3 && cue != 5;
}

// Follows one removal through both ticks. The first tick locks, scores, flashes and takes the rows
// out of the data; the second plays the cue, repaints and spawns. Until the second tick the screen
// still shows the old rows.
TEST(Cycle, FourSquaresFillingTheTwoBottomRowsScoreTwenty)
{
    Game g(1, 30); // Multiplier 4.
    Container& c = g.container();
    setRows(c, 18, {"1.........", "1111..1111", "1111..1111"});
    // The last two arguments shift the entry cells by columns and rows, so (5,1) becomes (5,20).
    // The piece rests on the floor and the next tick locks it.
    g.place(11, 0, 0, 19); // (5,20) (6,20) (6,19) (5,19)
    g.setInterval(510);
    g.engine.tick();
    EXPECT_EQ(g.state().score, 20);
    EXPECT_EQ(g.state().animPhase, AnimPhase::rowRemovalPause);
    EXPECT_EQ(g.hooks.interval, 255);
    std::vector<std::string> want;
    // The flash goes from the bottom row up, and the pause of 255 is half of 510.
    for (const int row : {20, 19})
        for (int column = 1; column <= 10; ++column)
            want.push_back("paint " + std::to_string(column) + ' ' + std::to_string(row) + " -1");
    want.push_back("timer 255");
    EXPECT_EQ(g.hooks.calls, want);
    // The rows are out of the data at once; the row above dropped two rows.
    EXPECT_EQ(rowText(c, 20), "1.........");
    EXPECT_EQ(c.fillOf(20), 1);
    EXPECT_EQ(rowText(c, 19), "..........");
    EXPECT_EQ(c.fillOf(19), 0);

    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    ASSERT_FALSE(g.hooks.calls.empty());
    EXPECT_TRUE(isRowRemovalCue(g.hooks.calls[0])) << g.hooks.calls[0];
    want = {g.hooks.calls[0], "paint 1 20 1"};
    // Row 20 now holds the dropped single block, so it is painted in full, empty cells as code 0;
    // the rows above have no count and are cleared.
    for (int column = 2; column <= 10; ++column)
        want.push_back("paint " + std::to_string(column) + " 20 0");
    for (int row = 19; row >= 1; --row)
        for (int column = 1; column <= 10; ++column)
            want.push_back("clear " + std::to_string(column) + ' ' + std::to_string(row));
    // The first interval call ends the pause and the second belongs to the spawn, which sends the
    // score, interval and count in that order.
    for (const char* call : {"timer 510", "score", "timer 510", "stats 1", "preview", "paint 5 1 1"})
        want.push_back(call);
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().animPhase, AnimPhase::fall);
    EXPECT_EQ(g.state().score, 20);
}

// The vertical arm fills one gap in rows 10 and 11, and the foot fills three in row 12. Row 9
// therefore drops three rows to 12, while the incomplete row 13 below the removed ones must not
// move.
TEST(Cycle, FiveSquaresFillingThreeRowsScoreSixty)
{
    Game g(0, 40); // W 8, multiplier 2.
    Container& c = g.container();
    setRows(c, 9, {"2.......", "111.1111", "111.1111", "111...11", "...111.."});
    g.place(23, 0, 0, 11); // (4,10) (4,11) (4,12) (5,12) (6,12)
    g.engine.tick();
    EXPECT_EQ(g.state().score, 60);
    EXPECT_EQ(g.state().animPhase, AnimPhase::rowRemovalPause);
    EXPECT_EQ(rowText(c, 12), "2.......");
    EXPECT_EQ(rowText(c, 13), "...111..");
    for (int row = 9; row <= 11; ++row)
        EXPECT_EQ(rowText(c, row), "........") << "row " << row;
}

// At multiplier 4, kinds 1 and 2 lock without points and kind 3 earns 4. With no row filled there
// is no pause, so a single tick both locks and spawns.
TEST(Cycle, SmallPiecesFillingNoRowScoreNothing)
{
    for (const PieceKind kind : {1, 2, 3}) {
        Game g(1, 30);
        g.place(kind, 0, 0, 19);
        g.dealMono();
        g.engine.tick();
        EXPECT_EQ(g.state().score, kind == 3 ? 4 : 0) << "kind " << kind;
        EXPECT_EQ(g.state().animPhase, AnimPhase::fall);
        EXPECT_EQ(g.piece().shown.cells[1], (Cell{5, 1})); // The next piece came at once.
    }
}

// Exact halves go to the even neighbour: 37 * 17 = 629 gives 314.5 and so 314, while 663 gives
// 331.5 and so 332. At speedDelay 0 the pause is 10, the same as the fall interval and not half of
// it.
TEST(Cycle, RowRemovalPauseIsHalfTheFallIntervalRoundedToEven)
{
    struct Case { int speedDelay; int pause; };
    const Case cases[] = {{37, 314}, {39, 332}, {30, 255}, {3, 26}, {1, 8}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speedDelay " << c.speedDelay);
        Game g(0, c.speedDelay);
        const int fall = c.speedDelay == 0 ? 10 : c.speedDelay * 17;
        g.setInterval(fall);
        // The single square fills column 5 of the bottom row, the smallest way to start a removal
        // pause.
        setRow(g.container(), 18, "1111.111");
        g.place(1, 0, 0, 17);
        g.engine.tick();
        EXPECT_EQ(g.state().animPhase, AnimPhase::rowRemovalPause);
        EXPECT_EQ(g.hooks.interval, c.pause);
        EXPECT_TRUE(g.hooks.callsStartingWith("cue").empty()); // The cue waits for the end of the pause.

        // Pausing does not hold the row-removal pause: it ends, and the next piece waits.
        g.probe.setPaused(1);
        g.hooks.clearLog();
        g.dealMono();
        g.engine.tick();
        EXPECT_EQ(g.state().animPhase, AnimPhase::fall);
        EXPECT_EQ(g.hooks.interval, fall);
        ASSERT_EQ(g.hooks.callsStartingWith("cue").size(), 1u);
        EXPECT_TRUE(isRowRemovalCue(g.hooks.callsStartingWith("cue")[0]));
        EXPECT_EQ(g.hooks.calls.back(), "paint 5 1 1");
        g.hooks.clearLog();
        // The phase is back to falling, so from here on the pause flag holds: the new piece stays
        // at its entry cell and nothing is drawn.
        g.engine.tick();
        EXPECT_TRUE(g.hooks.calls.empty());
        EXPECT_EQ(g.piece().shown.cells[1], (Cell{5, 1}));
    }
}

// The blocked cell (5, 1) is where the mono enters. The piece is counted before the fit is tested,
// so it appears in the statistics although it is never drawn. The negative score becomes 0 and the
// hard drop flag is cleared as the game ends.
TEST(Cycle, GameOverWhenTheNextPieceDoesNotFit)
{
    Game g;
    setRow(g.container(), 1, "....1.....");
    g.probe.setScore(-20);
    g.probe.setHardDropping(1);
    g.dealMono();
    g.probe.spawnPiece();
    const std::vector<std::string> want = {"score", "timer 680", "stats 1", "highscore",
                                           "pauseEnabled 0", "status Game Over", "timerOff"};
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().gameRunning, 0);
    EXPECT_EQ(g.state().hardDropping, 0);
    EXPECT_EQ(g.state().score, 0);
    EXPECT_EQ(g.state().pieceStats[1], 1);
    EXPECT_EQ(g.state().pieceStats[0], 1);
    EXPECT_EQ(g.hooks.status, "Game Over");
    EXPECT_FALSE(g.hooks.timerEnabled);
    EXPECT_FALSE(g.hooks.pauseEnabled);

    // Nothing moves after the game is over.
    g.hooks.clearLog();
    g.engine.tick();
    g.engine.onKeyDown(vk::left);
    g.engine.onKeyDown(vk::space);
    EXPECT_TRUE(g.hooks.calls.empty());
}

// The piece rests on row 2 with one square above the field, one in the hidden row and three in row
// 1. The square in row -1 has no storage and is dropped, yet the piece scores for all five. The
// square in column 2 completes row 0, which is removed and paid for like another row.
TEST(Cycle, SquaresAboveTheContainerAreLostAndAFullHiddenRowGoesUnflashed)
{
    Game g(0, 40); // W 8, multiplier 2.
    Container& c = g.container();
    setRow(c, 0, "1.111111");
    setRow(c, 2, ".111....");
    g.place(23, 0, -2, 0); // (2,-1) (2,0) (2,1) (3,1) (4,1)
    g.setInterval(680);
    g.engine.tick();
    // Piece 5 x 2, hidden row (8 - 0 + 10) x 2, one row (0 + 1) x 2.
    EXPECT_EQ(g.state().score, 48);
    // Only the pause interval is sent, half of 680, because row 0 is never on screen.
    EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"timer 340"});
    EXPECT_EQ(rowText(c, 0), "........");
    EXPECT_EQ(c.fillOf(0), 0);
    // Locked squares carry their kind as code, and 23 is written n. Row 1 stays in place because
    // nothing moves when row 0 is removed.
    EXPECT_EQ(rowText(c, 1), ".nnn....");
    EXPECT_EQ(c.fillOf(1), 3);

    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    // One cue and the six calls below. There is no repaint between them, since a repaint from row
    // 0 draws nothing.
    ASSERT_EQ(g.hooks.calls.size(), 7u);
    EXPECT_TRUE(isRowRemovalCue(g.hooks.calls[0]));
    const std::vector<std::string> rest(g.hooks.calls.begin() + 1, g.hooks.calls.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"timer 680", "score", "timer 680", "stats 1", "preview", "paint 5 1 1"}));
}

// The same landing, but row 0 is far from full, so its square remains stored and can come into
// view when a row below is removed. The score is 5 * 2 with no row points.
TEST(Cycle, SquareLockedInTheHiddenRowIsStoredNotDrawn)
{
    Game g(1, 40);
    setRow(g.container(), 2, ".111......");
    g.place(23, 0, -2, 0); // (2,-1) (2,0) (2,1) (3,1) (4,1)
    g.dealMono();
    g.engine.tick();
    EXPECT_EQ(rowText(g.container(), 0), ".n........");
    EXPECT_EQ(g.container().fillOf(0), 1);
    EXPECT_EQ(rowText(g.container(), 1), ".nnn......");
    EXPECT_EQ(g.state().score, 10);
    // Locking draws nothing: the only paint is the next piece.
    EXPECT_EQ(g.hooks.callsStartingWith("paint"), std::vector<std::string>{"paint 5 1 1"});
}

} // namespace
} // namespace gravitix
