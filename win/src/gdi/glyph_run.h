// Laying out and painting one line of UTF-16 text in a font.
#pragma once

#include <string_view>

#include "gdi/dc_state.h"
#include "gdi/font_engine.h"

namespace win::gdi {

// Calls visit(code point, advance) for each character; `dx`, when given,
// replaces the advances (one entry per UTF-16 unit, as in ExtTextOutW).
template <class F>
void for_each_char(FontFace& face, std::u16string_view text, const INT* dx, F&& visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        int advance = dx ? dx[i] : 0;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
            if (dx) advance += dx[i];
        }
        visit(c, dx ? advance : face.advance(c));
    }
}

int run_width(FontFace& face, std::u16string_view text, const INT* dx = nullptr);

// Paints the glyphs (and the font's underline or strike-out) with their top
// of cell at surface row `top`, starting at surface column `x`.
void paint_run(const Dc& dc, const Region& clip, const Font& font, int x, int top, std::u16string_view text,
               const INT* dx, COLORREF color);

}  // namespace win::gdi
