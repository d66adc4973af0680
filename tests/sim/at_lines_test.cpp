#include "tests/sim/random_script.h"
#include "tools/sim/sim.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace gravitix {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome simulate(const std::string& script, bool verifying = false)
{
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int code = verifying ? sim::verify(in, out, err) : sim::run(in, out, err);
    return {code, out.str(), err.str()};
}

// The number of the last score line of a trace, "0" when it has none.
std::string lastScore(const std::string& trace)
{
    const std::size_t line = trace.rfind("\nscore \"");
    if (line == std::string::npos)
        return "0";
    const std::size_t number = trace.find_first_not_of(' ', line + 9);
    return trace.substr(number, trace.find('"', number) - number);
}

// The error without its line number, which the at lines move on.
std::string reason(const std::string& err) { return err.substr(err.find(':') + 1); }

TEST(AtLines, AThousandRandomScriptsPrintTheSameTraceWithTheirTimesAsWithout)
{
    std::array<int, 4> codes{};
    int timeLines = 0, timesWhileHeld = 0;
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const testing::RandomScript script = testing::randomScript(n, 10 + static_cast<int>(n % 60));
        const std::string plain = testing::scriptText(script, false);
        const std::string timed = testing::scriptText(script, true);
        SCOPED_TRACE("script " + std::to_string(n) + ":\n" + timed);

        const Outcome without = simulate(plain);
        const Outcome with = simulate(timed);
        ASSERT_EQ(with.code, without.code);
        ASSERT_EQ(with.out, without.out);
        ASSERT_EQ(reason(with.err), reason(without.err));
        // Verifying the timed script prints the score the plain trace shows last.
        const Outcome verified = simulate(timed, true);
        ASSERT_EQ(verified.code, without.code);
        ASSERT_EQ(verified.out, "score " + lastScore(without.out) + "\n");
        ++codes[static_cast<std::size_t>(without.code)];

        bool held = false;
        std::istringstream lines(timed);
        for (std::string line; std::getline(lines, line);) {
            held = line == "hold" || (held && line != "release");
            if (line.starts_with("at ")) {
                ++timeLines;
                timesWhileHeld += held ? 1 : 0;
            }
        }
    }
    RecordProperty("ranToTheEnd", codes[0]);
    RecordProperty("malformed", codes[2]);
    RecordProperty("drawsExhausted", codes[3]);
    RecordProperty("atLines", timeLines);
    RecordProperty("atLinesWhileHeld", timesWhileHeld);
    // The scripts reached every ending, and times stood everywhere.
    EXPECT_GT(codes[0], 500);
    EXPECT_GT(codes[2], 20);
    EXPECT_GT(codes[3], 20);
    EXPECT_GT(timeLines, 10000);
    EXPECT_GT(timesWhileHeld, 50);
}

// A recording's times never go back: a time before an earlier one is a
// malformed line wherever it stands, and nothing of it or after it runs.
TEST(AtLines, ATimeBeforeAnEarlierOneIsMalformed)
{
    struct Case {
        const char* script;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {"seed 1\nat 5\nkey 13\nat 5\nkey 37\n", 0, ""},
        {"seed 1\nat 5\nkey 13\nat 4\nkey 37\n", 2, "line 4: time 4 is earlier than the time before it, 5\n"},
        {"at 0\nat 2147483647\nat 0\n", 2, "line 3: time 0 is earlier than the time before it, 2147483647\n"},
        {"seed 1\nat 900\nkey 13\nhold\nat 899\nrelease\n", 2, "line 5: time 899 is earlier than the time before it, 900\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome traced = simulate(c.script);
        EXPECT_EQ(traced.code, c.code);
        EXPECT_EQ(traced.err, c.err);
        const Outcome verified = simulate(c.script, true);
        EXPECT_EQ(verified.code, c.code);
        EXPECT_EQ(verified.err, c.err);
    }
    // The line that goes back is not run: the game started by key 13 is shown,
    // the key after the bad time is not.
    const Outcome cut = simulate("seed 1\nat 5\nkey 13\nat 4\nkey 37\n");
    EXPECT_NE(cut.out.find("> key 13"), std::string::npos);
    EXPECT_EQ(cut.out.find("> key 37"), std::string::npos);
}

} // namespace
} // namespace gravitix
