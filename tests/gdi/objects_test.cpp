// Drawing objects: selection and restoring, deletion rules, stale handles,
// object queries and the live-object counters.
#include <gtest/gtest.h>
#include <windows.h>
#include <winlayer.h>

#include "canvas.h"
#include "gdi/dc.h"

// Each kind of object has a slot of its own in the DC: selecting the pen does not disturb the
// brush, and each call returns what its own slot held.
TEST(Objects, SelectObjectReturnsThePreviousObjectOfEachKind) {
    Canvas canvas(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    LOGFONTW lf{};
    lf.lfHeight = 12;
    HFONT font = CreateFontIndirectW(&lf);

    EXPECT_EQ(SelectObject(canvas.dc(), brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(canvas.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc(), font), GetStockObject(SYSTEM_FONT));
    // Putting the stock objects back also frees the three created ones, which could not be deleted
    // while still selected.
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT)), font);

    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Objects, ASelectedObjectCannotBeDeletedUntilDeselected) {
    Canvas canvas(4, 4);
    // Counted after the canvas exists, so that what the canvas itself holds is part of the
    // baseline.
    DWORD before = WinLayerLiveGdiObjects();
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));  // still alive and usable
    // PatBlt paints with the selected brush, which shows that the refused deletion left it working
    // in the DC.
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 2, 2, PATCOPY));
    EXPECT_EQ(canvas.at(1, 1), RGB(200, 0, 0));
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(WinLayerLiveGdiObjects(), before);
}

// Each call reports failure in its own way: null, FALSE, 0 or CLR_INVALID. The handles are dead,
// of the wrong kind or never issued.
TEST(Objects, StaleAndForeignHandlesFailQuietly) {
    Canvas canvas(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(FillRect(canvas.dc(), &r, brush), 0);

    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 2, 2));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
    // SetBkMode returns the previous mode, and both real modes are nonzero, so 0 can only mean
    // failure.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);

    // A brush handle is no DC, and a DC handle is no drawing object.
    HBRUSH live = CreateSolidBrush(0);
    EXPECT_FALSE(Rectangle(reinterpret_cast<HDC>(live), 0, 0, 2, 2));
    EXPECT_EQ(SelectObject(canvas.dc(), canvas.dc()), nullptr);
    EXPECT_FALSE(DeleteObject(canvas.dc()));
    EXPECT_EQ(SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(0x12345)), nullptr);
    EXPECT_TRUE(DeleteObject(live));
}

TEST(Objects, StockAndSystemObjectsSurviveDeletionAndAreNotCounted) {
    DWORD before = WinLayerLiveGdiObjects();
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        // DeleteObject reports success for a stock object but leaves it alone: the next lookup
        // must give the same handle, still with a type.
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetStockObject(index), stock);
        EXPECT_NE(GetObjectType(stock), 0u);
    }
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    // The dialog font is handed out by the library like a stock object, so asking for it must not
    // raise the count checked below.
    EXPECT_NE(win::gdi::dialog_font(u"MS Sans Serif", 8, FW_NORMAL, false), nullptr);
    EXPECT_EQ(WinLayerLiveGdiObjects(), before);
}

TEST(Objects, StockBrushColours) {
    Canvas canvas(1, 1);
    struct Case {
        int stock;
        COLORREF color;
    };
    for (Case c :
         {Case{WHITE_BRUSH, RGB(255, 255, 255)}, Case{LTGRAY_BRUSH, RGB(192, 192, 192)},
          Case{GRAY_BRUSH, RGB(128, 128, 128)}, Case{DKGRAY_BRUSH, RGB(64, 64, 64)}, Case{BLACK_BRUSH, RGB(0, 0, 0)}}) {
        // The right and bottom edges are exclusive, so this rectangle covers exactly the single
        // pixel of the canvas.
        RECT r{0, 0, 1, 1};
        FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(c.stock)));
        EXPECT_EQ(canvas.at(0, 0), c.color) << c.stock;
    }
}

