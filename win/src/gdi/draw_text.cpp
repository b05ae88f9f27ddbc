// DrawTextW: formatted text in a rectangle, with line breaks, word wrapping,
// alignment and '&' mnemonics.
#include <string>
#include <vector>

#include "gdi/glyph_run.h"
#include "gdi/raster.h"

namespace {

using namespace win::gdi;

// Lays out and paints text in a rectangle for DrawTextW. The source first loses its '&' marks, is
// then measured as cumulative pen positions, and is cut into lines that are index ranges into the
// stripped text. Those ranges serve the widths, the alignment and the underlined character alike,
// so text, widths and lines must belong to the same call. They live in one static Scratch that the
// next call overwrites, except that the measurement is reused while face and stripped text stay
// the same.
struct Prepared {
    std::u16string text;
    size_t mnemonic = std::u16string::npos;  // index of the underlined character
};

// "&x" underlines x, "&&" is a literal '&'.
void strip_prefixes(std::u16string_view in, bool prefixes, Prepared& out) {
    out.text.clear();
    out.mnemonic = std::u16string::npos;
    if (!prefixes || in.find(u'&') == std::u16string_view::npos) {
        out.text = in;
        return;
    }
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'&') {
            out.text += in[i];
            continue;
        }
        // An '&' at the very end has nothing to mark and is dropped.
        if (++i == in.size()) break;
        // The index is taken before the append, so it counts in stripped text: "A&&B &C" gives
        // "A&B C" with mnemonic 4. Only the first marked character is kept.
        if (in[i] != u'&' && out.mnemonic == std::u16string::npos) out.mnemonic = out.text.size();
        out.text += in[i];
    }
}

struct Line {
    size_t start;
    size_t length;
};

bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }

// Pen positions of the whole text (see pen_positions): the width of a line
// or a word is the difference of two.
struct Widths {
    std::vector<int> at;
    // `at` needs one entry more than the text has characters, because a range that reaches the end
    // of the text reads at[text.size()].
    int of(size_t start, size_t length) const { return at[start + length] - at[start]; }
};

// Wraps one paragraph (starting at `base` in the text) at spaces so each line
// fits `width`; a word wider than that stays whole on its own line.
void wrap(const Widths& widths, std::u16string_view text, size_t base, int width, std::vector<Line>& lines) {
    size_t start = 0;
    while (true) {
        size_t end = start, fit = std::u16string_view::npos;
        while (end < text.size()) {
            size_t word_end = text.find(u' ', end);
            if (word_end == std::u16string_view::npos) word_end = text.size();
            // The first word is taken without measuring, which keeps an overlong word whole and
            // makes each pass advance. With 5-pixel characters and width 27, "aa bb cc" breaks
            // after "aa bb" (25), since all three words need 40.
            if (fit != std::u16string_view::npos && widths.of(base + start, word_end - start) > width) break;
            fit = word_end;
            end = word_end < text.size() ? word_end + 1 : word_end;
        }
        // Reached with an empty paragraph, which still yields one line of length 0.
        if (fit == std::u16string_view::npos) fit = text.size();
        lines.push_back({base + start, fit - start});
        start = end;
        while (start < text.size() && text[start] == u' ') ++start;
        // Trailing spaces of the paragraph do not open another line.
        if (start >= text.size()) return;
    }
}

void split_lines(const Widths& widths, const std::u16string& text, UINT format, int width, std::vector<Line>& lines) {
    lines.clear();
    if (format & DT_SINGLELINE) {
        lines.push_back({0, text.size()});
        return;
    }
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < text.size() && !is_break(text[end])) ++end;
        std::u16string_view paragraph(text.data() + start, end - start);
        if (format & DT_WORDBREAK)
            wrap(widths, paragraph, start, width, lines);
        else
            lines.push_back({start, end - start});
        if (end >= text.size()) break;
        // CR LF counts as one break, a lone CR or LF as one too. A break that ends the text adds
        // no empty line: "a", LF is one line, while "a", LF, LF, "b" is three.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        if (start >= text.size()) break;
    }
}

