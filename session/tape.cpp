#include "session/tape.h"

#include "engine/engine.h"
#include "engine/keycodes.h"
#include "screen/screen.h"
#include "session/rehearsal.h"
#include "session/replay.h"
#include "session/session.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace gravitix {

namespace {

constexpr int keySound = vk::letter('S');

bool isSoundKey(const ScriptLine& event) { return event.kind == LineKind::key && event.number == keySound; }

// Moments of a replay kept to jump to: one every so many events, at first every
// 64; when more than 1024 are kept or they hold more than 64 MiB, every other one
// goes and the spacing doubles. A jump plays on from the moment before it, so
// it plays at most a spacing's worth of events, and a long recording costs no
// more memory than a short one.
constexpr long firstMomentSpacing = 64;
constexpr std::size_t mostMoments = 1024;
constexpr std::size_t mostMomentBytes = 64 << 20;

} // namespace

// A moment of a replay kept to jump back to: everything that stood then.
struct ReplayMark {
    explicit ReplayMark(Hooks& hooks) : state(hooks) {}
    Replay::Position replay;
    ScriptPlayer::Position player;
    ScriptDraws draws;
    GameState state;
    Screen::Shown shown;
};

void TapeDraws::reseed()
{
    // A replayed game is dealt as its script says.
    if (scriptOnly)
        return;
    fromScript = false;
    game.reseed();
}

Tape::Tape(Session& session, Engine& engine, Screen& screen)
    : session(session), engine(engine), screen(screen), player(engine, *this)
{
}

Tape::~Tape() = default;

void Tape::keepMoments(const std::shared_ptr<const ScriptLines>& lines)
{
    marks.clear();
    pieceEvents.clear();
    lastProblem.clear();
    Rehearsal game;
    Replay rehearsed(lines, game.player,
                     Replay::Game{
                         .tickInterval = [&game] { return game.snapshot().timerInterval; },
                         .quiet = [&game] { return game.player.modalUp() || (game.state().gameRunning != 0 && game.state().paused != 0); },
                         .reset = [] {},
                         .ended = [this](const std::string& problem) { lastProblem = problem; },
                         .changed = [] {},
                     });
    std::size_t bytes = 0;
    auto keep = [&] {
        auto& mark = marks.emplace_back(std::make_unique<ReplayMark>(screen));
        mark->replay = rehearsed.position();
        mark->player = game.player.position();
        mark->draws = game.draws;
        mark->state = game.state();
        mark->shown = game.shownNow();
        bytes += sizeof(ReplayMark) + game.draws.queuedCount() * sizeof(float);
    };
    // Before the first line, and after what the replay shows at once (its new game).
    keep();
    rehearsed.restart();
    keep();
    // The first piece is the one the replay opens with.
    pieceEvents.push_back(rehearsed.position().events);
    const std::size_t fixed = marks.size();
    long spacing = firstMomentSpacing;
    long nextMark = rehearsed.position().events + spacing;
    while (!rehearsed.finished()) {
        const auto dealt = game.state().pieceStats[0];
        if (!rehearsed.playEvent())
            break;
        const long events = rehearsed.position().events;
        if (game.state().pieceStats[0] != dealt)
            pieceEvents.push_back(events);
        if (events < nextMark)
            continue;
        keep();
        nextMark = events + spacing;
        if (marks.size() > mostMoments || bytes > mostMomentBytes) {
            // Every other moment after the fixed ones goes, the newest stays.
            std::size_t kept = fixed;
            bytes = 0;
            for (std::size_t n = fixed; n < marks.size(); ++n)
                if ((marks.size() - 1 - n) % 2 == 0)
                    marks[kept++] = std::move(marks[n]);
            marks.resize(kept);
            for (const auto& mark : marks)
                bytes += sizeof(ReplayMark) + mark->draws.queuedCount() * sizeof(float);
            spacing *= 2;
            nextMark = events + spacing;
        }
    }
    // The end, after the last event's lines (its end line) too.
    if (marks.back()->replay.next != rehearsed.position().next)
        keep();
}

void Tape::showMoment(const ReplayMark& mark)
{
    const bool soundOn = engine.state().soundOn != 0;
    player.moveTo(mark.player);
    engine.restore(mark.state);
    deck.script = mark.draws;
    deck.fromScript = true;
    screen.showAgain(mark.shown);
    replayEnded = false;
    replay->moveTo(mark.replay);
    // Its last moment: the replay stands at its end, or at the line it cannot play.
    if (replay->finished()) {
        replayEnded = true;
        if (!lastProblem.empty())
            replayStopped(lastProblem);
    }
    // The sound is the watcher's.
    if ((engine.state().soundOn != 0) != soundOn)
        engine.toggleSound();
}

bool Tape::playReplayEvent() { return replay != nullptr && replay->playEvent(); }

double Tape::replayTime() const { return replay != nullptr ? replay->recordedTime() : 0; }

long Tape::eventsPlayed() const { return replay != nullptr ? replay->position().events : 0; }

long Tape::eventCount() const { return marks.empty() ? 0 : marks.back()->replay.events; }

void Tape::seekEvent(long events)
{
    if (replay == nullptr || marks.empty())
        return;
    auto after = std::upper_bound(marks.begin(), marks.end(), events,
                                  [](long n, const std::unique_ptr<ReplayMark>& mark) { return n < mark->replay.events; });
    const ReplayMark& from = after == marks.begin() ? *marks.front() : **std::prev(after);
    seeking = true;
    showMoment(from);
    while (replay->position().events < events && replay->playEvent()) {
    }
    seeking = false;
    Q_EMIT replayChanged();
}

