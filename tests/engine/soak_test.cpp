/*
 * Plays a quarter of a million random events into one engine and checks after each that the
 * container, the falling piece and the counters still agree. The random player looks at the
 * engine's state and picks a script line; the script player first tells whether it would refuse
 * the line, then plays it. The loop copies what it needs before the event and compares it with the
 * state afterwards. Minimum counts at the end fail a run that never reached the situations it
 * should test. All generators start from fixed seeds.
 */
#include "engine/engine.h"
#include "tests/support/game.h"
#include "tests/support/random_player.h"
#include "script/script_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using testing::RandomPlayer;
using testing::RecordingHooks;
using testing::SeedPerGameRandom;

// What must hold after every event, whatever the game is doing.
void checkInvariants(const GameState& e, std::int64_t event)
{
    const Container& c = e.container;
    const int w = c.containerWidth;
    const int h = c.containerHeight;
    SCOPED_TRACE(::testing::Message() << "event " << event << " animPhase " << static_cast<int>(e.animPhase));

    // The h + 2 rows must map to h + 2 different storage rows within 0 to h + 1, so the map is a
    // permutation. With h = 20, rows 0 to 21 use each of the storage rows 0 to 21 once; a
    // duplicate would make two rows share their cells.
    std::array<bool, Container::storageRows> seen{};
    for (int row = 0; row <= h + 1; ++row) {
        const int s = c.rowMap[row];
        ASSERT_TRUE(s >= 0 && s <= h + 1 && !seen[s]) << "rowMap[" << row << "] = " << s;
        seen[s] = true;
    }
    // The floor keeps its own storage row. Rows 0 to h therefore share storage rows 0 to h among
    // themselves, and the wall checks below can index the cells directly, in whatever order the
    // rows now stand.
    ASSERT_EQ(c.rowMap[h + 1], h + 1);

    for (int s = 0; s <= h; ++s) {
        ASSERT_EQ(c.cells[s][0], wallCode) << "storage row " << s;
        ASSERT_EQ(c.cells[s][w + 1], wallCode) << "storage row " << s;
    }
    for (int column = 0; column <= w + 1; ++column)
        ASSERT_EQ(c.cells[h + 1][column], wallCode) << "floor column " << column;

    // Between events every row is already out of the data when it waits for removal,
    // so every count, queued rows included, matches its cells.
    for (int row = 0; row <= h; ++row) {
        int occupied = 0;
        for (int column = 1; column <= w; ++column) {
            const CellCode code = c.cellAt(column, row);
            ASSERT_TRUE(code >= 0 && code <= waterCode) << "cell (" << column << ',' << row << ") = " << code;
            if (code != emptyCode)
                ++occupied;
        }
        // The kept count is compared with a fresh recount, so a change to a cell that forgets the
        // count fails here.
        ASSERT_EQ(c.fillOf(row), occupied) << "row " << row;
        ASSERT_LT(occupied, w) << "a full row stayed, row " << row;
    }

    // A hard drop has to begin and end within one event, so its flag must not be left set between
    // events.
    ASSERT_EQ(e.hardDropping, 0);
    ASSERT_TRUE(e.paused == 0 || e.paused == 1) << "paused " << e.paused;
    // Outside the fall phase the piece need not fit these rules: a weight at the bottom has
    // special 5 and a blasting bomb 4, both beyond the range tested next.
    if (e.gameRunning == 0 || e.animPhase != AnimPhase::fall)
        return;
    const ActivePiece& p = e.piece;
    ASSERT_EQ(p.special >= 0 && p.special <= 3, true) << "special " << p.special;
    // These start values lie far outside the container, so the first cell replaces all four.
    int minC = 99, maxC = -99, minR = 99, maxR = -99;
    for (int i = 1; i <= p.cellCount; ++i) {
        const Cell cell = p.shown.cells[i];
        ASSERT_TRUE(cell.column >= 0 && cell.column <= w && cell.row >= -2 && cell.row <= h)
            << "cell " << i << " at (" << cell.column << ',' << cell.row << ')';
        // Cells at rows -2 and -1 lie above the container's rows and have nothing to overlap, so
        // only rows from 0 down are looked up.
        if (cell.row >= 0) {
            ASSERT_EQ(c.cellAt(cell.column, cell.row), emptyCode)
                << "cell " << i << " at (" << cell.column << ',' << cell.row << ')';
        }
        minC = std::min<int>(minC, cell.column);
        maxC = std::max<int>(maxC, cell.column);
        minR = std::min<int>(minR, cell.row);
        maxR = std::max<int>(maxR, cell.row);
    }
    // The flip point holds the sum of the outermost columns and rows, twice the centre, which
    // keeps half cells whole: columns 4 to 7 give 11 for a centre of 5.5.
    ASSERT_EQ(p.shown.flipPoint.x2, minC + maxC);
    ASSERT_EQ(p.shown.flipPoint.y2, minR + maxR);

    // Entry 0 is the running total of entries 1 to 32.
    int counted = 0;
    for (int i = 1; i <= 32; ++i)
        counted += e.pieceStats[i];
    ASSERT_EQ(e.pieceStats[0], counted);
}

