/*
 * Runs the built gravitix-sim program through the shell and compares its exit code, standard
 * output and standard error with the expected text. The fixture makes a temporary folder, fills it
 * with small scripts and awkward inputs such as a sparse file and a pipe, and removes it
 * afterwards. Runs go through sim(), which leaves the program's output in files there and reads
 * them back. Apart from the help options, the cases are rows of one table.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as the program wrote them; a file that can't be opened reads as an
// empty string.
std::string fileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// gravitix-sim run with these arguments in a folder of its own, which holds the
// script files named in the table.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and folder takes it only after the call.
        std::string pattern = (fs::temp_directory_path() / "gravitix-sim-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        write("scores.gxs", "prefs 1 1 1 1 1 1 1 1 0 1 0 1 1 1 1 2\n"
                            "rand 0.9 0 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n"
                            "rand 0.9 0 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n"
                            "rand 0.9 0 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n"
                            "rand 0.9 0 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n"
                            "rand 0.9 0.5 0.9 0.5 0.9 0.5 0.9 0.5 0.1 0.1 0.9 0.5 0.9 0.5 0.9 0.5 0.9 0.5\n"
                            "rand 0.9 0.25 0.9 0.25 0.9 0.25 0.9 0.25 0.1 0.1 0.9 0.25 0.9 0.25 0.9 0.25 0.9 0.25\n"
                            "rand 0.5 0.9 0.9 0.5 0.01 0.5 0.01 0.5 0.01\nnew\nat 20\nkey 32\nat 900\ntick\n");
        write("panels.gxs", "key 78\nat 5\nkey 78\n");
        write("bad.gxs", "key 78\nkey 300\n");
        // The second line is 4 + 70000 = 70004 bytes, over the 65536 limit, while the first still
        // runs and shows in the trace.
        write("long.gxs", "tick\ntick" + std::string(70000, ' ') + "\n");
        // Sparse: larger than any script may be, without taking the disk.
        std::ofstream(folder / "huge.gxs");
        // 64 << 20 is 67108864 bytes; the one byte more puts the file just past the limit.
        fs::resize_file(folder / "huge.gxs", (std::uintmax_t{64} << 20) + 1);
        ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is written out before a
    // run opens the file.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }

    Outcome sim(const std::string& arguments)
    {
        // The arguments go in unquoted so that a row such as "< panels.gxs" can redirect standard
        // input. With cd first, script names, out and err all resolve inside the folder.
        const std::string command = "cd '" + folder.string() + "' && '" GRAVITIX_SIM "' " + arguments + " >out 2>err";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not an exit code. If the shell did not exit normally the
        // code is -1, which no case expects.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(folder / "out"), fileText(folder / "err")};
    }

    fs::path folder;
};

TEST_F(CommandLine, VerifyPrintsTheLastScoreAndUsageErrorsPrintOneLine)
{
    const std::string usage = "usage: gravitix-sim [SCRIPT] | gravitix-sim --verify SCRIPT\n";
    struct Case {
        const char* arguments;
        int code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"--verify scores.gxs", 0, "score 20\n", ""},
        {"--verify panels.gxs", 0, "score 0\n", ""},
        {"--verify bad.gxs", 2, "score 0\n", "line 2: number out of range: 300\n"},
        {"panels.gxs", 0, "> start\npanels 2 0\n> key 78\npanels 0 0\n> key 78\npanels 1 0\n", ""},
        {"< panels.gxs", 0, "> start\npanels 2 0\n> key 78\npanels 0 0\n> key 78\npanels 1 0\n", ""},
        // Nothing runs: no trace and no score.
        {"--verify", 2, "", usage},
        {"--verify scores.gxs panels.gxs", 2, "", usage},
        {"scores.gxs panels.gxs", 2, "", usage},
        {"--verify missing.gxs", 2, "", "cannot open missing.gxs\n"},
        {"missing.gxs", 2, "", "cannot open missing.gxs\n"},
        // Only a regular file of a bounded size is read, and a pipe never waits for a writer.
        {"--verify .", 2, "", "cannot open .: not a regular file\n"},
        {"fifo", 2, "", "cannot open fifo: not a regular file\n"},
        {"--verify /dev/zero", 2, "", "cannot open /dev/zero: not a regular file\n"},
        {"--verify huge.gxs", 2, "", "cannot open huge.gxs: larger than 64 MiB\n"},
        // A line is read only up to its bound, from a file or a stream.
        {"long.gxs", 2, "> start\npanels 2 0\n> tick\n", "line 2: line longer than 65536 bytes\n"},
        {"< long.gxs", 2, "> start\npanels 2 0\n> tick\n", "line 2: line longer than 65536 bytes\n"},
        {"< /dev/zero", 2, "> start\npanels 2 0\n", "line 1: line longer than 65536 bytes\n"},
        // Like any command: the version, and the usage with what it does.
        {"--version", 0, "gravitix-sim " GRAVITIX_VERSION "\n", ""},
        {"--help --version", 2, "", usage},
    };
    for (const char* help : {"--help", "-h"}) {
        const Outcome outcome = sim(help);
        EXPECT_EQ(outcome.code, 0) << help;
        // Searching backwards from position 0 can match only at the start, so the help has to
        // begin with the usage line.
        EXPECT_EQ(outcome.out.rfind(usage, 0), 0U) << help << ": " << outcome.out;
        EXPECT_NE(outcome.out.find("--verify SCRIPT  print only the last score"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err, "") << help;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = sim(c.arguments);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

} // namespace
