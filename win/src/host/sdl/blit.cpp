#include "host/sdl/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win::sdl {
namespace {

// One scaled row: each screen pixel repeated `factor` times, cut to the
// part of the target that is visible.
void scale_row(const uint32_t* source, int factor, int first, int count, uint32_t* out) {
    for (int i = 0; i < count; ++i) out[i] = source[(first + i) / factor];
}

}  // namespace

void blit_scaled(const gdi::Surface& screen, SDL_Surface* target, const Viewport& v) {
    if (!target || screen.width <= 0) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));

    // The visible part of the scaled screen, in window pixels.
    const int left = std::max(v.x, 0);
    const int top = std::max(v.y, 0);
    const int right = std::min(v.x + screen.width * v.factor, target->w);
    const int bottom = std::min(v.y + screen.height * v.factor, target->h);
    if (left >= right || top >= bottom) return;
    const int width = right - left;

    // Screen pixels are 0x00RRGGBB, which is what an XRGB8888 surface holds;
    // any other surface format gets each row converted.
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888 ||
                        target->format->format == SDL_PIXELFORMAT_ARGB8888;
    std::vector<uint32_t> row(direct ? 0 : width);

    SDL_LockSurface(target);
    auto* base = static_cast<uint8_t*>(target->pixels);
    const int bytes_per_pixel = target->format->BytesPerPixel;
    for (int y = top; y < bottom; ++y) {
        const int screen_y = (y - v.y) / v.factor;
        const uint32_t* source = &screen.pixels[static_cast<size_t>(screen_y) * screen.width];
        uint8_t* out = base + static_cast<size_t>(y) * target->pitch + static_cast<size_t>(left) * bytes_per_pixel;
        if (direct) {
            scale_row(source, v.factor, left - v.x, width, reinterpret_cast<uint32_t*>(out));
        } else {
            scale_row(source, v.factor, left - v.x, width, row.data());
            SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row.data(), width * 4, target->format->format, out,
                              target->pitch);
        }
    }
    SDL_UnlockSurface(target);
}

}  // namespace win::sdl
