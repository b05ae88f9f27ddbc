// Helpers for 16×16 pixel art: masks, outlines and shaded fills, so that
// every pixel of a glyph is placed on purpose.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "image.h"

namespace artgen {

class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), bits_(static_cast<size_t>(width) * height) {}

    // A mask from rows of text: the pixels drawn with `ink`, or with any
    // character but '.' and ' ' when `ink` is 0.
    static Mask from_rows(std::initializer_list<std::string_view> rows, char ink = 0);
    // Pixels whose centre satisfies `inside`.
    static Mask from_shape(int width, int height, const std::function<bool(double, double)>& inside);

    int width() const { return width_; }
    int height() const { return height_; }
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[static_cast<size_t>(y) * width_ + x];
    }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[static_cast<size_t>(y) * width_ + x] = on;
    }

    Mask shifted(int dx, int dy) const;
    // This mask moved by (dx, dy) onto a canvas of the given size.
    Mask placed(int width, int height, int dx, int dy) const;
    Mask minus(const Mask& other) const;
    Mask united(const Mask& other) const;
    // Set pixels with a 4-neighbour outside the mask: a 1-pixel inner rim.
    Mask rim() const;

private:
    int width_, height_;
    std::vector<bool> bits_;
};

// Paints every pixel of `mask` fully opaque with the colour `shade(x, y)`
// (sRGB bytes as 0xRRGGBB).
void paint(Image& image, const Mask& mask, const std::function<uint32_t(int, int)>& shade);
void paint(Image& image, const Mask& mask, uint32_t colour);

// Mixes two sRGB colours in sRGB (as a pixel artist picks in-between shades).
uint32_t blend_hex(uint32_t a, uint32_t b, double t);

}  // namespace artgen
