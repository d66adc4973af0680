/*
 * Checks the engine's forecast of a landing, its shadow, against hand-made positions and against
 * what the engine then really does. The hand-made cases compare the forecast's marks as text. The
 * long test lets a random player drive the engine through a script player, asks for the forecast
 * before each event that may land a piece, turns its marks into an expected container and compares
 * that with the real one. The forecast must be asked before the event is played, because the
 * landing changes the container it is worked out from.
 */
#include "engine/engine.h"
#include "engine/landing.h"
#include "script/script_player.h"
#include "tests/support/game.h"
#include "tests/support/random_player.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using testing::Game;
using testing::RandomPlayer;
using testing::RecordingHooks;
using testing::SeedPerGameRandom;
using testing::setRows;

// Turns a mark into the word used in the expected lists, so a failed comparison can be read
// without looking up enum values.
std::string markName(LandingMark mark)
{
    switch (mark) {
    case LandingMark::rest: return "rest";
    case LandingMark::blast: return "blast";
    case LandingMark::path: return "path";
    case LandingMark::destroyed: return "destroyed";
    case LandingMark::water: return "water";
    }
    // Reached only by a value outside the cases above; the text then matches no expected entry.
    return "?";
}

// Writes each mark as in "rest 5,17", column before row, and keeps the order of the landing.
// Comparing two such lists therefore checks the order of the marks too.
std::vector<std::string> marksOf(const Landing& landing)
{
    std::vector<std::string> marks;
    for (const MarkedCell& m : landing)
        marks.push_back(markName(m.mark) + ' ' + std::to_string(m.cell.column) + ',' + std::to_string(m.cell.row));
    return marks;
}

