// A 32-bit pixel surface: the screen, or the pixels of a memory bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win::gdi {

// Pixels are 0x00RRGGBB (the byte order of a COLORREF reversed).
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void resize(int w, int h, uint32_t fill = 0) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h, fill);
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline uint32_t pixel_from_colorref(uint32_t c) { return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff); }
inline uint32_t colorref_from_pixel(uint32_t p) { return ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff); }

// The screen the whole window system draws into; hosts show it.
Surface& screen();
void init_screen(int width, int height);

}  // namespace win::gdi
