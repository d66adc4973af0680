#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gravitix {

// An animated picture as a GIF that loops, through giflib: frames of one size,
// each with the time it stays; only the part that changed is stored, with the
// colours of that part, exact up to 256 (the commonest 256 and the nearest of
// them otherwise). The same frames give the same bytes.
class GifMovie {
public:
    GifMovie(int width, int height);

    // A frame of width × height pixels, 0xAARRGGBB row by row, shown from the
    // end of the one before it for `centiseconds` (at least 2).
    void addFrame(const std::vector<std::uint32_t>& pixels, int centiseconds);

    // The picture's bytes, with every frame so far.
    std::string bytes() const;

private:
    int width;
    int height;
    struct Frame {
        int left, top, width, height;
        int centiseconds;
        std::vector<std::uint32_t> colours;
        std::vector<std::uint8_t> indices;
    };
    std::vector<Frame> frames;
    std::vector<std::uint32_t> shown;
};

} // namespace gravitix
