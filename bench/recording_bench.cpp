// What recording costs: the size of a game's recording, the time the tape
// takes beside the engine, one tick and one flush, against the same game unrecorded.
#include "engine/engine.h"
#include "engine/keycodes.h"
#include "engine/random.h"
#include "screen/screen.h"
#include "session/session.h"
#include "session/rehearsal.h"
#include "session/tape.h"
#include "tests/support/recording_hooks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>

namespace {

using namespace gravitix;

// The main window's part for the tape: its screen and engine, no widgets.
class Rig final : public Screen {
public:
    explicit Rig(const QString& root)
        : Screen(engine), session(Places{root + QStringLiteral("/GRVX"), QString(), QString(), root + QStringLiteral("/games"), QString(), QString()})
    {
        session.start();
        tape.startUp();
    }
    void playCue(std::int16_t) override {}
    void recordHighScore() override {}
    const GameState& state() const { return engine.state(); }

    Session session;
    Tape tape{session, engine, *this};
    Engine engine{*this, tape.draws()};
};

// Ten minutes of play at the fast start speed, as the window's timer paces it: a
// player steers every piece with a few keys, about three a second, and drops
// it; a game that ends is followed by the next. Recorded, every event goes
// through the tape as the window hands it over; unrecorded, straight to an
// engine of its own.
std::int64_t playTenMinutes(const QString* recordIn)
{
    testing::RecordingHooks hooks;
    hooks.recording = false;
    TimeSeededRandom draws;
    Engine alone(hooks, draws);
    std::optional<Rig> rig;
    if (recordIn != nullptr)
        rig.emplace(*recordIn);
    const Engine& engine = rig ? rig->engine : alone;
    Preferences prefs = defaultPreferences();
    prefs[slot::startSpeed] = 2;
    if (rig)
        rig->tape.input(prefsEvent(prefs));
    else
        alone.startUp(prefs);
    std::mt19937 rng(7);
    const std::array<int, 5> steering = {vk::left, vk::right, 'J', 'L', 'I'};

    auto play = [&](const ScriptLine& event) {
        if (rig) {
            rig->tape.input(event);
            return;
        }
        switch (event.kind) {
        case LineKind::newGame: alone.newGame(); break;
        case LineKind::key: alone.onKeyDown(static_cast<int>(event.number)); break;
        default: alone.tick(); break;
        }
    };
    std::int64_t ms = 0;
    std::int64_t nextKey = 0;
    while (ms < 10 * 60 * 1000) {
        if (engine.state().gameRunning == 0) {
            play(scriptEvent(LineKind::newGame));
            continue;
        }
        if (ms >= nextKey) {
            const int key = std::uniform_int_distribution<int>(0, 5)(rng) == 0 ? vk::space : steering[rng() % steering.size()];
            play(scriptEvent(LineKind::key, static_cast<std::uint32_t>(key)));
            nextKey = ms + std::uniform_int_distribution<int>(150, 500)(rng);
        }
        play(scriptEvent(LineKind::tick));
        ms += std::max(engine.state().timer1Interval, 1);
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

// The same play through the tape into real files; the counter is the bytes
// written for the ten minutes, all games together.
void tenMinutesRecorded(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString root = folder.path();
        state.ResumeTiming();
        benchmark::DoNotOptimize(playTenMinutes(&root));
        state.PauseTiming();
        bytes = 0;
        for (const QFileInfo& file : QDir(root + QStringLiteral("/games")).entryInfoList({QStringLiteral("*.gxs")}, QDir::Files))
            bytes += file.size();
        state.ResumeTiming();
    }
    state.counters["bytes_per_10_min"] = static_cast<double>(bytes);
}
BENCHMARK(tenMinutesRecorded)->Unit(benchmark::kMillisecond);

// One tick as the recorder writes it: the open run of ticks rewritten in place.
void tickWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    const int fd = ::open(QFile::encodeName(folder.filePath(QStringLiteral("tick"))).constData(), O_WRONLY | O_CREAT, 0644);
    const std::string run = "ticks 23\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(::pwrite(fd, run.data(), run.size(), 4096));
    ::close(fd);
}
BENCHMARK(tickWrite);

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

// A jump in a replay of 60,000 events, to any event: games one after another
// in the large container, their pieces steered and dropped now and then, and
// paused now and then for a thousand ticks.
std::vector<ScriptLine> sixtyThousandEvents()
{
    Rehearsal game;
    ScriptWriter writer;
    std::int64_t ms = 0;
    auto play = [&](const ScriptLine& event) {
        writer.add(event, event.kind == LineKind::tick ? std::nullopt : std::optional(ms));
        game.player.play(event);
        ms += 17;
    };
    Preferences prefs = defaultPreferences();
    prefs[slot::containerSize] = 2;
    prefs[slot::initialBlocks] = 0;
    play(prefsEvent(prefs));
    play(scriptEvent(LineKind::seed, 5));
    std::mt19937 rng(5);
    const int keys[] = {vk::left, vk::right, 'J', 'L', 'I', 'U', 'O', vk::space};
    for (long events = 0; events < 60000; ++events) {
        if (game.state().gameRunning == 0) {
            play(scriptEvent(LineKind::newGame));
        } else if (events % 2000 == 1999) {
            play(scriptEvent(LineKind::pause));
            for (int n = 0; n < 1000; ++n)
                play(scriptEvent(LineKind::tick));
            events += 1000;
            play(scriptEvent(LineKind::pause));
        } else if (rng() % 6 == 0) {
            play(scriptEvent(LineKind::key, static_cast<std::uint32_t>(keys[rng() % std::size(keys)])));
        } else {
            play(scriptEvent(LineKind::tick));
        }
    }
    std::vector<ScriptLine> lines;
    const std::string text = writer.finish();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(parseScriptLine(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

void seekInSixtyThousandEvents(benchmark::State& state)
{
    QTemporaryDir watched;
    Rig rig(watched.path());
    rig.tape.startReplay(sixtyThousandEvents());
    const long total = rig.tape.eventCount();
    std::mt19937 targets(9);
    for (auto _ : state)
        rig.tape.seekEvent(static_cast<long>(targets() % static_cast<unsigned>(total + 1)));
    state.counters["events"] = static_cast<double>(total);
    state.counters["pieces"] = static_cast<double>(rig.state().pieceStats[0]);
}
BENCHMARK(seekInSixtyThousandEvents)->Unit(benchmark::kMillisecond);

// Starting a replay of the same game: keeping its moments to jump to.
void startReplayOfSixtyThousandEvents(benchmark::State& state)
{
    const std::vector<ScriptLine> lines = sixtyThousandEvents();
    QTemporaryDir watched;
    Rig rig(watched.path());
    for (auto _ : state)
        rig.tape.startReplay(lines);
    state.counters["events"] = static_cast<double>(rig.tape.eventCount());
}
BENCHMARK(startReplayOfSixtyThousandEvents)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
