// The celebration in the test process: what stops it, where the dice are
// drawn on the screen, and what the screen shows once it is over.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gdi/dc.h"
#include "gdi/icon_draws.h"
#include "gdi/surface.h"
#include "turn_fixture.h"
#include "ui/celebration.h"
#include "user/input.h"

namespace turn {
namespace {

using Yield = win::runtime::Yield;

// The pixels are returned by value, so a snapshot taken before the animation stays as it was while
// later drawing changes the screen.
std::vector<uint32_t> screen_pixels() { return win::gdi::screen().pixels; }

// The smallest rectangle that holds every pixel that differs.
std::optional<RECT> changed_box(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Both snapshots must come from the same screen: the loop runs to the size of the first and
    // indexes the second without a check. Rows follow each other without padding, so at a width of
    // 240 index 485 is x 5, y 2.
    const int width = win::gdi::screen().width;
    std::optional<RECT> box;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        // Right and bottom are exclusive, as usual for a RECT: a single changed pixel at 5,2 gives
        // 5,2,6,3. With no difference the optional stays empty, which callers read as "nothing
        // changed".
        if (!box) box = RECT{x, y, x + 1, y + 1};
        box->left = std::min<LONG>(box->left, x);
        box->top = std::min<LONG>(box->top, y);
        box->right = std::max<LONG>(box->right, x + 1);
        box->bottom = std::max<LONG>(box->bottom, y + 1);
    }
    return box;
}

bool inside(const RECT& inner, const RECT& outer) {
    // Shared edges count as inside, so a die that touches a wall still passes.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class Celebration : public TurnTest {
protected:
    void SetUp() override {
        game.tap(NewGameButton);
        game.pump();
    }
    void TearDown() override {
        // Some tests end with the foreground lost; it is given back so that the next test in this
        // process does not start without it.
        win::input::host_focus(true);
        TurnTest::TearDown();
    }
    // Runs the celebration with `stop` done `after_ms` into it; where each
    // die is drawn (an icon drawn with the screen's own DC) is kept, in order.
    BOOL run(uint64_t after_ms, std::function<void()> stop) {
        // The stop has to be scheduled first, because BounceDice returns only once the animation
        // has ended. The time is absolute on the game's clock: a call at 5000 with 800 fires at
        // 5800.
        YieldHooks::get().at(game.now_ms() + after_ms, std::move(stop));
        win::gdi::observe_icon_draws([this](HDC dc, HICON, const RECT& on_screen) {
            // Icons drawn through a window's own DC are ordinary painting and are left out.
            // Nothing empties the list between runs, so a test that reads it should run the
            // celebration once.
            if (!win::gdi::dc_window(dc)) draws.push_back(on_screen);
        });
        started = game.now_ms();
        BOOL result = BounceDice();
        // The observer captures this fixture, so it must be gone before the test object is.
        // Clearing the hooks also drops a stop that never fired because the celebration ended
        // earlier.
        win::gdi::observe_icon_draws({});
        YieldHooks::get().clear();
        return result;
    }
    RECT window_rect() const {
        RECT r;
        GetWindowRect(game.main(), &r);
        return r;
    }
    static bool queued(UINT first, UINT last) {
        MSG msg;
        // PM_NOREMOVE leaves the message in the queue, so a check does not eat the input that a
        // later pump has to handle.
        return PeekMessageW(&msg, nullptr, first, last, PM_NOREMOVE) != FALSE;
    }

    std::vector<RECT> draws;
    uint64_t started = 0;
};

TEST_F(Celebration, AKeyStopsItAndStaysQueued) {
    EXPECT_NE(run(800, [] { win::input::key('A', true); }), 0);
    EXPECT_GE(game.now_ms() - started, 800u);
    EXPECT_TRUE(queued(WM_KEYDOWN, WM_KEYDOWN));
}

TEST_F(Celebration, ATapStopsItAndThenActsOnWhatItHit) {
    RECT die;
    GetWindowRect(game.control(1002), &die);
    EXPECT_NE(run(800,
                  [&] {
                      win::input::pointer(win::input::Button::Down, die.left + 8, die.top + 8);
                      win::input::pointer(win::input::Button::Up, die.left + 8, die.top + 8);
                  }),
              0);
    EXPECT_TRUE(queued(WM_LBUTTONDOWN, WM_LBUTTONUP));
    // The pick must not have happened yet: the celebration leaves the tap in the queue, and only
    // the pump below delivers it to the die.
    EXPECT_FALSE(picked(1002));
    game.pump();
    EXPECT_TRUE(picked(1002)) << "the tap picked the die under it";
    EXPECT_EQ(caption(), u"Roll 2");
}

// Beside the screen (where the hosts put a press on the black around it) a
// tap stops it too, and then acts on nothing: no window lies there.
TEST_F(Celebration, ATapBesideTheScreenStopsItAndActsOnNothing) {
    RECT die;
    GetWindowRect(game.control(1002), &die);
    const std::u16string before = caption();
    EXPECT_NE(run(800,
                  [&] {
                      // Only x is off the screen; y is level with the die, so the die is missed by
                      // the sideways position alone.
                      win::input::pointer(win::input::Button::Down, -20, die.top + 8);
                      win::input::pointer(win::input::Button::Up, -20, die.top + 8);
                  }),
              0);
    EXPECT_GE(game.now_ms() - started, 800u);
    EXPECT_TRUE(queued(WM_LBUTTONDOWN, WM_LBUTTONUP));
    game.pump();
    EXPECT_EQ(picked_count(), 0);
    EXPECT_EQ(caption(), before);
}

TEST_F(Celebration, LosingTheForegroundStopsIt) {
    EXPECT_NE(run(600, [] { win::input::host_focus(false); }), 0);
    EXPECT_GE(game.now_ms() - started, 600u);
    // The upper limit shows that the loss itself ended it, within 100 ms.
    EXPECT_LT(game.now_ms() - started, 700u);
    EXPECT_FALSE(queued(0, 0xFFFF) && queued(WM_KEYFIRST, WM_MOUSELAST));
}

TEST_F(Celebration, InputWaitingBeforeItStartsDoesNotStopIt) {
    // Both messages are already queued when the animation starts, so it may not take just any
    // waiting input as its stop. The focus loss at 1000 ms is what ends it.
    win::input::key('B', true);
    win::input::key('B', false);
    run(1000, [] { win::input::host_focus(false); });
    EXPECT_GE(game.now_ms() - started, 1000u);
}

TEST_F(Celebration, WithoutTheForegroundNoDieIsDrawn) {
    win::input::host_focus(false);
    RECT before = window_rect();
    // The stop does nothing and is due at 5000 ms, so the return has to come from the celebration
    // itself.
    EXPECT_NE(run(5000, [] {}), 0);
    EXPECT_EQ(game.now_ms() - started, 100u) << "only the opening pause";
    RECT after = window_rect();
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(Celebration, EachDieFirstMovesByItsStartingStep) {
    // Steps are in screen pixels with y growing downwards: a first die at 40,60 is first drawn at
    // 41,59.
    const POINT steps[5] = {{1, -1}, {-1, 3}, {2, 2}, {-3, -1}, {3, -2}};
    RECT start[5];
    for (int i = 0; i < 5; ++i) GetWindowRect(game.control(FirstDie + i), &start[i]);
    run(300, [] { win::input::host_focus(false); });
    ASSERT_GE(draws.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(FirstDie + i);
        RECT expected = {start[i].left + steps[i].x, start[i].top + steps[i].y, 0, 0};
        expected.right = expected.left + DieSize;
        expected.bottom = expected.top + DieSize;
        // Draws are kept in order, so the first five entries are the first step of the five dice,
        // in the order of their control ids.
        const RECT& drawn = draws[static_cast<size_t>(i)];
        EXPECT_TRUE(EqualRect(&drawn, &expected)) << drawn.left << "," << drawn.top;
    }
}

// Long enough for every die to meet all four walls several times.
TEST_F(Celebration, TheDiceStayInsideTheWindow) {
    RECT bounds = window_rect();
    run(20000, [] { win::input::host_focus(false); });
    EXPECT_GT(draws.size(), 1000u);
    // The union starts from a real draw and grows to cover them all. Matching all four edges
    // exactly also catches dice that turn back before a wall, which the containment check alone
    // would let through.
    RECT reach = draws.front();
    for (const RECT& d : draws) {
        ASSERT_TRUE(inside(d, bounds)) << d.left << "," << d.top << " " << d.right << "," << d.bottom;
        UnionRect(&reach, &reach, &d);
    }
    // The trails reach every wall.
    EXPECT_EQ(reach.left, bounds.left);
    EXPECT_EQ(reach.top, bounds.top);
    EXPECT_EQ(reach.right, bounds.right);
    EXPECT_EQ(reach.bottom, bounds.bottom);
}

TEST_F(Celebration, AfterTheEndNoTraceIsLeft) {
    std::vector<uint32_t> before = screen_pixels();
    RECT bounds = window_rect();
    run(3000, [] { win::input::key('A', true); });
    // Without this, a run that drew nothing would pass the comparison below.
    ASSERT_FALSE(draws.empty());
    // The pump handles the key still in the queue and any repainting that is due before the screen
    // is compared.
    game.pump();
    std::optional<RECT> left = changed_box(before, screen_pixels());
    if (left) {
        ADD_FAILURE() << "changed: " << left->left << "," << left->top << " " << left->right << "," << left->bottom;
    }
    RECT after = window_rect();
    EXPECT_TRUE(EqualRect(&bounds, &after));
}

TEST_F(Celebration, ARectangleThatCannotBeReadEndsItAtOnce) {
    // With its window destroyed, the die's rectangle can no longer be read. This comes before the
    // snapshot, so the missing die is not counted as a change.
    DestroyWindow(game.control(1004));
    std::vector<uint32_t> before = screen_pixels();
    RECT bounds = window_rect();
    uint64_t start = game.now_ms();
    EXPECT_EQ(BounceDice(), 0);
    // Not even the opening pause has passed.
    EXPECT_EQ(game.now_ms(), start);
    EXPECT_FALSE(changed_box(before, screen_pixels()));
    RECT after = window_rect();
    EXPECT_TRUE(EqualRect(&bounds, &after));
}

TEST(DirectionSign, ZeroCountsAsNegative) {
    EXPECT_EQ(DirectionSign(5), 1);
    EXPECT_EQ(DirectionSign(1), 1);
    EXPECT_EQ(DirectionSign(0), -1);
    EXPECT_EQ(DirectionSign(-3), -1);
}

}  // namespace
}  // namespace turn
