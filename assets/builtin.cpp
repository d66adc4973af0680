/*
 * Compiles the XPM pictures into the program and finds one by its exact name, with a table joining
 * each name to its array. The pictures are included inside the unnamed namespace, so short array
 * names such as icon and logo stay local to this translation unit and cannot clash at link time.
 */
#include "assets/builtin.h"

#include <array>
#include <utility>

namespace gravitix {

namespace {

// XPM files are C source: each defines one array of strings.
#include "tiles/tile00.xpm"
#include "tiles/tile01.xpm"
#include "tiles/tile02.xpm"
#include "tiles/tile03.xpm"
#include "tiles/tile04.xpm"
#include "tiles/tile05.xpm"
#include "tiles/tile06.xpm"
#include "tiles/tile07.xpm"
#include "tiles/tile08.xpm"
#include "tiles/tile09.xpm"
#include "tiles/tile10.xpm"
#include "tiles/tile12.xpm"
#include "tiles/tile13.xpm"
#include "tiles/tile14.xpm"
#include "tiles/tile15.xpm"
#include "tiles/tile16.xpm"
#include "tiles/tile17.xpm"
#include "tiles/tile18.xpm"
#include "tiles/tile19.xpm"
#include "tiles/tile20.xpm"
#include "tiles/tile21.xpm"
#include "tiles/tile22.xpm"
#include "tiles/tile23.xpm"
#include "tiles/tile24.xpm"
#include "tiles/tile25.xpm"
#include "tiles/tile26.xpm"
#include "pictures/background.xpm"
#include "pictures/icon.xpm"
#include "pictures/logo.xpm"
#include "pictures/stats.xpm"

// A new picture needs both an include above and a row here. Rows hold pointers to static arrays,
// not copies, and the array length is lost; a reader takes the extent from the XPM header string.
const std::pair<std::string_view, const char* const*> pictures[] = {
    {"tiles/tile00.xpm", tile00},
    {"tiles/tile01.xpm", tile01},
    {"tiles/tile02.xpm", tile02},
    {"tiles/tile03.xpm", tile03},
    {"tiles/tile04.xpm", tile04},
    {"tiles/tile05.xpm", tile05},
    {"tiles/tile06.xpm", tile06},
    {"tiles/tile07.xpm", tile07},
    {"tiles/tile08.xpm", tile08},
    {"tiles/tile09.xpm", tile09},
    {"tiles/tile10.xpm", tile10},
    {"tiles/tile12.xpm", tile12},
    {"tiles/tile13.xpm", tile13},
    {"tiles/tile14.xpm", tile14},
    {"tiles/tile15.xpm", tile15},
    {"tiles/tile16.xpm", tile16},
    {"tiles/tile17.xpm", tile17},
    {"tiles/tile18.xpm", tile18},
    {"tiles/tile19.xpm", tile19},
    {"tiles/tile20.xpm", tile20},
    {"tiles/tile21.xpm", tile21},
    {"tiles/tile22.xpm", tile22},
    {"tiles/tile23.xpm", tile23},
    {"tiles/tile24.xpm", tile24},
    {"tiles/tile25.xpm", tile25},
    {"tiles/tile26.xpm", tile26},
    {"pictures/background.xpm", background},
    {"pictures/icon.xpm", icon},
    {"pictures/logo.xpm", logo},
    {"pictures/stats.xpm", stats},
};

} // namespace

// The result lives as long as the program, and callers must not free it.
const char* const* builtinXpm(std::string_view name)
{
    // A linear scan, so row order is free while names stay distinct; of duplicates, the first
    // wins.
    for (const auto& [pictureName, xpm] : pictures)
        if (pictureName == name)
            return xpm;
    // Reached by an empty name or a partial one: "tile00.xpm" without "tiles/" matches no row.
    return nullptr;
}

} // namespace gravitix
