#pragma once

#include <string>
#include <string_view>

namespace gravitix {

// Reads the bytes; when they read as a file, writes the content, reads it again and
// writes it once more. Returns what went wrong, or an empty text when the content came
// back the same and the second writing gave the same bytes as the first.
std::string roundTripFault(std::string_view bytes);

} // namespace gravitix
