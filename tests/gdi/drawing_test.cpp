// Rectangles, lines, pixels, blits, 3D edges and clipping, read back pixel
// by pixel from memory DCs.
#include <gtest/gtest.h>
#include <windows.h>

#include "canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Selects a pen and a brush for the life of the object, then restores and
// deletes them.
class PenAndBrush {
public:
    // Takes over both objects, so a caller can create them in the argument list and need not keep
    // their handles.
    PenAndBrush(HDC dc, HGDIOBJ pen, HGDIOBJ brush) : dc_(dc), pen_(pen), brush_(brush) {
        old_pen_ = SelectObject(dc, pen);
        old_brush_ = SelectObject(dc, brush);
    }
    ~PenAndBrush() {
        // The old objects go back first, because a pen or brush cannot be deleted while selected.
        // Stock objects may be passed too, since DeleteObject does nothing to them.
        SelectObject(dc_, old_pen_);
        SelectObject(dc_, old_brush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }

private:
    HDC dc_;
    HGDIOBJ pen_, brush_, old_pen_, old_brush_;
};

}  // namespace

// The call with (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4, which leaves 3 by 2 pixels for
// the fill.
TEST(Rectangle, OutlineTakesLeftToRightMinusOneAndFillsInside) {
    Canvas canvas(10, 10);
    PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kBlue), CreateSolidBrush(kRed));
    ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 6, 5));
    for (int x = 1; x <= 5; ++x) {
        EXPECT_EQ(canvas.at(x, 1), kBlue) << x;
        EXPECT_EQ(canvas.at(x, 4), kBlue) << x;
        EXPECT_EQ(canvas.at(x, 5), kWhite) << x;  // bottom is exclusive
    }
    for (int y = 1; y <= 4; ++y) {
        EXPECT_EQ(canvas.at(1, y), kBlue) << y;
        EXPECT_EQ(canvas.at(5, y), kBlue) << y;
        EXPECT_EQ(canvas.at(6, y), kWhite) << y;  // right is exclusive
    }
    for (int y = 2; y <= 3; ++y)
        for (int x = 2; x <= 4; ++x) EXPECT_EQ(canvas.at(x, y), kRed);
    EXPECT_EQ(canvas.at(0, 0), kWhite);
    // Two rows of 5 and two sides of 2 between them: 10 + 4 = 14, with no corner counted twice.
    EXPECT_EQ(canvas.count(kBlue), 14);
}

TEST(Rectangle, NullPenAndNullBrushDrawNothingOfTheirPart) {
    {
        Canvas canvas(10, 10);
        PenAndBrush tools(canvas.dc(), GetStockObject(NULL_PEN), CreateSolidBrush(kRed));
        Rectangle(canvas.dc(), 1, 1, 6, 5);
        // Without an outline the fill is one pixel smaller each way.
        EXPECT_EQ(canvas.count(kRed), 4 * 3);
        // The fill starts at the same top left corner as with a pen and gives up its last column
        // and row, so (4, 3) is its last pixel.
        EXPECT_EQ(canvas.at(1, 1), kRed);
        EXPECT_EQ(canvas.at(4, 3), kRed);
        EXPECT_EQ(canvas.at(5, 3), kWhite);
        EXPECT_EQ(canvas.at(4, 4), kWhite);
    }
    {
        Canvas canvas(10, 10);
        PenAndBrush tools(canvas.dc(), CreatePen(PS_SOLID, 1, kBlue), GetStockObject(NULL_BRUSH));
        Rectangle(canvas.dc(), 1, 1, 6, 5);
        // The outline is the same 14 pixels as with a filled inside.
        EXPECT_EQ(canvas.count(kBlue), 14);
        EXPECT_EQ(canvas.at(3, 2), kWhite);
    }
}

