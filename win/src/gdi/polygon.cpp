// Polygon: the inside filled with the brush a row at a time, then the
// closed outline drawn with the pen through LineTo.
#include <algorithm>
#include <cmath>
#include <vector>

#include <windows.h>

#include "gdi/raster.h"

namespace win::gdi {
namespace {

struct Crossing {
    double x;
    int direction;  // +1 where the edge goes down, -1 up
};

// Fills the pixels whose centres lie inside the polygon (surface
// coordinates), as `mode` counts inside: an odd number of edges to the left
// (ALTERNATE), or a winding number other than zero (WINDING).
void fill_polygon(const Dc& dc, const std::vector<POINT>& points, int mode, uint32_t pixel) {
    RECT box = dc.clip.bounds();
    LONG top = points[0].y, bottom = points[0].y;
    for (const POINT& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, box.top);
    bottom = std::min(bottom, box.bottom);
    std::vector<Crossing> crossings;
    for (LONG y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            const bool down = a.y < b.y;
            const double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
            if (centre < y0 || centre >= y1) continue;
            crossings.push_back({a.x + (centre - a.y) * (b.x - a.x) / double(b.y - a.y), down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            const bool inside = mode == WINDING ? winding != 0 : i % 2 == 0;
            if (!inside) continue;
            // Pixel x is inside when x + 0.5 lies in [from, to).
            const LONG from = static_cast<LONG>(std::ceil(crossings[i].x - 0.5));
            const LONG to = static_cast<LONG>(std::ceil(crossings[i + 1].x - 0.5));
            if (from < to) raster::fill(dc, {from, y, to, y + 1}, pixel);
        }
    }
}

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Dc* dc = find_dc(hdc);
    if (!dc) return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Brush& brush = dc->current_brush();
    if (!brush.hollow) {
        std::vector<POINT> surface(points, points + count);
        for (POINT& p : surface) p = {dc->to_surface_x(p.x), dc->to_surface_y(p.y)};
        fill_polygon(*dc, surface, dc->poly_fill_mode, pixel_from_colorref(brush.color));
    }
    POINT kept{};
    MoveToEx(hdc, points[0].x, points[0].y, &kept);
    for (int i = 1; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
    LineTo(hdc, points[0].x, points[0].y);
    MoveToEx(hdc, kept.x, kept.y, nullptr);
    return TRUE;
}

int SetPolyFillMode(HDC hdc, int mode) {
    Dc* dc = find_dc(hdc);
    if (!dc) return 0;
    if (mode != ALTERNATE && mode != WINDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int old = dc->poly_fill_mode;
    dc->poly_fill_mode = mode;
    return old;
}

int GetPolyFillMode(HDC hdc) {
    Dc* dc = find_dc(hdc);
    return dc ? dc->poly_fill_mode : 0;
}
