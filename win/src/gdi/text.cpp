// Text output and measurement: ExtTextOutW, TextOutW, GetTextExtentPoint32W
// and GetTextMetricsW.
#include <string_view>

#include "gdi/glyph_run.h"
#include "gdi/raster.h"

namespace {

constexpr UINT kUpdateCp = 1;            // TA_UPDATECP
// TA_CENTER and TA_BASELINE contain the bits of the other alignments on their axis, so they serve
// as masks. The masked value must be compared whole: testing bit 8 alone would take TA_BASELINE
// for TA_BOTTOM.
constexpr UINT kHorizontal = TA_CENTER;  // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
constexpr UINT kVertical = TA_BASELINE;  // TA_TOP 0, TA_BOTTOM 8, TA_BASELINE 24

std::u16string_view text_of(LPCWSTR text, int count) {
    if (!text || count <= 0) return {};
    return {text, static_cast<size_t>(count)};
}

}  // namespace

using namespace win::gdi;

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    Dc* dc = find_dc(hdc);
    if (!dc || (!text && count > 0)) return FALSE;
    const Font& font = dc->current_font();
    if (!font.face()) return FALSE;
    std::u16string_view run = text_of(text, static_cast<int>(count));
    const FontMetrics& m = font.face()->metrics();

    // With TA_UPDATECP the caller's x and y are ignored and the text starts at the current
    // position.
    if (dc->text_align & kUpdateCp) {
        x = dc->position.x;
        y = dc->position.y;
    }
    int width = run_width(*font.face(), run, dx);
    int left = x;
    // x is the run's left edge, right edge or middle: with x 100 and width 31, left becomes 69 for
    // TA_RIGHT and 85 for TA_CENTER.
    switch (dc->text_align & kHorizontal) {
        case TA_RIGHT: left = x - width; break;
        case TA_CENTER: left = x - width / 2; break;
        default: break;
    }
    int top = y;
    switch (dc->text_align & kVertical) {
        case TA_BASELINE: top = y - m.ascent; break;
        case TA_BOTTOM: top = y - m.height; break;
        default: break;
    }
    // Right-aligned text leaves the position at its left edge, so the next such run ends where
    // this one begins; left-aligned text leaves it at the right edge. The vertical position stays.
    if (dc->text_align & kUpdateCp) dc->position.x = (dc->text_align & kHorizontal) == TA_RIGHT ? left : left + width;

    uint32_t background = pixel_from_colorref(dc->bk_color);
    // A copy, so that ETO_CLIPPED narrows the clip for this call only and the DC keeps its own.
    Region clip = dc->clip;
    if (rect) {
        RECT r = raster::normalized(dc->to_surface(*rect));
        // This does not depend on the text, so a call with a count of 0 can serve as a plain
        // rectangle fill.
        if (options & ETO_OPAQUE) raster::fill(*dc, r, background);
        if (options & ETO_CLIPPED) clip.intersect(r);
    }
    RECT cell = dc->to_surface(RECT{left, top, left + width, top + m.height});
    if (dc->bk_mode == OPAQUE)
        raster::for_each_part(clip, cell, [&](const RECT& part) { raster::fill(*dc, part, background); });
    // The glyphs come last, or the background fills above would cover them.
    paint_run(*dc, clip, font, cell.left, cell.top, run, dx, dc->text_color);
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    // A negative count becomes 0 here, as the cast alone would turn it into a huge length.
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    Dc* dc = find_dc(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    const Font& font = dc->current_font();
    if (!font.face()) return FALSE;
    size->cx = run_width(*font.face(), text_of(text, count));
    // The height is that of the font and does not depend on the text, so an empty string has it
    // too.
    size->cy = font.face()->metrics().height;
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
    Dc* dc = find_dc(hdc);
    if (!dc || !tm) return FALSE;
    const Font& font = dc->current_font();
    if (!font.face()) return FALSE;
    const FontMetrics& m = font.face()->metrics();
    *tm = TEXTMETRICW{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.average_width;
    tm->tmMaxCharWidth = m.max_width;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = u' ';
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = u'?';
    tm->tmBreakChar = u' ';
    tm->tmItalic = m.italic ? 1 : 0;
    // Underline and strike-out come from the requested LOGFONT, while weight and italic are those
    // of the face in use.
    tm->tmUnderlined = font.logfont.lfUnderline ? 1 : 0;
    tm->tmStruckOut = font.logfont.lfStrikeOut ? 1 : 0;
    // Win32's quirk: the TMPF_FIXED_PITCH bit (1) is set for a variable-pitch
    // font. Vector (2) and TrueType (4) describe the outline faces.
    tm->tmPitchAndFamily = static_cast<BYTE>((m.fixed_pitch ? 0 : 1) | 2 | 4 | (font.logfont.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = font.logfont.lfCharSet;
    return TRUE;
}
