// Start-up's pixel adjustments, measured against a dialog made from the same
// template with a procedure that changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "support/game_harness.h"

namespace {

// Measures what start-up did to the main dialog by making a second one from the same template,
// whose procedure only accepts WM_INITDIALOG. Controls are compared in their own parent's client
// coordinates, the two main windows on the screen. Expected values are therefore differences in
// pixels and don't repeat the template's numbers.
INT_PTR CALLBACK plain_dialog_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A control's window rectangle in its parent's client coordinates.
RECT client_rect_of(HWND parent, int id) {
    // GetWindowRect answers in screen coordinates, so both corners are converted; their difference
    // is still the control's size.
    RECT r{};
    GetWindowRect(GetDlgItem(parent, id), &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Game minus template, in pixels. Play's {0, 1, 1, -1} means the same left edge, a top one lower,
// one wider and one shorter.
struct Shift {
    int dx, dy, dwidth, dheight;
};

class Layout : public testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        // The resource has to be found, loaded and locked in that order to get a pointer to the
        // template in memory.
        HGLOBAL loaded = LoadResource(instance, FindResourceW(instance, MAKEINTRESOURCEW(MainDialog), RT_DIALOG));
        auto dialog_template = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
        ASSERT_NE(dialog_template, nullptr);
        as_made_ = CreateDialogIndirectParamW(instance, dialog_template, nullptr, plain_dialog_proc, 0);
        ASSERT_NE(as_made_, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the reference dialog goes while the game
    // still exists.
    void TearDown() override { DestroyWindow(as_made_); }

    // `id` in the game compared with `id` as the template made it.
    void expect_shift(int id, Shift s) {
        // Adds the control's id to a failure message, since one test may check many controls.
        SCOPED_TRACE(id);
        RECT made = client_rect_of(as_made_, id), now = client_rect_of(game_.main(), id);
        EXPECT_EQ(now.left, made.left + s.dx);
        EXPECT_EQ(now.top, made.top + s.dy);
        EXPECT_EQ(now.right - now.left, made.right - made.left + s.dwidth);
        EXPECT_EQ(now.bottom - now.top, made.bottom - made.top + s.dheight);
    }

    test::Game game_;
    HWND as_made_ = nullptr;
};

TEST_F(Layout, MainWindowEndsOnePixelWiderAndShorterWhereItWasCentred) {
    RECT made{}, now{};
    ASSERT_TRUE(GetWindowRect(as_made_, &made));
    ASSERT_TRUE(GetWindowRect(game_.main(), &now));
    EXPECT_EQ(now.left, made.left);
    EXPECT_EQ(now.top, made.top);
    EXPECT_EQ(now.right - now.left, made.right - made.left + 1);
    EXPECT_EQ(now.bottom - now.top, made.bottom - made.top - 1);
}

TEST_F(Layout, PlayButtonEndsOneLowerOneWiderOneShorter) { expect_shift(PlayButton, {0, 1, 1, -1}); }

TEST_F(Layout, GlyphButtonsEndTwentyPixelsSquareOnePixelOffTheirOrigins) {
    RECT made = client_rect_of(as_made_, NewGameButton);
    // The final size is fixed, so the change depends on the template: a button made 24 wide would
    // give 20 - 24 = -4.
    expect_shift(NewGameButton, {0, 1, 20 - (made.right - made.left), 20 - (made.bottom - made.top)});
    made = client_rect_of(as_made_, AboutButton);
    expect_shift(AboutButton, {0, -1, 20 - (made.right - made.left), 20 - (made.bottom - made.top)});
}

TEST_F(Layout, EveryOtherControlKeepsItsTemplatePlace) {
    int compared = 0;
    for (HWND c = GetWindow(as_made_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        // These three are moved or resized by start-up and have their own tests above.
        if (id == PlayButton || id == NewGameButton || id == AboutButton) continue;
        expect_shift(id, {0, 0, 0, 0});
        ++compared;
    }
    // Keeps the walk from passing without comparing anything. With the three skipped it makes 27
    // controls, so adding one to the template changes this number.
    EXPECT_EQ(compared, 24);
}

TEST_F(Layout, StartUpRecordsPlayAndTheDieRowOrigin) {
    EXPECT_EQ(AppState.PlayButtonWindow, GetDlgItem(game_.main(), PlayButton));
    // Taken from the untouched dialog, so the recorded origin is checked against the template and
    // not against the game's own die.
    RECT first_die = client_rect_of(as_made_, FirstDie);
    EXPECT_EQ(AppState.DieRowOrigin.x, first_die.left);
    EXPECT_EQ(AppState.DieRowOrigin.y, first_die.top);
    EXPECT_EQ(AppState.Instance, GetModuleHandleW(nullptr));
    EXPECT_EQ(AppState.RollCount, 1);
}

}  // namespace