TEST(Rectangle, TheScoreRowDrawsFrameBarAndBox) {
    // A row of the score sheet: a framed bar with a dark box at its right.
    const int w = 60, h = 14;
    Canvas canvas(w, h, RGB(1, 1, 1));
    HBRUSH bar = CreateSolidBrush(RGB(0, 80, 80));
    // A solid black pen one pixel wide; the width is a POINT of which just x counts.
    LOGPEN lp{PS_SOLID, {1, 1}, 0};
    HPEN frame = CreatePenIndirect(&lp);
    HGDIOBJ old_brush = SelectObject(canvas.dc(), bar);
    HGDIOBJ old_pen = SelectObject(canvas.dc(), frame);
    Rectangle(canvas.dc(), 0, 0, w, h - 1);
    SelectObject(canvas.dc(), GetStockObject(DKGRAY_BRUSH));
    // Succeeds because the stock brush has just taken the bar's place in the DC. The pen below is
    // swapped out in the same order.
    EXPECT_TRUE(DeleteObject(bar));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(frame));
    // With w = 60 and h = 14 the box covers columns 33 to 59 and rows 0 to 12, and is drawn over
    // the right end of the bar.
    Rectangle(canvas.dc(), w - 27, 0, w, h - 1);
    SelectObject(canvas.dc(), old_brush);
    SelectObject(canvas.dc(), old_pen);

    EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(w - 1, h - 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(5, h - 1), RGB(1, 1, 1));  // the last row stays untouched
    EXPECT_EQ(canvas.at(5, 5), RGB(0, 80, 80));
    EXPECT_EQ(canvas.at(w - 28, 5), RGB(0, 80, 80));
    EXPECT_EQ(canvas.at(w - 27, 5), RGB(0, 0, 0));  // the box's own left edge
    // The stock dark grey brush fills the box from one pixel inside its frame.
    EXPECT_EQ(canvas.at(w - 26, 5), RGB(64, 64, 64));
    EXPECT_EQ(canvas.at(w - 2, h - 3), RGB(64, 64, 64));
}

