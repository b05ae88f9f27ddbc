// Pixel operations on a DC's surface, in surface coordinates, limited to the
// DC's clip region.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gdi/dc_state.h"

namespace win::gdi::raster {

inline RECT normalized(RECT r) {
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    return r;
}

// Calls visit(part) for every non-empty piece of `r` inside `clip`.
template <class F>
void for_each_part(const Region& clip, const RECT& r, F&& visit) {
    for (const RECT& c : clip.rects()) {
        RECT part{std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right),
                  std::min(c.bottom, r.bottom)};
        if (part.left < part.right && part.top < part.bottom) visit(part);
    }
}

// Applies op(pixel&) to every pixel of `r` inside the DC's clip.
template <class Op>
void apply(const Dc& dc, const RECT& r, Op&& op) {
    Surface& s = *dc.surface;
    for_each_part(dc.clip, r, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = &s.pixels[static_cast<size_t>(y) * s.width];
            for (int x = part.left; x < part.right; ++x) op(row[x]);
        }
    });
}

// Sets a block of `rows` rows of `width` pixels, `stride` apart. Lines one or
// two pixels wide (the edges of buttons and frames) are stored pixel by
// pixel: a vector loop's setup would cost more than the row itself.
inline void fill_block(uint32_t* first, int width, int rows, int stride, uint32_t pixel) {
    if (width <= 2) {
        for (; rows > 0; --rows, first += stride) {
            first[0] = pixel;
            if (width == 2) first[1] = pixel;
        }
        return;
    }
    for (; rows > 0; --rows, first += stride) std::fill_n(first, width, pixel);
}

inline void fill(const Dc& dc, const RECT& r, uint32_t pixel) {
    Surface& s = *dc.surface;
    for_each_part(dc.clip, r, [&](const RECT& part) {
        fill_block(&s.pixels[static_cast<size_t>(part.top) * s.width + part.left], part.right - part.left,
                   part.bottom - part.top, s.width, pixel);
    });
}

inline void invert(const Dc& dc, const RECT& r, uint32_t pattern = 0xFFFFFF) {
    apply(dc, r, [pattern](uint32_t& p) { p ^= pattern; });
}

inline void plot(const Dc& dc, int x, int y, uint32_t pixel) {
    if (dc.clip.contains(x, y)) dc.surface->at(x, y) = pixel;
}

// `src` over `dst` at coverage `a` (0 to 255), each channel rounded:
// (d * (255 - a) + s * a + 127) / 255, red and blue side by side in 16-bit
// lanes of one word (no lane goes past 65152), divided by 255 as
// (x + 1 + x / 256) / 256, which is exact up to 65535.
inline uint32_t blend(uint32_t dst, uint32_t src, unsigned a) {
    const unsigned rest = 255 - a;
    uint32_t rb = (dst & 0xFF00FF) * rest + (src & 0xFF00FF) * a + 0x7F007F;
    rb = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = ((dst >> 8) & 0xFF) * rest + ((src >> 8) & 0xFF) * a + 0x7F;
    g = (g + 1 + (g >> 8)) >> 8;
    return rb | (g << 8);
}

}  // namespace win::gdi::raster
