#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gravitix::pictures {

// 0xAARRGGBB; alpha is 0 (transparent) or 0xFF.
using Colour = std::uint32_t;

inline constexpr Colour transparent = 0;
constexpr Colour rgb(std::uint32_t value) { return 0xFF000000u | value; }
inline constexpr Colour black = rgb(0x000000);
inline constexpr Colour white = rgb(0xFFFFFF);

class Picture {
public:
    Picture(int width, int height, Colour background);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const { return pixels[index(x, y)]; }
    void set(int x, int y, Colour colour);
    // Both corners are included.
    void fill(int left, int top, int right, int bottom, Colour colour);
    // Copies other with its top left at (left, top); transparent pixels are skipped.
    void paste(const Picture& other, int left, int top);

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_;
    int height_;
    std::vector<Colour> pixels;
};

// Every pixel becomes a factor x factor block: larger, and just as sharp.
Picture scaleUp(const Picture& picture, int factor);

// One character per pixel, colours as #RRGGBB or None; enough for the game's own files.
Picture readXpm(const std::string& path);
// Throws std::runtime_error when the file cannot be written or holds too many colours.
void writeXpm(const Picture& picture, const std::string& name, const std::string& path);
// An indexed-colour PNG, transparent pixels included; throws std::runtime_error
// when the file cannot be written or the picture holds more than 256 colours.
void writePng(const Picture& picture, const std::string& path);
// A scalable picture of the same pixels: every opaque pixel a unit square of its
// colour, so that drawn at a whole multiple of its size it is that many times
// larger, pixel for pixel; throws std::runtime_error when the file cannot be written.
void writeSvg(const Picture& picture, const std::string& path);

// The three colours of a raised square: lit from the upper left.
struct Bevel {
    Colour face;
    Colour light;
    Colour shadow;
};

// Squares on a lattice of the given pitch whose black outlines are shared with
// their neighbours: a square covers pitch + 1 pixels each way. The face inside is
// drawn from rows of the letters L (light), F (face) and S (shadow).
struct SquareStyle {
    int pitch;
    std::vector<std::string> faceRows;
};
void drawSquare(Picture& picture, int left, int top, const SquareStyle& style, const Bevel& colours);

} // namespace gravitix::pictures
