// Laying out and painting one line of UTF-16 text in a font.
#pragma once

#include <string_view>

#include "gdi/dc_state.h"
#include "gdi/font_engine.h"
#include "kernel/text.h"

namespace win::gdi {

// Calls visit(code point, advance from dx) for each character, a surrogate
// pair as one; the advance is 0 without `dx` (one entry per UTF-16 unit, as
// in ExtTextOutW, a pair's two added).
template <class F>
void for_each_code_point(std::u16string_view text, const INT* dx, F&& visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        int advance = dx ? dx[i] : 0;
        if (text::units_of_character(text.substr(i)) == 2) {
            c = text::from_surrogates(text[i], text[i + 1]);
            ++i;
            if (dx) advance += dx[i];
        }
        visit(c, advance);
    }
}

// Calls visit(code point, advance) for each character; `dx`, when given,
// replaces the font's advances.
template <class F>
void for_each_char(FontFace& face, std::u16string_view text, const INT* dx, F&& visit) {
    for_each_code_point(text, dx, [&](char32_t c, int advance) { visit(c, dx ? advance : face.advance(c)); });
}

// The same with each character's glyph, looked up once: visit(glyph, advance).
template <class F>
void for_each_glyph(FontFace& face, std::u16string_view text, const INT* dx, F&& visit) {
    for_each_code_point(text, dx, [&](char32_t c, int advance) {
        const Glyph& g = face.glyph(c);
        visit(g, dx ? advance : g.advance);
    });
}

int run_width(FontFace& face, std::u16string_view text, const INT* dx = nullptr);

// The pen position before each UTF-16 unit of `text` and after the last
// (`text.size() + 1` entries), so that the width of any piece that does not
// split a surrogate pair is a difference of two entries.
template <class Out>
void pen_positions(FontFace& face, std::u16string_view text, Out& out) {
    out.resize(text.size() + 1);
    int pen = 0;
    size_t i = 0;
    out[0] = 0;
    for_each_char(face, text, nullptr, [&](char32_t c, int advance) {
        pen += advance;
        i += c >= 0x10000 ? 2 : 1;
        if (c >= 0x10000) out[i - 1] = out[i - 2];
        out[i] = pen;
    });
}

// Paints the glyphs (and the font's underline or strike-out) with their top
// of cell at surface row `top`, starting at surface column `x`.
void paint_run(const Dc& dc, const Region& clip, const Font& font, int x, int top, std::u16string_view text,
               const INT* dx, COLORREF color);

}  // namespace win::gdi
