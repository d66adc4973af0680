#include "tests/sim/shells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gravitix::testing {
namespace {

// The sim's shell, counting how often a tick asks whether Timer1 would deliver it.
class CountingShell final : public ShellOf<ScriptDraws> {
public:
    bool timer1Enabled() const override
    {
        ++asked;
        return ShellOf::timer1Enabled();
    }
    void queueDraws(const std::vector<float>& queued) override { draws.queue(queued); }
    void seedDraws(std::uint32_t seed) override { draws.seed(seed); }

    void play(const std::vector<std::string>& script)
    {
        for (const std::string& text : script)
            player.play(parseScriptLine(text));
    }

    mutable long asked = 0;
};

// A "ticks N" line costs what its ticks change, not what it counts: ticks that
// can change nothing (no game, a paused game resting between animations) are
// passed over at once, and the game ends as it would tick by tick.
TEST(ScriptPlayer, TicksThatCanChangeNothingCostNothing)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        bool gameOver;
    };
    const Case cases[] = {
        {"no game yet", {}, false},
        {"a paused game", {"seed 7", "new", "ticks 3", "pause"}, false},
        {"a game held by a modal window", {"seed 7", "new", "ticks 3", "hold"}, false},
        {"a game that ends by itself", {"seed 7", "new"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingShell few;
        few.play(c.before);
        few.play({"ticks 20000"});
        CountingShell many;
        many.play(c.before);
        many.asked = 0;
        many.play({"ticks 1000000", "ticks 1000000"});
        EXPECT_LT(many.asked, 20000);
        EXPECT_EQ(many.snapshot(), few.snapshot());
        EXPECT_EQ(many.engine.state().gameRunning == 0 && c.gameOver, c.gameOver);
    }
}

} // namespace
} // namespace gravitix::testing
