#include "session/tape.h"

#include "engine/engine.h"
#include "engine/keycodes.h"
#include "screen/screen.h"
#include "session/replay.h"
#include "session/session.h"

#include <QFile>

#include <cstdio>
#include <utility>

namespace gravitix {

namespace {

constexpr int keySound = vk::letter('S');

bool isSoundKey(const ScriptLine& event) { return event.kind == LineKind::key && event.number == keySound; }

// A recording played without a window, to see where its game stands at its end.
class Rehearsal final : public Screen, private ScriptShell {
public:
    Rehearsal() : Screen(engine) { engine.startUp(std::nullopt); }

    // Whether the recording plays to its end with its game still running.
    bool leavesGameRunning(const std::vector<ScriptLine>& lines)
    {
        try {
            for (const ScriptLine& line : lines) {
                if (player.refusal(line))
                    return false;
                player.play(line);
            }
        } catch (const DrawsExhausted&) {
            return false;
        }
        return engine.state().gameRunning != 0;
    }

private:
    void playCue(std::int16_t) override {}
    void recordHighScore() override {}
    bool timer1Enabled() const override { return snapshot().timerEnabled; }
    bool pauseEnabled() const override { return snapshot().pauseEnabled; }
    void queueDraws(const std::vector<float>& numbers) override { draws.queue(numbers); }
    void seedDraws(std::uint32_t seed) override { draws.seed(seed); }

