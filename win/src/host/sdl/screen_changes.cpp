#include "host/sdl/screen_changes.h"

#include <algorithm>
#include <cstring>

namespace win::sdl {
namespace {

// Changed rows closer than this share a rectangle: one larger update costs
// less than many thin ones.
constexpr int kJoinGap = 2;
// Beyond this many rectangles the bounding box of them all is sent instead.
constexpr size_t kMostRects = 16;

}  // namespace

void ScreenChanges::add_row(int y, int left, int right) {
    if (!rects_.empty()) {
        ScreenRect& last = rects_.back();
        if (y - (last.y + last.height) <= kJoinGap) {
            int new_left = std::min(last.x, left);
            int new_right = std::max(last.x + last.width, right);
            last = ScreenRect{new_left, last.y, new_right - new_left, y + 1 - last.y};
            return;
        }
    }
    rects_.push_back(ScreenRect{left, y, right - left, 1});
}

const std::vector<ScreenRect>& ScreenChanges::take(const gdi::Surface& screen) {
    rects_.clear();
    if (!known_ || shown_.width != screen.width || shown_.height != screen.height) {
        shown_ = screen;
        known_ = true;
        if (screen.width > 0 && screen.height > 0) rects_.push_back(ScreenRect{0, 0, screen.width, screen.height});
        return rects_;
    }

    const int width = screen.width;
    for (int y = 0; y < screen.height; ++y) {
        const uint32_t* now = &screen.pixels[static_cast<size_t>(y) * width];
        uint32_t* was = &shown_.pixels[static_cast<size_t>(y) * width];
        if (std::memcmp(now, was, static_cast<size_t>(width) * sizeof *now) == 0) continue;
        int left = 0;
        while (now[left] == was[left]) ++left;
        int right = width;
        while (now[right - 1] == was[right - 1]) --right;
        std::memcpy(was + left, now + left, static_cast<size_t>(right - left) * sizeof *now);
        add_row(y, left, right);
    }

    if (rects_.size() > kMostRects) {
        int left = width, right = 0;
        for (const ScreenRect& r : rects_) {
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.width);
        }
        const int top = rects_.front().y;
        const int bottom = rects_.back().y + rects_.back().height;
        rects_.assign(1, ScreenRect{left, top, right - left, bottom - top});
    }
    return rects_;
}

}  // namespace win::sdl
