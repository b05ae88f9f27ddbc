// What changed on the screen since the frame last shown. The host keeps a
// copy of that frame and compares it row by row, so that only the changed
// rectangles are scaled and sent to the display, and a frame in which
// nothing changed costs one comparison and nothing else.
#pragma once

#include <windows.h>

#include <span>
#include <utility>
#include <vector>

#include "gdi/surface.h"

namespace win::sdl {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

class ScreenChanges {
public:
    // The rectangles of `screen` that differ from what the last call saw
    // (the whole screen on the first call and after forget()), top to
    // bottom and not overlapping; `screen` is then remembered as shown.
    const std::vector<ScreenRect>& take(const gdi::Surface& screen);
    // The same, when nothing outside `drawn` can have changed: only those
    // parts are compared.
    const std::vector<ScreenRect>& take(const gdi::Surface& screen, std::span<const RECT> drawn);

    // The next take() reports the whole screen.
    void forget() { known_ = false; }

private:
    void add_row(int y, int left, int right);
    bool take_whole(const gdi::Surface& screen);
    void compare_row(const gdi::Surface& screen, int y, int from, int to);
    void limit_count();

    gdi::Surface shown_;
    bool known_ = false;
    std::vector<ScreenRect> rects_;
    std::vector<std::pair<int, int>> row_spans_;  // per row: the columns to compare
};

}  // namespace win::sdl
