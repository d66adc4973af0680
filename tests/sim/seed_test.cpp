#include "tests/sim/shells.h"
#include "tests/support/random_player.h"
#include "script/script.h"
#include "tools/sim/sim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using testing::SimShell;
using testing::WindowShell;

// The generator as RECORDINGS.md describes it, for a program of someone else's:
// the 32-bit Mersenne Twister seeded with the number, each draw the top 24
// bits of one output times 2^-24. The outputs below are the generator's
// published ones (3499211612 is the first for seed 5489, 4123659995 the
// ten-thousandth), not the game's own.
TEST(SharedGenerator, DrawsAreTheTopBitsOfTheMersenneTwistersOutputs)
{
    struct Case {
        std::uint32_t seed;
        std::vector<std::uint32_t> outputs;
    };
    const Case cases[] = {
        {5489, {3499211612u, 581869302u, 3890346734u}},
        {1, {1791095845u, 4282876139u, 3093770124u}},
        {56, {4227071829u, 412060132u, 1431994767u}},
    };
    for (const Case& c : cases) {
        SeededRandom generator(c.seed);
        for (std::uint32_t output : c.outputs)
            EXPECT_EQ(generator.draw(), static_cast<float>(output >> 8) * 0x1p-24f) << "seed " << c.seed;
    }
    SeededRandom generator(5489);
    for (int n = 1; n < 10000; ++n)
        generator.draw();
    EXPECT_EQ(generator.draw(), static_cast<float>(4123659995u >> 8) * 0x1p-24f);
    // A new game does not reseed it.
    SeededRandom again(1);
    again.reseed();
    EXPECT_EQ(again.draw(), static_cast<float>(1791095845u >> 8) * 0x1p-24f);
}

TEST(SharedGenerator, TheSimsSeedLineAndTheGamesForcedSeedDrawTheSameNumbers)
{
    for (const std::uint32_t seed : {0u, 1u, 56u, 5489u, 4294967295u}) {
        SCOPED_TRACE(seed);
        ScriptDraws sim;
        sim.queue({0.25f});
        sim.seed(seed);
        TimeSeededRandom game;
        game.forceNextSeed(seed);
        game.reseed();
        EXPECT_EQ(game.lastSeed(), seed);
        for (int i = 0; i < 10000; ++i) {
            // A new game reseeds the sim's generator no more than a draw queued before the seed line deals.
            if (i == 5000)
                sim.reseed();
            ASSERT_EQ(sim.draw(), game.draw()) << "draw " << i;
        }
    }
}

// Plays a script on a shell, the ticks of a ticks line one by one, and checks
// after every event but a seed line that the shell shows what the recording showed.
template <class Shell>
void replay(const std::string& script, Shell& shell, const std::vector<Snapshot>& shown)
{
    std::size_t next = 0;
    std::istringstream in(script);
    for (std::string text; std::getline(in, text);) {
        const ScriptLine line = parseScriptLine(text);
        ASSERT_EQ(shell.player.refusal(line), std::nullopt) << text;
        if (line.kind == LineKind::seed) {
            shell.player.play(line);
            continue;
        }
        const bool ticks = line.kind == LineKind::ticks;
        const ScriptLine one = ticks ? scriptEvent(LineKind::tick) : line;
        for (std::uint32_t i = 0; i < (ticks ? line.number : 1); ++i) {
            shell.player.play(one);
            ASSERT_LT(next, shown.size());
            ASSERT_TRUE(shell.snapshot() == shown[next]) << "event " << next << ", line " << text;
            ++next;
        }
    }
    EXPECT_EQ(next, shown.size());
}

TEST(SharedGenerator, GamesRecordedWithTheirSeedsReplayInTheSimAndInTheWindow)
{
    for (std::uint32_t recording = 1; recording <= 3; ++recording) {
        SCOPED_TRACE(recording);
        // The window deals every game from the time of day; a game's seed is
        // written before the event that started it.
        WindowShell window;
        testing::RandomPlayer player(recording);
        ScriptWriter writer;
        std::vector<Snapshot> shown;
        int games = 0;
        for (int i = 0; i < 4000; ++i) {
            const ScriptLine event = player.next(window.engine.state());
            const int reseeds = window.draws.reseeds;
            window.player.play(event);
            if (window.draws.reseeds != reseeds) {
                writer.add(scriptEvent(LineKind::seed, window.draws.game.lastSeed()));
                ++games;
            }
            writer.add(event);
            shown.push_back(window.snapshot());
        }
        const std::string script = writer.finish();
        ASSERT_GE(games, 2);

        SimShell sim;
        replay(script, sim, shown);
        WindowShell again;
        replay(script, again, shown);

        // The sim itself, from the text, ends on the score the window shows.
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(sim::verify(in, out, err), 0) << err.str();
        const std::string& label = window.snapshot().scoreText;
        EXPECT_EQ(out.str(), "score " + std::to_string(label.empty() ? 0 : std::stoi(label)) + "\n");
    }
}

} // namespace
} // namespace gravitix