    ScriptDraws draws;
    Engine engine{*this, draws};
    ScriptPlayer player{engine, *this};
};

Reel readReel(const QString& file)
{
    ScriptFile script = readScriptFile(file);
    Reel reel{file, std::move(script.lines), std::move(script.problem), 0};
    if (!reel.problem.empty())
        reel.exitStatus = 2;
    return reel;
}

Reel noReel(const char* why) { return Reel{{}, {}, why, 1}; }

} // namespace

void TapeDraws::reseed()
{
    // A replayed game is dealt as its script says.
    if (replaying)
        return;
    fromScript = false;
    game.reseed();
}

Reel findReplay(const Session& session, const QString& what)
{
    if (what != QStringLiteral("best"))
        return readReel(what);
    const PrefsFile& table = session.preferencesFile();
    if (table.hiScores[1] == 0 && table.hiNames[1].empty())
        return noReel("the table holds no game yet, so there is no best game to show");
    const std::optional<QString> best = session.recordings().recordingOf(table.hiScores[1], table.hiNames[1]);
    if (!best)
        return noReel("the best game of the table has no recording");
    return readReel(*best);
}

Reel findInterruptedGame(const Session& session)
{
    // A recording whose game ended without its end line (the program was
    // killed while the table was up) is no game to go on with; nor is one that
    // cannot be read or played.
    for (const QString& file : session.recordings().interruptedGames()) {
        Reel reel = readReel(file);
        if (reel.problem.empty() && Rehearsal().leavesGameRunning(reel.lines))
            return reel;
    }
    return noReel("no game was cut short, so there is none to resume");
}

Tape::Tape(Session& session, Engine& engine, Screen& screen)
    : session(session), engine(engine), screen(screen), player(engine, *this)
{
}

Tape::~Tape() = default;

void Tape::startUp() { engine.startUp(session.preferencesRead()); }

bool Tape::timer1Enabled() const { return screen.snapshot().timerEnabled; }

bool Tape::pauseEnabled() const { return screen.snapshot().pauseEnabled; }

void Tape::queueDraws(const std::vector<float>& numbers)
{
    deck.script.queue(numbers);
    deck.fromScript = true;
}

void Tape::seedDraws(std::uint32_t seed)
{
    if (deck.replaying) {
        deck.script.seed(seed);
        deck.fromScript = true;
    } else {
        deck.game.forceNextSeed(seed);
    }
}

void Tape::input(const ScriptLine& event)
{
    if (replay != nullptr)
        return;
    GameRecorder& recorder = session.recorder();
    const GameState& s = engine.state();
    const bool running = s.gameRunning != 0;
    // New, or a key while no game runs (Enter), may start a game: the seed it is
    // dealt from is chosen first, so that its recording can begin with it.
    const bool mayStart = event.kind == LineKind::newGame || (!running && event.kind == LineKind::key);
    const Preferences prefs = s.currentPrefs;
    const std::uint32_t seed = mayStart ? timeOfDaySeed() : 0;
    if (mayStart) {
        deck.game.forceNextSeed(seed);
    } else if (!isSoundKey(event)) {
        // On disk before it is played: whatever it sets off (a name prompt, a
        // crash), the recording holds the game up to and with this event.
        recorder.record(event);
        recorder.flush();
    }

    player.play(event);

    if (mayStart && (event.kind == LineKind::newGame || s.gameRunning != 0)) {
        session.endRecording(GameEnd::abandoned);
        recorder.startGame(prefs, seed);
        recorder.record(event);
        recorder.flush();
    } else if (running && s.gameRunning == 0) {
        session.endRecording(GameEnd::over);
    }
}

void Tape::hold()
{
    if (holds++ != 0)
        return;
    // A replay waits under the window; a game is held as designed.
    if (replay == nullptr) {
        input(scriptEvent(LineKind::hold));
    } else if (!replay->paused()) {
        replay->togglePause();
        heldReplay = true;
    }
}

void Tape::release()
{
    if (holds == 0 || --holds != 0)
        return;
    if (replay == nullptr) {
        input(scriptEvent(LineKind::release));
    } else if (heldReplay) {
        heldReplay = false;
        if (replay->paused())
            replay->togglePause();
    }
}

void Tape::switchSound() { engine.toggleSound(); }

void Tape::quit()
{
    // The player's quit: the game, if one runs, is not to be resumed, unless the
    // player wants such games kept as a game cut short is.
    if (session.settings().keepQuitGame && engine.state().gameRunning != 0)
        return;
    session.endRecording(GameEnd::quit);
}

std::string Tape::resume(const Reel& reel)
{
    deck.replaying = true;
    std::string problem;
    for (std::size_t n = 0; n < reel.lines.size() && problem.empty(); ++n) {
        const ScriptLine& line = reel.lines[n];
        if (const std::optional<std::string> refusal = player.refusal(line)) {
            problem = "line " + std::to_string(n + 1) + ": " + *refusal;
            break;
        }
        try {
            player.play(line);
        } catch (const DrawsExhausted&) {
            problem = "line " + std::to_string(n + 1) + ": random draws exhausted";
        }
    }
    deck.replaying = false;
    if (!problem.empty())
        return problem;
    if (engine.state().gameRunning == 0)
        return "its game has no piece left to play";
    session.recorder().continueGame(reel.file, lastTime(reel.lines));
    // A modal window that was up is gone; the game waits, paused, for the player.
    if (player.modalUp())
        input(scriptEvent(LineKind::release));
    if (engine.state().paused == 0)
        input(scriptEvent(LineKind::pause));
    session.recorder().flush();
    return {};
}

void Tape::rewind()
{
    const bool soundOn = engine.state().soundOn != 0;
    player.reset();
    engine.reset();
    screen.blank();
    deck.script = ScriptDraws();
    deck.fromScript = true;
    deck.replaying = true;
    // The engine starts as the headless driver's does: the built-in preferences.
    engine.startUp(std::nullopt);
    // The sound is the watcher's, and stays as the watcher set it.
    if (soundOn)
        engine.toggleSound();
}

void Tape::startReplay(std::vector<ScriptLine> lines)
{
    Replay::Game game{
        .tickInterval = [this] { return screen.snapshot().timerInterval; },
        .piecesDealt = [this] { return static_cast<int>(engine.state().pieceStats[0]); },
        .quiet = [this] { return player.modalUp() || (engine.state().gameRunning != 0 && engine.state().paused != 0); },
        .reset =
            [this] {
                replayEnded = false;
                rewind();
            },
        .ended =
            [this](const std::string& problem) {
                replayEnded = true;
                if (!problem.empty()) {
                    std::fprintf(stderr, "gravitix: the replay stops at %s\n", problem.c_str());
                    Q_EMIT replayFailed(QString::fromStdString("The replay stops at " + problem + "."));
                }
                Q_EMIT replayChanged();
            },
        .changed = [this] { Q_EMIT replayChanged(); },
    };
    replay = std::make_unique<Replay>(std::move(lines), player, std::move(game));
    replay->restart();
}

void Tape::steer(Control control)
{
    if (replay == nullptr)
        return;
    switch (control) {
    case Control::holdOrGo: replay->togglePause(); break;
    case Control::nextPiece: replay->stepPiece(); break;
    case Control::faster: replay->faster(); break;
    case Control::slower: replay->slower(); break;
    case Control::fromStart: replay->restart(); break;
    }
}

std::string Tape::replayStatus() const
{
    if (replay == nullptr)
        return {};
    if (replayEnded)
        return screen.snapshot().statusText == "Game Over" ? "Game Over" : "Replay end";
    if (replay->paused())
        return "Replay held";
    if (replay->shortened())
        return engine.state().paused != 0 ? "Pause, fast" : "Wait, fast";
    const double pace = replay->speed();
    if (pace == 1)
        return "Replay";
    if (pace < 1)
        return pace == 0.25 ? "Replay \u00d7\u00bc" : "Replay \u00d7\u00bd";
    return "Replay \u00d7" + std::to_string(static_cast<int>(pace));
}

bool Tape::entersHighScores() const { return replay == nullptr && !deck.replaying && session.entersHighScores(engine.state().score); }

} // namespace gravitix
