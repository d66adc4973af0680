#include "session/replay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gravitix {

namespace {

constexpr double slowest = 0.25;
constexpr double fastest = 16;
// The longest a wait in which nothing happens is shown, at ×1.
constexpr double longestWait = 2000;
// How far ahead a quiet stretch is measured.
constexpr std::size_t quietLookAhead = 100000;

bool isTick(const ScriptLine& line) { return line.kind == LineKind::tick || line.kind == LineKind::ticks; }

} // namespace

Replay::Replay(ScriptLines lines, ScriptPlayer& player, Game game)
    : Replay(std::make_shared<const ScriptLines>(std::move(lines)), player, std::move(game))
{
}

Replay::Replay(std::shared_ptr<const ScriptLines> lines, ScriptPlayer& player, Game game)
    : lines(std::move(lines)), player(player), game(std::move(game))
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { advance(); });
}

double Replay::recordedWait() const
{
    const ScriptLine& line = (*lines)[next];
    if (isTick(line))
        return std::max(game.tickInterval(), 1);
    if (line.kind != LineKind::at && line.kind != LineKind::blank && timedAt >= 0)
        return std::max(timedAt - recordedNow, 0.0);
    return 0;
}

double Replay::delay() const { return std::min(recordedWait() / quietFactor, longestWait); }

void Replay::measureQuiet()
{
    const bool quiet = game.quiet();
    if (quiet == wasQuiet)
        return;
    wasQuiet = quiet;
    quietFactor = 1;
    if (!quiet)
        return;
    // The stretch lasts until a line that can wake the game: its ticks at the
    // interval of now, or the time of the line that ends it, whichever is longer.
    const double interval = std::max(game.tickInterval(), 1);
    double ticks = 0;
    double lastAt = recordedNow;
    for (std::size_t n = next; n < lines->size() && n < next + quietLookAhead; ++n) {
        const ScriptLine& line = (*lines)[n];
        if (isTick(line))
            ticks += interval * (line.kind == LineKind::ticks ? line.number : 1);
        else if (line.kind == LineKind::at)
            lastAt = line.number;
        else if (line.kind != LineKind::blank && line.kind != LineKind::dump && line.kind != LineKind::rand
                 && line.kind != LineKind::seed && line.kind != LineKind::hold)
            break;
    }
    const double length = std::max(ticks, lastAt - recordedNow);
    quietFactor = std::max(1.0, length / longestWait);
}

void Replay::advance()
{
    const qint64 elapsed = wall.restart();
    if (held || finished())
        return;
    clock += static_cast<double>(elapsed) * pace;
    const bool wasShortened = waitShortened;
    while (!finished() && due() <= clock)
        if (!playNext())
            return;
    // A clock far ahead of the events (a long wait in the recording) waits with them.
    if (!finished())
        clock = std::min(clock, due());
    schedule();
    if (waitShortened != wasShortened)
        game.changed();
}

void Replay::schedule()
{
    if (held || finished()) {
        timer.stop();
        return;
    }
    waitShortened = quietFactor > 1 || recordedWait() > longestWait;
    timer.start(static_cast<int>(std::ceil(std::max(due() - clock, 0.0) / pace)));
}

bool Replay::playNext()
{
    const ScriptLine& line = (*lines)[next];
    if (const std::optional<std::string> refusal = player.refusal(line)) {
        stop("line " + std::to_string(next + 1) + ": " + *refusal);
        return false;
    }
    const double at = due();
    try {
        if (line.kind == LineKind::ticks && !player.tickMatters()) {
            // The rest of the run can change nothing: it passes at once, its
            // time counted, so that what a replay costs follows what it shows.
            const std::uint32_t rest = line.number - ticksPlayed;
            events += rest;
            recordedNow += static_cast<double>(rest) * std::max(game.tickInterval(), 1);
            ticksPlayed = 0;
        } else if (line.kind == LineKind::ticks) {
            ++events;
            player.play(scriptEvent(LineKind::tick));
            recordedNow += std::max(game.tickInterval(), 1);
            lastEvent = at;
            if (++ticksPlayed < line.number)
                return true;
            ticksPlayed = 0;
        } else if (line.kind == LineKind::at || line.kind == LineKind::blank) {
            // A time waits for the event it times; a comment is no event.
            if (line.kind == LineKind::at) {
                player.play(line);
                timedAt = line.number;
            }
            ++next;
            if (finished())
                stop({});
            return true;
        } else {
            ++events;
            player.play(line);
            if (line.kind == LineKind::tick)
                recordedNow += std::max(game.tickInterval(), 1);
        }
    } catch (const DrawsExhausted&) {
        stop("line " + std::to_string(next + 1) + ": random draws exhausted");
        return false;
    }
    if (timedAt >= 0)
        recordedNow = timedAt;
    lastEvent = at;
    timedAt = -1;
    ++next;
    measureQuiet();
    if (finished())
        stop({});
    return true;
}

void Replay::stop(const std::string& problem)
{
    next = lines->size();
    timer.stop();
    waitShortened = false;
    game.ended(problem);
}

void Replay::togglePause()
{
    held = !held;
    wall.restart();
    schedule();
    game.changed();
}

ScriptLines Replay::played() const
{
    ScriptLines done = lines->first(next);
    if (ticksPlayed > 0)
        done.push_back(scriptEvent(LineKind::ticks, ticksPlayed));
    return done;
}

bool Replay::playEvent()
{
    const long before = events;
    while (!finished() && events == before)
        if (!playNext())
            return false;
    return events != before;
}

void Replay::moveTo(const Position& position)
{
    next = position.next;
    ticksPlayed = position.ticksPlayed;
    recordedNow = position.recordedNow;
    timedAt = position.timedAt;
    quietFactor = position.quietFactor;
    wasQuiet = position.wasQuiet;
    events = position.events;
    lastEvent = clock;
    wall.restart();
    schedule();
    game.changed();
}

void Replay::faster()
{
    pace = std::min(pace * 2, fastest);
    schedule();
    game.changed();
}

void Replay::slower()
{
    pace = std::max(pace / 2, slowest);
    schedule();
    game.changed();
}

void Replay::restart()
{
    timer.stop();
    game.reset();
    next = 0;
    ticksPlayed = 0;
    clock = 0;
    lastEvent = 0;
    recordedNow = 0;
    timedAt = -1;
    quietFactor = 1;
    wasQuiet = false;
    waitShortened = false;
    events = 0;
    wall.restart();
    // What is due at once (the head of a recording, its new game) shows at once, held or not.
    while (!finished() && due() <= clock)
        if (!playNext())
            return;
    schedule();
    game.changed();
}

} // namespace gravitix
