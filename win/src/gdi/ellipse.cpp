// Ellipse: the pixels whose centres lie inside the ellipse that the box
// bounds (left..right-1, top..bottom-1, as Rectangle's outline), filled with
// the brush and rimmed with the pen. Every pixel is ink, brush or untouched,
// so the hosts' whole-factor scaling keeps the shape crisp.
#include <algorithm>
#include <cmath>
#include <vector>

#include <windows.h>

#include "gdi/raster.h"

namespace win::gdi {
namespace {

// The columns [from, to) inside the ellipse of box `r` on each of its rows.
struct Span {
    LONG from, to;
};

std::vector<Span> spans_of(const RECT& r) {
    std::vector<Span> rows;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const double cx = r.left + rx, cy = r.top + ry;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        const double half = dy * dy < 1 ? rx * std::sqrt(1 - dy * dy) : 0;
        LONG from = static_cast<LONG>(std::ceil(cx - half - 0.5));
        LONG to = static_cast<LONG>(std::ceil(cx + half - 0.5));
        // A row the ellipse crosses keeps at least its middle pixel, so a
        // thin ellipse's ends still reach its box.
        if (from >= to) {
            const LONG mid = static_cast<LONG>(std::floor(cx));
            from = (r.right - r.left) % 2 ? mid : mid - 1;
            to = mid + 1;
        }
        rows.push_back({from, to});
    }
    return rows;
}

bool inside(const std::vector<Span>& rows, LONG top, LONG x, LONG y) {
    if (y < top || y >= top + static_cast<LONG>(rows.size())) return false;
    const Span& s = rows[y - top];
    return x >= s.from && x < s.to;
}

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = find_dc(hdc);
    if (!dc) return FALSE;
    RECT box = raster::normalized(dc->to_surface(RECT{left, top, right, bottom}));
    if (box.right - box.left < 1 || box.bottom - box.top < 1) return TRUE;
    const Pen& pen = dc->current_pen();
    const Brush& brush = dc->current_brush();
    const bool rim = pen.style != PS_NULL;
    const int width = rim ? std::max(1, pen.width) : 0;
    std::vector<Span> outer = spans_of(box);
    // The rim is the edge of the shape (pixels beside one outside it) and,
    // for a wider pen, what lies outside the ellipse inset by the width.
    RECT inset{box.left + width, box.top + width, box.right - width, box.bottom - width};
    std::vector<Span> inner = width > 1 && inset.left < inset.right && inset.top < inset.bottom
                                  ? spans_of(inset)
                                  : std::vector<Span>{};
    const uint32_t ink = pixel_from_colorref(pen.color), paint = pixel_from_colorref(brush.color);
    for (LONG y = box.top; y < box.bottom; ++y) {
        const Span& s = outer[y - box.top];
        for (LONG x = s.from; x < s.to; ++x) {
            bool edge = rim && (!inside(outer, box.top, x - 1, y) || !inside(outer, box.top, x + 1, y) ||
                                !inside(outer, box.top, x, y - 1) || !inside(outer, box.top, x, y + 1) ||
                                (width > 1 && !inside(inner, inset.top, x, y)));
            if (edge)
                raster::plot(*dc, x, y, ink);
            else if (!brush.hollow)
                raster::plot(*dc, x, y, paint);
        }
    }
    return TRUE;
}
