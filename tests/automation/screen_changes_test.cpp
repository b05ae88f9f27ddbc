// The SDL2 host's record of what changed on the screen since the frame it
// last showed, read back from the window surface: only changed rectangles
// are sent, and nothing when nothing changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "host/sdl/blit.h"
#include "host/sdl/screen_changes.h"

namespace {

using win::sdl::ScreenChanges;
using win::sdl::ScreenRect;
using win::sdl::Viewport;

using Rects = std::vector<ScreenRect>;

win::gdi::Surface screen(int width = 240, int height = 320) {
    win::gdi::Surface s;
    s.resize(width, height, 0x808080);
    return s;
}

// A desktop window's surface showing the screen through a viewport; what
// take() reports is shown by scaling it into the surface, as the host does.
class Window {
public:
    explicit Window(int width = 240 * 3 + 10, int height = 320 * 3 + 4, Uint32 format = SDL_PIXELFORMAT_RGB888)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          viewport_(Viewport::fit(width, height, 240, 320)) {
        SDL_FillRect(surface_.get(), nullptr, 0);
    }

    win::sdl::ShownFrame frame() const { return win::sdl::shown_frame(surface_.get(), viewport_); }

    const Rects& take(ScreenChanges& changes, const win::gdi::Surface& s) { return show(s, changes.take(s, frame())); }
    const Rects& take(ScreenChanges& changes, const win::gdi::Surface& s, std::span<const RECT> drawn) {
        return show(s, changes.take(s, drawn, frame()));
    }

    uint32_t& pixel(int x, int y) { return static_cast<uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x]; }
    const Viewport& viewport() const { return viewport_; }

private:
    const Rects& show(const win::gdi::Surface& s, const Rects& rects) {
        for (const ScreenRect& r : rects) win::sdl::blit_scaled(s, r, surface_.get(), viewport_, scratch_);
        return rects;
    }

    struct Deleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Deleter> surface_;
    Viewport viewport_;
    std::vector<uint32_t> scratch_;
};

TEST(ScreenChanges, TheFirstFrameIsAllOfItAndAnUnchangedOneIsNothing) {
    ScreenChanges changes;
    Window window;
    ASSERT_EQ(window.viewport().factor, 3);
    win::gdi::Surface s = screen();
    EXPECT_EQ(window.take(changes, s), (Rects{{0, 0, 240, 320}}));
    EXPECT_TRUE(window.take(changes, s).empty());
    changes.forget();
    EXPECT_EQ(window.take(changes, s), (Rects{{0, 0, 240, 320}}));
}

TEST(ScreenChanges, AScreenOfAnotherSizeIsAllNew) {
    ScreenChanges changes;
    Window window;
    window.take(changes, screen());
    EXPECT_EQ(changes.take(screen(320, 240), window.frame()), (Rects{{0, 0, 320, 240}}));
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
    Window window;
    win::gdi::Surface s = screen();
    window.take(changes, s);
    for (auto [x, y] : GetParam().pixels) s.at(x, y) = 0x00ff00;
    EXPECT_EQ(window.take(changes, s), GetParam().expected) << GetParam().what;
    // What was reported and shown is now in the window.
    EXPECT_TRUE(window.take(changes, s).empty()) << GetParam().what;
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
    Window window;
    win::gdi::Surface s = screen();
    window.take(changes, s);
    for (int i = 0; i < 20; ++i) s.at(10 + i, 5 + i * 10) = 0;  // twenty rows far apart
    EXPECT_EQ(window.take(changes, s), (Rects{{10, 5, 20, 191}}));
}

TEST(ScreenChanges, AChangeBackIsAChangeToo) {
    ScreenChanges changes;
    Window window;
    win::gdi::Surface s = screen();
    window.take(changes, s);
    s.at(1, 1) = 0;
    window.take(changes, s);
    s.at(1, 1) = 0x808080;
    EXPECT_EQ(window.take(changes, s), (Rects{{1, 1, 1, 1}}));
}

