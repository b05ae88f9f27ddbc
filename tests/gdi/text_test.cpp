// Font realisation and text output: metrics, backgrounds, colours,
// alignment, clipping, spacing and DrawTextW's formatting.
#include <algorithm>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "canvas.h"
#include "fonts.h"
#include "gdi/dc.h"
#include "gdi/font_engine.h"
#include "gdi/objects.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Metrics depend on the font and not on the bitmap, so one pixel is enough. The old font goes back
// before returning, which leaves the caller free to delete the font.
TEXTMETRICW metrics_of(HFONT font) {
    Canvas canvas(1, 1);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    SelectObject(canvas.dc(), old);
    return tm;
}

// Passes the length explicitly because a string view need not end in a zero. If the call fails,
// the test is marked as failed and the zeroed size is returned.
SIZE extent(HDC dc, std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
}

// The count is in UTF-16 units, and a dx array needs one advance for each of them. Colours,
// background mode and alignment come from the DC, so tests set those first.
void text_out(HDC dc, int x, int y, std::u16string_view text, UINT options = 0, const RECT* rect = nullptr,
              const INT* dx = nullptr) {
    ASSERT_TRUE(ExtTextOutW(dc, x, y, options, rect, text.data(), static_cast<UINT>(text.size()), dx));
}

}  // namespace

// A positive height asks for the whole cell, internal leading included, so tmHeight must equal the
// request even for a face name that is not known.
TEST(Fonts, PositiveHeightsAreCellHeights) {
    struct Case {
        const char16_t* face;
        int height, width, weight;
        BYTE pitch;
    };
    for (Case c :
         {Case{u"Tahoma", 12, 0, FW_NORMAL, DEFAULT_PITCH}, Case{u"Courier New", 14, 7, FW_SEMIBOLD, FIXED_PITCH},
          Case{u"MS Sans Serif", 13, 0, FW_NORMAL, DEFAULT_PITCH}, Case{u"Tahoma", 20, 0, FW_BOLD, DEFAULT_PITCH},
          Case{u"Unknown Face", 16, 0, FW_NORMAL, DEFAULT_PITCH}}) {
        HFONT font = make_font(c.face, c.height, c.width, c.weight, c.pitch);
        TEXTMETRICW tm = metrics_of(font);
        // The message shows the length of the face name, not its text: 6 stands for Tahoma and 11
        // for Courier New.
        EXPECT_EQ(tm.tmHeight, c.height) << std::u16string_view(c.face).size();
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmDescent, 0);
        // Compares which side of FW_SEMIBOLD the weights fall on, so a face may report 700 for a
        // request of 600.
        EXPECT_EQ(tm.tmWeight >= FW_SEMIBOLD, c.weight >= FW_SEMIBOLD);
        DeleteObject(font);
    }
}

TEST(Fonts, NegativeHeightsAreEmHeights) {
    HFONT font = make_font(u"Tahoma", -11);
    TEXTMETRICW tm = metrics_of(font);
    // A negative height leaves out the internal leading, so the cell may be taller than 11 but the
    // em may not.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    DeleteObject(font);
}

TEST(Fonts, CourierNewHasSevenPixelCellsForEveryCharacter) {
    Canvas canvas(1, 1);
    // Declared after the canvas, so it is destroyed first, while the canvas still exists.
    SelectedFont font(canvas.dc(), number_font());
    for (char16_t c : std::u16string_view(u" 0123456789ABCWimw.-"))
        EXPECT_EQ(extent(canvas.dc(), {&c, 1}).cx, 7) << char(c);
    // Three cells of 7 with no kerning between them; right-aligned numbers in a column depend on
    // this.
    EXPECT_EQ(extent(canvas.dc(), u"270").cx, 21);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmMaxCharWidth, 7);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);  // TMPF_FIXED_PITCH clear means fixed pitch
}

TEST(Fonts, AFixedPitchRequestWithAnUnknownNameGetsTheMonoFace) {
    Canvas canvas(1, 1);
    SelectedFont font(canvas.dc(), make_font(u"No Such Face", 14, 7, FW_NORMAL, FIXED_PITCH));
    // Compares a narrow letter with a wide one, which a proportional face would give different
    // widths.
    EXPECT_EQ(extent(canvas.dc(), u"i").cx, extent(canvas.dc(), u"W").cx);
}

