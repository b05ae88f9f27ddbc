// The record of where the screen may have been drawn, which tells the SDL2
// host what to compare with the frame it showed: every device context made
// on the screen counts, one still open counts at every look, a memory DC
// never does, and the record stays small when nobody looks.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "gdi/dc.h"
#include "gdi/region.h"
#include "gdi/screen_damage.h"
#include "gdi/surface.h"
#include "host/headless/in_process.h"

namespace {

namespace damage = win::gdi::screen_damage;

// Checks which rectangles the screen's damage record reports once device contexts have been
// opened, reclipped, closed or made in memory only. Each test does its drawing setup and then
// calls take(), which hands over what has gathered and leaves behind only contexts still open, so
// the order of the takes matters. Rectangles are compared side by side for exact equality.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ScreenDamage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::runtime::start_headless_in_process());
        // Empties the record, so that nothing drawn before the test body counts in it.
        damage::take();
    }
    HDC screen_dc(RECT clip) { return win::gdi::create_dc(win::gdi::screen(), POINT{0, 0}, win::gdi::Region(clip), nullptr); }
};

TEST_F(ScreenDamage, AContextCountsUntilItIsClosedAndOnceMore) {
    HDC dc = screen_dc(RECT{10, 20, 30, 40});
    for (int look = 0; look < 2; ++look) {
        std::vector<RECT> drawn = damage::take();
        ASSERT_FALSE(drawn.empty()) << look;
        for (const RECT& r : drawn) EXPECT_TRUE(same(r, RECT{10, 20, 30, 40})) << look;
    }
    ASSERT_TRUE(win::gdi::destroy_dc(dc));
    // Closing counts once more, since drawing may have followed the last look; the take after that
    // finds nothing.
    EXPECT_FALSE(damage::take().empty());
    EXPECT_TRUE(damage::take().empty());
}

TEST_F(ScreenDamage, ReclippingCountsTheNewBoundsAndBoundsAreCutToTheScreen) {
    HDC dc = screen_dc(RECT{-50, -50, 10, 10});
    win::gdi::set_dc_clip(dc, win::gdi::Region(RECT{100, 100, 120, 130}));
    // No take happens between creation and reclipping, so the old bounds, cut from -50 to 0, must
    // survive beside the new ones.
    std::vector<RECT> drawn = damage::take();
    bool first = false, second = false;
    for (const RECT& r : drawn) {
        first |= same(r, RECT{0, 0, 10, 10});
        second |= same(r, RECT{100, 100, 120, 130});
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    win::gdi::destroy_dc(dc);
}

TEST_F(ScreenDamage, TheDesktopWindowDcAndPaintingCount) {
    HDC dc = GetWindowDC(nullptr);
    ASSERT_NE(dc, nullptr);
    ReleaseDC(nullptr, dc);
    std::vector<RECT> drawn = damage::take();
    ASSERT_FALSE(drawn.empty());
    const win::gdi::Surface& screen = win::gdi::screen();
    EXPECT_TRUE(same(drawn.front(), RECT{0, 0, screen.width, screen.height}));
}

TEST_F(ScreenDamage, AMemoryDcIsNoDrawingOnTheScreen) {
    HDC memory = CreateCompatibleDC(nullptr);
    SetPixel(memory, 0, 0, RGB(1, 2, 3));
    DeleteDC(memory);
    EXPECT_TRUE(damage::take().empty());
}

TEST_F(ScreenDamage, WithNobodyLookingTheRecordFoldsIntoItsBoundingBox) {
    for (int i = 0; i < 1000; ++i) win::gdi::destroy_dc(screen_dc(RECT{i % 200, i % 300, i % 200 + 2, i % 300 + 3}));
    std::vector<RECT> drawn = damage::take();
    EXPECT_LE(drawn.size(), 32u);
    // Starts inside out, so the first rectangle replaces every side.
    RECT box{1000, 1000, 0, 0};
    for (const RECT& r : drawn) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    // The largest left is 199 and the largest top 299, so the far edges are 199 + 2 = 201 and 299
    // + 3 = 302; folding must neither lose nor widen this.
    EXPECT_TRUE(same(box, RECT{0, 0, 201, 302}));
}

}  // namespace