// Worked out by hand on a medium container, each piece entering at column 5 row 1
// moved by dc.
TEST(Landing, MarksWhatEachLandingChanges)
{
    struct Case {
        const char* what;
        PieceKind kind;
        std::int16_t special;
        int dc;
        // 1 lets water spread to the right first, -1 to the left. The cases without water pass 1.
        int waterSide;
        // The first character is column 1; a dot is empty, a digit a square and W water.
        std::vector<std::string> rows; // rows 17 to 20
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"a square rests on the stack", 1, special::none, 0, 1,
         {"..........", "....1.....", "..........", ".........."}, {"rest 5,17"}},
        {"a bomb at the wall spares wall and floor", 1, special::bomb, -4, 1,
         {"..........", "..........", "..........", ".1........"},
         {"blast 1,19", "blast 1,20", "blast 2,19", "destroyed 2,20"}},
        {"a weight crushes a square and water down to the bottom", 1, special::weight, 0, 1,
         {"..........", "....1.....", "..........", "....W...1."},
         {"rest 5,17", "destroyed 5,18", "path 5,19", "destroyed 5,20"}},
        {"water spreading right falls into the hole", 1, special::waterBag, -1, 1,
         {"..........", "..........", "..........", "1111.11111"}, {"water 4,19", "water 5,19", "water 5,20"}},
        {"water spreading left runs on to the right", 1, special::waterBag, -1, -1,
         {"..........", "..........", "..........", "1111.11111"}, {"water 4,19", "water 3,19", "water 5,19"}},
        {"water in a pit rises", 1, special::waterBag, 0, 1,
         {"..........", "..........", "111..11111", "1111.11111"}, {"water 5,20", "water 5,19", "water 4,19"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        setRows(g.container(), 17, c.rows);
        g.place(c.kind, c.special, c.dc);
        // The forecast is empty unless a game is running, so this has to be set before asking.
        g.probe.setGameRunning(-1);
        const std::optional<Landing> landing = g.engine.landing(c.waterSide);
        // ASSERT, because reading an empty optional below would be undefined.
        ASSERT_TRUE(landing.has_value());
        EXPECT_EQ(marksOf(*landing), c.want);
        // The question is answered without a hook and without a draw (none is scripted).
        EXPECT_TRUE(g.hooks.calls.empty());
    }
}

// The forecast needs both the fall phase and a running game. The phase is set back to fall before
// the game is stopped, so the last check fails for the stopped game alone.
TEST(Landing, NothingWhileNoPieceFalls)
{
    Game g;
    g.place(1, special::bomb);
    for (const AnimPhase phase : {AnimPhase::bombBlast, AnimPhase::weightSinking, AnimPhase::rowRemovalPause}) {
        g.probe.setAnimPhase(phase);
        EXPECT_FALSE(g.engine.landing(1).has_value()) << static_cast<int>(phase);
    }
    g.probe.setAnimPhase(AnimPhase::fall);
    g.probe.setGameRunning(0);
    EXPECT_FALSE(g.engine.landing(1).has_value());
}

// The window's part for the random player: no draws are sent.
class QuietShell : public ScriptShell {
public:
    // Keeps a reference, so the hooks must outlive the shell. Both timer answers are read from
    // them at the moment of asking.
    explicit QuietShell(const RecordingHooks& hooks) : hooks(hooks) {}
    bool timer1Enabled() const override { return hooks.timerEnabled; }
    bool pauseEnabled() const override { return hooks.pauseEnabled; }
    // The engine in this test has its own random source, so a script line that tries to supply
    // draws is an error in the run and is reported as one.
    void queueDraws(const std::vector<float>&) override { ADD_FAILURE() << "rand"; }
    void seedDraws(std::uint32_t) override { ADD_FAILURE() << "seed"; }

private:
    const RecordingHooks& hooks;
};

using StorageCells = std::array<std::array<CellCode, Container::storageColumns>, Container::storageRows>;

// The container's cells and row map just before a landing.
struct Before {
    // Held by value: the engine's state is a live reference and changes as soon as the event is
    // played.
    StorageCells cells;
    // Gives the storage row for a display row. Marks name display rows, while the cells are
    // compared by storage row.
    std::array<std::int16_t, Container::storageRows> rowMap;
    int width;
};

// The container after a landing as its shadow tells it, by storage row: the
// shadow's changes made, then the rows it fills or empties cleared, as the
// engine removes rows. rowsGone gets the display rows that go.
StorageCells predictedCells(const Before& before, const Landing& landing, std::set<int>& rowsGone)
{
    // Works on a copy in three steps: apply the marks, find the rows that go, then clear them. The
    // row map from before the landing is used throughout, so the result does not depend on how the
    // engine arranges its rows afterwards.
    StorageCells cells = before.cells;
    auto at = [&](const Cell& c) -> CellCode& { return cells[before.rowMap[c.row]][c.column]; };
    std::set<int> filledRows, emptiedRows;
    for (const MarkedCell& m : landing) {
        switch (m.mark) {
        case LandingMark::rest:
            // A special comes to rest without locking.
            if (landing.special == special::none) {
                at(m.cell) = landing.kind;
                filledRows.insert(m.cell.row);
            }
            break;
        case LandingMark::water:
            at(m.cell) = waterCode;
            filledRows.insert(m.cell.row);
            break;
        case LandingMark::destroyed:
            at(m.cell) = emptyCode;
            emptiedRows.insert(m.cell.row);
            break;
        // Cells that are merely swept by a blast or crossed by a weight end as they began, so they
        // change nothing.
        case LandingMark::blast:
        case LandingMark::path: break;
        }
    }
    // Counts columns 1 to the width only, since column 0 belongs to the wall and would make every
    // row look fuller.
    auto occupied = [&](int row) {
        int n = 0;
        for (int column = 1; column <= before.width; ++column)
            n += cells[before.rowMap[row]][column] != emptyCode;
        return n;
    };
    // Only rows touched by the landing are looked at. A row goes when it has become full, or when
    // the last thing in it was destroyed; a row that was empty all along must not be counted as
    // emptied.
    for (const int row : filledRows)
        if (occupied(row) == before.width)
            rowsGone.insert(row);
    for (const int row : emptiedRows)
        if (occupied(row) == 0)
            rowsGone.insert(row);
    for (const int row : rowsGone)
        for (int column = 1; column <= before.width; ++column)
            cells[before.rowMap[row]][column] = emptyCode;
    return cells;
}

// Random games of the random player, every kind, special and container size
// among them: whenever the falling piece lands, the shadow asked just before
// must have told every cell the landing changed and every row it removed.
TEST(Landing, ShadowAskedBeforeEveryLandingIsWhatTheLandingDoes)
{
    RecordingHooks hooks;
    hooks.recording = false;
    // Fixed seeds here and in the player make the run repeatable, so an event number in a failure
    // leads to the same landing again.
    SeedPerGameRandom random(20240521);
    Engine engine(hooks, random);
    engine.startUp(std::nullopt);
    const GameState& state = engine.state();
    QuietShell shell(hooks);
    ScriptPlayer window(engine, shell);
    RandomPlayer player(4242);

    constexpr int wanted = 100000;
    int landings = 0, mismatches = 0, rowsRemoved = 0, sidesDiffer = 0;
    std::array<int, 30> kinds{};
    std::array<int, 4> specials{};
    std::array<int, 3> sizes{};
    std::int64_t events = 0;
    // The event limit ends the loop if pieces stop landing. The check on the number of landings
    // after the loop then fails, so a stalled run can't pass.
    while (landings < wanted && events < 50000000) {
        const ScriptLine line = player.next(state);
        ++events;
        // Only a key or a tick in the fall phase of a running game can land a piece. Everything
        // else is played without a forecast.
        const bool mayLand = (line.kind == LineKind::key || line.kind == LineKind::tick) && state.gameRunning != 0 &&
                             state.animPhase == AnimPhase::fall;
        if (!mayLand) {
            window.play(line);
            continue;
        }
        // Both sides are asked, because the side the water takes is known only after the event,
        // from waterDirection.
        const std::optional<Landing> right = engine.landing(1);
        const std::optional<Landing> left = engine.landing(-1);
        const Before before{state.container.cells, state.container.rowMap, state.container.containerWidth};
        const std::int16_t piecesBefore = state.pieceStats[0];
        window.play(line);
        // Neither a new piece nor a new phase means that the piece has not landed, and the
        // forecasts are dropped. An ordinary landing shows in the piece count, a special one or
        // one that removes rows in the phase.
        if (state.pieceStats[0] == piecesBefore && state.animPhase == AnimPhase::fall)
            continue;
        // A special acts on over the next ticks; the rows go at its end.
        while (state.animPhase != AnimPhase::fall && state.animPhase != AnimPhase::rowRemovalPause)
            window.play(scriptEvent(LineKind::tick));

        ASSERT_TRUE(right && left) << "event " << events;
        const bool water = right->special == special::waterBag;
        // The sides differ for water alone, so any other piece can use the right-hand forecast.
        const Landing& shadow = water && state.waterDirection < 0 ? *left : *right;
        sidesDiffer += water && marksOf(*right) != marksOf(*left);
        std::set<int> rowsGone;
        const StorageCells want = predictedCells(before, shadow, rowsGone);
        // The queue of rows starts at index 1: with a count of 2 it holds entries 1 and 2.
        const std::set<int> rowsQueued(state.rowsToRemove.rows.begin() + 1,
                                       state.rowsToRemove.rows.begin() + 1 + state.rowsToRemove.count);
        bool same = rowsQueued == rowsGone;
        for (int row = 0; row <= state.container.containerHeight; ++row)
            for (int column = 1; column <= before.width; ++column)
                same = same && state.container.cells[row][column] == want[row][column];
        // Every mismatch is counted, but only the first five are printed, so a broken forecast
        // doesn't flood the output.
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << "event " << events << ": kind " << shadow.kind << " special " << shadow.special
                          << ", shadow " << ::testing::PrintToString(marksOf(shadow));
        ++landings;
        rowsRemoved += static_cast<int>(rowsGone.size());
        // Specials are counted by their special and not by their shape, so the counts per kind
        // below stand for ordinary pieces only.
        ++(shadow.special == special::none ? kinds[static_cast<std::size_t>(shadow.kind)]
                                           : specials[static_cast<std::size_t>(shadow.special)]);
        ++sizes[static_cast<std::size_t>(state.container.sizeIndex)];
    }
    RecordProperty("landings", landings);
    RecordProperty("mismatches", mismatches);
    RecordProperty("events", static_cast<int>(events));
    RecordProperty("rowsRemoved", rowsRemoved);
    RecordProperty("waterSidesDiffer", sidesDiffer);
    std::printf("landing shadow: %d landings, %d mismatches, %d rows removed, %d water bags whose side mattered\n",
                landings, mismatches, rowsRemoved, sidesDiffer);
    EXPECT_EQ(mismatches, 0);
    // The run reached every case it is meant to check.
    EXPECT_GE(landings, wanted);
    // Index 0 is unused in kinds and specials, hence the loops from 1. Without these minimums a
    // run that hardly met some kind, special or size could pass while proving little.
    for (std::size_t kind = 1; kind <= 29; ++kind)
        EXPECT_GT(kinds[kind], 100) << "kind " << kind;
    for (std::size_t s = 1; s <= 3; ++s)
        EXPECT_GT(specials[s], 1000) << "special " << s;
    for (std::size_t size = 0; size < 3; ++size)
        EXPECT_GT(sizes[size], 1000) << "size " << size;
    EXPECT_GT(rowsRemoved, 1000);
    // If both sides always gave the same marks, choosing the wrong one would go unnoticed.
    EXPECT_GT(sidesDiffer, 100);
}

} // namespace
} // namespace gravitix
