#include "host/sdl/screen_changes.h"

#include <algorithm>
#include <cstring>

namespace win::sdl {
namespace {

// Changed rows with at most this many unchanged rows between them share a
// rectangle: one larger update costs less than many thin ones.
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

// The first frame, or one of another size: all of it is new.
bool ScreenChanges::take_whole(const gdi::Surface& screen) {
    rects_.clear();
    if (known_ && shown_.width == screen.width && shown_.height == screen.height) return false;
    shown_ = screen;
    known_ = true;
    if (screen.width > 0 && screen.height > 0) rects_.push_back(ScreenRect{0, 0, screen.width, screen.height});
    return true;
}

void ScreenChanges::compare_row(const gdi::Surface& screen, int y, int from, int to) {
    const uint32_t* now = &screen.pixels[static_cast<size_t>(y) * screen.width];
    uint32_t* was = &shown_.pixels[static_cast<size_t>(y) * screen.width];
    if (std::memcmp(now + from, was + from, static_cast<size_t>(to - from) * sizeof *now) == 0) return;
    int left = from;
    while (now[left] == was[left]) ++left;
    int right = to;
    while (now[right - 1] == was[right - 1]) --right;
    std::memcpy(was + left, now + left, static_cast<size_t>(right - left) * sizeof *now);
    add_row(y, left, right);
}

void ScreenChanges::limit_count() {
    if (rects_.size() <= kMostRects) return;
    int left = shown_.width, right = 0;
    for (const ScreenRect& r : rects_) {
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.width);
    }
    const int top = rects_.front().y;
    const int bottom = rects_.back().y + rects_.back().height;
    rects_.assign(1, ScreenRect{left, top, right - left, bottom - top});
}

const std::vector<ScreenRect>& ScreenChanges::take(const gdi::Surface& screen) {
    if (take_whole(screen)) return rects_;
    for (int y = 0; y < screen.height; ++y) compare_row(screen, y, 0, screen.width);
    limit_count();
    return rects_;
}

const std::vector<ScreenRect>& ScreenChanges::take(const gdi::Surface& screen, std::span<const RECT> drawn) {
    if (take_whole(screen)) return rects_;
    row_spans_.assign(static_cast<size_t>(screen.height), {screen.width, 0});
    int first = screen.height, last = 0;
    for (const RECT& r : drawn) {
        const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, screen.height);
        const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, screen.width);
        if (top >= bottom || left >= right) continue;
        first = std::min(first, top);
        last = std::max(last, bottom);
        for (int y = top; y < bottom; ++y) {
            auto& span = row_spans_[static_cast<size_t>(y)];
            span = {std::min(span.first, left), std::max(span.second, right)};
        }
    }
    for (int y = first; y < last; ++y) {
        auto [from, to] = row_spans_[static_cast<size_t>(y)];
        if (from < to) compare_row(screen, y, from, to);
    }
    limit_count();
    return rects_;
}

}  // namespace win::sdl
