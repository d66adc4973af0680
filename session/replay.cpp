#include "session/replay.h"

#include <algorithm>
#include <utility>

namespace gravitix {

namespace {

constexpr double slowest = 0.25;
constexpr double fastest = 16;
// How often the replay looks at its clock: every event due by then is played.
constexpr int pollMs = 5;
// A step plays at most this many events, so that a script that deals no more
// pieces does not hold the window up for long.
constexpr int stepLimit = 200000;

bool isTick(const ScriptLine& line) { return line.kind == LineKind::tick || line.kind == LineKind::ticks; }

} // namespace

Replay::Replay(std::vector<ScriptLine> lines, ScriptPlayer& player, Window window)
    : lines(std::move(lines)), player(player), window(std::move(window))
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(pollMs);
    connect(&timer, &QTimer::timeout, this, [this] { advance(); });
}

void Replay::start()
{
    wall.start();
    timer.start();
    advance();
}

double Replay::due() const
{
    const ScriptLine& line = lines[next];
    if (isTick(line))
        return lastEvent + std::max(window.tickInterval(), 1);
    return timedAt >= 0 ? std::max(timedAt, lastEvent) : lastEvent;
}

void Replay::advance()
{
    const qint64 elapsed = wall.restart();
    if (held || finished())
        return;
    clock += static_cast<double>(elapsed) * pace;
    while (!finished() && due() <= clock)
        if (!playNext())
            return;
    // A clock far ahead of the events (a long wait in the recording) waits with them.
    if (!finished())
        clock = std::min(clock, due());
}

bool Replay::playNext()
{
    const ScriptLine& line = lines[next];
    if (const std::optional<std::string> refusal = player.refusal(line)) {
        stop("line " + std::to_string(next + 1) + ": " + *refusal);
        return false;
    }
    const double at = due();
    try {
        if (line.kind == LineKind::ticks) {
            player.play(scriptEvent(LineKind::tick));
            if (++ticksPlayed < line.number) {
                lastEvent = at;
                return true;
            }
            ticksPlayed = 0;
        } else if (line.kind == LineKind::at || line.kind == LineKind::blank) {
            // A time waits for the event it times; a comment is no event.
            if (line.kind == LineKind::at)
                timedAt = line.number;
            ++next;
            if (finished())
                stop({});
            return true;
        } else {
            player.play(line);
        }
    } catch (const DrawsExhausted&) {
        stop("line " + std::to_string(next + 1) + ": random draws exhausted");
        return false;
    }
    lastEvent = at;
    timedAt = -1;
    ++next;
    if (finished())
        stop({});
    return true;
}

void Replay::stop(const std::string& problem)
{
    next = lines.size();
    timer.stop();
    window.ended(problem);
}

void Replay::togglePause()
{
    held = !held;
    wall.restart();
}

void Replay::stepPiece()
{
    const int dealt = window.piecesDealt();
    for (int n = 0; n < stepLimit && !finished() && window.piecesDealt() == dealt; ++n)
        if (!playNext())
            return;
    clock = lastEvent;
}

void Replay::faster() { pace = std::min(pace * 2, fastest); }

void Replay::slower() { pace = std::max(pace / 2, slowest); }

void Replay::restart()
{
    window.reset();
    next = 0;
    ticksPlayed = 0;
    clock = 0;
    lastEvent = 0;
    timedAt = -1;
    wall.restart();
    if (!timer.isActive())
        timer.start();
    // What is due at once (the head of a recording, its new game) shows at once, held or not.
    while (!finished() && due() <= clock)
        if (!playNext())
            return;
}

} // namespace gravitix