TEST(Fonts, BoldIsHonouredAndWider) {
    Canvas canvas(1, 1);
    // Each font is selected in a scope of its own, so the first selection has ended before the
    // second begins. Height and face stay the same, leaving weight as the one difference.
    int regular, bold;
    {
        SelectedFont font(canvas.dc(), make_font(u"Tahoma", 12));
        regular = extent(canvas.dc(), u"Three Of A Kind").cx;
    }
    {
        SelectedFont font(canvas.dc(), make_font(u"Tahoma", 12, 0, FW_BOLD));
        bold = extent(canvas.dc(), u"Three Of A Kind").cx;
    }
    EXPECT_GT(bold, regular);
}

TEST(Fonts, TheDialogFontIsTheClassicEightPointCell) {
    HFONT font = win::gdi::dialog_font(u"MS Sans Serif", 8, FW_NORMAL, false);
    // The lookup ignores the case of the face name and returns the same handle. Callers share that
    // handle and must not delete it.
    EXPECT_EQ(font, win::gdi::dialog_font(u"ms sans serif", 8, FW_NORMAL, false));  // one font, owned by the layer
    TEXTMETRICW tm = metrics_of(font);
    EXPECT_EQ(tm.tmHeight, 13);
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to an em of 11; the
    // other 2 pixels of the cell are internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    // Dialog templates are scaled by these numbers, a quarter of cx across and an eighth of cy
    // down, so 40 units across become 40 * 6 / 4 = 60 pixels. A change here would resize dialogs.
    SIZE units = win::gdi::font_base_units(font);
    EXPECT_EQ(units.cy, 13);
    EXPECT_EQ(units.cx, 6);
    EXPECT_EQ(metrics_of(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).tmHeight, 13);
}

TEST(Fonts, ExtentsAreStableAndAdditive) {
    Canvas canvas(1, 1);
    SelectedFont font(canvas.dc(), label_font());
    SIZE whole = extent(canvas.dc(), u"Small Straight");
    // Holds only if advances are whole pixels and nothing is kerned across the split. Code that
    // draws a text in pieces can then add up the widths.
    EXPECT_EQ(whole.cx, extent(canvas.dc(), u"Small ").cx + extent(canvas.dc(), u"Straight").cx);
    EXPECT_EQ(whole.cy, 12);
    EXPECT_EQ(extent(canvas.dc(), u"").cx, 0);
}

// Draws the same text in both background modes. Blue is what was there before, red is the
// background fill and white is the ink, so a pixel's colour tells where it came from.
TEST(TextOut, TransparentDrawsOnlyGlyphsAndOpaqueFillsTheCell) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        Canvas canvas(40, 20, kBlue);
        SelectedFont font(canvas.dc(), number_font());
        SetBkMode(canvas.dc(), mode);
        SetBkColor(canvas.dc(), kRed);
        SetTextColor(canvas.dc(), kWhite);
        text_out(canvas.dc(), 5, 3, u"8 8");
        // The cell: 21 x 14 at (5, 3).
        EXPECT_EQ(canvas.count(kRed) > 0, mode == OPAQUE);
        EXPECT_GT(canvas.count(kWhite), 10);
        // Three cells of 7 pixels starting at x = 5 end at 26, and 14 rows starting at y = 3 end
        // at 17. Both ends are exclusive.
        RECT ink = canvas.ink_bounds(kBlue);
        EXPECT_GE(ink.left, 5);
        EXPECT_GE(ink.top, 3);
        EXPECT_LE(ink.right, 26);
        EXPECT_LE(ink.bottom, 17);
        if (mode == OPAQUE) {
            // The first and last pixels of the cell, (5, 3) and (25, 16), show that the fill
            // reaches both corners.
            EXPECT_EQ(canvas.at(5, 3), kRed);
            EXPECT_EQ(canvas.at(25, 16), kRed);
            // Red and white together make up all 294 pixels of the cell, so none has a blended
            // colour and none was left blue.
            EXPECT_EQ(canvas.count(kRed) + canvas.count(kWhite), 21 * 14);
        }
    }
}

