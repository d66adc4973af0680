#include "script/script_player.h"

namespace gravitix {

float ScriptDraws::draw()
{
    if (fromGenerator)
        return generator.uniformFloat();
    if (queued.empty())
        throw DrawsExhausted{};
    const float r = queued.front();
    queued.pop_front();
    return r;
}

void ScriptDraws::queue(const std::vector<float>& draws)
{
    queued.insert(queued.end(), draws.begin(), draws.end());
    fromGenerator = false;
}

void ScriptDraws::seed(std::uint32_t seed)
{
    generator.seed(seed);
    fromGenerator = true;
}

std::optional<std::string> ScriptPlayer::refusal(const ScriptLine& line) const
{
    if (line.kind == LineKind::blank)
        return std::nullopt;
    // Keys and menus do not reach the main window while a modal window is up,
    // whatever else is wrong with the line.
    if (held.has_value() && !allowedWhileModal(line)) {
        std::string command = commandName(line);
        // A message quotes at most the first 80 characters of a word.
        if (command.size() > 80)
            command = command.substr(0, 80) + "...";
        return command + " is not allowed while a modal window is up";
    }
    if (line.kind == LineKind::malformed)
        return line.reason;
    if (line.kind == LineKind::release && !held.has_value())
        return "release without hold";
    if (line.kind == LineKind::at && lastAt && line.number < *lastAt)
        return "time " + std::to_string(line.number) + " is earlier than the time before it, " + std::to_string(*lastAt);
    return std::nullopt;
}

void ScriptPlayer::play(const ScriptLine& line)
{
    switch (line.kind) {
    case LineKind::rand: shell.queueDraws(line.draws); return;
    case LineKind::seed: shell.seedDraws(line.number); return;
    case LineKind::prefs: engine.applyPreferences(line.prefs); return;
    case LineKind::key: engine.onKeyDown(static_cast<int>(line.number)); return;
    case LineKind::tick: tick(); return;
    case LineKind::ticks:
        // Once a tick can change nothing, neither can the ones after it: the
        // time a line takes follows what it changes, not the count it names.
        for (std::uint32_t i = 0; i < line.number && tickMatters(); ++i)
            tick();
        return;
    case LineKind::newGame: engine.newGame(); return;
    case LineKind::pause:
        if (shell.pauseEnabled())
            engine.togglePause();
        return;
    case LineKind::hold: held.emplace(engine); return;
    case LineKind::release: held.reset(); return;
    case LineKind::at: lastAt = line.number; return;
    case LineKind::blank:
    case LineKind::malformed:
    case LineKind::dump: return;
    }
}

void ScriptPlayer::reset()
{
    held.reset();
    lastAt.reset();
}

ScriptPlayer::Position ScriptPlayer::position() const
{
    return {held ? std::optional(held->pausedBefore()) : std::nullopt, lastAt};
}

void ScriptPlayer::moveTo(const Position& position)
{
    held.reset();
    if (position.heldPaused)
        held.emplace(engine, *position.heldPaused);
    lastAt = position.lastAt;
}

bool ScriptPlayer::tickMatters() const
{
    if (!shell.timer1Enabled())
        return false;
    // A tick moves only a running game, and a paused one only while an animation plays out.
    const GameState& s = engine.state();
    return s.gameRunning != 0 && !(s.paused == 1 && s.animPhase == AnimPhase::fall);
}

void ScriptPlayer::tick()
{
    // Timer1 delivers nothing while it is disabled.
    if (shell.timer1Enabled())
        engine.tick();
}

} // namespace gravitix
