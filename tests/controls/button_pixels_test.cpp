// The classic look of push buttons, pixel by pixel at the corners of their
// edges.
#include <gtest/gtest.h>

#include <windows.h>

#include "test_window.h"

namespace {

using controls_test::pixel;
using controls_test::TestWindow;

// Every button but the wrapped one has this size; its rectangle is given as edges, so 10 + kWidth
// is the right edge.
constexpr int kWidth = 60;
constexpr int kHeight = 24;

struct Corner {
    int x, y;
    int color;  // system colour index
};

struct Look {
    const char* name;
    DWORD style;
    bool pushed;
    std::vector<Corner> corners;
};

// googletest finds this by argument lookup, so it must stay in the namespace of Look; a failure
// then names the case instead of dumping its bytes.
void PrintTo(const Look& c, std::ostream* os) { *os << c.name; }

class ButtonLookTest : public testing::TestWithParam<Look> {};

TEST_P(ButtonLookTest, EdgesHaveTheClassicColours) {
    TestWindow parent;
    HWND button = parent.add(u"BUTTON", u"", WS_VISIBLE | GetParam().style, {10, 10, 10 + kWidth, 10 + kHeight}, 1);
    // The pushed state is set by message, with no mouse input, and before the update so that the
    // paint read below already has it.
    if (GetParam().pushed) SendMessageW(button, BM_SETSTATE, TRUE, 0);
    UpdateWindow(parent.hwnd());
    for (const Corner& c : GetParam().corners) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        // The table holds indices, resolved only here, so the expected colours follow the current
        // system colours.
        EXPECT_EQ(pixel(button, c.x, c.y), GetSysColor(c.color));
    }
}

// Last column and row inside the button, 59 and 23, since its right and bottom edges are
// exclusive.
constexpr int R = kWidth - 1;
constexpr int B = kHeight - 1;

// The default button's dark frame moves the raised edges in by one pixel: the highlight goes from
// 0,0 to 1,1 and the shadow from R - 1 to R - 2. The face is sampled just inside the edges, under
// an empty caption.
INSTANTIATE_TEST_SUITE_P(
    Button, ButtonLookTest,
    testing::Values(
        Look{"Raised", BS_PUSHBUTTON, false,
             {{0, 0, COLOR_BTNHIGHLIGHT}, {1, 1, COLOR_3DLIGHT}, {R, B, COLOR_3DDKSHADOW},
              {R - 1, B - 1, COLOR_BTNSHADOW}, {R, 0, COLOR_3DDKSHADOW}, {0, B, COLOR_3DDKSHADOW},
              {kWidth / 2, 3, COLOR_BTNFACE}}},
        Look{"DefaultFrame", BS_DEFPUSHBUTTON, false,
             {{0, 0, COLOR_3DDKSHADOW}, {R, B, COLOR_3DDKSHADOW}, {1, 1, COLOR_BTNHIGHLIGHT},
              {2, 2, COLOR_3DLIGHT}, {R - 1, B - 1, COLOR_3DDKSHADOW}, {R - 2, B - 2, COLOR_BTNSHADOW},
              {kWidth / 2, 4, COLOR_BTNFACE}}},
        Look{"Pushed", BS_PUSHBUTTON, true,
             {{0, 0, COLOR_3DDKSHADOW}, {R, B, COLOR_3DDKSHADOW}, {1, 1, COLOR_BTNSHADOW},
              {R - 1, B - 1, COLOR_BTNSHADOW}, {2, 2, COLOR_BTNFACE}}}),
    [](const testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

// Pixels of the caption that differ from the face.
int ink(HWND button, COLORREF face) {
    // Three pixels are skipped on each side so that the edges don't count as ink; a 60 by 24
    // button is scanned over columns 3 to 56 and rows 3 to 20.
    RECT r;
    GetClientRect(button, &r);
    int n = 0;
    for (int y = 3; y < r.bottom - 3; ++y)
        for (int x = 3; x < r.right - 3; ++x)
            if (pixel(button, x, y) != face) ++n;
    return n;
}

TEST(ButtonCaption, DisabledCaptionIsGreyWithAWhiteEmboss) {
    TestWindow parent;
    HWND button = parent.add(u"BUTTON", u"Roll", WS_VISIBLE | WS_DISABLED, {10, 10, 10 + kWidth, 10 + kHeight}, 1);
    UpdateWindow(parent.hwnd());
    bool grey = false, white = false, black = false;
    for (int y = 3; y < kHeight - 3; ++y)
        for (int x = 3; x < kWidth - 3; ++x) {
            COLORREF c = pixel(button, x, y);
            // One matching pixel sets a flag for good. The margin matters for white: the raised
            // edge has the same highlight colour and would pass without any emboss.
            grey |= c == GetSysColor(COLOR_GRAYTEXT);
            white |= c == GetSysColor(COLOR_BTNHIGHLIGHT);
            black |= c == RGB(0, 0, 0);
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(white);
    EXPECT_FALSE(black);
}

TEST(ButtonCaption, TextChangeShowsAtOnce) {
    TestWindow parent;
    HWND button = parent.add(u"BUTTON", u"", WS_VISIBLE, {10, 10, 10 + kWidth, 10 + kHeight}, 1);
    UpdateWindow(parent.hwnd());
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Without this zero, ink found later could not be put down to the new caption.
    ASSERT_EQ(ink(button, face), 0);
    SetWindowTextW(button, u"Score");
    EXPECT_GT(ink(button, face), 0);  // no message was dispatched in between
}

TEST(ButtonCaption, MultiLineCaptionWrapsIntoTwoLines) {
    TestWindow parent;
    HWND button = parent.add(u"BUTTON", u"Tap Play Button", WS_VISIBLE | BS_MULTILINE | BS_DEFPUSHBUTTON,
                             {10, 10, 67, 53}, 1005);
    UpdateWindow(parent.hwnd());
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Rows holding ink: two bands separated by rows without any.
    int bands = 0;
    // Holds the previous row's result, so a band counts only where ink follows a blank row: ink on
    // rows 10 to 16 and 20 to 26 gives 2, while lines that touch give 1.
    bool in_band = false;
    // The button is 57 by 43, so these bounds leave out three rows and four columns at each side.
    for (int y = 3; y < 40; ++y) {
        bool row_ink = false;
        for (int x = 4; x < 53; ++x) row_ink |= pixel(button, x, y) != face;
        if (row_ink && !in_band) ++bands;
        in_band = row_ink;
    }
    EXPECT_EQ(bands, 2);
}

}  // namespace