TEST(TextOut, TextColourFillsTheGlyphsOfAMonochromeFace) {
    Canvas canvas(30, 16, RGB(0, 0, 0));
    SelectedFont font(canvas.dc(), number_font());
    SetBkMode(canvas.dc(), TRANSPARENT);
    // The call returns the previous colour, which is black in a new DC.
    EXPECT_EQ(SetTextColor(canvas.dc(), RGB(255, 255, 0)), RGB(0, 0, 0));
    text_out(canvas.dc(), 0, 0, u"270");
    int yellow = canvas.count(RGB(255, 255, 0)), black = canvas.count(RGB(0, 0, 0));
    EXPECT_GT(yellow, 20);
    // Counting both colours over the whole 480-pixel canvas leaves no room for a third one.
    EXPECT_EQ(yellow + black, 30 * 16);  // no blended pixels
    // Each digit puts ink into its own 7-pixel cell.
    for (int cell = 0; cell < 3; ++cell) {
        int ink = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = cell * 7; x < cell * 7 + 7; ++x) ink += canvas.at(x, y) == RGB(255, 255, 0);
        EXPECT_GT(ink, 4) << cell;
    }
}

TEST(TextOut, AlignmentMovesTheReferencePoint) {
    Canvas reference(60, 30, kWhite), moved(60, 30, kWhite);
    SelectedFont f1(reference.dc(), label_font());
    SelectedFont f2(moved.dc(), label_font());
    TEXTMETRICW tm{};
    GetTextMetricsW(reference.dc(), &tm);
    // Drawn with the default alignment, where (2, 4) is the top left corner of the cell. The other
    // canvas must give the same picture from different reference points.
    text_out(reference.dc(), 2, 4, u"Bonus");
    int width = extent(moved.dc(), u"Bonus").cx;
    SetTextAlign(moved.dc(), TA_RIGHT | TA_BASELINE);
    // The point now names the right end of the baseline, so it moves by the text width and the
    // ascent to keep the cell in place.
    text_out(moved.dc(), 2 + width, 4 + tm.tmAscent, u"Bonus");
    EXPECT_EQ(reference.pixels(), moved.pixels());
    SetTextAlign(moved.dc(), TA_CENTER | TA_BOTTOM);
    moved.clear(kWhite);
    // The width is halved with integer division, and the drawing code must round the same way: for
    // a width of 29 both sides use 14, otherwise the text shifts by one pixel.
    text_out(moved.dc(), 2 + width / 2, 4 + tm.tmHeight, u"Bonus");
    EXPECT_EQ(reference.pixels(), moved.pixels());
    EXPECT_EQ(SetTextAlign(moved.dc(), TA_LEFT), static_cast<UINT>(TA_CENTER | TA_BOTTOM));
}

TEST(TextOut, ClippedAndOpaqueRectangles) {
    Canvas canvas(40, 20, kBlue);
    SelectedFont font(canvas.dc(), number_font());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetBkColor(canvas.dc(), kRed);
    SetTextColor(canvas.dc(), kWhite);
    RECT left_half{0, 0, 10, 20};
    // The text is 21 pixels wide, so the clip cuts through the second digit.
    text_out(canvas.dc(), 0, 0, u"888", ETO_CLIPPED, &left_half);
    EXPECT_LE(canvas.ink_bounds(kBlue).right, 10);
    RECT box{30, 2, 38, 8};
    // ETO_OPAQUE fills the rectangle although there is no text and the background mode is
    // TRANSPARENT. The checks below take its first pixel, its last pixel and the one just past the
    // right edge.
    text_out(canvas.dc(), 30, 2, u"", ETO_OPAQUE, &box);
    EXPECT_EQ(canvas.at(30, 2), kRed);
    EXPECT_EQ(canvas.at(37, 7), kRed);
    EXPECT_EQ(canvas.at(38, 7), kBlue);
}

