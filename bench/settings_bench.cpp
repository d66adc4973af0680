// What reading the settings file costs at the start, as it grows: a full file
// of the game's own, files of thousands of keys, of bad lines, and a huge one.
// Reading is to stay linear and bounded, so that no file delays the window.
#include "session/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace gravitix;

std::string keys(long count)
{
    std::string bytes = "[Junk]\n";
    for (long n = 0; n < count; ++n)
        bytes += "key" + std::to_string(n) + "=1\n";
    return bytes;
}

std::string badLines(long count)
{
    std::string bytes;
    for (long n = 0; n < count; ++n)
        bytes += "x\n";
    return bytes;
}

// Loads a settings file holding `bytes`, grown to `size` with a hole when given; standard error goes nowhere.
void load(benchmark::State& state, const std::string& bytes, off_t size = 0)
{
    QTemporaryDir home;
    const QString file = settingsPath(home.path());
    QDir().mkpath(home.path() + QStringLiteral("/gravitix"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    if (size != 0 && ::truncate(QFile::encodeName(file).constData(), size) != 0)
        state.SkipWithError("cannot grow the file");
    const int standardError = ::dup(2);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSettings(file));
    ::dup2(standardError, 2);
    ::close(nowhere);
    ::close(standardError);
    state.counters["bytes"] = static_cast<double>(size != 0 ? size : static_cast<off_t>(bytes.size()));
}

void fullFile(benchmark::State& state)
{
    load(state, "[Controls]\nOwnKeyRepeat=true\nSideDelay=120\nSideInterval=40\nDownDelay=90\nDownInterval=30\n"
                "[Play]\nPauseOnFocusLoss=true\nPauseOnLockOrSleep=true\n[Look]\nLandingShadow=true\nPalette=1\nSize=1\n");
}
BENCHMARK(fullFile)->Unit(benchmark::kMicrosecond);

void thousandsOfKeys(benchmark::State& state) { load(state, keys(state.range(0))); }
BENCHMARK(thousandsOfKeys)->Arg(1000)->Arg(4096)->Arg(40000)->Arg(90000)->Unit(benchmark::kMillisecond);

void linesThatAreNoSetting(benchmark::State& state) { load(state, badLines(state.range(0))); }
BENCHMARK(linesThatAreNoSetting)->Arg(400000)->Unit(benchmark::kMillisecond);

void sparseFileOfFourGiB(benchmark::State& state) { load(state, "[Controls]\nSideDelay=5\n", off_t{4} << 30); }
BENCHMARK(sparseFileOfFourGiB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
