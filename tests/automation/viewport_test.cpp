// How the desktop window shows the screen: a whole scale factor, centred,
// and the stylus points it maps back to screen pixels.
#include <gtest/gtest.h>

#include "host/sdl/viewport.h"

namespace {

using win::sdl::Viewport;

struct Fit {
    int window_width, window_height;
    int factor, x, y;
};

class Fitting : public testing::TestWithParam<Fit> {};

TEST_P(Fitting, TheLargestWholeFactorCentred) {
    const Fit& fit = GetParam();
    Viewport v = Viewport::fit(fit.window_width, fit.window_height, 240, 320);
    EXPECT_EQ(v.factor, fit.factor);
    EXPECT_EQ(v.x, fit.x);
    EXPECT_EQ(v.y, fit.y);
}

INSTANTIATE_TEST_SUITE_P(All, Fitting,
                         testing::Values(Fit{240, 320, 1, 0, 0}, Fit{480, 640, 2, 0, 0}, Fit{479, 640, 1, 119, 160},
                                         Fit{1000, 640, 2, 260, 0}, Fit{720, 1000, 3, 0, 20},
                                         // Smaller than the screen: still 1x, cut at the edges.
                                         Fit{100, 100, 1, -70, -110}));

TEST(ViewportPoints, InsideMapsWindowPixelsToScreenPixels) {
    Viewport v = Viewport::fit(800, 700, 240, 320);  // factor 2 at (160, 30)
    ASSERT_EQ(v.factor, 2);
    auto p = v.inside(160, 30);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    p = v.inside(160 + 479, 30 + 639);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 239);
    EXPECT_EQ(p->y, 319);
    p = v.inside(161, 33);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 1);
}

TEST(ViewportPoints, TheBlackBarsAreOutside) {
    Viewport v = Viewport::fit(800, 700, 240, 320);
    EXPECT_FALSE(v.inside(159, 100));
    EXPECT_FALSE(v.inside(160 + 480, 100));
    EXPECT_FALSE(v.inside(200, 29));
    EXPECT_FALSE(v.inside(200, 30 + 640));
    // A pixel left of the screen by less than one factor is still outside.
    EXPECT_FALSE(Viewport::fit(1000, 640, 240, 320).inside(259, 10));
}

TEST(ViewportPoints, ClampedKeepsAPointOnTheScreen) {
    Viewport v = Viewport::fit(800, 700, 240, 320);
    auto p = v.clamped(0, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    p = v.clamped(799, 699);
    EXPECT_EQ(p.x, 239);
    EXPECT_EQ(p.y, 319);
    p = v.clamped(-50, 300);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 135);
}

}  // namespace