// Every pixel of a glyph blends the text colour over what was there by its
// coverage, rounded to the nearest, channel by channel: over backgrounds
// and in colours that make each channel meet every value.
TEST(TextOut, EachPixelBlendsByTheGlyphsCoverage) {
    HFONT font = label_font();
    // The face is reached through the font object, and the glyph below through the face, so the
    // font must not be deleted until the loops are done.
    win::gdi::FontFace* face = win::gdi::find<win::gdi::Font>(font)->face();
    ASSERT_NE(face, nullptr);
    const win::gdi::Glyph& g = face->glyph(U'W');
    ASSERT_GT(g.width, 0);
    const int baseline = face->metrics().ascent;
    // Adding 127 before dividing rounds to the nearest value: ink 17 over 0 at coverage 53 is 901
    // / 255 = 3.53, and (901 + 127) / 255 gives 4 where plain division gives 3. Coverage 0 returns
    // the old value unchanged and 255 returns the ink.
    auto mix = [](unsigned under, unsigned ink, unsigned a) { return (under * (255 - a) + ink * a + 127) / 255; };
    int partial = 0;
    for (COLORREF ink : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 17, 99), RGB(3, 250, 128)})
        for (COLORREF under : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(12, 200, 77), RGB(254, 1, 160)}) {
            // The extra columns and rows leave a margin, so the glyph is not cut at an edge of the
            // canvas.
            Canvas canvas(g.width + 4, face->metrics().height + 2, under);
            HGDIOBJ old = SelectObject(canvas.dc(), font);
            SetBkMode(canvas.dc(), TRANSPARENT);
            SetTextColor(canvas.dc(), ink);
            // The bitmap begins g.left columns from the pen, so starting the pen at 2 - g.left
            // puts its first column at x = 2 whatever the bearing is.
            text_out(canvas.dc(), 2 - g.left, 1, u"W");
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const unsigned a = g.coverage[static_cast<size_t>(y) * g.width + x];
                    // Counts partly covered pixels. With none, the loops would compare just full
                    // ink and untouched background, and the blend would go untested.
                    partial += a > 0 && a < 255;
                    const COLORREF want = RGB(mix(GetRValue(under), GetRValue(ink), a),
                                              mix(GetGValue(under), GetGValue(ink), a),
                                              mix(GetBValue(under), GetBValue(ink), a));
                    // The cell starts at row 1, so the baseline is at 1 + ascent, and the bitmap's
                    // first row lies g.top rows above it.
                    ASSERT_EQ(canvas.at(2 + x, 1 + baseline - g.top + y), want) << x << "," << y;
                }
            // The font is used again on the next canvas, so it is taken out of this DC before the
            // canvas goes away.
            SelectObject(canvas.dc(), old);
        }
    EXPECT_GT(partial, 0) << "the glyph has edges to blend";
    DeleteObject(font);
}

TEST(TextOut, TheSpacingArraySetsEveryAdvance) {
    Canvas canvas(60, 16, kWhite);
    SelectedFont font(canvas.dc(), number_font());
    // The first advance puts the second digit at x = 30 instead of 7. The last one moves only the
    // position after the text, so it does not affect where ink lands.
    INT dx[] = {30, 7};
    text_out(canvas.dc(), 0, 0, u"11", 0, nullptr, dx);
    bool gap_clear = true;
    for (int y = 0; y < 14; ++y)
        for (int x = 8; x < 29; ++x) gap_clear = gap_clear && canvas.at(x, y) == kWhite;
    EXPECT_TRUE(gap_clear);
    RECT ink = canvas.ink_bounds(kWhite);
    // The right edge is exclusive, so 31 means ink at column 30 or later: the second digit was
    // really moved. Its 7-pixel cell ends at 37.
    EXPECT_GE(ink.right, 31);
    EXPECT_LE(ink.right, 37);
}

TEST(DrawText, CalcRectMeasuresLinesAtCrLfAndCrLf) {
    Canvas canvas(1, 1);
    SelectedFont font(canvas.dc(), label_font());
    struct Case {
        const char16_t* text;
        int lines;
    };
    // A carriage return and line feed together count as one break, while two line feeds leave an
    // empty line that still takes 12 pixels.
    for (Case c : {Case{u"One", 1}, Case{u"One\nTwo", 2}, Case{u"One\rTwo", 2}, Case{u"One\r\nTwo", 2},
                   Case{u"One\n\nTwo", 3}}) {
        RECT r{0, 0, 100, 0};
        int height = DrawTextW(canvas.dc(), c.text, -1, &r, DT_CALCRECT);
        EXPECT_EQ(height, 12 * c.lines) << c.lines;
        EXPECT_EQ(r.bottom, 12 * c.lines);
        // The rectangle shrinks from 100 to the widest line. The two-word cases also rely on "Two"
        // being no wider than "One" in this font.
        EXPECT_EQ(r.right, extent(canvas.dc(), u"One").cx);
    }
}

