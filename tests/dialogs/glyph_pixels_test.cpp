// The glyph buttons on the screen: each picture at (2, 2) of its button
// after every kind of redrawing, and the mute overlay only where it belongs.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_state.h"
#include "app/control_map.h"
#include "dialogs/about_dialog.h"
#include "glyph_pixels.h"
#include "user/input.h"
#include "support/game_harness.h"

namespace dialogs_test {
namespace {

// Reads glyph buttons back from the screen and compares them with the icons they should show. The
// usual path is to start a game, make a button redraw by a tap, focus move, key, pushed state or
// repaint, and then expect zero mismatches. Only an icon's opaque pixels are compared, so a
// missing overlay is shown separately by counting pure red. AppState.SoundOff is shared with the
// program: a test sets it before the button is drawn, or lets the program's own handling change
// it.
void repaint(HWND button) {
    // Invalidating only marks the button as stale; the drawing happens when pump_all lets the
    // paint message through.
    InvalidateRect(button, nullptr, TRUE);
    pump_all();
}

TEST(GlyphPixels, AboutButtonShowsABlueButtonWithAWhiteQuestionMarkAtTwoTwo) {
    test::Game game;
    HWND button = game.control(AboutButton);
    EXPECT_EQ(mismatches_at_glyph_origin(button, opaque_pixels(AboutGlyph)), 0);
    // The look itself, read off the screen: blue all round, white inside.
    int blue = 0, white = 0;
    // The starting values lie outside 0..15, so the first match replaces them. With no white pixel
    // at all they would stay 99 and -1 and satisfy both comparisons below, which is why the white
    // count is checked too.
    int blue_left = 99, blue_right = -1, white_left = 99, white_right = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            COLORREF c = client_pixel(button, 2 + x, 2 + y);
            // The commas keep all three updates under the one if.
            if (is_blue(c)) ++blue, blue_left = std::min(blue_left, x), blue_right = std::max(blue_right, x);
            if (is_white(c)) ++white, white_left = std::min(white_left, x), white_right = std::max(white_right, x);
        }
    EXPECT_GE(blue, 100);
    EXPECT_GE(white, 10);
    EXPECT_GT(white_left, blue_left);
    EXPECT_LT(white_right, blue_right);
}

TEST(GlyphPixels, NewGameButtonShowsARightPointingTriangleWithAShadow) {
    test::Game game;
    HWND button = game.control(NewGameButton);
    EXPECT_EQ(mismatches_at_glyph_origin(button, opaque_pixels(NewGameGlyph)), 0);
    // Blue column heights shrink towards the point on the right.
    int height[16] = {};
    bool dark = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            COLORREF c = client_pixel(button, 2 + x, 2 + y);
            if (is_blue(c)) ++height[x];
            // All three channels must be low, so a bright blue such as (0, 0, 255) does not pass
            // for shadow.
            if (GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96) dark = true;
        }
    // Compares the tallest column of x 0..5 with the tallest of x 12..15. The division is whole:
    // with left at 9, right may be at most 3.
    int left = *std::max_element(height, height + 6), right = *std::max_element(height + 12, height + 16);
    EXPECT_GE(left, 8);
    EXPECT_LT(right, left / 2);
    EXPECT_TRUE(dark) << "no shadow";
}

// Focus changes, pushed states and repaints all redraw the face of a system
// push button; the picture must come back after each.
struct Redraw {
    const char* name;
    int button;
    // A plain function pointer, so the lambdas in the table cannot capture. The table is built
    // before the test makes its game, so the game comes in as the argument.
    void (*act)(test::Game&);
};

// GoogleTest finds this by name and prints the case's name in messages instead of raw bytes.
void PrintTo(const Redraw& r, std::ostream* os) { *os << r.name; }

class GlyphAfterRedraw : public testing::TestWithParam<Redraw> {};

TEST_P(GlyphAfterRedraw, PictureStaysAtTwoTwo) {
    test::Game game;
    GetParam().act(game);
    // Paints whatever the action left pending, so that the comparison sees the redrawn face.
    pump_all();
    int icon = GetParam().button == AboutButton ? AboutGlyph : NewGameGlyph;
    EXPECT_EQ(mismatches_at_glyph_origin(game.control(GetParam().button), opaque_pixels(icon)), 0);
}

