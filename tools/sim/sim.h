#pragma once

#include <iosfwd>

namespace gravitix::sim {

// Runs a script through the engine, writing the trace to out and any error to err.
// Returns the exit code: 0 the script ran to its end, 2 a malformed line, 3 the
// random draws ran out.
int run(std::istream& script, std::ostream& out, std::ostream& err);

} // namespace gravitix::sim
