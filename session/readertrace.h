#pragma once

#include <cstdint>
#include <string>

namespace gravitix {

// What the screen reader is told, and when the game made it so, for whoever
// measures how long a sentence takes to reach assistive technology. Off unless
// GRAVITIX_READER_TRACE is set in the environment; then one line a sentence on
// standard error: "reader <microseconds since the epoch> <sentence>".
class ReaderTrace {
public:
    ReaderTrace();
    // The game changed in a way the reader may hear of: the first such change
    // since the last sentence is when the next sentence was made.
    void changed();
    // The sentence told now, timed by the change it tells of (now, when none
    // waits); an empty one tells nothing, and the change is forgotten.
    void told(const std::string& sentence);

private:
    bool on = false;
    std::int64_t since = 0;
};

} // namespace gravitix
