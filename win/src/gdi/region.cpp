// Regions as lists of disjoint rectangles. Every operation keeps the
// rectangles disjoint and non-empty; they are not merged, which keeps the
// code obvious and is plenty for the few dozen windows of a small screen.
// Results are built in a list on the stack, so regions of a few rectangles
// never allocate.
#include "gdi/region.h"

#include <algorithm>

namespace win::gdi {
namespace {

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Appends the parts of `r` that lie outside `cut` (at most four bands).
void append_difference(const RECT& r, const RECT& cut, RectStorage& out) {
    RECT overlap = intersection(r, cut);
    if (is_empty(overlap)) {
        out.push_back(r);
        return;
    }
    if (r.top < overlap.top) out.push_back({r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back({r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left) out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right) out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

RECT Region::bounds() const {
    if (rects_.empty()) return {0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_.view()) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects().begin(), rects().end(),
                       [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

bool Region::intersects(const RECT& rect) const {
    return std::any_of(rects().begin(), rects().end(), [&](const RECT& r) { return !is_empty(intersection(r, rect)); });
}

void Region::add(const RECT& rect) {
    if (is_empty(rect)) return;
    subtract(rect);
    rects_.push_back(rect);
}

void Region::add(const Region& other) {
    if (&other == this) return;
    for (const RECT& r : other.rects()) add(r);
}

void Region::subtract(const RECT& rect) {
    if (is_empty(rect)) return;
    // The rectangles before the first one that meets `rect` stay as they
    // are; from there on each is replaced by what is left of it.
    const size_t count = rects_.size();
    const RECT* rects = rects_.data();
    size_t first = 0;
    while (first < count && is_empty(intersection(rects[first], rect))) ++first;
    if (first == count) return;
    RectStorage rest;
    for (size_t i = first; i < count; ++i) append_difference(rects[i], rect, rest);
    rects_.truncate(first);
    rects_.reserve(first + rest.size());
    for (const RECT& r : rest.view()) rects_.push_back(r);
}

void Region::subtract(const Region& other) {
    if (&other == this) {
        clear();
        return;
    }
    for (const RECT& r : other.rects()) subtract(r);
}

void Region::intersect(const RECT& rect) {
    // In place: each rectangle only shrinks or goes.
    size_t kept = 0;
    RECT* rects = rects_.data();
    for (size_t i = 0; i < rects_.size(); ++i) {
        RECT part = intersection(rects[i], rect);
        if (!is_empty(part)) rects[kept++] = part;
    }
    rects_.truncate(kept);
}

void Region::intersect(const Region& other) {
    if (&other == this) return;
    // Pieces of disjoint sets intersected pairwise stay disjoint.
    RectStorage kept;
    for (const RECT& a : rects_.view())
        for (const RECT& b : other.rects()) {
            RECT part = intersection(a, b);
            if (!is_empty(part)) kept.push_back(part);
        }
    rects_ = std::move(kept);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_.view()) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

}  // namespace win::gdi
