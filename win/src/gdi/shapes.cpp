// Rectangles, lines and single pixels drawn with the DC's pen and brush.
#include <cstdlib>

#include "gdi/raster.h"

namespace win::gdi {
namespace {

uint32_t pixel_of(COLORREF c) { return pixel_from_colorref(c); }

// Whether the pen puts ink on step `i` of a line.
bool pen_inks(const Pen& pen, int i) {
    // Steps count from the start of each line: a dash inks steps 0 to 5 and skips 6 and 7, a dot
    // inks the even ones.
    switch (pen.style) {
        case PS_DASH: return i % 8 < 6;
        case PS_DOT: return i % 2 == 0;
        default: return true;
    }
}

void pen_dot(const Dc& dc, const Pen& pen, int x, int y) {
    uint32_t pixel = pixel_of(pen.color);
    if (pen.width <= 1) {
        raster::plot(dc, x, y, pixel);
        return;
    }
    // The square spans exactly pen.width pixels: width 3 covers x-1 to x+1, while an even width
    // leans left and up, so 4 covers x-2 to x+1.
    int half = pen.width / 2;
    raster::fill(dc, {x - half, y - half, x - half + pen.width, y - half + pen.width}, pixel);
}

// Bresenham from (x0, y0) towards (x1, y1) in surface pixels; the end point
// itself is not drawn, as in Win32.
void draw_line(const Dc& dc, int x0, int y0, int x1, int y1) {
    const Pen& pen = dc.current_pen();
    if (pen.style == PS_NULL) return;
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is held negative, so err starts as the sum. From (0,0) to (3,1), dx is 3, dy is -1 and
    // err is 2; the pixels drawn are (0,0), (1,0) and (2,1).
    int err = dx + dy;
    for (int i = 0; x0 != x1 || y0 != y1; ++i) {
        if (pen_inks(pen, i)) pen_dot(dc, pen, x0, y0);
        // Both tests below must use this one value, taken before err changes; when both pass, the
        // step is diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

}  // namespace
}  // namespace win::gdi

using namespace win::gdi;

// The outline takes the pixels left..right-1 and top..bottom-1; a wider solid
// pen grows inwards. With a null pen the filled area is one pixel smaller in
// each direction, as Win32 does it.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = find_dc(hdc);
    if (!dc) return FALSE;
    RECT r = raster::normalized(dc->to_surface(RECT{left, top, right, bottom}));
    const Pen& pen = dc->current_pen();
    const Brush& brush = dc->current_brush();
    if (pen.style == PS_NULL) {
        if (!brush.hollow)
            raster::fill(*dc, {r.left, r.top, r.right - 1, r.bottom - 1}, pixel_from_colorref(brush.color));
        return TRUE;
    }
    // A dashed or dotted outline is drawn by draw_line along the outermost pixels, so the filling
    // is inset by only one pixel for it.
    int w = pen.style == PS_SOLID || pen.style == 6 ? pen.width : 1;
    if (!brush.hollow)
        raster::fill(*dc, {r.left + w, r.top + w, r.right - w, r.bottom - w}, pixel_from_colorref(brush.color));
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    if (pen.style == PS_SOLID || pen.style == 6) {
        uint32_t ink = pixel_from_colorref(pen.color);
        // The min and max keep each band within the rectangle when the pen is thicker than it:
        // with a height of 2 and a pen of 5, the top band ends at r.bottom. Bands overlap at the
        // corners, which is harmless as they write the same ink.
        raster::fill(*dc, {r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, ink);
        raster::fill(*dc, {r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, ink);
        raster::fill(*dc, {r.left, r.top, std::min(r.left + w, r.right), r.bottom}, ink);
        raster::fill(*dc, {std::max(r.right - w, r.left), r.top, r.right, r.bottom}, ink);
    } else {
        // The four sides run round in a loop. Since draw_line leaves out its end point, each
        // corner is drawn by the side that starts there; the dash pattern starts anew on every
        // side.
        int x1 = r.right - 1, y1 = r.bottom - 1;
        draw_line(*dc, r.left, r.top, x1, r.top);
        draw_line(*dc, x1, r.top, x1, y1);
        draw_line(*dc, x1, y1, r.left, y1);
        draw_line(*dc, r.left, y1, r.left, r.top);
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    Dc* dc = find_dc(hdc);
    if (!dc) return FALSE;
    // `old` is optional. The position is stored in the caller's coordinates and converted to
    // surface pixels only when LineTo draws.
    if (old) *old = dc->position;
    dc->position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = find_dc(hdc);
    if (!dc) return FALSE;
    draw_line(*dc, dc->to_surface_x(dc->position.x), dc->to_surface_y(dc->position.y), dc->to_surface_x(x),
              dc->to_surface_y(y));
    // The end pixel was not drawn, but becomes the start of the next LineTo, so joined lines plot
    // each shared point once.
    dc->position = {x, y};
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    int sx = dc->to_surface_x(x), sy = dc->to_surface_y(y);
    // at() does no range check of its own, so this test also keeps out coordinates off the
    // surface, as long as the clip region lies within it.
    if (!dc->clip.contains(sx, sy)) return CLR_INVALID;
    dc->surface->at(sx, sy) = pixel_from_colorref(color);
    // Only the three colour bytes are returned, so a successful call cannot be mistaken for
    // CLR_INVALID.
    return color & 0xFFFFFF;
}

// Pixels outside the clip region cannot be read, as in Win32.
COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    int sx = dc->to_surface_x(x), sy = dc->to_surface_y(y);
    if (!dc->clip.contains(sx, sy)) return CLR_INVALID;
    return colorref_from_pixel(dc->surface->at(sx, sy));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Dc* dc = find_dc(hdc);
    Brush* b = brush_argument(brush);
    if (!dc || !rect || !b) return 0;
    // A hollow brush paints nothing, yet the call still counts as a success.
    if (!b->hollow) raster::fill(*dc, dc->to_surface(*rect), pixel_from_colorref(b->color));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Dc* dc = find_dc(hdc);
    Brush* b = brush_argument(brush);
    if (!dc || !rect || !b) return 0;
    RECT r = dc->to_surface(*rect);
    if (b->hollow || r.right <= r.left || r.bottom <= r.top) return 1;
    uint32_t ink = pixel_from_colorref(b->color);
    // The frame is one pixel thick and lies inside the rectangle, as right and bottom are
    // exclusive.
    raster::fill(*dc, {r.left, r.top, r.right, r.top + 1}, ink);
    raster::fill(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, ink);
    raster::fill(*dc, {r.left, r.top, r.left + 1, r.bottom}, ink);
    raster::fill(*dc, {r.right - 1, r.top, r.right, r.bottom}, ink);
    return 1;
}

// Every other pixel of the frame is inverted, so drawing it twice removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    Dc* dc = find_dc(hdc);
    if (!dc || !rect) return FALSE;
    RECT r = dc->to_surface(*rect);
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    auto dot = [&](int x, int y) {
        // The parity is taken from surface coordinates, so the dots depend on where the frame lies
        // on the surface and not on its own corner.
        if (((x + y) & 1) == 0 && dc->clip.contains(x, y)) dc->surface->at(x, y) ^= 0xFFFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // Inverting a pixel twice would undo it, so each must be visited once. This check covers a
        // frame one pixel high; the side loop leaves out both end rows, and its own check covers a
        // frame one pixel wide.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    return TRUE;
}
