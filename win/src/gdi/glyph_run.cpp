// Glyph painting: cached coverage bitmaps blended into the surface.
#include "gdi/glyph_run.h"

#include "gdi/raster.h"

namespace win::gdi {
namespace {

// Paints and measures runs of glyphs. paint_run walks a pen along the baseline and hands each
// glyph that has pixels to paint_glyph, which blends its coverage into the surface, part by part
// inside the clip. run_width adds up advances without drawing, so callers can place text first.
// The parts must lie inside the surface, because the rows are written through plain pointers.
void paint_glyph(Surface& surface, const Region& clip, const Glyph& g, int x, int y, uint32_t pixel) {
    RECT box{x, y, x + g.width, y + g.rows};
    raster::for_each_part(clip, box, [&](const RECT& part) {
        // Strides in registers: the pixel stores could otherwise alias them.
        const int width = part.right - part.left;
        const size_t cov_stride = static_cast<size_t>(g.width), row_stride = static_cast<size_t>(surface.width);
        // A part can start inside the glyph: for an 8-wide glyph at (10, 20), a part from (13, 22)
        // starts at 2 * 8 + 3 = 19.
        const uint8_t* cov = g.coverage.data() + static_cast<size_t>(part.top - y) * cov_stride + (part.left - x);
        uint32_t* row = &surface.pixels[static_cast<size_t>(part.top) * row_stride + part.left];
        for (int py = part.top; py < part.bottom; ++py, cov += cov_stride, row += row_stride) {
            for (int i = 0; i < width; ++i) {
                const unsigned a = cov[i];
                if (a == 0) continue;
                row[i] = a == 255 ? pixel : raster::blend(row[i], pixel, a);
            }
        }
    });
}

}  // namespace

int run_width(FontFace& face, std::u16string_view text, const INT* dx) {
    int width = 0;
    for_each_char(face, text, dx, [&](char32_t, int advance) { width += advance; });
    return width;
}

void paint_run(const Dc& dc, const Region& clip, const Font& font, int x, int top, std::u16string_view text,
               const INT* dx, COLORREF color) {
    FontFace& face = *font.face();
    const FontMetrics& m = face.metrics();
    uint32_t pixel = pixel_from_colorref(color);
    int baseline = top + m.ascent;
    int pen = x;
    for_each_glyph(face, text, dx, [&](const Glyph& g, int advance) {
        // A glyph without pixels still moves the pen.
        if (g.width > 0) paint_glyph(*dc.surface, clip, g, pen + g.left, baseline - g.top, pixel);
        pen += advance;
    });
    // Must be called after the loop, when pen marks the end of the run.
    auto rule = [&](int y) {
        raster::for_each_part(clip, RECT{x, y, pen, y + 1}, [&](const RECT& part) {
            for (int px = part.left; px < part.right; ++px) dc.surface->at(px, part.top) = pixel;
        });
    };
    if (font.logfont.lfUnderline) rule(baseline + (m.descent > 1 ? 1 : 0));
    if (font.logfont.lfStrikeOut) rule(baseline - m.ascent / 3);
}

}  // namespace win::gdi