TEST(Objects, CountersReturnToTheirStart) {
    DWORD objects = WinLayerLiveGdiObjects(), dcs = WinLayerLiveDcs();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    HBRUSH brush = CreateSolidBrush(0);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    LOGFONTW lf{};
    HFONT font = CreateFontIndirectW(&lf);
    // Four for the bitmap, brush, pen and font. The DC has a counter of its own and adds nothing
    // to this one.
    EXPECT_EQ(WinLayerLiveGdiObjects(), objects + 4);
    EXPECT_EQ(WinLayerLiveDcs(), dcs + 1);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen),
                      static_cast<HGDIOBJ>(font)})
        EXPECT_TRUE(DeleteObject(o));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(WinLayerLiveGdiObjects(), objects);
    EXPECT_EQ(WinLayerLiveDcs(), dcs);
}

TEST(Objects, GetObjectDescribesEachKind) {
    Canvas canvas(1, 1);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc(), 7, 5);
    BITMAP bm{};
    // GetObjectW returns the number of bytes it stored, so a full structure gives its own size.
    EXPECT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));

    // The pen width is a POINT of which only x is used, so y is not checked on the way back.
    LOGPEN in{PS_SOLID, {1, 1}, RGB(9, 8, 7)}, out{};
    HPEN pen = CreatePenIndirect(&in);
    EXPECT_EQ(GetObjectW(pen, sizeof out, &out), static_cast<int>(sizeof out));
    EXPECT_EQ(out.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(out.lopnWidth.x, 1);
    EXPECT_EQ(out.lopnColor, RGB(9, 8, 7));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));

    LOGFONTW lf{}, back{};
    lf.lfHeight = 14;
    lf.lfWidth = 7;
    lf.lfWeight = FW_SEMIBOLD;
    // Twelve units: the eleven of the name and its ending zero.
    std::copy_n(u"Courier New", 12, lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    // With no buffer the call returns the size that a buffer would need.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, 14);
    EXPECT_EQ(std::u16string_view(back.lfFaceName), u"Courier New");
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));

    EXPECT_EQ(GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC));
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(font)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(Objects, ABitmapGoesIntoOneMemoryDcAtATime) {
    Canvas first(2, 2);
    HDC other = CreateCompatibleDC(first.dc());
    HBITMAP bitmap = CreateCompatibleBitmap(first.dc(), 2, 2);
    HGDIOBJ old = SelectObject(other, bitmap);
    ASSERT_NE(old, nullptr);
    HDC third = CreateCompatibleDC(nullptr);
    // The bitmap is still held by the other DC, so this selection fails. The failure must not
    // loosen that hold, which is why deleting the bitmap is refused next.
    EXPECT_EQ(SelectObject(third, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(other, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(third);
    DeleteDC(other);
}

TEST(Objects, WindowDcsComeFromTheWindowManagerInterface) {
    win::gdi::Surface surface;
    surface.resize(20, 20, 0);
    DWORD dcs = WinLayerLiveDcs();
    // The DC's origin is at (5, 4) on the surface, while the clip region is given in surface
    // coordinates. DC point (0, 0) is thus the clip's top left pixel.
    HDC dc = win::gdi::create_dc(surface, POINT{5, 4}, win::gdi::Region(RECT{5, 4, 15, 14}), nullptr);
    EXPECT_EQ(WinLayerLiveDcs(), dcs + 1);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
    // The surface stores red in the high byte, 0xRRGGBB, whereas a COLORREF keeps red in the low
    // one.
    EXPECT_EQ(surface.at(5, 4), 0xFF0000u);
    // DC point (-1, 0) is surface point (4, 4), one pixel left of the clip, so nothing may be
    // written there.
    EXPECT_EQ(SetPixel(dc, -1, 0, RGB(255, 0, 0)), CLR_INVALID);  // outside the clip
    EXPECT_EQ(surface.at(4, 4), 0u);

    win::gdi::set_dc_clip(dc, win::gdi::Region(RECT{0, 0, 20, 20}));
    // Moved by the origin (5, 4), this becomes (0, 0) to (20, 20), the whole surface. Both far
    // corners are white only if the wider clip took effect.
    RECT all{-5, -4, 15, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(surface.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.at(19, 19), 0xFFFFFFu);
    // The refusal must also leave the DC alive, or the destroy_dc call that follows would fail.
    EXPECT_FALSE(DeleteDC(dc));  // a window DC is released, not deleted
    EXPECT_TRUE(win::gdi::destroy_dc(dc));
    EXPECT_FALSE(win::gdi::destroy_dc(dc));
    EXPECT_EQ(WinLayerLiveDcs(), dcs);
}