// The window's part: Timer1 and miPause as the hooks last set them. The random
// player sends no draws.
class HooksShell : public ScriptShell {
public:
    explicit HooksShell(const RecordingHooks& hooks) : hooks(hooks) {}
    bool timer1Enabled() const override { return hooks.timerEnabled; }
    bool pauseEnabled() const override { return hooks.pauseEnabled; }
    void queueDraws(const std::vector<float>&) override { ADD_FAILURE() << "rand"; }
    void seedDraws(std::uint32_t) override { ADD_FAILURE() << "seed"; }

private:
    // Held by reference, so each question is answered from the hooks as they are now; the hooks
    // must outlive the shell.
    const RecordingHooks& hooks;
};

// Copies the cells so that they can be compared after an event has moved the piece. Cells count
// from 1, so slot 0 is skipped.
std::vector<Cell> shownCells(const GameState& e)
{
    const ActivePiece& p = e.piece;
    return {p.shown.cells.begin() + 1, p.shown.cells.begin() + 1 + p.cellCount};
}

TEST(Soak, QuarterMillionRandomEventsKeepTheContainerAndPieceSound)
{
    RecordingHooks hooks;
    hooks.recording = false;
    SeedPerGameRandom random(1234);
    Engine engine(hooks, random);
    engine.startUp(std::nullopt);
    // This refers to the engine's live state, so any value wanted from before an event must be
    // copied before the line is played.
    const GameState& state = engine.state();
    HooksShell shell(hooks);
    ScriptPlayer window(engine, shell);

    RandomPlayer player(987654);
    constexpr std::int64_t events = 250000;
    int games = 0, gameOvers = 0, rowRemovals = 0, pauses = 0, pausedTicks = 0, holds = 0;
    std::int16_t pausedBeforeHold = 0;
    std::array<int, 5> phaseSeen{};
    std::array<int, 3> sizesPlayed{};
    for (std::int64_t event = 0; event < events; ++event) {
        const ScriptLine line = player.next(state);
        // Asked before playing, because it depends on the state the line meets.
        ASSERT_EQ(window.refusal(line), std::nullopt) << "event " << event;
        const AnimPhase phaseBefore = state.animPhase;
        const std::int16_t pausedBefore = state.paused;
        const bool wasRunning = state.gameRunning != 0;
        const std::vector<Cell> cellsBefore = shownCells(state);
        window.play(line);

        switch (line.kind) {
        case LineKind::prefs:
            // A prefs line is counted as a game over, except at event 0, when no game has been
            // played.
            if (event > 0)
                ++gameOvers;
            break;
        case LineKind::pause:
            // The menu's Pause must take effect while a game runs.
            ASSERT_EQ(state.paused, 1 - pausedBefore) << "event " << event;
            ++pauses;
            break;
        case LineKind::hold:
            // The value from before the hold is the one the release must bring back.
            pausedBeforeHold = pausedBefore;
            ++holds;
            break;
        case LineKind::release:
            // The game comes back exactly as paused as it was.
            ASSERT_EQ(state.paused, pausedBeforeHold) << "event " << event;
            break;
        case LineKind::tick:
            // A tick while the game is held or the player has paused moves nothing.
            if (pausedBefore == 1 && phaseBefore == AnimPhase::fall && state.gameRunning != 0) {
                ASSERT_EQ(shownCells(state), cellsBefore) << "event " << event;
                // Ticks under a modal window are checked too but not counted, so the count covers
                // only pauses the player made.
                if (!window.modalUp())
                    ++pausedTicks;
            }
            break;
        default: break;
        }
        // A key starts a game only when none was running, hence the flag taken before the line was
        // played. The size is read afterwards and is the new game's.
        if ((line.kind == LineKind::key && !wasRunning) || line.kind == LineKind::newGame) {
            ++games;
            ++sizesPlayed[state.container.sizeIndex];
        }
        // Counts entries into the pause, not the events spent in it.
        if (state.animPhase == AnimPhase::rowRemovalPause && phaseBefore != AnimPhase::rowRemovalPause)
            ++rowRemovals;
        ++phaseSeen[static_cast<std::size_t>(state.animPhase)];
        // Before the first game there is no container yet.
        if (games > 0)
            checkInvariants(state, event);
        // A failed ASSERT in checkInvariants leaves only that function, so the loop has to stop
        // itself.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    RecordProperty("games", games);
    RecordProperty("gameOvers", gameOvers);
    RecordProperty("rowRemovalPauses", rowRemovals);
    for (int phase = 0; phase <= 4; ++phase)
        RecordProperty("animPhase" + std::to_string(phase), phaseSeen[static_cast<std::size_t>(phase)]);
    // The run really reached the situations it is meant to check.
    EXPECT_GT(games, 50);
    EXPECT_GT(gameOvers, 20);
    EXPECT_GT(rowRemovals, 100);
    EXPECT_GT(pauses, 1000);
    EXPECT_GT(pausedTicks, 1000);
    EXPECT_GT(holds, 500);
    // Phase 0 is recorded above but has no minimum here.
    for (std::size_t phase = 1; phase <= 4; ++phase)
        EXPECT_GT(phaseSeen[phase], 10) << "animPhase " << phase;
    for (std::size_t size = 0; size < 3; ++size)
        EXPECT_GT(sizesPlayed[size], 5) << "size " << size;
}

} // namespace
} // namespace gravitix
