#pragma once

#include "engine/catalogue.h"
#include "engine/container.h"
#include "engine/types.h"

#include <array>
#include <cstdint>
#include <optional>

namespace gravitix {

struct GameState;

// Whether a piece with cellCount squares at this position fits into the
// container: inside the walls and the floor, and only on empty cells.
bool fitsAt(const Container& container, const PiecePosition& position, int cellCount);

// How a cell is marked in the landing shadow.
enum class LandingMark : std::int8_t {
    rest,      // a square of the piece where it comes to rest
    blast,     // an empty cell of the bomb's blast
    path,      // an empty cell the weight sinks through
    destroyed, // a square or water that the bomb or the weight destroys
    water,     // a cell the water bag pours into
};

struct MarkedCell {
    Cell cell;
    LandingMark mark;
    friend bool operator==(const MarkedCell&, const MarkedCell&) = default;
};

// What the falling piece would do if it were dropped now: where it comes to rest
// and, for a special, every cell its landing changes. Cells in the hidden row are
// listed, cells above the container are not.
struct Landing {
    PiecePosition at;
    PieceKind kind = 0;
    std::int16_t cellCount = 0;
    std::int16_t special = 0;
    // A three-square weight over the tallest container marks the most cells.
    std::array<MarkedCell, 3 * 24 + 6> marks{};
    int markCount = 0;

    const MarkedCell* begin() const { return marks.data(); }
    const MarkedCell* end() const { return marks.data() + markCount; }
    void add(int column, int row, LandingMark mark) { marks[static_cast<std::size_t>(markCount++)] = {{i16(column), i16(row)}, mark}; }
};

// The landing of the falling piece, worked out from the state as it stands without
// changing it; a water bag is taken to spread first towards waterSide (+1 right,
// -1 left), which the engine draws only when the bag lands. Nothing while no piece
// falls: no game, or a special or the row-removal pause under way.
std::optional<Landing> landingOf(const GameState& state, int waterSide);

} // namespace gravitix
