#pragma once

#include "tools/pictures/picture.h"

namespace gravitix::pictures {

// The main window's 512 x 322 background.
Picture makeBackground();
// The 146 x 261 statistics panel: a pictogram for every kind and special block.
// The special blocks show the tiles the board uses for them.
Picture makeStatistics(const Picture& bombTile, const Picture& weightTile, const Picture& waterBagTile);
// The 32 x 32 program icon.
Picture makeIcon();
// The program icon for a desktop at size x size: the 32 x 32 one scaled up
// pixel by pixel when a whole factor reaches the size, else drawn anew to fit;
// below 19 pixels its squares lose their own outlines, which would leave them a
// single pixel of colour each.
Picture makeIcon(int size);
// The 118 x 21 welcome logo.
Picture makeLogo();

} // namespace gravitix::pictures
