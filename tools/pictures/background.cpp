#include "tools/pictures/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace gravitix::pictures {

namespace {

constexpr int width = 512;
constexpr int height = 322;

// Dark to bright.
using Shades = std::array<Colour, 6>;
const std::array<Shades, 3> swirlShades = {{
    {rgb(0x330000), rgb(0x660000), rgb(0x990000), rgb(0xCC0000), rgb(0xFF0000), rgb(0xFF6633)},
    {rgb(0x333300), rgb(0x666600), rgb(0x999900), rgb(0xCCCC00), rgb(0xFFFF00), rgb(0xFFFF99)},
    {rgb(0x000033), rgb(0x000066), rgb(0x000099), rgb(0x0000CC), rgb(0x0000FF), rgb(0x6666FF)},
}};

// An ordered dither lets a handful of shades pass for a smooth gradient.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

Colour dithered(const Shades& shades, double brightness, int x, int y)
{
    const double scaled = std::clamp(brightness, 0.0, 1.0) * (shades.size() - 1);
    const double threshold = (bayer[y % 4][x % 4] + 0.5) / 16.0;
    const int level = std::min(static_cast<int>(scaled + threshold), static_cast<int>(shades.size() - 1));
    return shades[static_cast<std::size_t>(level)];
}

// The swirl: three commas around a common centre. Each comma is swept by a disc
// that starts as its round head near the centre and shrinks to a point while it
// spirals outwards around the next comma's head.
class Swirl {
public:
    static constexpr double centreX = 86.0;
    static constexpr double centreY = 161.0;
    static constexpr double outerRadius = 215.0;

    Swirl()
    {
        constexpr double headDistance = 40.0;
        constexpr double headRadius = 38.0;
        constexpr double sweep = 1.75 * std::numbers::pi;
        constexpr double startAngle = -0.5 * std::numbers::pi;
        constexpr int samples = 600;
        struct Disc {
            double x, y, radius;
        };
        std::vector<Disc> discs[3];
        for (int comma = 0; comma < 3; ++comma) {
            for (int i = 0; i < samples; ++i) {
                const double t = static_cast<double>(i) / samples;
                const double angle = startAngle + comma * 2.0 * std::numbers::pi / 3.0 + t * sweep;
                const double distance = headDistance + (outerRadius - headDistance) * std::pow(t, 1.6);
                discs[comma].push_back({centreX + distance * std::cos(angle), centreY + distance * std::sin(angle),
                                        headRadius * std::pow(1.0 - t, 0.8)});
            }
        }
        // The commas reach beyond the picture, and the shading looks along rays
        // that leave it, so the map covers the whole swirl.
        coverage.assign(static_cast<std::size_t>(mapSize * mapSize), -1);
        for (int comma = 2; comma >= 0; --comma) {
            for (const Disc& disc : discs[comma]) {
                const int r = static_cast<int>(std::ceil(disc.radius)) + 1;
                const int discX = static_cast<int>(std::floor(disc.x));
                const int discY = static_cast<int>(std::floor(disc.y));
                for (int y = discY - r; y <= discY + r; ++y)
                    for (int x = discX - r; x <= discX + r; ++x) {
                        const double dx = x + 0.5 - disc.x;
                        const double dy = y + 0.5 - disc.y;
                        if (dx * dx + dy * dy <= disc.radius * disc.radius && inMap(x, y))
                            coverage[mapIndex(x, y)] = static_cast<std::int8_t>(comma);
                    }
            }
        }
    }

    // Which comma covers the pixel, or -1.
    int commaAt(int x, int y) const { return inMap(x, y) ? coverage[mapIndex(x, y)] : -1; }

private:
    static constexpr int mapSize = 2 * static_cast<int>(outerRadius) + 100;
    static constexpr int mapLeft = static_cast<int>(centreX) - mapSize / 2;
    static constexpr int mapTop = static_cast<int>(centreY) - mapSize / 2;

    static bool inMap(int x, int y)
    {
        return x >= mapLeft && x < mapLeft + mapSize && y >= mapTop && y < mapTop + mapSize;
    }
    static std::size_t mapIndex(int x, int y)
    {
        return static_cast<std::size_t>((y - mapTop) * mapSize + (x - mapLeft));
    }

    std::vector<std::int8_t> coverage;
};

// How far one can walk from pixel (x, y) along the ray from the swirl's centre,
// outwards (step 1) or inwards (step -1), and stay on the same comma.
double runLength(const Swirl& swirl, int x, int y, double step)
{
    const int comma = swirl.commaAt(x, y);
    const double dx = x + 0.5 - Swirl::centreX;
    const double dy = y + 0.5 - Swirl::centreY;
    const double length = std::hypot(dx, dy);
    if (length < 0.5)
        return 0.0;
    const double ux = dx / length * 0.5 * step;
    const double uy = dy / length * 0.5 * step;
    double px = x + 0.5;
    double py = y + 0.5;
    double run = 0.0;
    for (;;) {
        px += ux;
        py += uy;
        if (step < 0 && (px - Swirl::centreX) * dx + (py - Swirl::centreY) * dy <= 0.0)
            break;
        if (swirl.commaAt(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))) != comma)
            break;
        run += 0.5;
    }
    return run;
}

void drawSwirl(Picture& picture)
{
    const Swirl swirl;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int comma = swirl.commaAt(x, y);
            if (comma < 0)
                continue;
            // Across the comma, from its outer edge (0) to its inner edge (1).
            const double outwards = runLength(swirl, x, y, 1.0);
            const double inwards = runLength(swirl, x, y, -1.0);
            const double across = (outwards + 1.0) / (outwards + inwards + 2.0);
            const double fromCentre =
                std::hypot(x + 0.5 - Swirl::centreX, y + 0.5 - Swirl::centreY) / Swirl::outerRadius;
            const double brightness = 0.05 + std::pow(across, 0.6) * (1.05 - 0.75 * fromCentre);
            picture.set(x, y, dithered(swirlShades[static_cast<std::size_t>(comma)], brightness, x, y));
        }
    }
}

// A white panel outlined by a black line directly outside it and a white line outside that.
void drawPanel(Picture& picture, int left, int top, int right, int bottom)
{
    picture.fill(left - 2, top - 2, right + 2, bottom + 2, white);
    picture.fill(left - 1, top - 1, right + 1, bottom + 1, black);
    picture.fill(left, top, right, bottom, white);
}

} // namespace

Picture makeBackground()
{
    Picture picture(width, height, black);
    drawSwirl(picture);
    // The container panel's double line has a further black line outside the white one.
    picture.fill(175, 15, 336, 306, black);
    drawPanel(picture, 178, 18, 333, 303);
    drawPanel(picture, 370, 41, 460, 88);
    drawPanel(picture, 370, 136, 460, 183);
    drawPanel(picture, 370, 232, 460, 279);
    return picture;
}

} // namespace gravitix::pictures
