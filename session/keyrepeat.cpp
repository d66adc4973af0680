#include "session/keyrepeat.h"

#include "engine/keycodes.h"


namespace gravitix {

namespace {

enum class Direction { none, left, right, down };

// The move keys of the game's key table: on the pad, the digit row, the arrows and the letters.
Direction directionOf(int code)
{
    using namespace vk;
    switch (code) {
    case numpad(4): case digit(4): case left: case letter('J'): return Direction::left;
    case numpad(6): case digit(6): case right: case letter('L'): return Direction::right;
    case numpad(2): case digit(2): case down: case letter('M'): return Direction::down;
    default: return Direction::none;
    }
}

} // namespace

KeyRepeat::KeyRepeat(Clock clock) : clock(std::move(clock)) {}

bool KeyRepeat::press(int code)
{
    const Direction direction = directionOf(code);
    if (direction == Direction::none) {
        // Another key stops the repeat, as the desktop's does.
        held.reset();
        return false;
    }
    const bool sideways = direction != Direction::down;
    const int wallCode = direction == Direction::left ? vk::home : direction == Direction::right ? vk::pageUp : 0;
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