// The window itself is the frame compared with: a pixel of it that no longer
// shows its screen pixel is a change, though the screen did not change.
TEST(ScreenChanges, TheWindowIsWhatTheScreenIsComparedWith) {
    ScreenChanges changes;
    Window window;
    win::gdi::Surface s = screen();
    window.take(changes, s);
    const Viewport& v = window.viewport();
    window.pixel(v.x + 7 * 3, v.y + 2 * 3) = 0xffffff;
    EXPECT_EQ(window.take(changes, s), (Rects{{7, 2, 1, 1}}));
    EXPECT_TRUE(window.take(changes, s).empty());
}

// The frame the host keeps at 1x where it draws through Xlib.
TEST(ScreenChanges, AFrameAt1xComparesTheSame) {
    ScreenChanges changes;
    Window window(240, 320);
    ASSERT_EQ(window.viewport().factor, 1);
    win::gdi::Surface s = screen();
    window.take(changes, s);
    s.at(0, 0) = 0;
    s.at(239, 0) = 0;
    s.at(120, 200) = 0;
    EXPECT_EQ(window.take(changes, s), (Rects{{0, 0, 240, 1}, {120, 200, 1, 1}}));
    EXPECT_TRUE(window.take(changes, s).empty());
}

// Told where drawing happened, only those parts are compared.
TEST(ScreenChanges, OnlyTheDrawnPartsAreCompared) {
    ScreenChanges changes;
    Window window;
    win::gdi::Surface s = screen();
    window.take(changes, s);
    s.at(5, 5) = 0;      // outside what was drawn: not looked at
    s.at(100, 50) = 0;   // inside
    s.at(210, 300) = 0;  // inside the second part
    const RECT drawn[] = {{90, 40, 120, 60}, {200, 290, 400, 400}};
    EXPECT_EQ(window.take(changes, s, drawn), (Rects{{100, 50, 1, 1}, {210, 300, 1, 1}}));
    // Nothing drawn, nothing compared.
    EXPECT_TRUE(window.take(changes, s, {}).empty());
    // The first frame is all of it whatever was drawn.
    changes.forget();
    EXPECT_EQ(window.take(changes, s, {}), (Rects{{0, 0, 240, 320}}));
}

// A window too small for the screen at 1x shows only part of it: changes
// beyond its edges are nothing to show.
TEST(ScreenChanges, WhatTheWindowCannotShowNeverChanges) {
    ScreenChanges changes;
    Window window(200, 300);  // the screen at 1x, centred: 20 columns and 10 rows cut off each side
    ASSERT_EQ(window.viewport().x, -20);
    ASSERT_EQ(window.viewport().y, -10);
    win::gdi::Surface s = screen();
    window.take(changes, s);
    s.at(19, 100) = 0;   // left of the window
    s.at(20, 100) = 0;   // its first column
    s.at(219, 150) = 0;  // its last column
    s.at(220, 150) = 0;  // right of it
    s.at(50, 9) = 0;     // above it
    s.at(50, 310) = 0;   // below it
    EXPECT_EQ(window.take(changes, s), (Rects{{20, 100, 1, 1}, {219, 150, 1, 1}}));
    EXPECT_TRUE(window.take(changes, s).empty());
}

// A surface in another format cannot be read back: everything drawn is sent.
TEST(ScreenChanges, AWindowOfAnotherFormatHasAllThatWasDrawnChanged) {
    ScreenChanges changes;
    Window window(240 * 2, 320 * 2, SDL_PIXELFORMAT_RGB565);
    win::gdi::Surface s = screen();
    window.take(changes, s);
    const RECT drawn[] = {{10, 20, 30, 25}};
    EXPECT_EQ(window.take(changes, s, drawn), (Rects{{10, 20, 20, 5}}));
    EXPECT_TRUE(window.take(changes, s, {}).empty());
}

}  // namespace
