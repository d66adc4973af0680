/*
 * Feeds whole script texts to the sim in memory and checks its exit code, trace and error message
 * against expected text. Longer scripts are joined from string constants in the order the sim
 * needs: preferences, then draws, then the line that starts a game and spends them. A helper runs
 * the script and hands back the three results, and the last score test also calls the verify entry
 * and holds its answer against the trace of the same script. Several tests compare two runs with
 * each other, so a run must leave nothing behind that changes the next.
 */
#include "tools/sim/sim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// What one run leaves: code is 0 when the script played to its end, 2 when a line was malformed or
// not allowed at that point, and 3 when the draws ran out. In the last two cases out still holds
// the blocks printed before the stop, and err holds one message naming the line.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Every call makes its own streams, so out and err hold the text of this run alone and can be
// compared whole.
Result simulate(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int code = gravitix::sim::run(in, out, err);
    return {code, out.str(), err.str()};
}

// The trace opens with this block before the first script line is echoed, so an expected trace
// that is compared whole has to begin with it.
const std::string startBlock = "> start\npanels 2 0\n";
// No initial blocks, so a new game draws only for its three deals.
const std::string plainPrefs = "prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 1 0 2\n";
// Two draws for each of the three deals: the falling piece and the two waiting in the queue. With
// one draw fewer, the new line would stop with exit code 3.
const std::string threeSingles = "rand 0.5 0.01 0.5 0.01 0.5 0.01\n";

TEST(Sim, MalformedLinesStopWithTheirLineNumberAndRunNothingOfTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"key 256\n", "line 1: number out of range: 256\n"},
        {"key -1\n", "line 1: number out of range: -1\n"},
        {"key 7x\n", "line 1: not a number: 7x\n"},
        {"key\n", "line 1: key takes 1 number\n"},
        {"tick 5\n", "line 1: tick takes 0 numbers\n"},
        {"jump\n", "line 1: unknown command: jump\n"},
        {"Key 78\n", "line 1: unknown command: Key\n"},
        {"ticks 0\n", "line 1: number out of range: 0\n"},
        {"ticks 1000001\n", "line 1: number out of range: 1000001\n"},
        {"seed 4294967296\n", "line 1: number out of range: 4294967296\n"},
        {"seed 99999999999999999999999\n", "line 1: number out of range: 99999999999999999999999\n"},
        {"rand\n", "line 1: rand takes at least one draw\n"},
        {"rand 1\n", "line 1: draw not below 1: 1\n"},
        {"rand 0.99999999\n", "line 1: draw not below 1: 0.99999999\n"},
        {"rand -0.5\n", "line 1: not a draw: -0.5\n"},
        {"rand .\n", "line 1: not a draw: .\n"},
        {"rand 1e-3\n", "line 1: not a draw: 1e-3\n"},
        {"rand 0.5 0.5.5\n", "line 1: not a draw: 0.5.5\n"},
        {"prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 1 0\n", "line 1: prefs takes 16 numbers\n"},
        {"prefs 2 1 1 1 1 1 1 1 0 1 0 1 1 1 0 2\n", "line 1: number out of range: 2\n"},
        {"prefs 1 1 1 1 1 1 1 1 0 1 0 1 3 1 0 2\n", "line 1: number out of range: 3\n"},
        {"prefs 1 1 1 1 1 1 1 1 0 1 0 32768 1 1 0 2\n", "line 1: number out of range: 32768\n"},
        {"release\n", "line 1: release without hold\n"},
        {"hold\nhold\n", "line 2: hold is not allowed while a modal window is up\n"},
        {"hold\nkey 78\n", "line 2: key is not allowed while a modal window is up\n"},
        {"hold\nnew\n", "line 2: new is not allowed while a modal window is up\n"},
        {"# comment\n\n   \nkey 999\n", "line 4: number out of range: 999\n"},
        {"at\n", "line 1: at takes 1 number\n"},
        {"at 5 6\n", "line 1: at takes 1 number\n"},
        {"at 5ms\n", "line 1: not a number: 5ms\n"},
        {"at 1.5\n", "line 1: not a number: 1.5\n"},
        {"at -1\n", "line 1: number out of range: -1\n"},
        {"at 2147483648\n", "line 1: number out of range: 2147483648\n"},
        {"hold\nat x\n", "line 2: not a number: x\n"},
        {"hold\nfoo 1\n", "line 2: foo is not allowed while a modal window is up\n"},
        {"key 78\r\nkey 300\r\n", "line 2: number out of range: 300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Result result = simulate(c.script);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, c.error);
        // The trace so far stays, and nothing of the bad line is printed: the
        // output is that of the script without it.
        std::string script = c.script;
        // Dropping the final newline lets the search below find the one before the last line:
        // "hold\nhold\n" leaves "hold\n". A script of one line has no other newline, so the search
        // gives npos, adding 1 wraps to 0, and the script before it is empty.
        script.pop_back();
        const std::string before = script.substr(0, script.find_last_of('\n') + 1);
        EXPECT_EQ(result.out, simulate(before).out);
    }
}