TEST(DrawText, WordBreakWrapsAtSpaces) {
    Canvas canvas(1, 1);
    SelectedFont font(canvas.dc(), label_font());
    // The room is exactly the width of the first line, so a line that just fits must not be
    // broken.
    int wide = extent(canvas.dc(), u"Three Of").cx;
    RECT r{0, 0, wide, 0};
    EXPECT_EQ(DrawTextW(canvas.dc(), u"Three Of A Kind", -1, &r, DT_CALCRECT | DT_WORDBREAK), 24);
    // The space at the break is not counted, otherwise the result would be wider than the words.
    EXPECT_EQ(r.right, wide);
    RECT single{0, 0, wide, 0};
    EXPECT_EQ(DrawTextW(canvas.dc(), u"Three Of A Kind", -1, &single, DT_CALCRECT | DT_SINGLELINE), 12);
    // Without wrapping, DT_CALCRECT widens the rectangle past the room it was given.
    EXPECT_GT(single.right, wide);
}

// Lines are measured as GetTextExtentPoint32W measures them, also with
// characters outside the Basic Multilingual Plane (two UTF-16 units each).
TEST(DrawText, WordBreakMeasuresSurrogatePairsAsOneCharacter) {
    Canvas canvas(1, 1);
    SelectedFont font(canvas.dc(), label_font());
    const char16_t* text = u"A \U0001D400\U0001D400 Kind \U0001F600";
    auto width = [&](const char16_t* piece) { return static_cast<int>(extent(canvas.dc(), piece).cx); };
    struct Case {
        int room;
        std::vector<const char16_t*> lines;
    };
    const char16_t* bold_as = u"A \U0001D400\U0001D400";
    const char16_t* with_kind = u"A \U0001D400\U0001D400 Kind";
    // The first room holds just the letters before "Kind", giving three lines, and the second
    // holds "Kind" as well, giving two. Measuring the halves of a pair separately could change the
    // widths and move these breaks.
    for (const Case& c : {Case{width(bold_as), {bold_as, u"Kind", u"\U0001F600"}},
                          Case{width(with_kind), {with_kind, u"\U0001F600"}}}) {
        // The expected right edge is that of the widest line, which need not be the first.
        int widest = 0;
        for (const char16_t* line : c.lines) widest = std::max(widest, width(line));
        RECT r{0, 0, c.room, 0};
        const int lines = static_cast<int>(c.lines.size());
        EXPECT_EQ(DrawTextW(canvas.dc(), text, -1, &r, DT_CALCRECT | DT_WORDBREAK), 12 * lines) << c.room;
        EXPECT_EQ(r.right, widest) << c.room;
    }
    // A room of one pixel cannot hold the text, so the result has to come from measuring the whole
    // line.
    RECT single{0, 0, 1, 0};
    DrawTextW(canvas.dc(), text, -1, &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.right, width(text));
}

TEST(DrawText, AlignsHorizontallyAndVertically) {
    struct Case {
        UINT format;
        int left, top;  // where the text's cell starts
    };
    Canvas probe(1, 1);
    SelectedFont probe_font(probe.dc(), number_font());
    int w = extent(probe.dc(), u"88").cx;  // 14
    // With w = 14 in a 40 by 30 rectangle, centring starts at 13 and right alignment at 26;
    // vertically the cell starts at 8 when centred and at 16 at the bottom. DT_VCENTER and
    // DT_BOTTOM work only together with DT_SINGLELINE.
    for (Case c : {Case{DT_LEFT | DT_SINGLELINE, 0, 0}, Case{DT_CENTER | DT_SINGLELINE, (40 - w) / 2, 0},
                   Case{DT_RIGHT | DT_SINGLELINE, 40 - w, 0},
                   Case{DT_CENTER | DT_VCENTER | DT_SINGLELINE, (40 - w) / 2, (30 - 14) / 2},
                   Case{DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 40 - w, 30 - 14}}) {
        Canvas canvas(40, 30, kWhite);
        SelectedFont font(canvas.dc(), number_font());
        SetBkColor(canvas.dc(), kRed);  // OPAQUE: the cell shows in red
        RECT r{0, 0, 40, 30};
        DrawTextW(canvas.dc(), u"88", -1, &r, c.format);
        // Measures the filled cell and not the glyphs, whose own margins would hide the exact
        // starting point.
        RECT cell = canvas.ink_bounds(kWhite);
        EXPECT_EQ(cell.left, c.left) << c.format;
        EXPECT_EQ(cell.top, c.top) << c.format;
        EXPECT_EQ(cell.right - cell.left, w) << c.format;
    }
}

