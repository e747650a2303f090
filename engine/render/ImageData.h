#pragma once
// CPU-side RGBA8 image: procedural sprites, text rasters and screen captures.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    int channels = 4;                 // 4 = RGBA8, 3 = RGB8
    std::vector<std::uint8_t> pixels;  // row-major, top row first

    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
    }
};

}  // namespace engine
