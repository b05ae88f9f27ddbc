// PatBlt and BitBlt with the raster operations the layer's users need.
#include <vector>

#include "gdi/raster.h"

namespace {

constexpr DWORD kPatInvert = 0x005A0049;
constexpr DWORD kDstInvert = 0x00550009;
constexpr DWORD kSrcPaint = 0x00EE0086;
constexpr DWORD kNotSrcCopy = 0x00330008;

using win::gdi::Dc;

// Raster operations that do not read a source; false for any other.
bool pattern_blit(const Dc& dc, const RECT& r, DWORD rop) {
    using namespace win::gdi;
    const Brush& brush = dc.current_brush();
    uint32_t pattern = pixel_from_colorref(brush.color);
    switch (rop) {
        case BLACKNESS: raster::fill(dc, r, 0); return true;
        case WHITENESS: raster::fill(dc, r, 0xFFFFFF); return true;
        case kDstInvert: raster::invert(dc, r); return true;
        case PATCOPY:
            if (!brush.hollow) raster::fill(dc, r, pattern);
            return true;
        case kPatInvert:
            if (!brush.hollow) raster::invert(dc, r, pattern);
            return true;
        default: return false;
    }
}

uint32_t combine(uint32_t dst, uint32_t src, DWORD rop) {
    switch (rop) {
        case SRCAND: return dst & src;
        case SRCINVERT: return dst ^ src;
        case kSrcPaint: return dst | src;
        case kNotSrcCopy: return ~src & 0xFFFFFF;
        default: return src;  // SRCCOPY
    }
}

bool known_source_rop(DWORD rop) {
    return rop == SRCCOPY || rop == SRCAND || rop == SRCINVERT || rop == kSrcPaint || rop == kNotSrcCopy;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Dc* dc = win::gdi::find_dc(hdc);
    if (!dc) return FALSE;
    RECT r = win::gdi::raster::normalized(dc->to_surface(RECT{x, y, x + width, y + height}));
    return pattern_blit(*dc, r, rop) ? TRUE : FALSE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    using namespace win::gdi;
    Dc* to = find_dc(dst);
    if (!to) return FALSE;
    RECT target = raster::normalized(to->to_surface(RECT{x, y, x + width, y + height}));
    if (pattern_blit(*to, target, rop)) return TRUE;
    Dc* from = find_dc(src);
    if (!from || !known_source_rop(rop)) return FALSE;

    // Source pixel of target pixel (tx, ty) is (tx + dx, ty + dy).
    const Surface& in = *from->surface;
    int dx = from->to_surface_x(srcX) - target.left, dy = from->to_surface_y(srcY) - target.top;
    // Only the part of the target whose source lies on the source surface.
    RECT usable{std::max<LONG>(target.left, -dx), std::max<LONG>(target.top, -dy),
                std::min<LONG>(target.right, in.width - dx), std::min<LONG>(target.bottom, in.height - dy)};
    if (usable.left >= usable.right || usable.top >= usable.bottom) return TRUE;

    // A blit within one surface may overlap itself: read from a copy.
    std::vector<uint32_t> copy;
    const uint32_t* pixels = in.pixels.data();
    int stride = in.width;
    if (&in == to->surface) {
        copy = in.pixels;
        pixels = copy.data();
    }
    Surface& out = *to->surface;
    raster::for_each_part(to->clip, usable, [&](const RECT& part) {
        for (int ty = part.top; ty < part.bottom; ++ty) {
            const uint32_t* s = pixels + static_cast<size_t>(ty + dy) * stride + dx;
            uint32_t* d = &out.pixels[static_cast<size_t>(ty) * out.width];
            for (int tx = part.left; tx < part.right; ++tx) d[tx] = combine(d[tx], s[tx], rop);
        }
    });
    return TRUE;
}