// Draws with the DC's default black pen, three lines in a row, each starting where the current
// position stands.
TEST(Lines, LineToLeavesOutItsLastPixelAndMovesThePosition) {
    Canvas canvas(8, 8);
    MoveToEx(canvas.dc(), 1, 2, nullptr);
    LineTo(canvas.dc(), 5, 2);
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(canvas.at(x, 2), RGB(0, 0, 0)) << x;
    EXPECT_EQ(canvas.at(5, 2), kWhite);
    // Starts at (5, 2), the end that the first line left out, so that pixel turns black now.
    LineTo(canvas.dc(), 5, 5);
    EXPECT_EQ(canvas.at(5, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(5, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(5, 5), kWhite);
    POINT old{};
    // Hands back the position before the move, which is the end point of the last line although
    // that pixel was not drawn.
    MoveToEx(canvas.dc(), 0, 0, &old);
    EXPECT_EQ(old.x, 5);
    EXPECT_EQ(old.y, 5);
    // A diagonal steps both ways at once, and its end (3, 3) is left out as well.
    LineTo(canvas.dc(), 3, 3);
    EXPECT_EQ(canvas.at(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(3, 3), kWhite);
}

TEST(Pixels, SetPixelAndGetPixelInsideAndOutside) {
    Canvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc(), 2, 3, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 3), RGB(10, 20, 30));
    // Column 4 is the first one outside a canvas 4 wide; writing there and reading at -1 both
    // report CLR_INVALID.
    EXPECT_EQ(SetPixel(canvas.dc(), 4, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);
}

TEST(Fill, FillRectFrameRectAndSystemColourBrushes) {
    Canvas canvas(8, 8);
    RECT r{1, 1, 7, 6};
    // A system colour can be passed in place of a brush as its index plus one; the one keeps index
    // 0 apart from a null handle.
    EXPECT_NE(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), 0);
    EXPECT_EQ(canvas.at(1, 1), RGB(192, 192, 192));
    EXPECT_EQ(canvas.at(6, 5), RGB(192, 192, 192));
    EXPECT_EQ(canvas.at(7, 5), kWhite);
    EXPECT_EQ(canvas.at(6, 6), kWhite);
    // The frame is one pixel thick and lies inside the rectangle, on columns 1 and 6 and rows 1
    // and 5. A brush from GetSysColorBrush belongs to the system and is not deleted.
    FrameRect(canvas.dc(), &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.at(1, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(6, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(3, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(3, 3), RGB(192, 192, 192));
}

TEST(Fill, ClassicSystemColours) {
    struct Case {
        int index;
        COLORREF color;
    };
    for (Case c : {Case{COLOR_BTNFACE, RGB(192, 192, 192)}, Case{COLOR_BTNSHADOW, RGB(128, 128, 128)},
                   Case{COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, Case{COLOR_3DDKSHADOW, RGB(0, 0, 0)},
                   Case{COLOR_3DLIGHT, RGB(223, 223, 223)}, Case{COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                   Case{COLOR_INACTIVECAPTION, RGB(128, 128, 128)}, Case{COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
                   Case{COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)}, Case{COLOR_WINDOW, RGB(255, 255, 255)},
                   Case{COLOR_WINDOWTEXT, RGB(0, 0, 0)}, Case{COLOR_GRAYTEXT, RGB(128, 128, 128)},
                   Case{COLOR_HIGHLIGHT, RGB(0, 0, 128)}, Case{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
                   Case{COLOR_DESKTOP, RGB(0, 128, 128)}}) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        // Each colour is checked a second time through its brush, as painted on a single pixel.
        Canvas canvas(1, 1);
        RECT r{0, 0, 1, 1};
        FillRect(canvas.dc(), &r, GetSysColorBrush(c.index));
        EXPECT_EQ(canvas.at(0, 0), c.color) << c.index;
    }
}

// The dots are made by inverting pixels, so white turns black under them and a second call on the
// same rectangle brings all 48 pixels back to white.
TEST(Fill, DrawFocusRectIsDottedAndUndoesItself) {
    Canvas canvas(8, 6);
    RECT r{0, 0, 8, 6};
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(1, 0), kWhite);
    EXPECT_EQ(canvas.at(2, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(3, 3), kWhite);  // the inside stays
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.count(kWhite), 8 * 6);
}

TEST(Edges, RaisedAndSunkenUseTheClassicColours) {
    struct Case {
        UINT edge;
        // From the outside in at the top left, then from the inside out at the bottom right.
        COLORREF outer_tl, inner_tl, inner_br, outer_br;
    };
    for (Case c : {Case{EDGE_RAISED, RGB(223, 223, 223), RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0)},
                   Case{EDGE_SUNKEN, RGB(128, 128, 128), RGB(0, 0, 0), RGB(223, 223, 223), RGB(255, 255, 255)}}) {
        Canvas canvas(10, 10, RGB(1, 2, 3));
        RECT r{0, 0, 10, 10};
        // Each of these edges is two rings thick, so BF_ADJUST moves all four sides in by 2 and
        // leaves {2, 2, 8, 8}.
        ASSERT_TRUE(DrawEdge(canvas.dc(), &r, c.edge, BF_RECT | BF_ADJUST));
        EXPECT_EQ(canvas.at(0, 5), c.outer_tl);
        EXPECT_EQ(canvas.at(5, 0), c.outer_tl);
        EXPECT_EQ(canvas.at(1, 5), c.inner_tl);
        EXPECT_EQ(canvas.at(8, 5), c.inner_br);
        EXPECT_EQ(canvas.at(5, 9), c.outer_br);
        EXPECT_EQ(canvas.at(9, 0), c.outer_br);  // the dark side owns the corners
        EXPECT_EQ(canvas.at(0, 9), c.outer_br);
        // The inside keeps the canvas fill, since no BF_MIDDLE is given.
        EXPECT_EQ(canvas.at(5, 5), RGB(1, 2, 3));
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.right, 8);
        EXPECT_EQ(r.bottom, 8);
    }
}

TEST(Edges, OnlyTheChosenSidesAreDrawn) {
    Canvas canvas(6, 6, RGB(1, 2, 3));
    RECT r{0, 0, 6, 6};
    // A single outer ring, of which two sides are asked for; the right and bottom keep the
    // background.
    DrawEdge(canvas.dc(), &r, BDR_SUNKENOUTER, BF_LEFT | BF_TOP);
    EXPECT_EQ(canvas.at(0, 3), RGB(128, 128, 128));
    EXPECT_EQ(canvas.at(3, 0), RGB(128, 128, 128));
    EXPECT_EQ(canvas.at(5, 3), RGB(1, 2, 3));
    EXPECT_EQ(canvas.at(3, 5), RGB(1, 2, 3));
    EXPECT_EQ(r.left, 0);  // no BF_ADJUST
}

TEST(Blit, RasterOperationsBetweenDcs) {
    Canvas source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(0xF0, 0x0F, 0xFF));
    SetPixel(source.dc(), 1, 0, RGB(0, 0, 0));
    struct Case {
        DWORD rop;
        COLORREF first, second;
    };
    // Bits that overlap partly with the source tell the operations apart. For the red channel 0xF0
    // AND 0x3C is 0x30, and 0xF0 XOR 0x3C is 0xCC. The black source pixel clears under AND and
    // changes nothing under XOR.
    const COLORREF start = RGB(0x3C, 0x3C, 0x3C);
    for (Case c :
         {Case{SRCCOPY, RGB(0xF0, 0x0F, 0xFF), RGB(0, 0, 0)}, Case{SRCAND, RGB(0x30, 0x0C, 0x3C), RGB(0, 0, 0)},
          Case{SRCINVERT, RGB(0xCC, 0x33, 0xC3), start}, Case{BLACKNESS, RGB(0, 0, 0), RGB(0, 0, 0)},
          Case{WHITENESS, kWhite, kWhite}, Case{PATCOPY, kWhite, kWhite}}) {  // the default brush is white
        Canvas target(4, 2, start);
        EXPECT_TRUE(BitBlt(target.dc(), 1, 1, 2, 1, source.dc(), 0, 0, c.rop)) << std::hex << c.rop;
        EXPECT_EQ(target.at(1, 1), c.first) << std::hex << c.rop;
        EXPECT_EQ(target.at(2, 1), c.second) << std::hex << c.rop;
        // The copy is 2 by 1 at (1, 1), so the pixels to its left, right and above must keep the
        // start colour.
        EXPECT_EQ(target.at(0, 1), start);
        EXPECT_EQ(target.at(3, 1), start);
        EXPECT_EQ(target.at(1, 0), start);
    }
}

TEST(Blit, BitBltAndPatBltKeepToTheDestinationClip) {
    Canvas source(6, 6, kRed);
    Canvas target(6, 6);
    // Leaves columns and rows 1 to 3, a block of 9 pixels. Cutting out (2, 2) next makes the
    // region more than one rectangle, hence COMPLEXREGION.
    EXPECT_EQ(IntersectClipRect(target.dc(), 1, 1, 4, 4), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(target.dc(), 2, 2, 3, 3), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(target.dc(), &box), COMPLEXREGION);
    // The box is the bounding rectangle of the region, so the hole in the middle does not change
    // it.
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 4);
    BitBlt(target.dc(), 0, 0, 6, 6, source.dc(), 0, 0, SRCCOPY);
    // Pixels outside the clip read as CLR_INVALID and so cannot be counted as red.
    EXPECT_EQ(target.count(kRed), 9 - 1);
    EXPECT_EQ(target.at(2, 2), CLR_INVALID);  // excluded: not readable either
    EXPECT_EQ(target.at(0, 0), CLR_INVALID);
    PatBlt(target.dc(), 0, 0, 6, 6, BLACKNESS);
    // PatBlt obeys the same clip: the 8 pixels that were red are now black.
    EXPECT_EQ(target.count(RGB(0, 0, 0)), 8);
}

TEST(Blit, ViewportOriginShiftsDrawing) {
    Canvas canvas(6, 6);
    POINT old{9, 9};
    SetViewportOrgEx(canvas.dc(), 2, 3, &old);
    EXPECT_EQ(old.x, 0);
    SetPixel(canvas.dc(), 0, 0, kRed);
    // GetPixel takes logical coordinates as well, so the origin goes back to zero before reading;
    // the pixel set at (0, 0) is then found at (2, 3).
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_EQ(canvas.at(2, 3), kRed);
}
