// DrawEdge: the classic two-line 3D borders of buttons, frames and fields.
#include "gdi/raster.h"

namespace {

constexpr UINT kMiddle = 0x0800;  // BF_MIDDLE: also fill the inside

struct Line {
    int top_left;  // system colour of the left and top sides
    int bottom_right;
};

// One border line of the edge, from its BDR_ bits.
Line line_of(UINT raised, UINT sunken, bool outer) {
    if (raised) return outer ? Line{COLOR_3DLIGHT, COLOR_3DDKSHADOW} : Line{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    if (sunken) return outer ? Line{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT} : Line{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    return {-1, -1};
}

// Draws one ring of the border on the chosen sides and shrinks `r` past it.
// The bottom and right sides are drawn last, so they own the corners
// they share with the top and left.
void draw_ring(const win::gdi::Dc& dc, RECT& r, const Line& line, UINT sides) {
    using win::gdi::raster::fill;
    if (line.top_left < 0) return;
    uint32_t tl = win::gdi::pixel_from_colorref(GetSysColor(line.top_left));
    uint32_t br = win::gdi::pixel_from_colorref(GetSysColor(line.bottom_right));
    if (sides & BF_LEFT) fill(dc, {r.left, r.top, r.left + 1, r.bottom}, tl);
    if (sides & BF_TOP) fill(dc, {r.left, r.top, r.right, r.top + 1}, tl);
    if (sides & BF_RIGHT) fill(dc, {r.right - 1, r.top, r.right, r.bottom}, br);
    if (sides & BF_BOTTOM) fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (sides & BF_LEFT) ++r.left;
    if (sides & BF_TOP) ++r.top;
    if (sides & BF_RIGHT) --r.right;
    if (sides & BF_BOTTOM) --r.bottom;
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    win::gdi::Dc* dc = win::gdi::find_dc(hdc);
    if (!dc || !rect) return FALSE;
    RECT r = dc->to_surface(*rect);
    draw_ring(*dc, r, line_of(edge & BDR_RAISEDOUTER, edge & BDR_SUNKENOUTER, true), flags);
    draw_ring(*dc, r, line_of(edge & BDR_RAISEDINNER, edge & BDR_SUNKENINNER, false), flags);
    if (flags & kMiddle) win::gdi::raster::fill(*dc, r, win::gdi::pixel_from_colorref(GetSysColor(COLOR_BTNFACE)));
    if (flags & BF_ADJUST) {
        int dx = r.left - dc->to_surface_x(rect->left), dy = r.top - dc->to_surface_y(rect->top);
        int dr = dc->to_surface_x(rect->right) - r.right, db = dc->to_surface_y(rect->bottom) - r.bottom;
        rect->left += dx;
        rect->top += dy;
        rect->right -= dr;
        rect->bottom -= db;
    }
    return TRUE;
}
