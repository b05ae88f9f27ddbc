// The SDL2 host's record of what changed on the screen since the frame it
// last showed: only changed rectangles are sent, and nothing when nothing
// changed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/sdl/screen_changes.h"

namespace {

using win::sdl::ScreenChanges;
using win::sdl::ScreenRect;

using Rects = std::vector<ScreenRect>;

win::gdi::Surface screen(int width = 240, int height = 320) {
    win::gdi::Surface s;
    s.resize(width, height, 0x808080);
    return s;
}

TEST(ScreenChanges, TheFirstFrameIsAllOfItAndAnUnchangedOneIsNothing) {
    ScreenChanges changes;
    win::gdi::Surface s = screen();
    EXPECT_EQ(changes.take(s), (Rects{{0, 0, 240, 320}}));
    EXPECT_TRUE(changes.take(s).empty());
    changes.forget();
    EXPECT_EQ(changes.take(s), (Rects{{0, 0, 240, 320}}));
}

TEST(ScreenChanges, AScreenOfAnotherSizeIsAllNew) {
    ScreenChanges changes;
    changes.take(screen());
    EXPECT_EQ(changes.take(screen(320, 240)), (Rects{{0, 0, 320, 240}}));
}

struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // changed pixels (x, y)
    Rects expected;
};

std::vector<std::pair<int, int>> diagonal(int x, int y, int size) {
    std::vector<std::pair<int, int>> pixels;
    for (int i = 0; i < size; ++i) pixels.emplace_back(x + i, y + i);
    return pixels;
}

class ChangedPixels : public testing::TestWithParam<Case> {};

TEST_P(ChangedPixels, BecomeTheseRectangles) {
    ScreenChanges changes;
    win::gdi::Surface s = screen();
    changes.take(s);
    for (auto [x, y] : GetParam().pixels) s.at(x, y) = 0x00ff00;
    EXPECT_EQ(changes.take(s), GetParam().expected) << GetParam().what;
    // What was reported is now known as shown.
    EXPECT_TRUE(changes.take(s).empty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    All, ChangedPixels,
    testing::Values(Case{"one pixel", {{5, 7}}, {{5, 7, 1, 1}}},
                    Case{"the corners of the screen", {{0, 0}, {239, 319}}, {{0, 0, 1, 1}, {239, 319, 1, 1}}},
                    Case{"one row, far apart", {{3, 9}, {200, 9}}, {{3, 9, 198, 1}}},
                    Case{"two unchanged rows between: one rectangle", {{10, 10}, {20, 13}}, {{10, 10, 11, 4}}},
                    Case{"three unchanged rows between: two", {{10, 10}, {20, 14}}, {{10, 10, 1, 1}, {20, 14, 1, 1}}},
                    Case{"a die's square, corner to corner", diagonal(40, 100, 16), {{40, 100, 16, 16}}}));

TEST(ScreenChanges, ManyScatteredChangesBecomeTheirBoundingBox) {
    ScreenChanges changes;
    win::gdi::Surface s = screen();
    changes.take(s);
    for (int i = 0; i < 20; ++i) s.at(10 + i, 5 + i * 10) = 0;  // twenty rows far apart
    EXPECT_EQ(changes.take(s), (Rects{{10, 5, 20, 191}}));
}

TEST(ScreenChanges, AChangeBackIsAChangeToo) {
    ScreenChanges changes;
    win::gdi::Surface s = screen();
    changes.take(s);
    s.at(1, 1) = 0;
    changes.take(s);
    s.at(1, 1) = 0x808080;
    EXPECT_EQ(changes.take(s), (Rects{{1, 1, 1, 1}}));
}

// Told where drawing happened, only those parts are compared.
TEST(ScreenChanges, OnlyTheDrawnPartsAreCompared) {
    ScreenChanges changes;
    win::gdi::Surface s = screen();
    changes.take(s);
    s.at(5, 5) = 0;      // outside what was drawn: not looked at
    s.at(100, 50) = 0;   // inside
    s.at(210, 300) = 0;  // inside the second part
    const RECT drawn[] = {{90, 40, 120, 60}, {200, 290, 400, 400}};
    EXPECT_EQ(changes.take(s, drawn), (Rects{{100, 50, 1, 1}, {210, 300, 1, 1}}));
    // Nothing drawn, nothing compared.
    EXPECT_TRUE(changes.take(s, {}).empty());
    // The first frame is all of it whatever was drawn.
    changes.forget();
    EXPECT_EQ(changes.take(s, {}), (Rects{{0, 0, 240, 320}}));
}

}  // namespace
