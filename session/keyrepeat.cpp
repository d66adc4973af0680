#include "session/keyrepeat.h"

#include "engine/keytable.h"


namespace gravitix {

namespace {

// Only the sideways and down keys of the game's key table repeat.
bool repeats(std::optional<GameAction> action)
{
    return action == GameAction::left || action == GameAction::right || action == GameAction::down;
}

} // namespace

KeyRepeat::KeyRepeat(Clock clock) : clock(std::move(clock)) {}

bool KeyRepeat::press(int code)
{
    const std::optional<GameAction> action = actionOfKey(code);
    if (!repeats(action)) {
        // Another key stops the repeat, as the desktop's does.
        held.reset();
        return false;
    }
    const bool sideways = action != GameAction::down;
    // A sideways repeat without an interval goes to the wall by the navigation key.
    const int wallCode = !sideways ? 0
                         : tableKey(action == GameAction::left ? GameAction::leftWall : GameAction::rightWall, KeyColumn::navigation);
    const std::int64_t now = clock();
    const int delay = sideways ? timing.sideDelay : timing.downDelay;
    const int interval = sideways ? timing.sideInterval : timing.downInterval;
    // With no delay the first repeat waits one interval: the press has just moved.
    held = Held{code, now + (delay == 0 && interval > 0 ? interval : delay), interval, wallCode};
    return true;
}

std::vector<int> KeyRepeat::release(int code)
{
    if (!held || held->code != code)
        return {};
    std::vector<int> moves = due();
    held.reset();
    return moves;
}

std::vector<int> KeyRepeat::due()
{
    std::vector<int> moves;
    const std::int64_t now = clock();
    while (held && held->next <= now) {
        if (held->interval == 0) {
            moves.push_back(held->wallCode);
            held.reset();
            break;
        }
        moves.push_back(held->code);
        held->next += held->interval;
    }
    return moves;
}

std::optional<std::int64_t> KeyRepeat::nextDue() const
{
    return held ? std::optional(held->next) : std::nullopt;
}

} // namespace gravitix