// What one call works with, kept from call to call so that drawing a caption
// does not allocate. A caption is measured and then drawn, or drawn twice
// (embossed): the pen positions of the last text stay for the next call.
struct Scratch {
    Prepared prepared;
    Widths widths;
    std::vector<Line> lines;
    const FontFace* measured_face = nullptr;  // faces live as long as the program
    std::u16string measured_text;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    Dc* dc = find_dc(hdc);
    // Null text is accepted only with a count of 0, as empty text. A negative count means that the
    // text ends at its terminating null.
    if (!dc || !rect || (!text && count != 0)) return 0;
    const Font& font = dc->current_font();
    if (!font.face()) return 0;
    FontFace& face = *font.face();
    std::u16string_view source = text ? std::u16string_view(text) : std::u16string_view();
    if (count >= 0 && text) source = std::u16string_view(text, static_cast<size_t>(count));

    Scratch& work = scratch();
    Prepared& prepared = work.prepared;
    strip_prefixes(source, !(format & DT_NOPREFIX), prepared);
    if (format & DT_SINGLELINE)
        for (char16_t& c : prepared.text)
            if (is_break(c)) c = u' ';
    const std::u16string& all = prepared.text;
    // The comparison uses the text as it is drawn, without prefixes and with single-line breaks
    // already turned into spaces. The face starts out null, so the first call measures even empty
    // text.
    if (work.measured_face != &face || work.measured_text != all) {
        pen_positions(face, all, work.widths.at);
        work.measured_face = &face;
        work.measured_text = all;
    }
    const Widths& widths = work.widths;
    std::vector<Line>& lines = work.lines;
    split_lines(widths, prepared.text, format, rect->right - rect->left, lines);
    int line_height = face.metrics().height;
    int total_height = line_height * static_cast<int>(lines.size());

    // Only right and bottom change and nothing is drawn; the width on entry still decides where
    // DT_WORDBREAK wraps.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, widths.of(line.start, line.length));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total_height;
        return total_height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - line_height;
    }
    Region clip = dc->clip;
    // With DT_NOCLIP only the clip of the device context limits the drawing.
    if (!(format & DT_NOCLIP)) clip.intersect(raster::normalized(dc->to_surface(*rect)));
    uint32_t background = pixel_from_colorref(dc->bk_color);
    uint32_t ink = pixel_from_colorref(dc->text_color);

    int y = top;
    for (const Line& line : lines) {
        std::u16string_view run = std::u16string_view(all).substr(line.start, line.length);
        int width = widths.of(line.start, line.length);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        RECT cell = dc->to_surface(RECT{x, y, x + width, y + line_height});
        // The background covers each line's own cell, not the rest of the rectangle.
        if (dc->bk_mode == OPAQUE)
            raster::for_each_part(clip, cell, [&](const RECT& part) { raster::fill(*dc, part, background); });
        paint_run(*dc, clip, font, cell.left, cell.top, run, nullptr, dc->text_color);
        // npos fails the upper bound, so text without a mnemonic gets no rule.
        if (prepared.mnemonic >= line.start && prepared.mnemonic < line.start + line.length) {
            size_t at = prepared.mnemonic - line.start;
            int from = cell.left + run_width(face, run.substr(0, at));
            int to = from + run_width(face, run.substr(at, 1));
            // The row at top + ascent is the first below the baseline; the rule moves one lower
            // only when the descent leaves room.
            int rule = cell.top + face.metrics().ascent + (face.metrics().descent > 1 ? 1 : 0);
            raster::for_each_part(clip, RECT{from, rule, to, rule + 1},
                                  [&](const RECT& part) { raster::fill(*dc, part, ink); });
        }
        y += line_height;
    }
    // The returned height includes the offset of the aligned line: with top 10, bottom 40 and a
    // 16-pixel line, DT_VCENTER starts at 17, y ends at 33 and the result is 23.
    if (format & (DT_VCENTER | DT_BOTTOM)) return y - rect->top;
    return total_height;
}
