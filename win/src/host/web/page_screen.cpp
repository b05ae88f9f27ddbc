// The screen's pixels on call from the page (the screen() of the page's
// automation interface, page.js), read from the screen itself rather than
// from what the canvas was handed, so that a test can check the canvas
// against it at any frame.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "gdi/surface.h"

// RGBA, 4 bytes a pixel, row after row; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* win_page_screen() {
    static std::vector<uint8_t> rgba;
    const win::gdi::Surface& screen = win::gdi::screen();
    rgba.resize(screen.pixels.size() * 4);
    for (size_t i = 0; i < screen.pixels.size(); ++i) {
        const uint32_t p = screen.pixels[i];
        rgba[i * 4] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = 0xff;
    }
    return rgba.data();
}
