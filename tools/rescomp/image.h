// A picture as read from its source: RGB pixels, some of them transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "rc_script.h"

namespace rescomp {

// 0xRRGGBB, or kTransparent.
using Pixel = uint32_t;
constexpr Pixel kTransparent = 0xFF000000u;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row-major, top row first

    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool has_transparency() const;
};

// The caller checks that the rectangle lies inside the image.
Image crop(const Image& image, const CropRect& rect);

}  // namespace rescomp
