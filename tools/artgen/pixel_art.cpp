/*
 * Implements the masks and the painting that glyphs are composed from. Mask operations return a
 * new mask and read pixels outside a mask as unset, so masks of different sizes can be combined.
 * The paint functions then turn set pixels into opaque colour.
 */
#include "pixel_art.h"

#include <cmath>

namespace artgen {

// The first row sets the width, so at least one row is needed. Fewer rows simply make a lower
// mask; characters beyond the width are dropped by set.
Mask Mask::from_rows(std::initializer_list<std::string_view> rows, char ink) {
    Mask mask(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) mask.set(x, y, ink ? row[x] == ink : row[x] != '.' && row[x] != ' ');
        ++y;
    }
    return mask;
}

Mask Mask::from_shape(int width, int height, const std::function<bool(double, double)>& inside) {
    Mask mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask.set(x, y, inside(x + 0.5, y + 0.5));
    return mask;
}

// The canvas keeps its size, so pixels moved past its edge are lost; placed can give a larger one.
Mask Mask::shifted(int dx, int dy) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(x, y, (*this)(x - dx, y - dy));
    return out;
}

Mask Mask::placed(int width, int height, int dx, int dy) const {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.set(x, y, (*this)(x - dx, y - dy));
    return out;
}

Mask Mask::minus(const Mask& other) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(x, y, (*this)(x, y) && !other(x, y));
    return out;
}

Mask Mask::united(const Mask& other) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(x, y, (*this)(x, y) || other(x, y));
    return out;
}

// Pixels on the canvas border count as rim too, because their outer neighbour reads as unset.
Mask Mask::rim() const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.set(x, y, (*this)(x, y) && (!(*this)(x - 1, y) || !(*this)(x + 1, y) || !(*this)(x, y - 1) || !(*this)(x, y + 1)));
    return out;
}

void paint(Image& image, const Mask& mask, const std::function<uint32_t(int, int)>& shade) {
    // Image::at does not check bounds, so the mask must not be larger than the image.
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask(x, y)) image.at(x, y) = {from_hex(shade(x, y)), 1};
}

void paint(Image& image, const Mask& mask, uint32_t colour) {
    paint(image, mask, [colour](int, int) { return colour; });
}

uint32_t blend_hex(uint32_t a, uint32_t b, double t) {
    t = clamp01(t);
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // Halfway from 0x2F to 0x12 is 32.5, which rounds to 33, or 0x21.
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

}  // namespace artgen
