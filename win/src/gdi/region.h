// A region as a set of disjoint rectangles: update regions, visible regions
// of windows and the clip regions of device contexts.
#pragma once

#include <span>

#include <windows.h>

#include "gdi/region_storage.h"

namespace win::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect) { add(rect); }

    bool empty() const { return rects_.empty(); }
    std::span<const RECT> rects() const { return rects_.view(); }
    RECT bounds() const;
    bool contains(int x, int y) const;
    bool intersects(const RECT& rect) const;

    void clear() { rects_.clear(); }
    void add(const RECT& rect);  // union
    void add(const Region& other);
    void subtract(const RECT& rect);
    void subtract(const Region& other);
    void intersect(const RECT& rect);
    void intersect(const Region& other);
    void offset(int dx, int dy);

private:
    RectStorage rects_;
};

}  // namespace win::gdi
