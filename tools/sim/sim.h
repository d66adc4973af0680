#pragma once

#include <iosfwd>

namespace gravitix::sim {

// Runs a script through the engine, writing the trace to out and any error to err.
// Returns the exit code: 0 the script ran to its end, 2 a malformed line, 3 the
// random draws ran out.
int run(std::istream& script, std::ostream& out, std::ostream& err);

// Runs a script as run() does, with the same errors and exit code, but prints no
// trace: at the end, whatever the exit code, one line "score N", N the number in
// the score label at the end of the last block the trace would have printed (so
// after a malformed line or the draws running dry, the score before that line),
// 0 while the label has shown no score.
int verify(std::istream& script, std::ostream& out, std::ostream& err);

} // namespace gravitix::sim