void Tape::stepPieces(int step)
{
    if (marks.empty())
        return;
    // The piece on show: the last one dealt at or before the event shown.
    const long now = eventsPlayed();
    const auto dealtSoFar = std::upper_bound(pieceEvents.begin(), pieceEvents.end(), now) - pieceEvents.begin();
    const long to = std::max<long>(dealtSoFar - 1, 0) + step;
    // Past the last piece is the end.
    if (to >= static_cast<long>(pieceEvents.size()))
        seekEvent(eventCount());
    else
        seekEvent(pieceEvents[static_cast<std::size_t>(std::max(to, 0L))]);
}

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
    if (deck.scriptOnly) {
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
    const std::uint32_t seed = mayStart ? newSeed() : 0;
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
        practice = false;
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
    // A practice game stays one when it goes on.
    practice = !reel.lines.empty() && reel.lines.front().words == std::vector<std::string>{"#", "practice"};
    deck.scriptOnly = true;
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
    deck.scriptOnly = false;
    if (!problem.empty())
        return problem;
    if (engine.state().gameRunning == 0)
        return "its game has no piece left to play";
    if (reel.lock != nullptr)
        session.recorder().continueGame(reel.file, lastTime(reel.lines), std::move(*reel.lock), reel.wholeLength);
    else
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
    deck.scriptOnly = true;
    // The engine starts as the headless driver's does: the built-in preferences.
    engine.startUp(std::nullopt);
    // The sound is the watcher's, and stays as the watcher set it.
    if (soundOn)
        engine.toggleSound();
}

void Tape::startReplay(ScriptLines lines)
{
    Replay::Game game{
        .tickInterval = [this] { return screen.snapshot().timerInterval; },
        .quiet = [this] { return player.modalUp() || (engine.state().gameRunning != 0 && engine.state().paused != 0); },
        .reset =
            [this] {
                replayEnded = false;
                rewind();
            },
        .ended = [this](const std::string& problem) { replayStopped(problem); },
        .changed = [this] { Q_EMIT replayChanged(); },
    };
    const auto shared = std::make_shared<const ScriptLines>(std::move(lines));
    keepMoments(shared);
    replay = std::make_unique<Replay>(shared, player, std::move(game));
    replay->restart();
}

void Tape::replayStopped(const std::string& problem)
{
    replayEnded = true;
    if (!problem.empty()) {
        std::fprintf(stderr, "gravitix: the replay stops at %s\n", problem.c_str());
        Q_EMIT replayFailed(QString::fromStdString("The replay stops at " + problem + "."));
    }
    Q_EMIT replayChanged();
}

void Tape::steer(Control control)
{
    if (replay == nullptr)
        return;
    switch (control) {
    case Control::holdOrGo: replay->togglePause(); break;
    case Control::pieceBack: stepPieces(-1); break;
    case Control::pieceOn: stepPieces(1); break;
    case Control::tenBack: stepPieces(-10); break;
    case Control::tenOn: stepPieces(10); break;
    case Control::fromStart: replay->restart(); break;
    case Control::toEnd: seekEvent(eventCount()); break;
    case Control::faster: replay->faster(); break;
    case Control::slower: replay->slower(); break;
    }
}

std::string Tape::status() const
{
    const std::string& game = screen.snapshot().statusText;
    if (replay == nullptr)
        return practice && game.empty() ? "Practice" : game;
    if (replayEnded)
        return screen.snapshot().statusText == "Game Over" ? "Game Over" : "Replay end";
    if (replay->shortened())
        return engine.state().paused != 0 ? "Pause, fast" : "Wait, fast";
    // Where the replay is: the piece on show of the pieces its game deals.
    const std::string where = std::to_string(engine.state().pieceStats[0]) + "/" +
                              std::to_string(marks.empty() ? 0 : marks.back()->state.pieceStats[0]);
    if (replay->paused())
        return "Held " + where;
    const double pace = replay->speed();
    if (pace == 1)
        return "Replay " + where;
    if (pace < 1)
        return (pace == 0.25 ? "\u00d7\u00bc " : "\u00d7\u00bd ") + where;
    return "\u00d7" + std::to_string(static_cast<int>(pace)) + " " + where;
}

bool Tape::entersHighScores() const
{
    return replay == nullptr && !deck.scriptOnly && !practice && session.entersHighScores(engine.state().score);
}

Session::Entry Tape::enterHighScore(const std::function<QString()>& askName)
{
    if (!entersHighScores())
        return Session::Entry::none;
    const std::int32_t score = engine.state().score;
    return session.enterHighScore(score, askName());
}

void Tape::takeOver()
{
    if (replay == nullptr)
        return;
    const ScriptLines played = replay->played();
    const std::int64_t lastMs = std::max<std::int64_t>(lastTime(played), static_cast<std::int64_t>(replay->recordedTime()));
    replay.reset();
    marks.clear();
    replayEnded = false;
    // The recorded game's generator deals on, as it would have.
    deck.scriptOnly = false;
    practice = true;
    session.recorder().startPractice(played, lastMs);
    // A window that was open in the recording is not open now.
    if (player.modalUp())
        input(scriptEvent(LineKind::release));
    Q_EMIT replayChanged();
}

} // namespace gravitix
