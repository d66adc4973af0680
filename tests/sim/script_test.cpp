#include "tests/sim/random_script.h"
#include "script/script.h"
#include "script/script_lines.h"
#include "tools/sim/sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace gravitix {

void PrintTo(const ScriptLine& line, std::ostream* os)
{
    *os << "kind " << static_cast<int>(line.kind) << " number " << line.number << " draws";
    for (float draw : line.draws)
        *os << ' ' << draw;
    if (!line.reason.empty())
        *os << " reason \"" << line.reason << '"';
}

namespace {

ScriptLine event(LineKind kind, std::uint32_t number = 0) { return scriptEvent(kind, number); }

Preferences prefsWith(int slot, std::int16_t value)
{
    Preferences prefs = defaultPreferences();
    prefs[slot] = value;
    return prefs;
}

// Held together in a few bytes each, every kind of line comes back as it was
// read: its event, its draws and preferences, a comment's words, a malformed
// line's reason; and a script's first lines are those lines.
TEST(ScriptLines, HeldTogetherEachComesBackAsItWasRead)
{
    const std::vector<std::string> texts = {
        "seed 4294967295", "prefs 5 4 3 2 1 0 0 0 1 1 1 0 1 2 1 2", "new", "", "   ", "# practice", "at 2147483647",
        "key 255", "rand 0.5 0.25 0.999999", "rand 0", "tick", "ticks 1000000", "#", "pause", "hold", "release",
        "dump", "  # an  end   over ", "key 300",
    };
    std::vector<ScriptLine> read;
    for (const std::string& text : texts)
        read.push_back(parseScriptLine(text));
    const ScriptLines held(read);
    ASSERT_EQ(held.size(), read.size());
    for (std::size_t n = 0; n < read.size(); ++n) {
        SCOPED_TRACE(texts[n]);
        EXPECT_EQ(held[n], read[n]);
        EXPECT_EQ(held.kind(n), read[n].kind);
        if (read[n].kind == LineKind::blank || read[n].kind == LineKind::malformed) {
            EXPECT_EQ(held[n].words, read[n].words);
        }
    }
    std::size_t n = 0;
    for (const ScriptLine& line : held)
        EXPECT_EQ(line, read[n++]);
    const ScriptLines first = held.first(9);
    ASSERT_EQ(first.size(), 9U);
    for (std::size_t k = 0; k < first.size(); ++k)
        EXPECT_EQ(first[k], read[k]) << texts[k];
    EXPECT_EQ(held.first(100).size(), held.size());
}

TEST(ScriptLines, ReadTheirEventAndKeepTheirWords)
{
    struct Case {
        const char* text;
        ScriptLine want;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", event(LineKind::blank), {}},
        {" \t ", event(LineKind::blank), {}},
        {"  # key 300", event(LineKind::blank), {"#", "key", "300"}},
        {"#", event(LineKind::blank), {"#"}},
        {"key\t+78  ", event(LineKind::key, 78), {"key", "+78"}},
        {"key 255", event(LineKind::key, 255), {"key", "255"}},
        {"seed 4294967295", event(LineKind::seed, 4294967295u), {"seed", "4294967295"}},
        {"seed -0", event(LineKind::seed, 0), {"seed", "-0"}},
        {"ticks 1000000", event(LineKind::ticks, 1000000), {"ticks", "1000000"}},
        {"at 2147483647", event(LineKind::at, 2147483647), {"at", "2147483647"}},
        {"at 007", event(LineKind::at, 7), {"at", "007"}},
        {"rand .5 0. 0.1 0.99999994", randEvent({0.5f, 0.0f, 0.1f, 0.99999994f}), {"rand", ".5", "0.", "0.1", "0.99999994"}},
        {"prefs 1 1 1 1 1 1 1 1 0 1 0 -32768 1 1 1 2", prefsEvent(prefsWith(slot::spare, -32768)), {}},
        {"new", event(LineKind::newGame), {"new"}},
        {"tick", event(LineKind::tick), {"tick"}},
        {"pause", event(LineKind::pause), {"pause"}},
        {"hold", event(LineKind::hold), {"hold"}},
        {"release", event(LineKind::release), {"release"}},
        {"dump", event(LineKind::dump), {"dump"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptLine line = parseScriptLine(c.text);
        EXPECT_EQ(line, c.want);
        if (!c.words.empty()) {
            EXPECT_EQ(line.words, c.words);
        }
    }
}

TEST(ScriptLines, MalformedOnesCarryTheirReasonAndNoEvent)
{
    const ScriptLine line = parseScriptLine("key 300");
    EXPECT_EQ(line.kind, LineKind::malformed);
    EXPECT_EQ(line.reason, "number out of range: 300");
    EXPECT_EQ(line.number, 0u);
    EXPECT_EQ(commandName(line), "key");
    EXPECT_EQ(parseScriptLine("at 1 2").reason, "at takes 1 number");
    // An event made in code is named by the word it is written with.
    EXPECT_EQ(commandName(event(LineKind::newGame)), "new");
    EXPECT_TRUE(allowedWhileModal(event(LineKind::at)));
    EXPECT_FALSE(allowedWhileModal(event(LineKind::newGame)));
}

// A message quotes a long word only in part, and a line longer than a script's
// longest is malformed whatever it holds, so that neither a message nor a
// reader grows with the file.
TEST(ScriptLines, LongWordsAndLinesMakeShortMessages)
{
    const std::string digits(50000, '7');
    const std::string quoted = std::string(80, '7') + "...";
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"key " + digits, "number out of range: " + quoted},
        {"key 1" + std::string(100, 'x'), "not a number: 1" + std::string(79, 'x') + "..."},
        {"rand 0." + digits + "x", "not a draw: 0." + std::string(78, '7') + "..."},
        {std::string(90, 'k') + " 1", "unknown command: " + std::string(80, 'k') + "..."},
        {"tick " + std::string(maxLineBytes, ' '), "line longer than 65536 bytes"},
        {"# " + std::string(maxLineBytes, 'c'), "line longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const ScriptLine line = parseScriptLine(c.text);
        EXPECT_EQ(line.kind, LineKind::malformed);
        EXPECT_EQ(line.reason, c.reason);
    }
    // The longest line there may be is still read.
    EXPECT_EQ(parseScriptLine("tick" + std::string(maxLineBytes - 4, ' ')).kind, LineKind::tick);
}

struct Timed {
    ScriptLine event;
    std::optional<std::int64_t> atMs = std::nullopt;
};

std::string written(const std::vector<Timed>& events)
{
    ScriptWriter writer;
    for (const Timed& t : events)
        writer.add(t.event, t.atMs);
    return writer.finish();
}

TEST(ScriptWriter, WritesEachEventAsTheLineTheSimReads)
{
    const ScriptLine tick = event(LineKind::tick);
    struct Case {
        std::vector<Timed> events;
        std::string text;
    };
    const Case cases[] = {
        {{{tick}}, "tick\n"},
        {{{tick}, {tick}, {tick}}, "ticks 3\n"},
        {{{event(LineKind::ticks, 5)}, {tick}}, "ticks 6\n"},
        {{{tick}, {event(LineKind::dump)}, {tick}}, "tick\ndump\ntick\n"},
        // One line holds at most a million ticks.
        {{{event(LineKind::ticks, 999999)}, {event(LineKind::ticks, 2)}}, "ticks 1000000\ntick\n"},
        {{{event(LineKind::ticks, 1000000)}, {event(LineKind::ticks, 1000000)}, {tick}}, "ticks 1000000\nticks 1000000\ntick\n"},
        // Only the first tick of a run tells its time.
        {{{tick, 10}, {tick, 20}, {event(LineKind::key, 78), 30}, {tick}, {tick, 40}},
         "at 10\nticks 2\nat 30\nkey 78\nticks 2\n"},
        // A time of its own is a line of its own, and ends a run.
        {{{tick}, {event(LineKind::at, 5)}, {tick}}, "tick\nat 5\ntick\n"},
        {{{event(LineKind::hold), -5}, {event(LineKind::release), 10'000'000'000}}, "at 0\nhold\nat 2147483647\nrelease\n"},
        {{{randEvent({0.5f, 0.0f, -0.0f, 0.1f, 1e-10f, 0.99999994f})}},
         "rand 0.5 0 0 0.1 0.0000000001 0.99999994\n"},
        {{{prefsEvent(prefsWith(slot::spare, -1))}}, "prefs 1 1 1 1 1 1 1 1 0 1 0 -1 1 1 1 2\n"},
        {{{event(LineKind::seed, 4294967295u)}, {event(LineKind::newGame)}, {event(LineKind::key, 0)}, {event(LineKind::pause)}},
         "seed 4294967295\nnew\nkey 0\npause\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(c.events), c.text);
    }
}

TEST(ScriptWriter, HandsOverCompleteLinesAndKeepsARunOfTicksOpenUntilFlushed)
{
    ScriptWriter writer;
    writer.add(event(LineKind::key, 78));
    writer.add(event(LineKind::tick));
    writer.add(event(LineKind::tick));
    EXPECT_EQ(writer.take(), "key 78\n");
    EXPECT_EQ(writer.take(), "");
    writer.flush();
    writer.flush();
    EXPECT_EQ(writer.take(), "ticks 2\n");
    // A run cut by a flush goes on in a line of its own.
    writer.add(event(LineKind::tick), 7);
    writer.add(event(LineKind::hold));
    writer.comment("held\r\nhere");
    EXPECT_EQ(writer.take(), "at 7\ntick\nhold\n# held  here\n");
    writer.add(event(LineKind::ticks, 3));
    EXPECT_EQ(writer.finish(), "ticks 3\n");
    EXPECT_EQ(writer.finish(), "");
}

TEST(ScriptWriter, RefusesWhatNoLineCanSayAndWritesNothingOfIt)
{
    const ScriptLine refused[] = {
        event(LineKind::blank),
        parseScriptLine("key 300"),
        event(LineKind::key, 256),
        event(LineKind::ticks, 0),
        event(LineKind::ticks, 1000001),
        event(LineKind::at, 2147483648u),
        randEvent({}),
        randEvent({1.0f}),
        randEvent({0.5f, -0.25f}),
        randEvent({std::nanf("")}),
        prefsEvent(prefsWith(slot::showStats, 2)),
        prefsEvent(prefsWith(slot::containerSize, 3)),
        prefsEvent(prefsWith(slot::mono, -1)),
    };
    for (const ScriptLine& line : refused) {
        SCOPED_TRACE(::testing::PrintToString(line));
        ScriptWriter writer;
        writer.add(event(LineKind::tick));
        EXPECT_THROW(writer.add(line, 5), std::invalid_argument);
        EXPECT_EQ(writer.finish(), "tick\n");
    }
}

// Ticks one by one, and no times: what a script means to the game.
std::vector<ScriptLine> played(const std::vector<ScriptLine>& lines)
{
    std::vector<ScriptLine> result;
    for (const ScriptLine& line : lines) {
        if (line.kind == LineKind::ticks)
            result.insert(result.end(), line.number, event(LineKind::tick));
        else if (line.kind != LineKind::blank && line.kind != LineKind::at)
            result.push_back(line);
    }
    return result;
}

std::vector<ScriptLine> parsedLines(const std::string& text)
{
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(parseScriptLine(line));
    return lines;
}

TEST(ScriptWriter, EventsWrittenAndReadBackAreTheSameEventsAtTheSameTimes)
{
    for (std::uint32_t n = 0; n < 200; ++n) {
        const testing::RandomScript script = testing::randomScript(n, 200);
        SCOPED_TRACE(n);
        std::vector<ScriptLine> events;
        // The times a reader finds: one before each event that tells it, but
        // not inside a run of ticks.
        std::vector<std::uint32_t> times;
        bool inRun = false;
        for (const testing::TimedEvent& e : script.events) {
            events.push_back(e.event);
            const bool tick = e.event.kind == LineKind::tick || e.event.kind == LineKind::ticks;
            if (e.atMs && !(tick && inRun))
                times.push_back(static_cast<std::uint32_t>(*e.atMs));
            inRun = tick;
        }
        std::vector<std::uint32_t> timesRead;
        const std::vector<ScriptLine> lines = parsedLines(testing::scriptText({script.events, ""}, true));
        for (const ScriptLine& line : lines) {
            ASSERT_NE(line.kind, LineKind::malformed) << line.reason;
            if (line.kind == LineKind::at)
                timesRead.push_back(line.number);
        }
        timesRead.pop_back(); // The time the recording stopped at.
        EXPECT_EQ(played(lines), played(events));
        EXPECT_EQ(timesRead, times);
    }
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string simulated(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(sim::run(in, out, err), 0) << err.str();
    return out.str();
}

// What every dump of a trace printed: the game's state, however its events were cut into lines.
std::string dumpsOf(const std::string& trace)
{
    std::string dumps;
    bool inDump = false;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("> "))
            inDump = line == "> dump";
        if (inDump)
            dumps += line + "\n";
    }
    return dumps;
}

TEST(ScriptWriter, GoldenScriptsWrittenBackPlayTheSameGame)
{
    const char* names[] = {"score_two_rows", "score_three_rows", "weight_timing", "water_floor",
                           "bomb_wall",      "turns",            "seeded_game",   "protocol_example"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string original = fileText(std::string(GRAVITIX_GOLDEN_DIR) + "/" + name + ".gxs");
        ASSERT_FALSE(original.empty());
        ScriptWriter lineByLine;
        ScriptWriter merged;
        for (const ScriptLine& line : parsedLines(original)) {
            if (line.kind == LineKind::blank)
                continue;
            lineByLine.add(line);
            lineByLine.flush();
            merged.add(line);
        }
        // Each line written back as it stood prints the golden trace itself,
        // but for a single tick, which is written "tick" however it was spelled.
        std::string golden = fileText(std::string(GRAVITIX_GOLDEN_DIR) + "/" + name + ".out");
        for (std::size_t at = golden.find("> ticks 1\n"); at != std::string::npos; at = golden.find("> ticks 1\n", at))
            golden.replace(at, 10, "> tick\n");
        EXPECT_EQ(simulated(lineByLine.finish()), golden);
        // With its ticks merged the events come in fewer blocks, but every dump
        // and the state at the end are the same.
        const std::string mergedText = merged.finish();
        EXPECT_EQ(dumpsOf(simulated(mergedText + "dump\n")), dumpsOf(simulated(original + "dump\n")));
    }
}

} // namespace
} // namespace gravitix
