// Where the screen sits in the desktop window: scaled by a whole factor,
// nearest neighbour, centred, with black bars around it.
#pragma once

#include <optional>

namespace win::sdl {

struct Viewport {
    int factor = 1;
    int x = 0;  // top-left corner of the scaled screen in the window
    int y = 0;
    int screen_width = 0;
    int screen_height = 0;

    // The largest whole factor (at least 1) at which the screen fits.
    static Viewport fit(int window_width, int window_height, int screen_width, int screen_height);

    struct Point {
        int x;
        int y;
    };
    // The screen pixel under a window point, outside the screen in the bars.
    Point at(int window_x, int window_y) const;
    // A window point in screen pixels; nothing when it is outside the screen.
    std::optional<Point> inside(int window_x, int window_y) const;
    // The same, clamped to the screen's edge.
    Point clamped(int window_x, int window_y) const;
};

}  // namespace win::sdl
