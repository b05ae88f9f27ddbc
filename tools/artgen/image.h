// Pictures as the generator works on them: linear-light RGB with coverage.
#pragma once

#include <cstdint>
#include <vector>

#include "vec.h"

namespace artgen {

struct Rgba {
    Vec3 rgb;          // linear light, 0..1
    double alpha = 1;  // 0 = transparent
};

class Image {
public:
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Paints `colour` over the pixel with the given opacity ("over" operator).
    void blend(int x, int y, Vec3 colour, double opacity);

private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};

// sRGB byte colours, the form in which pictures are written out.
struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

uint8_t to_srgb8(double linear);
double from_srgb8(uint8_t value);
Vec3 from_hex(uint32_t rrggbb);  // an sRGB colour as linear light
Rgb8 to_rgb8(Vec3 linear);

}  // namespace artgen