// The last argument puts each case's name into the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    MainButtons, GlyphAfterRedraw,
    testing::Values(
        // The New game button keeps the focus after its tap; tapping a die takes it away.
        Redraw{"NewGameTappedThenADie", NewGameButton,
               [](test::Game& g) {
                   g.tap(NewGameButton);
                   g.tap(FirstDie + 1);
                   // A fatal failure here returns from the lambda only; the test body still goes
                   // on to compare the pixels.
                   ASSERT_EQ(GetFocus(), g.control(FirstDie + 1));
               }},
        Redraw{"NewGameTapped", NewGameButton, [](test::Game& g) { g.tap(NewGameButton); }},
        Redraw{"AboutFocusedAndLeft", AboutButton,
               [](test::Game& g) {
                   SetFocus(g.control(AboutButton));
                   // Lets the focused face be painted before the focus leaves; otherwise both
                   // changes could end in a single paint.
                   pump_all();
                   SetFocus(g.control(NewGameButton));
               }},
        Redraw{"NewGamePushed", NewGameButton,
               [](test::Game& g) { SendMessageW(g.control(NewGameButton), BM_SETSTATE, TRUE, 0); }},
        Redraw{"NewGamePushedAndReleased", NewGameButton,
               [](test::Game& g) {
                   // BM_SETSTATE changes the highlight and is not a click, so this covers the
                   // redrawn face apart from the button's command.
                   SendMessageW(g.control(NewGameButton), BM_SETSTATE, TRUE, 0);
                   SendMessageW(g.control(NewGameButton), BM_SETSTATE, FALSE, 0);
               }},
        Redraw{"AboutPushed", AboutButton,
               [](test::Game& g) { SendMessageW(g.control(AboutButton), BM_SETSTATE, TRUE, 0); }},
        Redraw{"AboutRepainted", AboutButton, [](test::Game& g) { repaint(g.control(AboutButton)); }}),
    [](const testing::TestParamInfo<Redraw>& info) { return info.param.name; });

class MainButtonsWithSoundOff : public testing::TestWithParam<DWORD> {};

TEST_P(MainButtonsWithSoundOff, NeverShowTheOverlay) {
    test::Game game;
    AppState.SoundOff = GetParam();
    for (int id : {AboutButton, NewGameButton}) {
        SCOPED_TRACE(id);
        repaint(game.control(id));
        // The comparison below skips the icon's transparent pixels, so red showing there would be
        // noticed only by this count.
        EXPECT_EQ(pure_red_in_picture_area(game.control(id)), 0);
        EXPECT_EQ(mismatches_at_glyph_origin(game.control(id), opaque_pixels(id == AboutButton ? AboutGlyph : NewGameGlyph)), 0);
    }
}

// 2 and 0xFFFFFFFF are nonzero without being 1, so a comparison with exactly 1 somewhere in the
// drawing would not hide a mistake.
INSTANTIATE_TEST_SUITE_P(AnyValue, MainButtonsWithSoundOff, testing::Values(0u, 1u, 2u, 0xFFFFFFFFu));

// The sound button of the About dialog, on the screen.
class SoundButtonPixels : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each has its own game. Tests that never
    // set SoundOff rely on it being 0 at the start. Dialogs are locals of the test body and so are
    // destroyed before the game that owns their parent window.
    test::Game game;

    HWND sound(const ModelessDialog& about) const { return about.control(SoundButton); }
    // The loudspeaker shows wherever the overlay leaves it uncovered.
    int uncovered_speaker_mismatches(HWND button) const {
        IconPixels speaker = opaque_pixels(SoundGlyph), overlay = opaque_pixels(SoundOffOverlay);
        // Erases by position whatever the colour; a point the loudspeaker does not have is simply
        // ignored.
        for (const auto& [point, colour] : overlay) speaker.erase(point);
        return mismatches_at_glyph_origin(button, speaker);
    }
};

TEST_F(SoundButtonPixels, LoudspeakerWithoutOverlayWhenSoundIsOn) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundGlyph)), 0);
    EXPECT_EQ(pure_red_in_picture_area(sound(about)), 0);
}

TEST_F(SoundButtonPixels, OverlayOfPureRedOverTheLoudspeakerForAnyNonzeroSoundOff) {
    for (DWORD value : {1u, 2u}) {
        SCOPED_TRACE(value);
        // Set before the dialog exists, so its first painting already has to show the overlay. The
        // dialog dies at the end of each round, and the next value gets a new one.
        AppState.SoundOff = value;
        ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
        EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundOffOverlay)), 0);
        EXPECT_EQ(uncovered_speaker_mismatches(sound(about)), 0);
    }
}

