#pragma once

#include "session/settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gravitix {

// The game's own repeat of held move keys, in place of the desktop's: a held
// sideways or down key moves again after its delay, then once an interval. A
// sideways interval of 0 goes straight to the wall after the delay. Only the
// key pressed last repeats, as on the desktop. It only counts: whoever holds it
// hands every move it says is due to the game as a key of its own.
class KeyRepeat {
public:
    // Milliseconds on a steady clock; a test passes its own.
    using Clock = std::function<std::int64_t()>;
    explicit KeyRepeat(Clock clock);

    // The delays and intervals; whether the keys repeat at all is the caller's.
    void setTiming(const Settings& settings) { timing = settings; }

    // A key went down; true when it is a move key that repeats.
    bool press(int code);
    // A key went up: the keys of the moves that were due by then (the timer may
    // be late on a busy machine), still to be made; none come after.
    std::vector<int> release(int code);
    // The window lost the keyboard: no key is held any more.
    void releaseAll() { held.reset(); }

    // The keys of the repeated moves due by now, in order; the key that goes to
    // the wall stands for a sideways key whose interval is 0. With a held key
    // pressed at P, they fall due at P + delay + k x interval (k = 0, 1, ...),
    // but never at P itself, where the press has just moved; a wall's at
    // P + delay, even at P.
    std::vector<int> due();
    // When the next repeat is due, on the clock; nullopt when no key repeats.
    std::optional<std::int64_t> nextDue() const;

private:
    struct Held {
        int code;
        std::int64_t next;
        int interval;
        int wallCode;
    };

    Clock clock;
    Settings timing;
    std::optional<Held> held;
};

} // namespace gravitix
