// What changed on the screen since the frame last shown. The screen is
// compared with what the window shows (SDL's window surface, or the frame an
// X window keeps at 1x), so that only the changed rectangles are scaled and
// sent to the display and a frame in which nothing changed costs one
// comparison and nothing else.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "gdi/surface.h"
#include "host/sdl/viewport.h"

namespace win::sdl {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// The frame the window shows, read back from where it is kept: screen pixel
// (x, y) is the window pixel at the top-left of its square. Without pixels
// (a surface of another format) it cannot be read back.
struct ShownFrame {
    const uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one window row to the next
    int width = 0;  // the window's size
    int height = 0;
    Viewport viewport;
};

class ScreenChanges {
public:
    // The rectangles of `screen` that differ from what `shown` shows (the
    // whole screen on the first call and after forget()), top to bottom and
    // not overlapping. Parts the window cannot show never count as changed.
    const std::vector<ScreenRect>& take(const gdi::Surface& screen, const ShownFrame& shown);
    // The same, when nothing outside `drawn` can have changed: only those
    // parts are compared, and all of them count as changed when the frame
    // cannot be read back.
    const std::vector<ScreenRect>& take(const gdi::Surface& screen, std::span<const RECT> drawn,
                                        const ShownFrame& shown);

    // The next take() reports the whole screen: what the window shows is
    // not the frame last shown (a new surface).
    void forget() { known_ = false; }

private:
    void add_row(int y, int left, int right);
    bool take_whole(const gdi::Surface& screen);
    void compare_row(const gdi::Surface& screen, int y, int from, int to, const ShownFrame& shown);
    void limit_count(int screen_width);

    bool known_ = false;
    int width_ = 0;  // the size of the screen last shown
    int height_ = 0;
    std::vector<ScreenRect> rects_;
    std::vector<std::pair<int, int>> row_spans_;  // per row: the columns to compare
};

}  // namespace win::sdl