TEST_F(SoundButtonPixels, EachTapShowsOrHidesTheOverlayAtOnce) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    // No repaint is forced after the tap: the program itself must redraw the button when the flag
    // changes.
    tap_window(sound(about));
    ASSERT_EQ(AppState.SoundOff, 1u);
    EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundOffOverlay)), 0);
    EXPECT_EQ(uncovered_speaker_mismatches(sound(about)), 0);
    tap_window(sound(about));
    ASSERT_EQ(AppState.SoundOff, 0u);
    EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundGlyph)), 0);
    EXPECT_EQ(pure_red_in_picture_area(sound(about)), 0);
}

// The key M on the About box's buttons stands for the tap, picture and all.
TEST_F(SoundButtonPixels, KeyMShowsOrHidesTheOverlayAtOnce) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    // The rounds depend on each other: M on IDOK turns the sound off, and M on HallOfFameButton
    // turns it on again.
    for (int id : {IDOK, HallOfFameButton}) {
        SCOPED_TRACE(id);
        // Key input goes to the window with the focus, so the focus must be set before the key is
        // sent.
        SetFocus(about.control(id));
        win::input::key('M', true);
        win::input::key('M', false);
        pump_all();
        ASSERT_EQ(AppState.SoundOff, id == IDOK ? 1u : 0u);
        if (id == IDOK) {
            EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundOffOverlay)), 0);
            EXPECT_EQ(uncovered_speaker_mismatches(sound(about)), 0);
        } else {
            EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundGlyph)), 0);
            EXPECT_EQ(pure_red_in_picture_area(sound(about)), 0);
        }
    }
    EXPECT_TRUE(IsWindowVisible(about.hwnd())) << "the dialog stays open";
}

TEST_F(SoundButtonPixels, OverlayStaysWhenTheFocusMovesOn) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    tap_window(sound(about));
    ASSERT_EQ(GetFocus(), sound(about));
    tap_window(about.control(CreditsText));
    // Makes sure that the focus really left; otherwise the pixel checks would prove nothing about
    // losing it.
    ASSERT_EQ(GetFocus(), about.control(CreditsText));
    EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundOffOverlay)), 0);
    EXPECT_EQ(uncovered_speaker_mismatches(sound(about)), 0);
}

TEST_F(SoundButtonPixels, OverlayRedrawnWhilePushed) {
    AppState.SoundOff = 1;
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    // The test pumps no messages after this, so the pushed face is expected on the screen once the
    // call returns.
    SendMessageW(sound(about), BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(mismatches_at_glyph_origin(sound(about), opaque_pixels(SoundOffOverlay)), 0);
    EXPECT_EQ(uncovered_speaker_mismatches(sound(about)), 0);
}

// Which picture a glyph button shows depends only on whether it is one of
// the main window's two buttons, by window handle.
struct Placement {
    const char* name;
    bool on_main_window;
    int id;
};

class GlyphElsewhere : public testing::TestWithParam<Placement> {};

TEST_P(GlyphElsewhere, ShowsTheLoudspeaker) {
    test::Game game;
    // With the sound off, the overlay marks the loudspeaker picture, so finding its pixels tells
    // it from the main buttons' pictures.
    AppState.SoundOff = 1;
    HWND parent = game.main();
    // Declared out here so that the dialog outlives the if block and is still there when the
    // button is read.
    std::unique_ptr<ModelessDialog> about;
    if (!GetParam().on_main_window) {
        about = std::make_unique<ModelessDialog>(AboutDialog, AboutDialogProc, game.main());
        parent = about->hwnd();
    }
    // For a child window the menu argument carries the control id. The 20x20 size leaves a margin
    // of 2 around the 16x16 picture at (2, 2).
    HWND button = CreateWindowExW(0, u"RVGlyphBtn", u"", WS_CHILD | WS_VISIBLE, 40, 40, 20, 20, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetParam().id)), AppState.Instance,
                                  nullptr);
    ASSERT_NE(button, nullptr);
    // Raises the button above its siblings, so that no other control at (40, 40) covers the
    // pixels; the flags make the zero position and size ignored.
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    repaint(button);
    EXPECT_EQ(mismatches_at_glyph_origin(button, opaque_pixels(SoundOffOverlay)), 0);
    DestroyWindow(button);
}

// One case has the right window with another id, the others a main button's id in the wrong
// window, so neither an id nor a parent alone is enough.
INSTANTIATE_TEST_SUITE_P(Anywhere, GlyphElsewhere,
                         testing::Values(Placement{"OtherIdOnMainWindow", true, 1030},
                                         Placement{"AboutIdInAnotherDialog", false, AboutButton},
                                         Placement{"NewGameIdInAnotherDialog", false, NewGameButton}),
                         [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

}  // namespace
}  // namespace dialogs_test
