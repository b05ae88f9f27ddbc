// Statics: text with line breaks and alignment, pictures, taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <winlayer.h>

#include "test_window.h"

namespace {

using controls_test::pixel;
using controls_test::TestWindow;

// Both the size given to the text controls and the area that ink_of scans, so the two have to
// agree.
constexpr int kWidth = 120;
constexpr int kHeight = 60;

// The rows and the horizontal extent of the text's ink.
struct Ink {
    // The starting values put left beyond right, which stands for no ink. The first inked pixel
    // replaces both.
    std::vector<bool> rows;
    int left = kWidth;
    int right = -1;
};

// Counts every pixel that differs from the button face colour as ink, so the control has to be
// painted before the call. Coordinates are relative to the control, so results from two controls
// can be compared directly.
Ink ink_of(HWND control) {
    Ink ink;
    ink.rows.assign(kHeight, false);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixel(control, x, y) != face) {
                ink.rows[y] = true;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// Looks at rows from up to, but not including, to, and stops at the end of the list if to is
// larger.
bool any(const std::vector<bool>& rows, int from, int to) {
    for (int y = from; y < to && y < static_cast<int>(rows.size()); ++y)
        if (rows[y]) return true;
    return false;
}

class StaticTextTest : public testing::TestWithParam<const char16_t*> {};

TEST_P(StaticTextTest, EveryKindOfLineBreakStartsANewLine) {
    TestWindow parent;
    HWND reference = parent.add(u"STATIC", u"Ab\nCd", WS_VISIBLE, {0, 0, kWidth, kHeight}, 1);
    // The label starts ten pixels below the reference, so neither paints over the other.
    HWND label = parent.add(u"STATIC", GetParam(), WS_VISIBLE, {0, 70, kWidth, 70 + kHeight}, 2);
    UpdateWindow(parent.hwnd());
    Ink expected = ink_of(reference);
    Ink ink = ink_of(label);
    const int h = controls_test::dialog_line_height();
    // There must be ink in the first two text lines and none below. If "\r\n" counted as two
    // breaks, "Cd" would land in the third line.
    EXPECT_TRUE(any(ink.rows, 0, h));
    EXPECT_TRUE(any(ink.rows, h, 2 * h));
    EXPECT_FALSE(any(ink.rows, 2 * h, kHeight));
    EXPECT_EQ(ink.rows, expected.rows);
    EXPECT_EQ(ink.right, expected.right);
}

INSTANTIATE_TEST_SUITE_P(Static, StaticTextTest, testing::Values(u"Ab\rCd", u"Ab\nCd", u"Ab\r\nCd"));

struct Alignment {
    const char* name;
    DWORD style;
};

void PrintTo(const Alignment& c, std::ostream* os) { *os << c.name; }

class StaticAlignTest : public testing::TestWithParam<Alignment> {};

TEST_P(StaticAlignTest, PlacesTheLineByItsStyle) {
    TestWindow parent;
    HWND label = parent.add(u"STATIC", u"999", WS_VISIBLE | GetParam().style, {0, 0, kWidth, kHeight}, 1);
    UpdateWindow(parent.hwnd());
    Ink ink = ink_of(label);
    // Fails when nothing was drawn, since the margins below would then have no meaning.
    ASSERT_LE(ink.left, ink.right);
    int left_margin = ink.left;
    // The last column is kWidth - 1, so ink that ends at column 119 leaves a margin of 0.
    int right_margin = kWidth - 1 - ink.right;
    switch (GetParam().style) {
        case SS_LEFT: EXPECT_LT(left_margin, 3); break;
        case SS_RIGHT: EXPECT_LT(right_margin, 3); break;
        // The two margins can differ slightly through rounding and the blank columns within the
        // glyphs.
        case SS_CENTER: EXPECT_LE(std::abs(left_margin - right_margin), 2); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Static, StaticAlignTest,
                         testing::Values(Alignment{"Left", SS_LEFT}, Alignment{"Center", SS_CENTER},
                                         Alignment{"Right", SS_RIGHT}),
                         [](const testing::TestParamInfo<Alignment>& info) { return std::string(info.param.name); });

TEST(Static, TextChangeShowsAtOnce) {
    TestWindow parent;
    HWND label = parent.add(u"STATIC", u"", WS_VISIBLE, {0, 0, kWidth, kHeight}, 1);
    // Paints the empty label first. After the text change the test does not call UpdateWindow
    // again, so the new ink must come from the change itself.
    UpdateWindow(parent.hwnd());
    ASSERT_FALSE(any(ink_of(label).rows, 0, kHeight));
    SetWindowTextW(label, u"0");
    EXPECT_TRUE(any(ink_of(label).rows, 0, kHeight));
}

TEST(Static, BitmapSizesTheControlAndKeepsTheTextEmpty) {
    TestWindow parent;
    // Counted after the parent exists and before the control does, so the difference is what the
    // control holds.
    DWORD objects_before = WinLayerLiveGdiObjects();
    // With SS_BITMAP the text argument is a resource id packed into a pointer, not a string. The
    // small rectangle gives way to the bitmap's size of 112 by 43.
    HWND banner = parent.add(u"STATIC", MAKEINTRESOURCEW(127), WS_VISIBLE | SS_NOTIFY | SS_BITMAP, {1, 1, 10, 10}, 1028);
    ASSERT_NE(banner, nullptr);
    RECT client;
    GetClientRect(banner, &client);
    EXPECT_EQ(client.right, 112);
    EXPECT_EQ(client.bottom, 43);
    EXPECT_EQ(GetWindowTextLengthW(banner), 0);
    EXPECT_NE(SendMessageW(banner, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    DestroyWindow(banner);
    // Destroying the control also has to free the bitmap it loaded.
    EXPECT_EQ(WinLayerLiveGdiObjects(), objects_before);
}

TEST(Static, NotifyingStaticReportsTaps) {
    TestWindow parent;
    parent.add(u"STATIC", u"tap", WS_VISIBLE | SS_NOTIFY, {10, 10, 60, 30}, 1028);
    controls_test::tap(20, 20);
    EXPECT_EQ(parent.count(1028, STN_CLICKED), 1);
}

TEST(Static, PlainStaticLetsTheTapThrough) {
    TestWindow parent;
    // The label lies on top of the button (created first).
    parent.add(u"STATIC", u"label", WS_VISIBLE, {10, 10, 60, 30}, 1);
    parent.add(u"BUTTON", u"under", WS_VISIBLE, {10, 10, 60, 30}, 2);
    // A static without SS_NOTIFY is transparent to hit testing, so the tap reaches the button
    // beneath it, although the label is on top.
    controls_test::tap(20, 20);
    EXPECT_EQ(parent.count(2, BN_CLICKED), 1);
    EXPECT_EQ(parent.count(1, STN_CLICKED), 0);
}

TEST(Static, DialogCodeIsStatic) {
    TestWindow parent;
    HWND label = parent.add(u"STATIC", u"x", WS_VISIBLE, {0, 0, 20, 20}, 1);
    // The code is DLGC_STATIC alone, so the label asks the dialog manager for no keys.
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
