// Icons and bitmaps from the program's own resources, drawn with Win32's
// mask rule.
#include <gtest/gtest.h>
#include <windows.h>
#include <winlayer.h>

#include "canvas.h"
#include "gdi/dc.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

HICON load_icon(int id, int size = 16) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

}  // namespace

TEST(Icons, FaceIconsHaveTransparentCornersOverAnyBackground) {
    DWORD icons = WinLayerLiveIcons();
    for (int id = 101; id <= 106; ++id) {
        HICON icon = load_icon(id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(WinLayerLiveIcons(), icons + 1);
        Canvas canvas(20, 20, kMagenta);
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
        // Three transparent pixels at each corner: two on the outer row, one
        // on the next.
        for (POINT p : {POINT{2, 2}, POINT{3, 2}, POINT{2, 3}, POINT{17, 2}, POINT{16, 2}, POINT{17, 3}, POINT{2, 17},
                        POINT{3, 17}, POINT{2, 16}, POINT{17, 17}, POINT{16, 17}, POINT{17, 16}})
            EXPECT_EQ(canvas.at(p.x, p.y), kMagenta) << id << " at " << p.x << "," << p.y;
        for (POINT p : {POINT{3, 3}, POINT{10, 10}, POINT{16, 16}, POINT{4, 2}})
            EXPECT_NE(canvas.at(p.x, p.y), kMagenta) << id << " at " << p.x << "," << p.y;
        // Drawn at its own 16 x 16 size, nothing outside.
        RECT ink = canvas.ink_bounds(kMagenta);
        EXPECT_EQ(ink.left, 2);
        EXPECT_EQ(ink.top, 2);
        EXPECT_EQ(ink.right, 18);
        EXPECT_EQ(ink.bottom, 18);
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_EQ(WinLayerLiveIcons(), icons);
    }
}

// Loads of one resource share its decoded image, yet each handle is its own:
// destroying one leaves the others drawing, and a destroyed one is dead.
TEST(Icons, HandlesOfOneResourceAreEachTheirOwn) {
    DWORD icons = WinLayerLiveIcons();
    HICON first = load_icon(101), second = load_icon(101);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(WinLayerLiveIcons(), icons + 2);
    Canvas before(16, 16, kMagenta);
    ASSERT_TRUE(DrawIconEx(before.dc(), 0, 0, first, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(DestroyIcon(first));
    EXPECT_FALSE(DestroyIcon(first));
    Canvas after(16, 16, kMagenta);
    EXPECT_FALSE(DrawIconEx(after.dc(), 0, 0, first, 0, 0, 0, nullptr, DI_NORMAL));
    ASSERT_TRUE(DrawIconEx(after.dc(), 0, 0, second, 0, 0, 0, nullptr, DI_NORMAL));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
    // Another size is another image.
    HICON large = load_icon(101, 32);
    Canvas big(32, 32, kMagenta);
    ASSERT_TRUE(DrawIconEx(big.dc(), 0, 0, large, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(big.ink_bounds(kMagenta).right, 32);
    EXPECT_TRUE(DestroyIcon(second));
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_EQ(WinLayerLiveIcons(), icons);
}

// The mask rule pixel by pixel, over a background of many colours and
// through a clip of several pieces that cut the icon's rows: every icon of
// the game at its own size, against what its mask and image say.
TEST(Icons, EachPixelFollowsTheMaskRuleThroughAnyClip) {
    for (int id : {101, 102, 103, 104, 105, 106, 142, 143, 157, 158}) {
        HICON icon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
        ASSERT_NE(icon, nullptr) << id;
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        ASSERT_TRUE(win::gdi::icon_pixels(icon, width, height, argb)) << id;
        const int size = std::max(width, height) + 6;
        auto background = [](int x, int y) { return RGB(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256); };
        HDC drawing = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(drawing, size, size);
        HGDIOBJ old = SelectObject(drawing, bitmap);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) SetPixel(drawing, x, y, background(x, y));
        const RECT hole{6, 5, 11, 9};
        ExcludeClipRect(drawing, hole.left, hole.top, hole.right, hole.bottom);
        ASSERT_TRUE(DrawIconEx(drawing, 3, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
        SelectObject(drawing, old);
        DeleteDC(drawing);
        // Read back through a DC of its own, which has no clip.
        HDC reading = CreateCompatibleDC(nullptr);
        old = SelectObject(reading, bitmap);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int ix = x - 3, iy = y - 2;
                COLORREF want = background(x, y);
                if (ix >= 0 && iy >= 0 && ix < width && iy < height && !PtInRect(&hole, POINT{x, y})) {
                    const uint32_t pixel = argb[static_cast<size_t>(iy) * width + ix];
                    const COLORREF image = RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
                    want = (pixel >> 24) ? image : (want ^ image);
                }
                ASSERT_EQ(GetPixel(reading, x, y), want) << id << " at " << x << "," << y;
            }
        SelectObject(reading, old);
        DeleteDC(reading);
        DeleteObject(bitmap);
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(Icons, MaskAndImageAloneAndScaled) {
    HICON icon = load_icon(101);
    ASSERT_NE(icon, nullptr);
    {
        Canvas canvas(16, 16, kMagenta);
        DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
        EXPECT_EQ(canvas.at(0, 0), kMagenta);      // mask 1 keeps the screen
        EXPECT_EQ(canvas.at(8, 8), RGB(0, 0, 0));  // mask 0 clears it
    }
    {
        Canvas canvas(16, 16, kMagenta);
        DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
        EXPECT_EQ(canvas.count(kMagenta), 0);  // the image replaces everything
    }
    {
        Canvas canvas(40, 40, kMagenta);
        DrawIconEx(canvas.dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        RECT ink = canvas.ink_bounds(kMagenta);
        EXPECT_EQ(ink.right, 32);
        EXPECT_EQ(ink.bottom, 32);
        EXPECT_EQ(canvas.at(0, 0), kMagenta);
        EXPECT_EQ(canvas.at(3, 0), kMagenta);  // the corner pixels doubled
        EXPECT_EQ(canvas.at(1, 3), kMagenta);
        EXPECT_NE(canvas.at(16, 16), kMagenta);
    }
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, GlyphIconsOfEveryDepthLoadAtTheirOwnSize) {
    // 142: 8 bits, 143 and 158: 24 bits, 157: 4 bits.
    for (int id : {142, 143, 157, 158}) {
        HICON icon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
        ASSERT_NE(icon, nullptr) << id;
        Canvas canvas(24, 24, kMagenta);
        DrawIconEx(canvas.dc(), 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL);
        RECT ink = canvas.ink_bounds(kMagenta);
        EXPECT_GE(ink.left, 2) << id;
        EXPECT_LE(ink.right, 18) << id;
        EXPECT_LE(ink.bottom, 18) << id;
        EXPECT_GT(canvas.count(kMagenta), 24 * 24 - 256) << id;  // some of it is transparent
        EXPECT_LT(canvas.count(kMagenta), 24 * 24 - 10) << id;   // and some is drawn
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(Icons, MissingResourcesAndDestroyedIconsFail) {
    EXPECT_EQ(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(9999), IMAGE_ICON, 16, 16, 0), nullptr);
    EXPECT_EQ(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(9999), IMAGE_BITMAP, 0, 0, 0), nullptr);
    HICON icon = load_icon(101);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    Canvas canvas(4, 4);
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.count(RGB(255, 255, 255)), 16);
}

TEST(Bitmaps, TheBannerLoadsDrawsAndIsAProgramObject) {
    DWORD objects = WinLayerLiveGdiObjects();
    HBITMAP banner =
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(127), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(WinLayerLiveGdiObjects(), objects + 1);
    SIZE size = win::gdi::bitmap_size(banner);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(banner, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, size.cx);
    EXPECT_EQ(bm.bmHeight, size.cy);
    EXPECT_GT(size.cx, 16);
    EXPECT_GT(size.cy, 16);

    {
        Canvas canvas(size.cx + 2, size.cy + 2, kMagenta);
        EXPECT_TRUE(win::gdi::draw_bitmap(canvas.dc(), banner, 1, 1));
        RECT ink = canvas.ink_bounds(kMagenta);
        EXPECT_EQ(ink.left, 1);
        EXPECT_EQ(ink.top, 1);
        EXPECT_EQ(ink.right, size.cx + 1);
        EXPECT_EQ(ink.bottom, size.cy + 1);

        // A bitmap resource can also be selected and blitted like any bitmap.
        HDC memory = CreateCompatibleDC(canvas.dc());
        HGDIOBJ old = SelectObject(memory, banner);
        ASSERT_NE(old, nullptr);
        canvas.clear(kMagenta);
        BitBlt(canvas.dc(), 1, 1, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        EXPECT_EQ(canvas.ink_bounds(kMagenta).right, size.cx + 1);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EXPECT_TRUE(DeleteObject(banner));
    EXPECT_EQ(WinLayerLiveGdiObjects(), objects);
}

// A bitmap can be drawn on, so each load has pixels of its own: painting
// into one leaves the next load of the resource as it was.
TEST(Bitmaps, EachLoadHasPixelsOfItsOwn) {
    auto load = [] {
        return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(127), IMAGE_BITMAP, 0, 0, 0));
    };
    HBITMAP painted = load();
    ASSERT_NE(painted, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, painted);
    const COLORREF original = GetPixel(memory, 0, 0);
    const COLORREF mark = original == kMagenta ? RGB(0, 255, 0) : kMagenta;
    SetPixel(memory, 0, 0, mark);
    ASSERT_EQ(GetPixel(memory, 0, 0), mark);
    HBITMAP fresh = load();
    ASSERT_NE(fresh, nullptr);
    SelectObject(memory, fresh);
    EXPECT_EQ(GetPixel(memory, 0, 0), original);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(painted);
    DeleteObject(fresh);
}
