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

// The screen coordinates whose squares reach into a window of `size`
// pixels, and the window coordinate of the first pixel of a square that
// lies inside: its top-left one unless the window's edge cuts the square.
std::pair<int, int> shown_range(int origin, int factor, int size, int screen_size) {
    const int first = origin >= 0 ? 0 : -origin / factor;
    const int end = size > origin ? (size - origin + factor - 1) / factor : 0;
    return {first, std::min(end, screen_size)};
}
int shown_at(int origin, int factor, int coordinate) { return std::max(origin + coordinate * factor, 0); }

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
    if (known_ && width_ == screen.width && height_ == screen.height) return false;
    known_ = true;
    width_ = screen.width;
    height_ = screen.height;
    if (screen.width > 0 && screen.height > 0) rects_.push_back(ScreenRect{0, 0, screen.width, screen.height});
    return true;
}

void ScreenChanges::compare_row(const gdi::Surface& screen, int y, int from, int to, const ShownFrame& shown) {
    if (!shown.pixels) {
        add_row(y, from, to);
        return;
    }
    const Viewport& v = shown.viewport;
    const int f = v.factor;
    auto [first_row, end_row] = shown_range(v.y, f, shown.height, screen.height);
    if (y < first_row || y >= end_row) return;
    auto [first_column, end_column] = shown_range(v.x, f, shown.width, screen.width);
    from = std::max(from, first_column);
    to = std::min(to, end_column);
    const uint32_t* now = &screen.pixels[static_cast<size_t>(y) * screen.width];
    const auto* row =
        reinterpret_cast<const uint32_t*>(shown.pixels + static_cast<ptrdiff_t>(shown_at(v.y, f, y)) * shown.pitch);
    auto was = [row, &v, f](int x) { return row[shown_at(v.x, f, x)]; };
    // A frame kept at 1x compares a row at a time.
    if (f == 1 && v.x >= 0 && from < to &&
        std::memcmp(now + from, row + v.x + from, static_cast<size_t>(to - from) * sizeof *now) == 0)
        return;
    int left = from;
    while (left < to && now[left] == was(left)) ++left;
    if (left == to) return;
    int right = to;
    while (now[right - 1] == was(right - 1)) --right;
    add_row(y, left, right);
}

void ScreenChanges::limit_count(int screen_width) {
    if (rects_.size() <= kMostRects) return;
    int left = screen_width, right = 0;
    for (const ScreenRect& r : rects_) {
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.width);
    }
    const int top = rects_.front().y;
    const int bottom = rects_.back().y + rects_.back().height;
    rects_.assign(1, ScreenRect{left, top, right - left, bottom - top});
}

const std::vector<ScreenRect>& ScreenChanges::take(const gdi::Surface& screen, const ShownFrame& shown) {
    const RECT whole{0, 0, screen.width, screen.height};
    return take(screen, std::span<const RECT>(&whole, 1), shown);
}

const std::vector<ScreenRect>& ScreenChanges::take(const gdi::Surface& screen, std::span<const RECT> drawn,
                                                   const ShownFrame& shown) {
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
        if (from < to) compare_row(screen, y, from, to, shown);
    }
    limit_count(screen.width);
    return rects_;
}

}  // namespace win::sdl
