/*
 * Fits the screen into a window and maps window points back to screen pixels. fit() sets the
 * factor and offsets; the other methods undo them by subtracting the offset, then floor-dividing
 * by the factor.
 */
#include "host/sdl/viewport.h"

#include <algorithm>

namespace win::sdl {
namespace {

// Floor division, so that points left of or above the screen stay outside.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Viewport Viewport::fit(int window_width, int window_height, int screen_width, int screen_height) {
    Viewport v;
    v.screen_width = screen_width;
    v.screen_height = screen_height;
    // A 1000x700 window and a 320x240 screen give min(3, 2) = 2, hence x = 180 and y = 110. In a
    // window smaller than the screen the factor stays 1 and the offsets turn negative.
    v.factor = std::max(1, std::min(window_width / screen_width, window_height / screen_height));
    v.x = (window_width - screen_width * v.factor) / 2;
    v.y = (window_height - screen_height * v.factor) / 2;
    return v;
}

Viewport::Point Viewport::at(int window_x, int window_y) const {
    return Point{floor_div(window_x - x, factor), floor_div(window_y - y, factor)};
}

std::optional<Viewport::Point> Viewport::inside(int window_x, int window_y) const {
    Point p = at(window_x, window_y);
    if (p.x < 0 || p.y < 0 || p.x >= screen_width || p.y >= screen_height) return std::nullopt;
    return p;
}

Viewport::Point Viewport::clamped(int window_x, int window_y) const {
    return Point{std::clamp(floor_div(window_x - x, factor), 0, screen_width - 1),
                 std::clamp(floor_div(window_y - y, factor), 0, screen_height - 1)};
}

}  // namespace win::sdl
