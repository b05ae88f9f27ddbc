// The SDL2 host's copy of the screen into the window surface: a whole
// factor, pixel for pixel, only the rectangle asked for, cut at the
// window's edge, and black bars around the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/sdl/blit.h"

namespace {

using win::sdl::ScreenRect;
using win::sdl::Viewport;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Fills pixels that a copy must not reach. The largest value patterned() gives a 24 by 32 screen
// is 23 * 7 + 31 * 131 = 4222, so a copied pixel cannot be taken for it.
constexpr uint32_t kUntouched = 0x123456;

Surface window(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGB888) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    SDL_FillRect(s.get(), nullptr, kUntouched);
    return s;
}

// Reads a surface of 32-bit pixels. The pitch counts bytes and may exceed the width, so the step
// from row to row is pitch / 4, not w.
uint32_t pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Every pixel differs from its neighbours, so a shifted copy shows.
win::gdi::Surface patterned(int width, int height) {
    win::gdi::Surface s;
    s.resize(width, height);
    // Neighbours differ by 7 along a row and by 131 down a column; on a 24 by 32 screen no value
    // comes twice.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.at(x, y) = static_cast<uint32_t>((x * 7 + y * 131) & 0xffffff);
    return s;
}

TEST(ScaledBlit, CopiesTheRectangleScaledAndNothingElse) {
    win::gdi::Surface screen = patterned(24, 32);
    Viewport v = Viewport::fit(80, 100, 24, 32);  // factor 3 at (4, 2)
    ASSERT_EQ(v.factor, 3);
    Surface target = window(80, 100);
    std::vector<uint32_t> scratch;
    const ScreenRect part{5, 6, 7, 4};

    SDL_Rect covered = win::sdl::blit_scaled(screen, part, target.get(), v, scratch);
    // The result is in window pixels: the viewport's offset plus the part's origin times 3, so
    // column 5 starts at 4 + 15 = 19, and 7 by 4 pixels become 21 by 12.
    EXPECT_EQ(covered.x, 4 + 15);
    EXPECT_EQ(covered.y, 2 + 18);
    EXPECT_EQ(covered.w, 21);
    EXPECT_EQ(covered.h, 12);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= covered.x && x < covered.x + covered.w && y >= covered.y && y < covered.y + covered.h;
            // Goes back from window to screen: columns 19, 20 and 21 all give (x - 4) / 3 = 5.
            // Outside the rectangle the screen is not read, as the index could be out of its
            // range.
            const uint32_t expected = inside ? screen.at((x - v.x) / 3, (y - v.y) / 3) : kUntouched;
            ASSERT_EQ(pixel(target.get(), x, y), expected) << x << "," << y;
        }
}

// The strips the host sends to an X server: the rectangle scaled into a
// buffer whose rows may be longer, the rest of each row left alone.
TEST(ScaledBlit, ScalesIntoABufferOfItsOwn) {
    win::gdi::Surface screen = patterned(24, 32);
    const ScreenRect part{3, 5, 4, 2};
    constexpr int kFactor = 3;
    // Counted in pixels, not bytes: 12 are written in each row and 5 must keep their fill.
    constexpr size_t kPitch = 4 * kFactor + 5;
    std::vector<uint32_t> out(kPitch * 2 * kFactor, kUntouched);
    win::sdl::scale_into(screen, part, kFactor, out.data(), kPitch);
    for (size_t y = 0; y < 2 * kFactor; ++y)
        for (size_t x = 0; x < kPitch; ++x) {
            const uint32_t expected = x < 4 * kFactor ? screen.at(part.x + static_cast<int>(x) / kFactor,
                                                                  part.y + static_cast<int>(y) / kFactor)
                                                      : kUntouched;
            ASSERT_EQ(out[y * kPitch + x], expected) << x << "," << y;
        }
}

TEST(ScaledBlit, AWindowSmallerThanTheScreenCutsTheCopy) {
    win::gdi::Surface screen = patterned(24, 32);
    // The factor stays at 1 where 20 / 24 would give 0, and centring makes the offsets negative:
    // (20 - 24) / 2 = -2 and (30 - 32) / 2 = -1. Window pixel (0, 0) thus shows screen pixel (2,
    // 1).
    Viewport v = Viewport::fit(20, 30, 24, 32);  // factor 1 at (-2, -1)
    Surface target = window(20, 30);
    std::vector<uint32_t> scratch;

    SDL_Rect covered = win::sdl::blit_scaled(screen, ScreenRect{0, 0, 24, 32}, target.get(), v, scratch);
    EXPECT_EQ(covered.x, 0);
    EXPECT_EQ(covered.y, 0);
    EXPECT_EQ(covered.w, 20);
    EXPECT_EQ(covered.h, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(pixel(target.get(), x, y), screen.at(x + 2, y + 1)) << x << "," << y;

    // A part wholly outside the window covers nothing.
    covered = win::sdl::blit_scaled(screen, ScreenRect{22, 0, 2, 2}, target.get(), v, scratch);
    // Screen column 22 lands at 22 - 2 = 20, one past the last window column. The product is zero
    // when either side is, so the test does not fix which.
    EXPECT_EQ(covered.w * covered.h, 0);
}

TEST(ScaledBlit, OtherSurfaceFormatsGetConvertedPixels) {
    win::gdi::Surface screen;
    screen.resize(4, 4, 0xff0000);  // red
    screen.at(1, 2) = 0x0000ff;     // blue
    Viewport v = Viewport::fit(8, 8, 4, 4);
    Surface target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565));
    std::vector<uint32_t> scratch;
    win::sdl::blit_scaled(screen, ScreenRect{0, 0, 4, 4}, target.get(), v, scratch);
    auto at = [&](int x, int y) { return static_cast<const uint16_t*>(target->pixels)[y * (target->pitch / 2) + x]; };
    EXPECT_EQ(at(0, 0), SDL_MapRGB(target->format, 255, 0, 0));
    // At factor 2 without an offset, screen pixel (1, 2) fills columns 2 and 3 of rows 4 and 5;
    // column 4 is the first after it and red again.
    EXPECT_EQ(at(3, 5), SDL_MapRGB(target->format, 0, 0, 255));
    EXPECT_EQ(at(2, 4), SDL_MapRGB(target->format, 0, 0, 255));
    EXPECT_EQ(at(4, 5), SDL_MapRGB(target->format, 255, 0, 0));
}

TEST(Letterbox, BlackAroundTheScreenAndTheScreenLeftAlone) {
    Viewport v = Viewport::fit(90, 100, 24, 32);  // factor 3 at (9, 2): bars on every side
    Surface target = window(90, 100);
    win::sdl::clear_letterbox(target.get(), v);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 90; ++x) {
            // The screen takes 24 * 3 = 72 columns and 32 * 3 = 96 rows; the 18 and 4 left over
            // split into bars of 9 and 2.
            const bool screen = x >= 9 && x < 9 + 72 && y >= 2 && y < 2 + 96;
            ASSERT_EQ(pixel(target.get(), x, y), screen ? kUntouched : 0u) << x << "," << y;
        }
}

}  // namespace
