// Push buttons: clicks by stylus and keyboard, states, dialog codes and the
// system class's attributes.
#include <gtest/gtest.h>

#include <windows.h>

#include "test_window.h"

namespace {

using controls_test::TestWindow;

constexpr int kId = 101;
// Edges are left, top, right, bottom, and the right and bottom ones lie outside: the button covers
// x 10 to 69 and y 10 to 33. The taps at (20, 20) in the tests below rely on this.
constexpr RECT kButtonRect{10, 10, 70, 34};

// Gives each test a new parent with one push button. Tests drive the button by pointer or by
// message, then read its state bits and the notifications the parent recorded.
class ButtonTest : public testing::Test {
protected:
    TestWindow parent;
    // Members are initialised in order of declaration, so parent has to stay above this line.
    HWND button = parent.add(u"BUTTON", u"OK", WS_VISIBLE | BS_PUSHBUTTON, kButtonRect, kId);

    // The result combines several bits, so callers mask it with BST_PUSHED or BST_FOCUS instead of
    // comparing it whole.
    LRESULT state() const { return SendMessageW(button, BM_GETSTATE, 0, 0); }
};

TEST_F(ButtonTest, ClassReportsItsAttributes) {
    WNDCLASSW wc{};
    // A null instance looks up a system class. Class names ignore case, so "button" finds the
    // class that is used elsewhere as "BUTTON".
    ASSERT_TRUE(GetClassInfoW(nullptr, u"button", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_PARENTDC));
    EXPECT_EQ(wc.cbWndExtra, 8);
    // A class brush may be a system colour index plus one, cast to a handle. The added one keeps
    // index 0 from looking like a null brush.
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    EXPECT_NE(wc.lpfnWndProc, nullptr);
}

struct Release {
    const char* name;
    POINT at;      // screen point of the release
    bool clicked;  // BN_CLICKED expected
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes.
void PrintTo(const Release& c, std::ostream* os) { *os << c.name; }

class ButtonReleaseTest : public ButtonTest, public testing::WithParamInterface<Release> {};

TEST_P(ButtonReleaseTest, ClicksOnlyWhenReleasedInside) {
    controls_test::press(20, 20);
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_TRUE(state() & BST_PUSHED);

    controls_test::release(GetParam().at.x, GetParam().at.y);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(state() & BST_PUSHED);
    // This must stop the test on a mismatch, because back() below needs at least one recorded
    // command.
    ASSERT_EQ(parent.count(kId, BN_CLICKED), GetParam().clicked ? 1 : 0);
    if (GetParam().clicked) {
        EXPECT_EQ(parent.commands.back().control, button);
    }
}

// The point (70, 20) is the first column outside the button, since x 69 is the last one inside.
INSTANTIATE_TEST_SUITE_P(Button, ButtonReleaseTest,
                         testing::Values(Release{"Inside", {40, 20}, true}, Release{"Outside", {150, 100}, false},
                                         Release{"JustPastTheEdge", {70, 20}, false}),
                         [](const testing::TestParamInfo<Release>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PushedStateFollowsThePointerWhileCaptured) {
    controls_test::press(20, 20);
    // The button holds the capture, so it still hears of moves outside its rectangle. Leaving
    // clears the pushed bit without giving up the press, and coming back sets it again.
    controls_test::move_pointer(150, 100);
    EXPECT_FALSE(state() & BST_PUSHED);
    controls_test::move_pointer(30, 20);
    EXPECT_TRUE(state() & BST_PUSHED);
    controls_test::release(30, 20);
    EXPECT_EQ(parent.count(kId, BN_CLICKED), 1);
}

TEST_F(ButtonTest, TwoQuickTapsAreTwoClicks) {
    controls_test::tap(20, 20);
    // The class style is exactly CS_PARENTDC, without CS_DBLCLKS, so the second press arrives as a
    // plain button-down and not as a double click.
    controls_test::tap(20, 20);
    EXPECT_EQ(parent.count(kId, BN_CLICKED), 2);
}

TEST_F(ButtonTest, SpaceBarPushesAndClicks) {
    SetFocus(button);
    // Key down only pushes the button, and the click follows on key up.
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(state() & BST_PUSHED);
    EXPECT_EQ(parent.count(kId, BN_CLICKED), 0);
    SendMessageW(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_FALSE(state() & BST_PUSHED);
    EXPECT_EQ(parent.count(kId, BN_CLICKED), 1);
}

TEST_F(ButtonTest, DisabledButtonTakesNoTap) {
    EnableWindow(button, FALSE);
    controls_test::tap(20, 20);
    EXPECT_EQ(parent.count(kId, BN_CLICKED), 0);
}

TEST_F(ButtonTest, BmClickSendsOneClick) {
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(parent.count(kId, BN_CLICKED), 1);
    EXPECT_FALSE(state() & BST_PUSHED);
}

TEST_F(ButtonTest, FocusIsReportedOnlyWithNotify) {
    HWND notifying = parent.add(u"BUTTON", u"N", WS_VISIBLE | BS_NOTIFY, {80, 10, 120, 34}, 102);
    // The focus goes to the plain button, to the notifying one and back, so the second button
    // gains and loses it once each.
    SetFocus(button);
    SetFocus(notifying);
    SetFocus(button);
    EXPECT_EQ(parent.count(kId, BN_SETFOCUS) + parent.count(kId, BN_KILLFOCUS), 0);
    EXPECT_EQ(parent.count(102, BN_SETFOCUS), 1);
    EXPECT_EQ(parent.count(102, BN_KILLFOCUS), 1);
    EXPECT_TRUE(state() & BST_FOCUS);
}

TEST_F(ButtonTest, CheckStateOfAPushButtonIsZero) {
    SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), 0);
}

TEST_F(ButtonTest, DialogCodeFollowsTheStyle) {
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // The type shares the style word with other bits such as WS_VISIBLE, hence the mask.
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // An owner-drawn button reports neither push-button flag, so the dialog manager does not take
    // it for a default button.
    HWND owner_drawn = parent.add(u"BUTTON", u"", WS_VISIBLE | BS_OWNERDRAW, {80, 10, 120, 34}, 102);
    EXPECT_EQ(SendMessageW(owner_drawn, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(ButtonTest, KeepsItsFont) {
    HFONT font = controls_test::dialog_font();
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), font);
}

}  // namespace
