#pragma once

#include "script/script.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gravitix::testing {

// One event of a generated script, and the time a recording would tell for it.
struct TimedEvent {
    ScriptLine event;
    std::optional<std::int64_t> atMs;
};

// A short random script: a seed, or a few queued draws that may run dry, then
// the random player's events as it plays the game that script deals, with a
// dump, a rand or a seed line now and then. Times rise from event to event and
// about half the events tell theirs. Tail is a last, malformed line in about
// one script of ten, else empty.
struct RandomScript {
    std::vector<TimedEvent> events;
    std::string tail;
};

RandomScript randomScript(std::uint32_t seed, int length);

// The script's text, with or without its times.
std::string scriptText(const RandomScript& script, bool timed);

} // namespace gravitix::testing
