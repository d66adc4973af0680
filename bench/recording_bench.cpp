// What recording costs: the size of a game's recording, the time the recorder
// takes beside the engine, and one flush, against the same game unrecorded.
#include "engine/engine.h"
#include "engine/keycodes.h"
#include "engine/random.h"
#include "session/recordings.h"
#include "tests/support/recording_hooks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>

namespace {

using namespace gravitix;

// Ten minutes of play at the fast start speed, as the window's timer paces it: a
// player steers every piece with a few keys, about three a second, and drops
// it; a game that ends is followed by the next. Every event goes through the
// recorder when there is one, with the window's flush points: after every event
// but a tick, and after a tick that dealt a piece.
std::int64_t playTenMinutes(GameRecorder* recorder)
{
    testing::RecordingHooks hooks;
    hooks.recording = false;
    TimeSeededRandom draws;
    Engine engine(hooks, draws);
    Preferences prefs = defaultPreferences();
    prefs[slot::startSpeed] = 2;
    engine.startUp(prefs);
    std::mt19937 rng(7);
    const std::array<int, 5> steering = {vk::left, vk::right, 'J', 'L', 'I'};

    auto play = [&](const ScriptLine& event, auto&& apply) {
        const auto dealt = engine.state().pieceStats[0];
        if (recorder != nullptr)
            recorder->record(event);
        apply();
        if (recorder != nullptr && (event.kind != LineKind::tick || engine.state().pieceStats[0] != dealt))
            recorder->flush();
    };
    std::int64_t ms = 0;
    std::int64_t nextKey = 0;
    std::uint32_t seed = 1;
    while (ms < 10 * 60 * 1000) {
        if (engine.state().gameRunning == 0) {
            draws.forceNextSeed(++seed);
            if (recorder != nullptr)
                recorder->startGame(engine.state().currentPrefs, seed);
            play(scriptEvent(LineKind::newGame), [&] { engine.newGame(); });
            continue;
        }
        if (ms >= nextKey) {
            const int key = std::uniform_int_distribution<int>(0, 5)(rng) == 0 ? vk::space : steering[rng() % steering.size()];
            play(scriptEvent(LineKind::key, static_cast<std::uint32_t>(key)), [&] { engine.onKeyDown(key); });
            nextKey = ms + std::uniform_int_distribution<int>(150, 500)(rng);
        }
        play(scriptEvent(LineKind::tick), [&] { engine.tick(); });
        ms += std::max(engine.state().timer1Interval, 1);
        if (recorder != nullptr && engine.state().gameRunning == 0)
            recorder->endGame(GameEnd::over);
    }
    return ms;
}

// The engine alone, for the difference the recorder makes.
void tenMinutesUnrecorded(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(playTenMinutes(nullptr));
}
BENCHMARK(tenMinutesUnrecorded)->Unit(benchmark::kMillisecond);

// The same play recorded into real files; the counter is the bytes written for
// the ten minutes, all games together.
void tenMinutesRecorded(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const Recordings recordings(folder.path());
        state.ResumeTiming();
        {
            GameRecorder recorder(recordings);
            benchmark::DoNotOptimize(playTenMinutes(&recorder));
        }
        state.PauseTiming();
        bytes = 0;
        for (const QFileInfo& file : QDir(folder.path()).entryInfoList({QStringLiteral("*.gxs")}, QDir::Files))
            bytes += file.size();
        state.ResumeTiming();
    }
    state.counters["bytes_per_10_min"] = static_cast<double>(bytes);
}
BENCHMARK(tenMinutesRecorded)->Unit(benchmark::kMillisecond);

// One flush as the recorder makes it: a key with its time, after a run of ticks.
void flushWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    const int fd = ::open(QFile::encodeName(folder.filePath(QStringLiteral("flush"))).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string chunk = "ticks 23\nat 123456\nkey 37\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(::write(fd, chunk.data(), chunk.size()));
    ::close(fd);
}
BENCHMARK(flushWrite);

// The same with the disk's own flush, which would survive a power cut.
void flushWriteAndSync(benchmark::State& state)
{
    QTemporaryDir folder(QDir::homePath() + QStringLiteral("/.gravitix-bench-XXXXXX"));
    const int fd = ::open(QFile::encodeName(folder.filePath(QStringLiteral("flush"))).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string chunk = "ticks 23\nat 123456\nkey 37\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(fd, chunk.data(), chunk.size()));
        ::fdatasync(fd);
    }
    ::close(fd);
}
BENCHMARK(flushWriteAndSync)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