TEST(Sim, LinesBeforeAMalformedOneKeepTheirBlocks)
{
    // The second line has one number too many. The first has run by then, so both its echo and the
    // panel change it caused must remain.
    const Result result = simulate("key 78\nkey 78 78\n");
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, startBlock + "> key 78\npanels 0 0\n");
}

TEST(Sim, RunningOutOfDrawsStopsWithoutTheBlockOfThatEvent)
{
    // Three draws pay for one deal and half of the next, while new needs six. The echo of new is
    // missing from the expected trace too, so an event's block may be printed only after the event
    // has succeeded, and the dump behind it is not reached.
    const Result result = simulate(plainPrefs + "rand 0.5 0.01 0.5\nnew\ndump\n");
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(result.err, "line 3: random draws exhausted\n");
    EXPECT_EQ(result.out, startBlock + "> prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 1 0 2\n> rand 0.5 0.01 0.5\n");
}

TEST(Sim, WordsAreJoinedBySingleSpacesAndNumbersKeepTheirText)
{
    // The echo keeps a number as it was spelled, while its value drives the game: +78 and 078 both
    // act as key 78, taking the first panel figure from 2 to 0 and then to 1. Tabs, trailing
    // spaces and the carriage return are dropped, and the comment line leaves no trace.
    const Result result = simulate("key\t+78   \r\nkey 078\n  # indented comment\nrand .5 0.\nseed -0\ndump\n");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, startBlock + "> key +78\npanels 0 0\n> key 078\npanels 1 0\n> rand .5 0.\n> seed -0\n> dump\n");
}

TEST(Sim, DrawsComeFromWhicheverOfSeedAndRandCameLast)
{
    // After a seed the generator deals, so a game starts without queued draws.
    EXPECT_EQ(simulate(plainPrefs + "rand 0.5\nseed 3\nnew\n").code, 0);
    // A later rand line goes back to the queue, which still holds the earlier number.
    const Result queued = simulate(plainPrefs + "seed 3\nrand 0.5 0.01 0.5 0.01 0.5\nrand 0.01\nnew\ndump\n");
    // The game needs six draws, five from the first rand line and one from the second. Had the
    // second line replaced the queue instead of adding to it, this would be exit code 3.
    EXPECT_EQ(queued.code, 0);
    EXPECT_NE(queued.out.find("piece kind=1 special=0 cells=1 (5,1) pivot=(5,1) flip=(5,1)\nqueue 1/0 1/0\n"),
              std::string::npos);
}

TEST(Sim, HoldStopsTheFallAndReleaseRestoresThePause)
{
    const Result result = simulate(plainPrefs + threeSingles + "new\nhold\ntick\ndump\nrelease\ntick\n");
    EXPECT_EQ(result.code, 0);
    const std::size_t held = result.out.find("> hold\n");
    const std::size_t released = result.out.find("> release\n");
    // An assertion that ends the test is needed here, because substr throws when it starts at
    // npos.
    ASSERT_NE(held, std::string::npos);
    // The held tick moves nothing; the one after the release moves the piece down a row.
    EXPECT_EQ(result.out.substr(held, released - held).find("grid "), std::string::npos);
    // The script has a single dump, made while the window is held, so the pause it reports is the
    // one hold brought about.
    EXPECT_NE(result.out.find("paused=1"), std::string::npos);
    // The two cells are 12 apart, which is one row of the grid: the same draws deal the piece at
    // (5,1), so it leaves 5 + 12 * 1 = 17 and enters 5 + 12 * 2 = 29.
    EXPECT_EQ(result.out.substr(released), "> release\n> tick\ngrid 17 11\ngrid 29 1\n");
}

TEST(Sim, PauseActsOnlyWhileTheMenuItemIsEnabled)
{
    // Without a game the line is still accepted and echoed; it just has no effect. In a running
    // game the second figure of pausemenu follows the pause, 1 after the first line and 0 after
    // the second.
    const Result idle = simulate("pause\n");
    EXPECT_EQ(idle.out, startBlock + "> pause\n");
    const Result running = simulate(plainPrefs + threeSingles + "new\npause\npause\n");
    EXPECT_NE(running.out.find("> pause\npausemenu 1 1\nstatus \"Paused\"\n> pause\npausemenu 1 0\nstatus \"\"\n"),
              std::string::npos);
}

