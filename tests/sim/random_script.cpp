/*
 * Builds random simulator scripts from a seed and turns them into text with or without times.
 * While a script grows, its events are also played on a SimShell, so the player picks its next
 * event from the current game state and the script stops where the draws run out. Both texts come
 * from the same stored events, so a caller can compare their runs.
 */
#include "tests/sim/random_script.h"

#include "tests/sim/shells.h"
#include "tests/support/random_player.h"

#include <array>
#include <random>

namespace gravitix::testing {

namespace {

// About one draw in sixteen is forced to exactly 0, the low end of the range, which uniform would
// hardly ever give.
std::vector<float> someDraws(std::mt19937& rng, int count)
{
    std::vector<float> draws;
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    for (int i = 0; i < count; ++i)
        draws.push_back(rng() % 16 == 0 ? 0.0f : uniform(rng));
    return draws;
}

} // namespace

RandomScript randomScript(std::uint32_t seed, int length)
{
    std::mt19937 rng(seed);
    RandomPlayer player(rng());
    SimShell shell;
    RandomScript script;
    std::int64_t now = 0;
    const bool queued = rng() % 5 == 0;

    // Plays the event on the shell as the sim will, and keeps it; false when the
    // draws ran dry, which ends the script.
    auto add = [&](ScriptLine event) {
        // Adds 0 to 699, so times never go back, even across events that are given none.
        now += rng() % 700;
        std::optional<std::int64_t> at;
        if (rng() % 2 == 0)
            at = now;
        // Stored before it is played, so the event that exhausts the draws is in the script too.
        script.events.push_back({event, at});
        try {
            shell.player.play(event);
        } catch (const DrawsExhausted&) {
            return false;
        }
        return true;
    };

    if (queued)
        add(randEvent(someDraws(rng, 1 + static_cast<int>(rng() % 200))));
    else
        add(scriptEvent(LineKind::seed, rng()));
    for (int i = 0; i < length; ++i) {
        // With queued draws, rolls 4 and 5 add more and 6 reseeds; without them, 4 to 6 all
        // reseed.
        const unsigned roll = rng() % 100;
        bool alive = true;
        if (roll < 4)
            alive = add(scriptEvent(LineKind::dump));
        else if (roll < 6 && queued)
            alive = add(randEvent(someDraws(rng, 1 + static_cast<int>(rng() % 40))));
        else if (roll < 7)
            alive = add(scriptEvent(LineKind::seed, rng()));
        else
            alive = add(player.next(shell.engine.state()));
        if (!alive)
            return script;
    }
    if (rng() % 10 == 0) {
        const std::array<const char*, 5> malformed = {"key 256", "at -1", "at 2147483648", "jump", "ticks 0"};
        script.tail = malformed[rng() % malformed.size()];
    }
    return script;
}

std::string scriptText(const RandomScript& script, bool timed)
{
    ScriptWriter writer;
    std::int64_t last = 0;
    for (const TimedEvent& e : script.events) {
        writer.add(e.event, timed ? e.atMs : std::nullopt);
        // For times 300, none, 900 this ends at 900, and the closing line says 901.
        last = e.atMs.value_or(last);
    }
    // A recording may end with the time it was stopped at.
    if (timed)
        writer.add(scriptEvent(LineKind::at, static_cast<std::uint32_t>(last + 1)));
    std::string text = writer.finish();
    if (!script.tail.empty())
        text += script.tail + "\n";
    return text;
}

} // namespace gravitix::testing
