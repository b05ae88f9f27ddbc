/*
 * Collects the rectangles of possible drawing in one shared record: a list gathered since the last
 * take(), and an entry for each context still open. Opening or reclipping a context adds its new
 * bounds at once. Closing it adds its last bounds again, because it may have drawn after the
 * previous take(). take() empties the first list but leaves the open entries in place, so those
 * are reported again on the next call.
 */
#include "gdi/screen_damage.h"

#include <algorithm>
#include <utility>

namespace win::gdi::screen_damage {
namespace {

struct Record {
    std::vector<RECT> since_taken;
    std::vector<std::pair<HDC, RECT>> open;
};

Record& record() {
    static Record r;
    return r;
}

// Without a host that takes them (the headless one) the rectangles fold
// into their bounding box, so the record never grows.
constexpr size_t kMostRects = 32;

void add(const RECT& r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    std::vector<RECT>& rects = record().since_taken;
    if (rects.size() < kMostRects) {
        rects.push_back(r);
        return;
    }
    // The 33rd rectangle is folded together with the 32 held into a single box, which leaves 31
    // free slots.
    RECT box = r;
    for (const RECT& other : rects) {
        box.left = std::min(box.left, other.left);
        box.top = std::min(box.top, other.top);
        box.right = std::max(box.right, other.right);
        box.bottom = std::max(box.bottom, other.bottom);
    }
    rects.assign(1, box);
}

}  // namespace

void opened(HDC hdc, const RECT& bounds) {
    add(bounds);
    record().open.emplace_back(hdc, bounds);
}

void clipped(HDC hdc, const RECT& bounds) {
    add(bounds);
    for (auto& [handle, rect] : record().open)
        if (handle == hdc) rect = bounds;
}

void closed(HDC hdc) {
    auto& open = record().open;
    auto it = std::find_if(open.begin(), open.end(), [hdc](const auto& entry) { return entry.first == hdc; });
    if (it == open.end()) return;
    add(it->second);
    open.erase(it);
}

std::vector<RECT> take() {
    Record& r = record();
    std::vector<RECT> taken = std::move(r.since_taken);
    r.since_taken.clear();
    for (const auto& [handle, rect] : r.open)
        if (rect.left < rect.right && rect.top < rect.bottom) taken.push_back(rect);
    return taken;
}

}  // namespace win::gdi::screen_damage
