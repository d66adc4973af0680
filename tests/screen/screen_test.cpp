/*
 * Checks how a sound cue becomes a file name, and when it becomes none. The first test feeds
 * cueName plain numbers; the second takes the sound switch from a running engine and passes the
 * presence of an output as a flag.
 */
#include "screen/screen.h"

#include "engine/engine.h"
#include "tests/support/probe.h"
#include "tests/support/recording_hooks.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gravitix {
namespace {

TEST(Cues, EachCueNamesItsFileAndEveryOtherNumberTheSpeedsChime)
{
    struct Case { std::int16_t cue; int speedDelay; const char* name; };
    // The delay matters only for the chime, where it is padded to two digits: 5 gives SND05. The
    // named cues ignore it.
    const Case cases[] = {
        {1, 30, "APPLAUSE"}, {2, 30, "DROP"}, {3, 30, "WATER"}, {5, 30, "BOMB"},
        {4, 0, "SND00"}, {4, 5, "SND05"}, {4, 40, "SND40"},
        // Any number but the four named ones is the row-removal chime.
        {0, 12, "SND12"}, {6, 12, "SND12"}, {-1, 12, "SND12"}, {32767, 12, "SND12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cue " << c.cue << " speedDelay " << c.speedDelay);
        EXPECT_EQ(cueName(c.cue, c.speedDelay), c.name);
    }
}

TEST(Cues, NothingPlaysWithSoundOffOrWithoutAnOutput)
{
    testing::RecordingHooks hooks;
    testing::ScriptedRandom random;
    Engine engine(hooks, random);
    engine.startUp(std::nullopt);
    EngineProbe(engine).startGame(1, 5);

    struct Case { bool soundOn; bool output; std::optional<std::string> file; };
    const Case cases[] = {
        {false, true, std::nullopt},
        {true, false, std::nullopt},
        {false, false, std::nullopt},
        {true, true, "SND05.WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.soundOn << " output " << c.output);
        // The cases share one engine, so the switch is toggled only when it differs from what the
        // case wants, whatever state the previous one left.
        if ((engine.state().soundOn == 1) != c.soundOn)
            engine.toggleSound();
        EXPECT_EQ(cueFile(cue::rowRemoval, engine.state(), c.output), c.file);
    }
}

} // namespace
} // namespace gravitix