TEST(Sim, AtLinesPrintNothingAndChangeNothingEvenWhileHeld)
{
    const std::string game = plainPrefs + threeSingles + "new\n";
    const Result plain = simulate(game + "hold\ntick\nrelease\ntick\ndump\n");
    // The times cover both ends of the range, repeat themselves (+5 and 005, 7 and 007) and stand
    // before the preferences, during the hold and after the last event. Comparing the whole trace
    // also catches an at line that is merely echoed.
    const Result timed =
        simulate("at -0\n" + game + "at +5\nhold\nat 005\ntick\nat 7\nrelease\nat 007\ntick\nat 2147483646\ndump\nat 2147483647\n");
    EXPECT_EQ(timed.code, 0);
    EXPECT_EQ(timed.err, "");
    EXPECT_EQ(timed.out, plain.out);
}

TEST(Sim, VerifyPrintsOnlyTheLastScoreShownWhateverTheExitCode)
{
    // A square fills the two bottom rows of the medium container at normal
    // speed; the score label shows 20 once the row-removal pause has ended and
    // the next piece is dealt.
    const std::string sparse = "rand 0.9 0 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n";
    // A row has ten cells. A draw of 0.1 leaves a cell empty, while 0.9 fills it and takes a
    // second draw. A sparse row thus uses 2 + 9 = 11 draws, and each of the two bottom rows 8 * 2
    // + 2 = 18, with a gap two cells wide in the middle for the square. The script is ten lines
    // long, so the line numbers 11 and 13 expected below shift if a line is added here.
    const std::string rowsFilled = "prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 1 1 2\n" + sparse + sparse + sparse + sparse +
                                   "rand 0.9 0.5 0.9 0.5 0.9 0.5 0.9 0.5 0.1 0.1 0.9 0.5 0.9 0.5 0.9 0.5 0.9 0.5\n"
                                   "rand 0.9 0.25 0.9 0.25 0.9 0.25 0.9 0.25 0.1 0.1 0.9 0.25 0.9 0.25 0.9 0.25 0.9 0.25\n"
                                   "rand 0.5 0.9 0.9 0.5 0.01 0.5 0.01\nnew\nkey 32\n";
    struct Case {
        std::string script;
        int code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        // No game yet: the label is empty.
        {"", 0, "score 0\n", ""},
        {"key 78\ndump\n", 0, "score 0\n", ""},
        {rowsFilled, 0, "score 0\n", ""},
        {rowsFilled + "rand 0.5 0.01\ntick\ndump\n", 0, "score 20\n", ""},
        // The malformed line runs nothing.
        {rowsFilled + "rand 0.5 0.01\ntick\nkey 999\n", 2, "score 20\n", "line 13: number out of range: 999\n"},
        // The tick shows 20 before its deal runs dry, but its block is never printed.
        {rowsFilled + "tick\n", 3, "score 0\n", "line 11: random draws exhausted\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::istringstream in(c.script);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(gravitix::sim::verify(in, out, err), c.code);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        // The trace of the same script shows that score last, and exits alike.
        const Result traced = simulate(c.script);
        EXPECT_EQ(traced.code, c.code);
        // The newline in the pattern ties the match to the start of a line, and searching from the
        // end finds the last score shown. A trace without one counts as an empty label.
        const std::size_t last = traced.out.rfind("\nscore \"");
        const std::string shown = last == std::string::npos ? "" : traced.out.substr(last + 9, traced.out.find('"', last + 9) - last - 9);
        // An empty label has to be turned into 0 by hand, since stoi throws on an empty string.
        EXPECT_EQ("score " + std::to_string(shown.empty() ? 0 : std::stoi(shown)) + "\n", c.out);
    }
}

TEST(Sim, DumpBeforeTheFirstGamePrintsNothing)
{
    EXPECT_EQ(simulate("dump\n").out, startBlock + "> dump\n");
}

TEST(Sim, TicksAreNotDeliveredWhileTheTimerIsOff)
{
    // Even the largest count a ticks line may hold is accepted with no game running, and prints
    // its echo alone.
    const Result result = simulate("ticks 1000000\ntick\n");
    EXPECT_EQ(result.out, startBlock + "> ticks 1000000\n> tick\n");
}

} // namespace