TEST(DrawText, PrefixesUnderlineUnlessNoPrefix) {
    Canvas with(40, 16, kWhite), without(40, 16, kWhite);
    SelectedFont f1(with.dc(), number_font());
    SelectedFont f2(without.dc(), number_font());
    RECT r{0, 0, 40, 16};
    DrawTextW(with.dc(), u"&Sound", -1, &r, DT_SINGLELINE);
    DrawTextW(without.dc(), u"Sound", -1, &r, DT_SINGLELINE);
    // The two pictures should differ just by the underline. Differences in the first 7 columns,
    // the cell of the S, are counted apart from the rest, so a shifted letter or a visible
    // ampersand would show up in the second count.
    int extra = 0, elsewhere = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            if (with.at(x, y) != without.at(x, y)) (x < 7 ? extra : elsewhere) += 1;
    EXPECT_GE(extra, 5);  // an underline under the S
    EXPECT_EQ(elsewhere, 0);

    RECT calc{0, 0, 100, 0};
    DrawTextW(with.dc(), u"A&&B", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, 21);  // "A&B"
    // The previous call stored its result in the rectangle, so it is set again before the second
    // measurement.
    calc = {0, 0, 100, 0};
    DrawTextW(with.dc(), u"A&&B", -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // With DT_NOPREFIX both ampersands stay: four cells of 7 pixels, not three.
    EXPECT_EQ(calc.right, 28);
}

TEST(DrawText, ClipsToItsRectangleUnlessNoClip) {
    for (UINT noclip : {0u, static_cast<UINT>(DT_NOCLIP)}) {
        Canvas canvas(40, 16, kWhite);
        SelectedFont font(canvas.dc(), number_font());
        RECT r{0, 0, 10, 16};
        // The text needs 21 pixels and the rectangle is 10 wide, so anything past column 9 shows
        // that clipping was off.
        DrawTextW(canvas.dc(), u"888", -1, &r, DT_SINGLELINE | noclip);
        EXPECT_EQ(canvas.ink_bounds(kWhite).right > 10, noclip != 0);
    }
}

TEST(Fonts, ItalicSlantsAndUnderlineRulesTheText) {
    // Returns a copy of the pixels so that two fonts can be compared after their canvases are
    // gone. The font is deselected first, which allows it to be deleted later.
    auto draw = [](HFONT font) {
        Canvas canvas(30, 16, kWhite);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        text_out(canvas.dc(), 2, 1, u"Il");
        SelectObject(canvas.dc(), old);
        return canvas.pixels();
    };
    HFONT regular = win::gdi::dialog_font(u"MS Sans Serif", 8, FW_NORMAL, false);
    HFONT italic = win::gdi::dialog_font(u"MS Sans Serif", 8, FW_NORMAL, true);
    EXPECT_NE(draw(regular), draw(italic));

    LOGFONTW lf{};
    // Starting from the regular font's own description makes the underline the one requested
    // difference between the two pictures.
    GetObjectW(regular, sizeof lf, &lf);
    lf.lfUnderline = TRUE;
    HFONT underlined = CreateFontIndirectW(&lf);
    std::vector<COLORREF> plain = draw(regular), ruled = draw(underlined);
    TEXTMETRICW tm = metrics_of(underlined);
    // The text starts at y = 1, so the row just below the baseline is 1 + ascent, and the rule is
    // expected one row further down.
    int rule_row = 1 + tm.tmAscent + 1, ink = 0;
    // Counts a pixel when it is black with the underline and white without it, so ink belonging to
    // the letters cannot pass for the rule.
    for (int x = 0; x < 30; ++x) ink += ruled[rule_row * 30 + x] == RGB(0, 0, 0) && plain[rule_row * 30 + x] == kWhite;
    EXPECT_GE(ink, 4);
    // This font was created here, so it is deleted here; the regular and italic ones belong to the
    // layer and are left alone.
    EXPECT_TRUE(DeleteObject(underlined));
}
