/*
 * Draws the screen into 32-bit buffers or an SDL surface by repeating each pixel in a square of
 * the viewport's factor. blit_scaled() clips a part to the target, widens one screen row at a time
 * and copies the finished row downwards; scale_into() does the same without clipping.
 * shown_frame() exposes the target's pixels for comparison, and clear_letterbox() paints what the
 * scaled screen leaves uncovered. The target's pixels are accessed directly, so a surface that
 * needs locking must be locked by the caller, as SdlHost does.
 */
#include "host/sdl/blit.h"

#include <algorithm>
#include <cstring>

namespace win::sdl {
namespace {

// Screen pixels are 0x00RRGGBB, which is what an XRGB8888 surface holds;
// any other surface format gets each row converted.
bool holds_screen_pixels(const SDL_Surface* target) {
    // ARGB8888 differs only in its top byte, which screen pixels leave at zero, so rows can be
    // copied and compared unchanged.
    return target->format->format == SDL_PIXELFORMAT_RGB888 || target->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Each of `count` pixels repeated `factor` times.
void widen(const uint32_t* source, int count, int factor, uint32_t* out) {
    if (factor == 1) {
        std::memcpy(out, source, static_cast<size_t>(count) * sizeof *out);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t pixel = source[i];
        for (int k = 0; k < factor; ++k) *out++ = pixel;
    }
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

}  // namespace

// Nothing is clipped here: `part` must lie inside the screen, and `out` must have room for every
// scaled row.
void scale_into(const gdi::Surface& screen, const ScreenRect& part, int factor, uint32_t* out, size_t pitch) {
    const size_t row_bytes = static_cast<size_t>(part.width) * factor * sizeof *out;
    for (int sy = part.y; sy < part.y + part.height; ++sy) {
        uint32_t* first = out;
        widen(&screen.pixels[static_cast<size_t>(sy) * screen.width + part.x], part.width, factor, first);
        out += pitch;
        for (int k = 1; k < factor; ++k, out += pitch) std::memcpy(out, first, row_bytes);
    }
}

ShownFrame shown_frame(const SDL_Surface* target, const Viewport& viewport) {
    ShownFrame shown;
    shown.viewport = viewport;
    // Null pixels make ScreenChanges report the drawn spans without comparing them.
    if (!target || !holds_screen_pixels(target)) return shown;
    shown.pixels = static_cast<const uint8_t*>(target->pixels);
    shown.pitch = target->pitch;
    shown.width = target->w;
    shown.height = target->h;
    return shown;
}

void clear_letterbox(SDL_Surface* target, const Viewport& v) {
    if (!target) return;
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect window{0, 0, target->w, target->h};
    const SDL_Rect shown =
        intersect(window, SDL_Rect{v.x, v.y, v.screen_width * v.factor, v.screen_height * v.factor});
    // With the screen wholly outside the window there are no bars to work out, so all of it turns
    // black.
    if (shown.w == 0 || shown.h == 0) {
        SDL_FillRect(target, nullptr, black);
        return;
    }
    // The upper and lower bars take the full width and the side bars only the rows between, so
    // none overlap. A 640x480 picture at (30, 10) in a 700x500 window leaves two bars of 700x10
    // and two of 30x480.
    const SDL_Rect bars[4] = {
        {0, 0, target->w, shown.y},                                           // above
        {0, shown.y + shown.h, target->w, target->h - (shown.y + shown.h)},  // below
        {0, shown.y, shown.x, shown.h},                                       // left
        {shown.x + shown.w, shown.y, target->w - (shown.x + shown.w), shown.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
}

SDL_Rect blit_scaled(const gdi::Surface& screen, const ScreenRect& part, SDL_Surface* target, const Viewport& v,
                     std::vector<uint32_t>& scratch) {
    if (!target || part.width <= 0 || part.height <= 0) return SDL_Rect{0, 0, 0, 0};
    const int f = v.factor;
    const SDL_Rect scaled{v.x + part.x * f, v.y + part.y * f, part.width * f, part.height * f};
    const SDL_Rect visible = intersect(scaled, SDL_Rect{0, 0, target->w, target->h});
    if (visible.w == 0 || visible.h == 0) return visible;

    // Room for the whole widened row, even if the window cuts it: widen() writes all of it and
    // `skip` passes over the hidden left end.
    scratch.resize(static_cast<size_t>(scaled.w));
    const int skip = visible.x - scaled.x;  // widened pixels cut off on the left
    const bool direct = holds_screen_pixels(target);
    const int bytes_per_pixel = target->format->BytesPerPixel;
    const size_t row_bytes = static_cast<size_t>(visible.w) * bytes_per_pixel;
    auto* base = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(visible.x) * bytes_per_pixel;

    // Rows cut by the window's edge count too, hence rounding down here and up below. With v.y =
    // -4, f = 3 and window rows 0 to 19 visible, first_row is 4 / 3 = 1 and end_row is (20 + 4 +
    // 2) / 3 = 8.
    const int first_row = (visible.y - v.y) / f;
    const int end_row = (visible.y + visible.h - v.y + f - 1) / f;
    for (int sy = first_row; sy < end_row; ++sy) {
        // A cut row keeps only its visible lines: in that example row 1 spans -1 to 2 and is drawn
        // from 0 to 2.
        const int top = std::max(v.y + sy * f, visible.y);
        const int bottom = std::min(v.y + (sy + 1) * f, visible.y + visible.h);
        uint8_t* first = base + static_cast<size_t>(top) * target->pitch;
        const uint32_t* source = &screen.pixels[static_cast<size_t>(sy) * screen.width + part.x];
        widen(source, part.width, f, scratch.data());
        if (direct)
            std::memcpy(first, scratch.data() + skip, row_bytes);
        else
            SDL_ConvertPixels(visible.w, 1, SDL_PIXELFORMAT_RGB888, scratch.data() + skip, visible.w * 4,
                              target->format->format, first, target->pitch);
        // The repeats copy the line just written to the target, already in its format, so a
        // conversion runs once per screen row.
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(base + static_cast<size_t>(y) * target->pitch, first, row_bytes);
    }
    return visible;
}

}  // namespace win::sdl
