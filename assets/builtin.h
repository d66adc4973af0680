#pragma once

#include <string_view>

namespace gravitix {

// The game's pictures as the XPM arrays they are written as, by their resource
// name ("tiles/tile00.xpm", "pictures/background.xpm"), or nullptr. An array is
// read by the toolkit's XPM reader directly, without the image plugins that a
// file or resource read asks first.
const char* const* builtinXpm(std::string_view name);

} // namespace gravitix
